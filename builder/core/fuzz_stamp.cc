// Feeds the input to the build stamp readers as a build.stamp file. The
// paths it names are looked up on disk, so a few real files are offered.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/stamp.h"

namespace {

thv::builder::Paths g_paths;

void put(const std::string& path, const char* text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fputs(text, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(base) + "/fuzz-stamp-XXXXXX";
  if (!mkdtemp(tmpl.data())) std::abort();
  g_paths.data = tmpl;
  put(tmpl + "/rom.gba", "rom");
  put(tmpl + "/bios.bin", "bios");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string stamp = g_paths.stamp_file();
  FILE* f = std::fopen(stamp.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  thv::builder::Assets assets;
  if (thv::builder::stamp_read_assets(g_paths, assets) && (assets.rom.empty() || assets.bios.empty())) std::abort();
  thv::builder::Assets partial{g_paths.data + "/rom.gba", {}};
  thv::builder::fill_from_stamp(g_paths, partial);
  if (partial.rom != g_paths.data + "/rom.gba") std::abort();  // a given path is never replaced
  thv::builder::stamp_ok(g_paths, {g_paths.data + "/rom.gba", g_paths.data + "/bios.bin"});
  return 0;
}
