// libFuzzer targets for what the launcher window entry reads: the window-size
// file, a netplay launch record handed over by another program and an
// LNG_SCRIPT text. One source, one target per FUZZ_* definition.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "entry/window_internal.h"
#if defined(FUZZ_LAUNCHER_SCRIPT)
#include <SDL.h>
#include <stdlib.h>

#include "entry/script_internal.h"
#include "model/record.h"
#include "tesselui/launcher_platform.h"
#endif
#include "tesselui/launcher_window.h"
#include "testing/fuzz_file.h"

using namespace tesselui;

namespace {

// A game that takes a record whose first byte is even, and settles a match
// from the record's next bytes.
struct FakeGame {
  std::string record;
};

int ingest(void* user, const char* record, char* err, size_t err_size) {
  auto* g = static_cast<FakeGame*>(user);
  g->record = record;
  if (!record[0] || (record[0] & 1)) {
    // The game's reason may hold anything the record held.
    std::snprintf(err, err_size, "%s", record + (record[0] ? 1 : 0));
    return 1;
  }
  return 0;
}

int query(void* user, RecompLauncherCNetplayMatch* out) {
  auto* g = static_cast<FakeGame*>(user);
  if (g->record.size() < 3) return 0;
  out->valid = g->record[1] & 1;
  out->local_slot = static_cast<signed char>(g->record[2]);
  out->session = static_cast<uint8_t>(g->record[1]);
  return 1;
}

const char* last_error(void* user) {
  auto* g = static_cast<FakeGame*>(user);
  return g->record.size() > 3 ? g->record.c_str() + 3 : nullptr;
}

bool one_json_line(const std::string& text) {
  if (text.empty() || text.back() != '\n' || text.front() != '{') return false;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) < 32) return false;
  return text.compare(text.size() - 2, 2, "}\n") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
#if defined(FUZZ_WINDOW_SIZE)
  const std::string path = fuzz::write_input("launcher-window.ini", data, size);
  int w = -1, h = -1;
  if (read_window_size(path, &w, &h) && (w < 200 || w > 16384 || h < 200 || h > 16384)) std::abort();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int d = launcher_window_dimension(text.c_str());
  if (d != 0 && (d < 200 || d > 16384)) std::abort();
#elif defined(FUZZ_LAUNCH_RECORD)
  const std::string path = fuzz::write_input("match.launch", data, size);
  FakeGame fake;
  RecompLauncherCNetplayCallbacks np = {};
  np.user_data = &fake;
  np.query_match = query;
  np.last_error = last_error;
  np.ingest_launch_record = ingest;
  RecompLauncherCGame game = {};
  game.netplay = &np;
  RecompLauncherCSettings settings = {};
  char rom[64];
  const int r = netplay_hand_off(path.c_str(), &settings, &game, "rom.gba", rom, sizeof rom);
  if (r != 0 && r != 1) std::abort();
  if (r == 0 && (!settings.netplay_session.valid || std::strcmp(rom, "rom.gba") != 0)) std::abort();
  // The status file beside the record is one line of JSON whatever the reason held.
  std::string status;
  if (FILE* f = std::fopen((path + ".status").c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) status.append(buf, n);
    std::fclose(f);
  }
  if (!one_json_line(status)) std::abort();
  if (!one_json_line(handoff_status_json(false, std::string(reinterpret_cast<const char*>(data), size)))) std::abort();
#elif defined(FUZZ_LAUNCHER_SCRIPT)
  static const bool events = SDL_Init(SDL_INIT_EVENTS) == 0;
  (void)events;
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (script.find('\0') != std::string::npos) return 0;  // an environment value holds no NUL
  launcher_debug_reset_for_testing();
  setenv("LNG_SCRIPT", script.c_str(), 1);
  launcher_debug_init();
  // Every argument reader keeps its promise on any text.
  for (int i = 0; i < launcher_debug_command_count(); ++i) {
    const char* cmd = launcher_debug_command(i);
    int a = 0, b = 0;
    if (std::strncmp(cmd, "size:", 5) == 0 && script_size(cmd + 5, &a, &b) &&
        (a < 200 || a > 16384 || b < 200 || b > 16384))
      std::abort();
    if (std::strncmp(cmd, "click:", 6) == 0 && script_click(cmd + 6, &a, &b) &&
        (a < -32767 || a > 32767 || b < -32767 || b > 32767))
      std::abort();
  }
  // Run it on a model without a window, a few frames per command.
  LauncherModel* m = launcher_model_create();
  for (int frame = 0; frame < 4 * launcher_debug_command_count() + 4; ++frame) {
    if (launcher_model_action(m) != LAUNCHER_ACTION_NONE) break;
    launcher_debug_step(nullptr, m);
  }
  launcher_model_destroy(m);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
#endif
  return 0;
}
