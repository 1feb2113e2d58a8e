#include "model/rom/asset_folders.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "common/file_io.h"
#include "model/rom/program_folder.h"

namespace tesselui {

// The install step finds this marker in the installed libtesselui.a and
// writes the data folder's path after it (launcher/packaging). Not const:
// the compiler must read the bytes at run time instead of folding the
// build tree's empty path into the code.
extern char g_installed_assets_stamp[1024];
char g_installed_assets_stamp[1024] = "TESSELUI_INSTALLED_ASSETS:";

namespace {

constexpr char kAssetsPrefix[] = "assets/";

struct Folders {
  std::mutex lock;
  std::string host;
  std::optional<std::string> installed_for_testing;
};

Folders& folders() {
  static Folders f;
  return f;
}

bool is_absolute(const std::string& p) {
  if (p.empty()) return false;
  if (p[0] == '/' || p[0] == '\\') return true;
  return p.size() > 1 && p[1] == ':';  // a Windows drive
}

std::string with_separator(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

bool exists(const std::string& path) {
  std::FILE* f = open_file_utf8(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

std::string installed_asset_folder() {
  {
    std::lock_guard<std::mutex> hold(folders().lock);
    if (folders().installed_for_testing) return *folders().installed_for_testing;
  }
  // The path follows the marker's colon (the marker is spelled only once,
  // so the install step finds no other copy of it).
  const volatile char* stamp = g_installed_assets_stamp;
  size_t i = 0;
  while (i < sizeof g_installed_assets_stamp && stamp[i] && stamp[i] != ':') ++i;
  std::string folder;
  for (++i; i < sizeof g_installed_assets_stamp && stamp[i]; ++i) folder += stamp[i];
  return folder;
}

void set_installed_asset_folder_for_testing(const char* folder) {
  std::lock_guard<std::mutex> hold(folders().lock);
  if (folder) folders().installed_for_testing = folder;
  else folders().installed_for_testing.reset();
}

void set_host_asset_folder(const char* folder) {
  std::lock_guard<std::mutex> hold(folders().lock);
  folders().host = folder ? folder : "";
}

std::vector<std::string> asset_candidates(const std::string& rel) {
  if (is_absolute(rel)) return {rel};
  std::string host;
  {
    std::lock_guard<std::mutex> hold(folders().lock);
    host = folders().host;
  }
  // The named and installed folders are the "assets" folder itself.
  const bool under_assets = rel.compare(0, sizeof kAssetsPrefix - 1, kAssetsPrefix) == 0;
  const std::string inside = under_assets ? rel.substr(sizeof kAssetsPrefix - 1) : rel;
  std::vector<std::string> out;
  if (!host.empty() && under_assets) out.push_back(with_separator(host) + inside);
  const std::string program = program_folder();
  out.push_back(program + rel);
  if (!program.empty() && under_assets) out.push_back(program + "../share/tesselui/" + rel);
  const std::string installed = installed_asset_folder();
  if (!installed.empty() && under_assets) out.push_back(with_separator(installed) + inside);
  return out;
}

std::string find_asset(const std::string& rel) {
  const std::vector<std::string> candidates = asset_candidates(rel);
  for (const std::string& c : candidates)
    if (exists(c)) return c;
  return is_absolute(rel) ? rel : program_folder() + rel;
}

}  // namespace tesselui
