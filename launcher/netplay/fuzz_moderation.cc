// Feeds the input to the real loader as a moderation.ini file, then checks
// that what it kept survives a save and a second load unchanged: saving the
// reloaded list gives the same bytes again.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tesselui/moderation.h"

namespace {

std::string g_dir;

std::string slurp(const std::string& path) {
  std::string s;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Memory-backed when available: every run writes the file twice.
  const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string tmpl = std::string(base) + "/fuzz-moderation-XXXXXX";
  if (!mkdtemp(tmpl.data())) std::abort();
  g_dir = tmpl;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = g_dir + "/moderation.ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  recomp_moderation_load(g_dir.c_str());
  if (recomp_moderation_count() > 512) std::abort();
  if (recomp_moderation_save() != 0) std::abort();
  const std::string first = slurp(path);
  recomp_moderation_load(g_dir.c_str());
  if (recomp_moderation_save() != 0) std::abort();
  if (slurp(path) != first) std::abort();

  char list[64];
  const size_t total = recomp_moderation_blocked_list(list, sizeof list);
  if (std::string(list).size() > total || std::string(list).size() >= sizeof list) std::abort();
  return 0;
}
