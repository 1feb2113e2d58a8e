// Drives the launcher window from LNG_SCRIPT: one command per frame, to take
// pictures of every view or walk through a page without a person.
#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_copy.h"
#include "entry/script_internal.h"
#include "entry/window_size.h"
#include "hooks/hooks.h"
#include "model/navigation/page_flow.h"
#include "model/netplay/netplay_lobby.h"
#include "model/record.h"
#include "model/setup/mod_job.h"
#include "model/setup/setup_jobs.h"
#include "tesselui/capture.h"
#include "tesselui/launcher_platform.h"

namespace tesselui {
namespace {

constexpr int kMaxCommands = 64;

bool g_active = false;
int32_t g_wait_frames = 0;
int32_t g_cmd_index = 0;
int32_t g_cmd_count = 0;
char* g_cmds[kMaxCommands];
char g_script[2048];
char s_text[256];
// The presses still to make of a "keys:" command, in order.
std::vector<std::string> g_keys;
constexpr size_t kMaxQueuedKeys = 256;

bool has_prefix(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

int view_by_name(const char* name) {
  static const struct {
    const char* name;
    int view;
  } kViews[] = {{"dashboard", LAUNCHER_VIEW_HOME},     {"settings", LAUNCHER_VIEW_SETTINGS},
                {"controller", LAUNCHER_VIEW_CONTROLLERS}, {"netplay", LAUNCHER_VIEW_NETPLAY},
                {"assist_tools", LAUNCHER_VIEW_ASSIST},   {"credits", LAUNCHER_VIEW_CREDITS},
                {"lobby", LAUNCHER_VIEW_LOBBY},           {"netplay_mode", LAUNCHER_VIEW_NETPLAY_MODE},
                {"setup", LAUNCHER_VIEW_SETUP}};
  for (const auto& v : kViews)
    if (std::strcmp(name, v.name) == 0) return v.view;
  return -1;
}

// Commands that need no model (a job is running and no pages are shown).
bool runs_without_model(const char* cmd) {
  return has_prefix(cmd, "size:") || has_prefix(cmd, "click:") || has_prefix(cmd, "key:") ||
         has_prefix(cmd, "text:") || has_prefix(cmd, "wait:") || has_prefix(cmd, "shot:") || has_prefix(cmd, "keys:") ||
         std::strcmp(cmd, "quit") == 0;
}

void push_click(LauncherPlatform* p, int x, int y) {
  const Uint32 id = p && p->window ? SDL_GetWindowID(p->window) : 0;
  if (p && p->window) SDL_WarpMouseInWindow(p->window, x, y);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = id;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = id;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void push_key(const char* name) {
  const SDL_Keycode key = std::strcmp(name, "escape") == 0 ? SDLK_ESCAPE : SDL_GetKeyFromName(name);
  if (key == SDLK_UNKNOWN) {
    hooks::unknown_key(name);
    return;
  }
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

void push_text(const char* text) {
  copy_cut(s_text, text);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  // An SDL text event holds 31 bytes and a terminator: whole characters only.
  copy_cut(e.text.text, s_text);
  SDL_PushEvent(&e);
}

// "np:open:DIALOG", "np:set:FIELD=VALUE", "np:press:BUTTON": the netplay
// dialogs' fields and buttons, through the same model calls as the pages.
void netplay_command(LauncherModel* m, const char* cmd) {
  static const struct {
    const char* name;
    int dialog;
  } kDialogs[] = {{"host", LAUNCHER_NP_DIALOG_HOST},
                  {"join_direct", LAUNCHER_NP_DIALOG_JOIN_DIRECT},
                  {"network", LAUNCHER_NP_DIALOG_NETWORK}};
  if (has_prefix(cmd, "open:")) {
    for (const auto& d : kDialogs)
      if (std::strcmp(cmd + 5, d.name) == 0) launcher_model_np_open_dialog(m, d.dialog, nullptr);
  } else if (has_prefix(cmd, "set:")) {
    const char* field = cmd + 4;
    const char* eq = std::strchr(field, '=');
    if (!eq) return;
    const std::string_view name(field, static_cast<size_t>(eq - field));
    const char* value = eq + 1;
    auto put = [&](int which) { launcher_model_np_set_text(m, which, value); };
    if (name == "host_ip") put(LAUNCHER_NP_TEXT_HOST_IP);
    else if (name == "host_port") put(LAUNCHER_NP_TEXT_HOST_PORT);
    else if (name == "direct_ip") put(LAUNCHER_NP_TEXT_DIRECT_IP);
    else if (name == "direct_port") put(LAUNCHER_NP_TEXT_DIRECT_PORT);
    else if (name == "lobby_name") put(LAUNCHER_NP_TEXT_LOBBY_NAME);
    else if (name == "lan_only") launcher_model_np_set_lan_only(m, script_number(value) != 0);
  } else if (std::strcmp(cmd, "press:create") == 0) {
    // A button exists only while its dialog is open and is pressed only when usable.
    if (launcher_model_np_state(m)->netplay_dialog == LAUNCHER_NP_DIALOG_HOST &&
        launcher_model_np_create_usable(m, nullptr, 0))
      launcher_model_np_create_lobby(m);
  } else if (std::strcmp(cmd, "press:join_direct") == 0) {
    if (launcher_model_np_state(m)->netplay_dialog == LAUNCHER_NP_DIALOG_JOIN_DIRECT &&
        launcher_model_np_join_direct_usable(m))
      launcher_model_np_join_direct(m);
  } else if (std::strcmp(cmd, "press:play") == 0) {
    if (m->view == LAUNCHER_VIEW_LOBBY && launcher_model_np_state(m)->lobby_host && !launcher_model_np_play_blocked(m))
      launcher_model_np_play(m);
  } else if (std::strcmp(cmd, "press:leave") == 0) {
    launcher_model_np_leave_lobby(m);
  } else {
    hooks::unknown_command("np:", cmd);
  }
}

// "pad:add" plugs in a virtual game controller and "pad:press:NAME" holds
// its button NAME (SDL's name: "a", "leftshoulder") until the next command
// runs, so a script can bind and use a pad on a machine without one.
SDL_Joystick* g_script_pad = nullptr;
int g_script_pad_held = -1;

void pad_release() {
  if (g_script_pad && g_script_pad_held >= 0) SDL_JoystickSetVirtualButton(g_script_pad, g_script_pad_held, 0);
  g_script_pad_held = -1;
}

void pad_command(const char* cmd) {
  if (std::strcmp(cmd, "add") == 0) {
    if (g_script_pad) return;
    // A script's window may be hidden and without focus, where SDL drops
    // pad presses.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Button i is SDL's controller button i (a, b, x, y, back, ... dpright).
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.button_mask = (1u << desc.nbuttons) - 1;
    desc.axis_mask = (1u << desc.naxes) - 1;
    desc.name = "Script pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    g_script_pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!g_script_pad) hooks::pad_add_failed(SDL_GetError());
  } else if (has_prefix(cmd, "press:")) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(cmd + 6);
    if (!g_script_pad || b == SDL_CONTROLLER_BUTTON_INVALID || b > SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
      hooks::unknown_command("pad:", cmd);
      return;
    }
    SDL_JoystickSetVirtualButton(g_script_pad, b, 1);
    g_script_pad_held = b;
  } else {
    hooks::unknown_command("pad:", cmd);
  }
}

long long held(long long v, long long lo, long long hi) { return v < lo ? lo : (v > hi ? hi : v); }

// "keys:" NAME[*N],NAME[*N],...: the presses, queued in order (at most 256).
void queue_keys(const char* list) {
  const std::string text = list;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(at, end - at);
    long long times = 1;
    const size_t star = name.rfind('*');
    if (star != std::string::npos) {
      times = held(std::strtoll(name.c_str() + star + 1, nullptr, 10), 0, static_cast<long long>(kMaxQueuedKeys));
      name.resize(star);
    }
    for (long long i = 0; !name.empty() && i < times && g_keys.size() < kMaxQueuedKeys; ++i) g_keys.push_back(name);
    at = end + 1;
  }
}

}  // namespace

int script_number(const char* text) {
  if (!text) return 0;
  // strtoll saturates where atoi's conversion would be undefined.
  return static_cast<int>(held(std::strtoll(text, nullptr, 10), INT_MIN, INT_MAX));
}

bool script_size(const char* arg, int* w, int* h) {
  char* end = nullptr;
  const long long a = std::strtoll(arg, &end, 10);
  if (end == arg || *end != 'x') return false;
  const char* second = end + 1;
  const long long b = std::strtoll(second, &end, 10);
  if (end == second || a <= 0 || b <= 0) return false;
  // A window far beyond any screen makes GL drivers fail hard.
  *w = static_cast<int>(held(a, kWindowDimensionMin, kWindowDimensionMax));
  *h = static_cast<int>(held(b, kWindowDimensionMin, kWindowDimensionMax));
  return true;
}

bool script_click(const char* arg, int* x, int* y) {
  char* end = nullptr;
  const double a = std::strtod(arg, &end);
  if (end == arg || *end != ',') return false;
  const char* second = end + 1;
  const double b = std::strtod(second, &end);
  if (end == second || !std::isfinite(a) || !std::isfinite(b)) return false;
  constexpr double kLimit = 32767.0;
  *x = static_cast<int>(a < -kLimit ? -kLimit : (a > kLimit ? kLimit : a));
  *y = static_cast<int>(b < -kLimit ? -kLimit : (b > kLimit ? kLimit : b));
  return true;
}

bool launcher_debug_step_impl(LauncherPlatform* platform, LauncherModel* model, const LauncherModCommitJob* job) {
  if (!g_keys.empty()) {
    // One press of a "keys:" command, then a frame without one: a release
    // and the next press in the same frame would read as a held key.
    push_key(g_keys.front().c_str());
    g_keys.erase(g_keys.begin());
    g_wait_frames = 1;
    return false;
  }
  if (g_cmd_index >= g_cmd_count) return true;
  const char* cmd = g_cmds[g_cmd_index];
  if (!model && !runs_without_model(cmd)) return false;
  // "await:mods" holds the script, however many frames it takes, until the
  // window shows its pages with nothing left to do for the mods: a script
  // that presses PLAY after the start-up readiness check need not guess how
  // long the game takes to prepare them.
  if (std::strcmp(cmd, "await:mods") == 0 && !mod_job_settled(model, job)) return false;
  // "await:job" likewise holds it while a setup job runs.
  if (std::strcmp(cmd, "await:job") == 0 && model->setup.job_running) return false;
  ++g_cmd_index;
  pad_release();
  if (has_prefix(cmd, "view:")) {
    const char* name = cmd + 5;
    const int view = view_by_name(name);
    if (view == LAUNCHER_VIEW_NETPLAY) launcher_model_forget_netplay_connection(model);
    if (view == LAUNCHER_VIEW_SETUP) launcher_model_open_home_link(model, view);  // as its home button does
    else if (view >= 0) launcher_model_set_view(model, view);
  } else if (has_prefix(cmd, "player:")) {
    launcher_model_set_player(model, script_number(cmd + 7));
  } else if (has_prefix(cmd, "capbtn:")) {
    launcher_model_begin_capture(model, script_number(cmd + 7));
  } else if (has_prefix(cmd, "cappad:")) {
    launcher_model_begin_pad_capture(model, script_number(cmd + 7));
  } else if (has_prefix(cmd, "pad:")) {
    pad_command(cmd + 4);
  } else if (has_prefix(cmd, "caphk:")) {
    launcher_model_begin_hk_capture(model, script_number(cmd + 6));
  } else if (has_prefix(cmd, "size:")) {
    int w = 0, h = 0;
    if (script_size(cmd + 5, &w, &h) && platform && platform->window) {
      SDL_SetWindowSize(platform->window, w, h);
      launcher_platform_refresh_metrics(platform);
    }
  } else if (has_prefix(cmd, "click:")) {
    int x = 0, y = 0;
    if (script_click(cmd + 6, &x, &y)) push_click(platform, x, y);
  } else if (has_prefix(cmd, "key:")) {
    push_key(cmd + 4);
  } else if (has_prefix(cmd, "keys:")) {
    queue_keys(cmd + 5);
  } else if (has_prefix(cmd, "text:")) {
    push_text(cmd + 5);
  } else if (has_prefix(cmd, "wait:")) {
    g_wait_frames = script_number(cmd + 5);
  } else if (has_prefix(cmd, "shot:")) {
    if (platform && platform->drawable_width > 0 && platform->drawable_height > 0)
      launcher_capture_png(cmd + 5, platform->drawable_width, platform->drawable_height);
  } else if (std::strcmp(cmd, "await:mods") == 0 || std::strcmp(cmd, "await:job") == 0) {
    // settled: nothing more to do
  } else if (std::strcmp(cmd, "job:rebuild") == 0) {
    launcher_model_start_rebuild(model);
  } else if (has_prefix(cmd, "np:")) {
    netplay_command(model, cmd + 3);
  } else if (std::strcmp(cmd, "quit") == 0) {
    return true;
  } else {
    hooks::unknown_command("", cmd);
  }
  return false;
}

void launcher_debug_reset_for_testing() {
  pad_release();
  if (g_script_pad) {
    const SDL_JoystickID id = SDL_JoystickInstanceID(g_script_pad);
    SDL_JoystickClose(g_script_pad);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    g_script_pad = nullptr;
  }
  g_active = false;
  g_wait_frames = g_cmd_index = g_cmd_count = 0;
  std::memset(g_cmds, 0, sizeof g_cmds);
  std::memset(g_script, 0, sizeof g_script);
  std::memset(s_text, 0, sizeof s_text);
  g_keys.clear();
}

int launcher_debug_command_count() { return g_cmd_count; }
const char* launcher_debug_command(int index) {
  return index >= 0 && index < g_cmd_count ? g_cmds[index] : nullptr;
}

void launcher_debug_step_with_job(LauncherPlatform* platform, LauncherModel* model, const LauncherModCommitJob* job) {
  if (!g_active || !model || launcher_model_action(model) != LAUNCHER_ACTION_NONE) return;
  if (g_wait_frames > 0) {
    --g_wait_frames;
    return;
  }
  if (launcher_debug_step_impl(platform, model, job)) launcher_model_set_action(model, LAUNCHER_ACTION_QUIT);
}

}  // namespace tesselui

extern "C" {

void launcher_debug_init(void) {
  using namespace tesselui;
  // UTF-8 on every platform: text: commands may carry any letters.
  const std::optional<std::string> script = hooks::text(hooks::Switch::script);
  if (!script || script->empty()) return;
  std::snprintf(g_script, sizeof g_script, "%s", script->c_str());
  g_cmd_count = 0;
  char* save = nullptr;
  for (char* piece = strtok_r(g_script, ";", &save); piece; piece = strtok_r(nullptr, ";", &save)) {
    while (*piece == ' ') ++piece;
    if (!*piece) continue;
    if (g_cmd_count == kMaxCommands) {
      g_active = true;
      hooks::script_loaded(kMaxCommands);
      return;
    }
    g_cmds[g_cmd_count++] = piece;
  }
  g_active = g_cmd_count > 0;
  if (g_active) hooks::script_loaded(static_cast<int>(g_cmd_count));
}

int launcher_debug_active(void) { return tesselui::g_active ? 1 : 0; }

void launcher_debug_step(LauncherPlatform* platform, LauncherModel* model) {
  tesselui::launcher_debug_step_with_job(platform, model, nullptr);
}

int launcher_debug_step_pending(LauncherPlatform* platform) {
  using namespace tesselui;
  if (!g_active) return 0;
  if (g_wait_frames > 0) {
    --g_wait_frames;
    return 0;
  }
  return launcher_debug_step_impl(platform, nullptr, nullptr) ? 1 : 0;
}

}  // extern "C"
