// The launcher window end to end: the example host game under an X server
// with real OpenGL, driven by LNG_SCRIPT. Pictures of the views are kept
// in the build folder (launcher_pictures) for people to look at.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_util.h"
#include "testing/x_display.h"

namespace {

using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::TempDir;
using thv::testing::read_file;
using thv::testing::write_file;

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

struct Picture {
  int width = 0, height = 0;
  size_t colours = 0;  // distinct colours, to tell a drawn page from a blank one
};

Picture picture(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* px = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (!px) return p;
  std::set<uint32_t> seen;
  for (size_t i = 0; i < static_cast<size_t>(p.width) * p.height; i += 7)
    seen.insert(static_cast<uint32_t>(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]));
  stbi_image_free(px);
  p.colours = seen.size();
  return p;
}

// Pixels of the keyboard and pad focus ring's colour (the theme's bright
// cyan), which nothing else on the launcher's pages uses.
size_t focus_ring_pixels(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!px) return 0;
  size_t count = 0;
  for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
    if (px[i * 3] < 120 && px[i * 3 + 1] > 170 && px[i * 3 + 2] > 170) ++count;
  stbi_image_free(px);
  return count;
}

class LauncherHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (thv::testing::x_display().empty()) GTEST_SKIP() << "no X server";
    rom_ = thv::testing::synthetic_files().rom;
  }

  struct Run {
    ProcResult proc;
    double seconds = 0;
  };

  // Runs the host in the temporary folder with a hidden window.
  Run run(const std::string& script, std::map<std::string, std::optional<std::string>> env = {},
          bool with_rom = true) {
    return run_in(dir_, script, std::move(env), with_rom);
  }
  Run run_in(const TempDir& dir, const std::string& script,
             std::map<std::string, std::optional<std::string>> env = {}, bool with_rom = true) {
    ProcOptions o;
    o.cwd = dir.path();
    o.timeout_seconds = 90;
    o.env = thv::testing::hidden_window_env(dir.path(), script);
    o.env["LAUNCHER_HOST_MOD_FAIL"] = std::nullopt;
    o.env["LAUNCHER_HOST_MOD_PASSES"] = std::nullopt;
    o.env["LAUNCHER_HOST_MOD_MS"] = "150";
    // Remembered here, not beside the shared program.
    o.env["LAUNCHER_HOST_ROM_CFG"] = dir / "launcher_host_rom.cfg";
    o.env["LAUNCHER_HOST_RESUME"] = std::nullopt;
    for (auto& [k, v] : env) o.env[k] = v;
    std::vector<std::string> argv = {program_};
    if (with_rom) argv.push_back(rom_);
    const auto start = std::chrono::steady_clock::now();
    Run r;
    r.proc = thv::testing::run_process(argv, o);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
  }
  // A picture path in the temporary folder; keep() copies it for people.
  std::string shot(const std::string& name) { return dir_ / name; }
  void keep(const std::string& name) {
    thv::testing::make_dirs(THV_PICTURE_DIR);
    thv::testing::write_file(std::string(THV_PICTURE_DIR) + "/" + name, read_file(dir_ / name));
  }

  TempDir dir_;
  std::string rom_;
  std::string program_ = THV_LAUNCHER_HOST;
};

// Until the start-up mod readiness check and the preparation it started
// are over, however long that takes on a loaded machine.
const std::string kSettle = "await:mods;";
// From the home page's PLAY to its Setup button by keys.
const std::string kToSetup = "keys:Up,Left*3,Down,Return;wait:2;";

// Every page from the smallest window up to the Steam Deck's 1280 x 800 at
// UI scales 1, 1.5 and 2, with the bundled fonts and with Dear ImGui's own
// font when the assets folder is missing: the pages report no cut text.
TEST_F(LauncherHost, NoTextIsCutFromTheSmallestWindowUp) {
  // The mods page has no script name; its ROM patch block is the home page's.
  const std::vector<std::string> views = {"dashboard", "settings", "controller", "assist_tools", "credits"};
  const struct {
    std::optional<std::string> scale;
    std::vector<std::string> sizes;
    bool assets;
    int min_w, min_h;  // the smallest window at this scale, in pixels
  } cases[] = {
      {std::nullopt, {"500x300", "768x568", "1024x640", "1280x800"}, true, 640, 400},
      {"1.5", {"600x400", "1280x800"}, true, 960, 600},
      {"2", {"1280x800"}, true, 1280, 800},
      {std::nullopt, {"500x300", "1280x800"}, false, 640, 400},
      {"2", {"1280x800"}, false, 1280, 800},
  };
  // Without assets: the program alone in a folder of its own.
  const std::string bare = dir_ / "bare";
  thv::testing::make_dirs(bare);
  thv::testing::write_file(bare + "/launcher_host", read_file(THV_LAUNCHER_HOST));
  ASSERT_EQ(::chmod((bare + "/launcher_host").c_str(), 0755), 0);
  for (const auto& c : cases) {
    const std::string tag = (c.scale ? *c.scale : "1") + (c.assets ? "" : "_bare");
    program_ = c.assets ? THV_LAUNCHER_HOST : bare + "/launcher_host";
    std::string script = kSettle;
    for (const std::string& size : c.sizes) {
      script += "size:" + size + ";wait:2;";
      for (const std::string& view : views) {
        script += "view:" + view + ";wait:2;";
        if (view != "credits") script += "shot:" + shot(tag + "_" + size + "_" + view + ".png") + ";";
      }
    }
    const Run r = run(script + "quit", {{"LNG_FORCE_SCALE", c.scale}});
    ASSERT_EQ(r.proc.status, 1) << tag << r.proc.err;
    EXPECT_NE(r.proc.err.find("[dbg] cut text items: 0\n"), std::string::npos) << tag << "\n" << r.proc.err;
    // The first size is the smallest the window takes at this scale.
    const Picture p = picture(shot(tag + "_" + c.sizes.front() + "_settings.png"));
    EXPECT_EQ(p.width, c.min_w) << tag;
    EXPECT_EQ(p.height, c.min_h) << tag;
    for (const std::string& size : c.sizes)
      for (const char* view : {"dashboard", "settings", "controller", "assist_tools"})
        keep(tag + "_" + size + "_" + view + ".png");
  }
}

TEST_F(LauncherHost, EveryViewHasAPicture) {
  const std::vector<std::pair<std::string, std::string>> views = {
      {"dashboard", "view0_home.png"},   {"settings", "view1_settings.png"}, {"controller", "view2_controller.png"},
      {"netplay", "view3_netplay.png"},  {"assist_tools", "view5_assist.png"}, {"credits", "view6_credits.png"},
      {"lobby", "view7_lobby.png"},      {"netplay_mode", "view8_netplay_mode.png"}};
  std::string script = kSettle;
  for (const auto& [view, file] : views) script += "view:" + view + ";wait:2;shot:" + shot(file) + ";";
  const Run r = run(script + "quit");
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  for (const auto& [view, file] : views) {
    const Picture p = picture(shot(file));
    EXPECT_EQ(p.width, 1100) << view;
    EXPECT_EQ(p.height, 880) << view;
    EXPECT_GT(p.colours, 20u) << view << " looks blank";
    keep(file);
  }
}

TEST_F(LauncherHost, PlayReturnsZeroWithTheRom) {
  const Run r = run(kSettle + "key:Return;wait:2;" + kSettle + "quit");
  ASSERT_EQ(r.proc.status, 0) << r.proc.err;
  EXPECT_NE(r.proc.out.find("rom: " + rom_ + "\n"), std::string::npos) << r.proc.out;
  // The demo ROM is the game's own: it is remembered for the next start.
  EXPECT_EQ(read_file(dir_ / "launcher_host_rom.cfg").substr(0, rom_.size()), rom_);
}

// The start-up readiness check prepares the mods behind a "Preparing game"
// window; when it closes, PLAY has the keyboard focus again, so Enter starts
// the second preparation behind the same window, and the game after it. A
// press that reached any other item ends the script at its last line.
TEST_F(LauncherHost, PlayPreparesTheModsBehindAPreparingWindow) {
  const Run r = run(kSettle + "key:Return;wait:2;shot:" + shot("preparing.png") + ";" + kSettle + "quit",
                    {{"LAUNCHER_HOST_MOD_PASSES", "2"}, {"LAUNCHER_HOST_MOD_MS", "700"}});
  ASSERT_EQ(r.proc.status, 0) << r.proc.err;
  EXPECT_NE(r.proc.out.find("mods prepared: 2\n"), std::string::npos) << r.proc.out;
  EXPECT_NE(r.proc.out.find("rom: " + rom_ + "\n"), std::string::npos) << r.proc.out;
  EXPECT_EQ(picture(shot("preparing.png")).width, 1100);
  keep("preparing.png");
}

// Coming back to the home page from another page puts the focus on PLAY
// again; a home page without a ROM starts on the ROM picker instead.
TEST_F(LauncherHost, EnterOnAReenteredHomePagePressesPlay) {
  Run r = run(kSettle + "view:settings;wait:2;key:escape;wait:2;key:Return;wait:2;" + kSettle + "quit");
  ASSERT_EQ(r.proc.status, 0) << r.proc.err;
  EXPECT_NE(r.proc.out.find("rom: " + rom_ + "\n"), std::string::npos) << r.proc.out;
  TempDir fresh;  // nothing remembered: no ROM
  r = run_in(fresh, kSettle + "key:Return;wait:3;quit", {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_NE(r.proc.err.find("no file dialog program found"), std::string::npos) << "the ROM picker: " << r.proc.err;
}

TEST_F(LauncherHost, FailedModsShowTheModsViewAndStay) {
  const Run r = run(kSettle + "shot:" + shot("view4_mods.png") + ";view:dashboard;wait:2;key:Return;wait:2;await:mods;shot:" +
                        shot("view4_after_play.png") + ";quit",
                    {{"LAUNCHER_HOST_MOD_FAIL", "1"}});
  ASSERT_EQ(r.proc.status, 1) << "the game does not start: " << r.proc.err;
  EXPECT_NE(r.proc.out.find("mods prepared: 2\n"), std::string::npos) << r.proc.out;
  EXPECT_EQ(picture(shot("view4_mods.png")).width, 1100);
  keep("view4_mods.png");
  keep("view4_after_play.png");
}

TEST_F(LauncherHost, SmokeFramesCloseAfterThreeFramesAndClearTheMatch) {
  const Run r = run("wait:10;shot:" + shot("never.png"), {{"LNG_SMOKE_FRAMES", "3"}}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_FALSE(exists(shot("never.png")));
  EXPECT_NE(r.proc.out.find("netplay session: 0\n"), std::string::npos) << r.proc.out;
  EXPECT_NE(r.proc.out.find("mods prepared: 0\n"), std::string::npos) << r.proc.out;
}

// The first page's focus is placed in a frame that is laid out but not
// shown; one smoke frame still shows one (the start-up bench times it).
// Without a ROM: no mod check keeps the window open past its frames.
TEST_F(LauncherHost, OneSmokeFrameIsShown) {
  const Run r = run("", {{"LNG_SMOKE_FRAMES", "1"}, {"LNG_BOOT_TIMING", "1"}}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_NE(r.proc.err.find("tui:first_swap\n"), std::string::npos) << r.proc.err;
}

TEST_F(LauncherHost, ClosingDuringAJobWaitsForIt) {
  // Closed after three frames; the picture two frames later, while the job
  // still runs (frames are slow in a sanitizer build on a loaded machine).
  const Run r = run("wait:5;shot:" + shot("closing.png"), {{"LNG_SMOKE_FRAMES", "3"}, {"LAUNCHER_HOST_MOD_MS", "5000"}});
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_NE(r.proc.out.find("mods prepared: 1\n"), std::string::npos) << r.proc.out;
  EXPECT_NE(r.proc.out.find("rom: \n"), std::string::npos) << "the game is not started";
  EXPECT_GT(r.seconds, 5.0);
  EXPECT_EQ(picture(shot("closing.png")).width, 1100);
  keep("closing.png");
}

TEST_F(LauncherHost, NoDisplayGivesTwoAndTouchesNothing) {
  write_file(dir_ / "launcher-window.ini", "logical_width=900\nlogical_height=700\n");
  const Run r = run("quit", {{"DISPLAY", std::nullopt}});
  ASSERT_EQ(r.proc.status, 2) << r.proc.out;
  EXPECT_NE(r.proc.err.find("[launcher] SDL_Init failed: "), std::string::npos) << r.proc.err;
  EXPECT_EQ(read_file(dir_ / "launcher-window.ini"), "logical_width=900\nlogical_height=700\n");
  EXPECT_FALSE(exists(dir_ / "keybinds.ini"));
  EXPECT_FALSE(exists(dir_ / "launcher_host_rom.cfg"));
  EXPECT_NE(r.proc.out.find("netplay session: 1\n"), std::string::npos) << "the settings are not touched";
}

TEST_F(LauncherHost, WindowSizeFileRoundTrip) {
  // A size the user chose is stored in logical units and used next time.
  Run r = run("size:900x700;wait:2;quit", {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_EQ(read_file(dir_ / "launcher-window.ini"),
            "# Launcher dimensions in logical UI units.\nlogical_width=900\nlogical_height=700\n");
  const struct {
    const char* file;
    int w, h;
  } cases[] = {
      {"logical_width=900\nlogical_height=700\n", 900, 700},
      {"logical_width=950  \r\nlogical_height=720\r\n", 950, 720},
      {"logical_width=199\nlogical_height=700\n", 1100, 880},
      // Kept from before the window had a minimum: opens at the minimum.
      {"logical_width=300\nlogical_height=250\n", 640, 400},
      {"logical_width=900px\nlogical_height=700\n", 1100, 880},
  };
  for (const auto& c : cases) {
    write_file(dir_ / "launcher-window.ini", c.file);
    r = run("wait:1;shot:" + shot("size.png") + ";quit", {}, false);
    ASSERT_EQ(r.proc.status, 1) << r.proc.err;
    const Picture p = picture(shot("size.png"));
    EXPECT_EQ(p.width, c.w) << c.file;
    EXPECT_EQ(p.height, c.h) << c.file;
  }
}

TEST_F(LauncherHost, SmallUsableAreaFitsTheWindow) {
  // 1000 x 700 usable: the window is created at the first fit (820 x 636),
  // then sized to the free area within a 16-unit margin (968 x 668).
  const Run r = run("wait:1;shot:" + shot("fit.png") + ";quit", {{"LNG_FORCE_USABLE_BOUNDS", "1000x700"}}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  const Picture p = picture(shot("fit.png"));
  EXPECT_EQ(p.width, 968);
  EXPECT_EQ(p.height, 668);
  keep("fit.png");
  keep("fit.png");
}

TEST_F(LauncherHost, ResumeModeClosesIntoTheGame) {
  const Run r = run("", {{"LNG_SMOKE_FRAMES", "3"}, {"LAUNCHER_HOST_RESUME", "1"}});
  ASSERT_EQ(r.proc.status, 0) << r.proc.err;
  EXPECT_NE(r.proc.out.find("mods prepared: 1\n"), std::string::npos) << r.proc.out;
}

}  // namespace

// Two hosts on loopback: one hosts a LAN lobby, the other joins it directly;
// both see each other in the waiting room and start the same match.
TEST_F(LauncherHost, TwoHostsMeetOnLoopbackAndStartOneMatch) {
  // A port that is free now for the lobby.
  int port = 0;
  {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    port = ntohs(a.sin_port);
    ::close(fd);
  }
  const std::string p = std::to_string(port);
  TempDir guest_dir;
  std::string play_tries;
  // Each try first takes the room's picture, so the last one shows the room
  // the moment PLAY became usable.
  for (int i = 0; i < 15; ++i) play_tries += "wait:40;shot:" + shot("np_host_lobby.png") + ";np:press:play;";
  std::string join_tries;
  for (int i = 0; i < 10; ++i)
    join_tries += "np:press:join_direct;shot:" + guest_dir / "np_guest_lobby.png" + ";wait:30;";
  const std::string host_script = kSettle + "view:netplay;np:open:host;np:set:lan_only=1;np:set:host_ip=127.0.0.1;" +
                                  "np:set:host_port=" + p + ";np:set:lobby_name=Loopback;wait:3;shot:" +
                                  shot("np_host_dialog.png") + ";np:press:create;" + play_tries;
  // The guest tries to join until the host's lobby answers; its waiting
  // room picture is taken after those tries.
  const std::string guest_full = kSettle + "view:netplay;np:open:join_direct;np:set:direct_ip=127.0.0.1;" +
                                 "np:set:direct_port=" + p + ";wait:3;shot:" + guest_dir / "np_join_dialog.png" +
                                 ";wait:30;" + join_tries + "wait:900";
  Run host, guest;
  std::thread guest_thread([&] { guest = run_in(guest_dir, guest_full, {{"LAUNCHER_HOST_PLAYER", "Guest"}}); });
  host = run(host_script + "wait:600", {{"LAUNCHER_HOST_PLAYER", "Host"}});
  guest_thread.join();
  ASSERT_EQ(host.proc.status, 0) << host.proc.err;
  ASSERT_EQ(guest.proc.status, 0) << guest.proc.err;
  const auto session = [](const std::string& out) {
    const size_t at = out.find("netplay match: session ");
    return at == std::string::npos ? std::string() : out.substr(at + 23, out.find(' ', at + 23) - at - 23);
  };
  EXPECT_NE(session(host.proc.out), "") << host.proc.out;
  EXPECT_EQ(session(host.proc.out), session(guest.proc.out)) << host.proc.out << guest.proc.out;
  EXPECT_NE(host.proc.out.find(" slot 0 players 2"), std::string::npos) << host.proc.out;
  EXPECT_NE(guest.proc.out.find(" slot 1 players 2"), std::string::npos) << guest.proc.out;
  EXPECT_NE(read_file(dir_ / "saves/netplay/network settings").find("preferred_port=" + p + "\n"), std::string::npos);
  for (const char* f : {"np_host_dialog.png", "np_host_lobby.png"}) {
    EXPECT_GT(picture(shot(f)).colours, 20u) << f;
    keep(f);
  }
  EXPECT_GT(picture(guest_dir / "np_join_dialog.png").colours, 20u);
  // The guest's room is pictured the frame after its join; a host that
  // starts within that frame leaves no picture, which is no fault.
  for (const char* f : {"np_join_dialog.png", "np_guest_lobby.png"})
    if (exists(guest_dir / f))
      thv::testing::write_file(std::string(THV_PICTURE_DIR) + "/" + f, read_file(guest_dir / f));
}

// A setup job's window: an endless bar before the first report, then the
// progress bar with the game's text, then the result.
// The "[dbg] shown:" lines of a run: each page and netplay dialog it showed.
std::string shown_pages(const std::string& err) {
  std::string pages;
  for (size_t at = err.find("[dbg] shown: "); at != std::string::npos; at = err.find("[dbg] shown: ", at + 1))
    pages += err.substr(at + 13, err.find('\n', at) - at - 13) + ";";
  return pages;
}

// A player with only keys (or a pad): the home page's Netplay button, the
// Host Lobby dialog, and Esc back out of the dialog and the page. No ROM:
// the home page's focus starts on the ROM picker, two rows above Settings.
TEST_F(LauncherHost, NetplayIsReachedFromHomeByKeysAlone) {
  const std::string script = kSettle + "key:Down;wait:2;key:Down;wait:2;key:Right;wait:2;key:Right;wait:2;shot:" +
                             shot("home_netplay.png") + ";key:Return;wait:3;shot:" + shot("netplay_by_keys.png") +
                             ";key:Return;wait:3;shot:" + shot("host_lobby_by_keys.png") +
                             ";key:escape;wait:3;key:escape;wait:3;quit";
  const Run r = run(script, {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  // Home, the netplay page, its Host Lobby dialog (1), the page again, home.
  EXPECT_EQ(shown_pages(r.proc.err), "view 0 dialog 0;view 3 dialog 0;view 3 dialog 1;view 3 dialog 0;view 0 dialog 0;")
      << r.proc.err;
  for (const char* file : {"home_netplay.png", "netplay_by_keys.png", "host_lobby_by_keys.png"}) {
    EXPECT_GT(picture(shot(file)).colours, 20u) << file;
    keep(file);
  }
}

// A player with only keys on a Steam Deck sized window and no file dialog
// program (PATH holds neither zenity nor kdialog): "Choose ROM...", where the
// home page's focus starts without a ROM, opens the built-in browser in the
// emulation folder; Down and Enter choose the ROM there, the home page comes
// back and the launcher remembers that ROM when it closes.
TEST_F(LauncherHost, RomIsChosenInTheBuiltInBrowserByKeysAlone) {
  const std::string folder = dir_ / "Emulation/roms/gba";
  thv::testing::make_dirs(folder);
  thv::testing::make_dirs(dir_ / "Emulation/roms/gba/saves");
  const std::string rom = folder + "/Thornvale (USA).gba";
  // A copy: the remembered path is the file's own, links resolved.
  ASSERT_TRUE(std::filesystem::copy_file(rom_, rom));
  write_file(folder + "/readme.txt", "not a ROM");
  const std::string script = kSettle + "size:1280x800;wait:3;key:Return;wait:3;shot:" + shot("browser.png") +
                             ";key:Down;wait:2;key:Down;wait:2;shot:" + shot("browser_on_rom.png") +
                             ";key:Return;wait:3;shot:" + shot("browser_rom_chosen.png") + ";quit";
  const Run r = run(script, {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_NE(r.proc.err.find("no file dialog program found"), std::string::npos) << r.proc.err;
  EXPECT_EQ(shown_pages(r.proc.err), "view 0 dialog 0;file browser;view 0 dialog 0;") << r.proc.err;
  EXPECT_EQ(read_file(dir_ / "launcher_host_rom.cfg"), rom + "\n") << "the chosen ROM, remembered";
  for (const char* file : {"browser.png", "browser_on_rom.png", "browser_rom_chosen.png"}) {
    const Picture p = picture(shot(file));
    EXPECT_EQ(p.width, 1280) << file;
    EXPECT_GT(p.colours, 20u) << file;
    keep(file);
  }
}

// The file-picker self-test opens no window: with no dialog program it
// reports no path and the built-in browser the launcher falls back to.
TEST_F(LauncherHost, PickerSelfTestReportsTheBuiltInFallback) {
  const Run r = run("quit", {{"TESSEL_UI_PICKER_SELFTEST", "1"}});
  EXPECT_EQ(r.proc.status, 2) << r.proc.err;
  EXPECT_NE(r.proc.out.find("[picker-selftest] native_available=1\n[picker-selftest] result=0 path=[]\n"
                            "[picker-selftest] builtin_fallback=yes\n"),
            std::string::npos)
      << r.proc.out;
}

// The "[dbg] focus:" names of a run by the page that was shown when the
// focus moved there (the "view N dialog D" of the last "[dbg] shown:" line),
// and the order in which the pages were shown.
struct FocusWalk {
  std::map<std::string, std::set<std::string>> focused;
  std::vector<std::string> pages;
  std::vector<std::string> unnamed;  // focused items no page named
};

FocusWalk focus_walk(const std::string& err) {
  FocusWalk w;
  std::istringstream in(err);
  std::string line, page;
  while (std::getline(in, line)) {
    if (line.rfind("[dbg] shown: ", 0) == 0) {
      page = line.substr(13);
      w.pages.push_back(page);
    } else if (line.rfind("[dbg] focus: ", 0) == 0) {
      const std::string name = line.substr(13);
      w.focused[page].insert(name);
      if (name == "(unnamed)") w.unnamed.push_back(page);
    }
  }
  return w;
}

// A keyboard or pad player reaches every item of every page with arrows,
// Enter and Esc alone, on the Steam Deck's screen: each page is walked by
// key presses, every item it lists must have taken the focus, and Esc
// leaves each dialog and page. One window for all pages.
TEST_F(LauncherHost, EveryItemOfEveryPageTakesTheFocusByKeys) {
  // The GBA example's inputs on the controls page.
  std::vector<std::string> controls = {"Player 1", "Player 2", "Input", "< Back", "QUIT GAME", "PLAY"};
  for (const char* input : {"A", "B", "L", "R", "Start", "Select", "Up", "Down", "Left", "Right"}) {
    controls.push_back(std::string(input) + " key");
    controls.push_back(std::string(input) + " pad");
  }
  for (const char* hotkey : {"Fullscreen", "Reset", "Pause", "Pause (dimmed)", "Turbo (hold)", "Window bigger",
                             "Window smaller", "Volume up", "Volume down", "Performance", "Toggle renderer",
                             "Solar brighter", "Solar dimmer", "Solar live", "Rewind", "Save states",
                             "Open launcher", "Turbo (toggle)"})
    controls.push_back(hotkey);
  const struct {
    const char* page;  // as the "[dbg] shown:" line names it
    std::vector<std::string> items;
  } pages[] = {
      {"view 0 dialog 0",
       {"Choose ROM...", "Enable ROM patch", "Browse...##patch", "Settings", "Controls", "Netplay", "Mods",
        "Assist Tools", "Credits", "Setup", "QUIT GAME", "PLAY"}},
      {"view 1 dialog 0",
       {"< Back", "Window scale", "Window size", "Fullscreen", "Scaling", "Renderer", "VSync", "Frame blending",
        "Scanlines", "Widescreen", "Adaptive view", "Affine filter", "Resolution", "Textures", "Supersampling",
        "Anti-aliasing", "Interpolation", "Video filter", "Layout", "Quality", "Shader", "Browse##shader",
        "Folder##shader", "Sound", "Volume -", "Volume +", "Frequency", "HQ processing", "Run-ahead", "Rewind",
        "Rewind depth", "Rewind interval", "Language", "Fast loading", "Skip videos", "Stick deadzone",
        "Skip on boot", "Restore defaults", "Cancel", "Skip on Boot", "Restore Defaults", "QUIT GAME", "PLAY"}},
      {"view 2 dialog 0", controls},
      {"view 3 dialog 0", {"< Back", "Host Lobby", "Join Direct", "Network Settings", "QUIT GAME"}},
      {"view 3 dialog 1",
       {"Lobby name", "LAN / Direct IP only", "Host IP", "Port", "Password", "Cancel", "Create Lobby"}},
      {"view 4 dialog 0", {"< Back", "Enable ROM patch", "Browse...##patch", "Back to the game", "QUIT GAME", "PLAY"}},
      {"view 5 dialog 0", {"< Back", "Run Check save files", "Run Clear the shader cache", "QUIT GAME", "PLAY"}},
      {"view 6 dialog 0", {"< Back", "QUIT GAME", "PLAY"}},
  };
  // From PLAY, where the home page starts: each page is opened from the
  // home page's links, walked, and left with Esc.
  const std::string script =
      kSettle + "size:1280x800;wait:3;shot:" + shot("focus_home.png") + ";" +
      // Home: the footer, the links right to left, the ROM patch row, Choose
      // ROM, and Esc, which has nothing to close there: back to PLAY.
      "keys:Left,Right,Up,Left*4,Down,Right,Left,Up*2,Right,Up,escape;" +
      // Settings: the video column down to the shader's buttons, the footer,
      // the system column up to Back, the audio column, then both
      // confirmations (each closed by Esc), and Esc home. A picture with
      // each panel focused.
      "keys:Up,Left*4,Return;wait:3;shot:" + shot("focus_settings_video.png") +
      ";keys:Down*20,Left,Right,Down,Right,Up*10;wait:1;shot:" + shot("focus_settings_system.png") +
      ";keys:Up,Down,Left;wait:1;shot:" + shot("focus_settings_audio.png") +
      ";keys:Down,Right,Down*2,Right,Down*5,Return;wait:3;keys:Right,Left,escape,Down,Return;wait:3;"
      "keys:Right,escape;wait:3;keys:escape;wait:3;" +
      // Controls: players and input, the pad and key columns, up to Back,
      // down the hotkeys to the footer.
      "keys:Up,Left*3,Return;shot:" + shot("focus_controls_first_frame.png") + ";keys:Right*2,Down*10,Left,Up*11,Down*19,Right;wait:2;"
      "keys:escape;wait:3;" +
      // Netplay: its buttons, then the Host Lobby dialog, closed by Esc.
      "keys:Up,Left*2,Return;wait:3;keys:Right*2,Up,Down,Left*3,Return;wait:3;"
      "keys:Down*4,Left,Right,Up*2,Right,Up*3;wait:2;keys:escape;wait:3;keys:escape;wait:3;" +
      // Mods, assist tools and credits.
      "keys:Up,Left,Return;wait:3;keys:Down*3,Right,Up*4,Left;wait:2;keys:escape;wait:3;"
      "keys:Up,Return;wait:3;keys:Down*3,Right,Up*3;wait:2;keys:escape;wait:3;"
      "keys:Up,Left*4,Down,Return;wait:3;keys:Down,Left,Right,Up;wait:2;keys:escape;wait:3;quit";
  ASSERT_LT(script.size(), 2048u) << "LNG_SCRIPT holds 2047 characters";
  const Run r = run(script);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_NE(r.proc.err.find("[dbg] script: "), std::string::npos);
  EXPECT_EQ(r.proc.err.find("[dbg] script: 64 commands"), std::string::npos) << "the script was cut";
  // Each picture shows the focus ring: on PLAY as the window opens, in
  // each settings panel, and on the controls page's first item in the
  // first frame shown after Enter opened it.
  for (const char* f : {"focus_home.png", "focus_settings_video.png", "focus_settings_audio.png",
                        "focus_settings_system.png", "focus_controls_first_frame.png"}) {
    const Picture p = picture(shot(f));
    EXPECT_EQ(p.width, 1280) << f;
    EXPECT_GT(p.colours, 20u) << f;
    EXPECT_GT(focus_ring_pixels(shot(f)), 150u) << f << " shows no focus ring";
    keep(f);
  }
  EXPECT_NE(r.proc.err.find("[dbg] focus: Choose ROM...\n[dbg] focus: PLAY\n"), std::string::npos)
      << "Esc on the home page puts the focus back on PLAY\n" << r.proc.err;
  const FocusWalk walk = focus_walk(r.proc.err);
  EXPECT_TRUE(walk.unnamed.empty()) << "an item the page did not name took the focus\n" << r.proc.err;
  for (const auto& p : pages) {
    const auto seen = walk.focused.find(p.page);
    ASSERT_NE(seen, walk.focused.end()) << p.page << " was never focused\n" << r.proc.err;
    for (const std::string& item : p.items)
      EXPECT_EQ(seen->second.count(item), 1u) << p.page << ": " << item << " never took the focus";
  }
  // Esc left each page for home, and the Host Lobby dialog for its page.
  const std::vector<std::string> order = {"view 0 dialog 0", "view 1 dialog 0", "view 0 dialog 0", "view 2 dialog 0",
                                          "view 0 dialog 0", "view 3 dialog 0", "view 3 dialog 1", "view 3 dialog 0",
                                          "view 0 dialog 0", "view 4 dialog 0", "view 0 dialog 0", "view 5 dialog 0",
                                          "view 0 dialog 0", "view 6 dialog 0", "view 0 dialog 0"};
  EXPECT_EQ(walk.pages, order) << r.proc.err;
  // Esc cancelled both confirmations: nothing was skipped or restored.
  EXPECT_NE(r.proc.out.find("volume: 80\n"), std::string::npos) << r.proc.out;
  EXPECT_EQ(read_file(dir_ / "launcher_host.ini").find("SkipLauncher = 1"), std::string::npos);
}

// The example keeps its settings in launcher_host.ini: a change made in one
// run is there in the next; a value out of range leaves the default.
TEST_F(LauncherHost, SettingsSurviveARestart) {
  // Volume's "+" on the settings page pressed twice by keys (80 -> 90): from
  // Choose ROM down to Settings, then from Window scale right to Sound, down
  // to Volume's "-" and right to its "+".
  Run r = run(kSettle + "keys:Down*2,Return;wait:3;keys:Right,Down,Right,Return*2;wait:2;quit", {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  ASSERT_NE(r.proc.out.find("volume: 90\n"), std::string::npos) << r.proc.out;
  EXPECT_NE(read_file(dir_ / "launcher_host.ini").find("[Sound]\nVolume = 90\n"), std::string::npos)
      << read_file(dir_ / "launcher_host.ini");
  r = run(kSettle + "quit", {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_NE(r.proc.out.find("volume: 90\n"), std::string::npos) << r.proc.out;
  for (const char* value : {"101", "9x"}) {
    write_file(dir_ / "launcher_host.ini", std::string("[Sound]\nVolume = ") + value + "\n");
    r = run(kSettle + "quit", {}, false);
    EXPECT_NE(r.proc.out.find("volume: 80\n"), std::string::npos) << value << r.proc.out;
  }
}

TEST_F(LauncherHost, SetupJobWindowShowsProgressAndResult) {
  const Run r = run(kSettle + "job:rebuild;wait:1;shot:" + shot("job_start.png") + ";wait:25;shot:" +
                        shot("job_progress.png") + ";wait:300;shot:" + shot("job_done.png") + ";quit",
                    {{"LAUNCHER_HOST_JOB_MS", "400"}});
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  for (const char* f : {"job_start.png", "job_progress.png", "job_done.png"}) {
    EXPECT_GT(picture(shot(f)).colours, 20u) << f;
    keep(f);
  }
}

// A stand-in for the desktop's file dialog (zenity, which the launcher's
// open-file dialog starts) in dir/bin: it answers the BIOS dialog with
// LAUNCHER_TEST_BIOS and any other with LAUNCHER_TEST_ROM. Shell built-ins
// only, since PATH holds nothing else.
std::string fake_zenity(const TempDir& dir) {
  const std::string bin = dir / "bin";
  thv::testing::make_dirs(bin);
  write_file(bin + "/zenity",
             "#!/bin/sh\ncase \"$*\" in\n  *BIOS*) printf '%s\\n' \"$LAUNCHER_TEST_BIOS\" ;;\n"
             "  *) printf '%s\\n' \"$LAUNCHER_TEST_ROM\" ;;\nesac\n");
  EXPECT_EQ(::chmod((bin + "/zenity").c_str(), 0755), 0);
  return bin;
}

// The "[dbg] setup job:" lines of a run: each setup job's result text.
std::string job_results(const std::string& err) {
  std::string texts;
  for (size_t at = err.find("[dbg] setup job: "); at != std::string::npos; at = err.find("[dbg] setup job: ", at + 1))
    texts += err.substr(at + 17, err.find('\n', at) - at - 17) + ";";
  return texts;
}

// A player with only keys on a Steam Deck sized window: from the home page
// to Setup, the BIOS step (the file from the desktop's dialog, checked by
// the game), the build with its progress, and the relaunch: the launcher
// closes with "start another executable" and the host starts the program
// the build wrote, which records that it ran with the ROM.
TEST_F(LauncherHost, SetupWizardBuildsAndStartsTheNewGameByKeysAlone) {
  const std::string script = kSettle + "size:1280x800;wait:2;" + kToSetup + "wait:3;shot:" + shot("setup_bios.png") +
                             ";key:Return;wait:2;shot:" + shot("setup_bios_progress.png") + ";await:job;wait:2;shot:" +
                             shot("setup_bios_done.png") + ";key:Return;wait:3;shot:" + shot("setup_build.png") +
                             ";key:Return;wait:4;shot:" + shot("setup_build_progress.png") + ";await:job;wait:300;quit";
  const Run r = run(script, {{"PATH", fake_zenity(dir_)},
                             {"LAUNCHER_TEST_BIOS", thv::testing::synthetic_files().bios},
                             {"LAUNCHER_HOST_JOB_MS", "200"}});
  ASSERT_EQ(r.proc.status, 0) << "the rebuilt game's status: " << r.proc.err << r.proc.out;
  EXPECT_EQ(shown_pages(r.proc.err), "view 0 dialog 0;view 10 dialog 0;") << r.proc.err;
  EXPECT_EQ(job_results(r.proc.err), "BIOS ready.;Build complete — restarting…;") << r.proc.err;
  EXPECT_NE(r.proc.out.find("launcher result: 3\n"), std::string::npos) << r.proc.out;
  EXPECT_NE(r.proc.out.find("relaunch: " + (dir_ / "thornvale_game") + "\n"), std::string::npos) << r.proc.out;
  EXPECT_EQ(read_file(dir_ / "rebuilt_game_ran.txt"), "rebuilt game ran with: " + rom_ + "\n");
  EXPECT_NE(r.proc.err.find("[dbg] cut text items: 0\n"), std::string::npos) << r.proc.err;
  for (const char* f : {"setup_bios.png", "setup_bios_progress.png", "setup_bios_done.png", "setup_build.png",
                        "setup_build_progress.png"}) {
    const Picture p = picture(shot(f));
    EXPECT_EQ(p.width, 1280) << f;
    EXPECT_GT(p.colours, 20u) << f;
    keep(f);
  }
}

// A first start: the host says setup is needed, so the launcher opens on
// Setup. The player picks the ROM as the BIOS by mistake: the game's check
// refuses it with its reason, nothing is built and nothing starts.
TEST_F(LauncherHost, SetupWizardShowsTheGamesReasonForAWrongBios) {
  const std::string script = kSettle + "size:1280x800;wait:2;key:Return;await:job;wait:2;shot:" +
                             shot("setup_bios_failed.png") + ";key:Return;wait:3;shot:" +
                             shot("setup_bios_missing.png") + ";quit";
  const Run r = run(script, {{"PATH", fake_zenity(dir_)},
                             {"LAUNCHER_TEST_BIOS", rom_},
                             {"LAUNCHER_HOST_SETUP", "1"},
                             {"LAUNCHER_HOST_JOB_MS", "20"}});
  ASSERT_EQ(r.proc.status, 1) << r.proc.err << r.proc.out;
  EXPECT_EQ(shown_pages(r.proc.err), "view 10 dialog 0;") << r.proc.err;
  EXPECT_EQ(job_results(r.proc.err),
            "This is not a Game Boy Advance BIOS: a BIOS file holds exactly 16384 bytes.;")
      << r.proc.err;
  EXPECT_FALSE(exists(dir_ / "thornvale_game"));
  EXPECT_FALSE(exists(dir_ / "rebuilt_game_ran.txt"));
  for (const char* f : {"setup_bios_failed.png", "setup_bios_missing.png"}) {
    EXPECT_EQ(picture(shot(f)).width, 1280) << f;
    keep(f);
  }
}

// As on a Steam Deck in Game Mode: no file dialog program at all. The
// Setup page's BIOS step opens the launcher's own browser in EmuDeck's
// BIOS folder, and the file picked there by keys is the one the game
// prepares.
TEST_F(LauncherHost, SetupWizardTakesTheBiosFromTheBuiltInBrowser) {
  const std::string folder = dir_ / "Emulation/bios";
  thv::testing::make_dirs(folder + "/old");
  ASSERT_TRUE(std::filesystem::copy_file(thv::testing::synthetic_files().bios, folder + "/gba_bios.bin"));
  const std::string script = kSettle + "size:1280x800;wait:2;" + kToSetup + "wait:3;key:Return;wait:3;shot:" +
                             shot("setup_bios_browser.png") + ";keys:Down*2,Return;await:job;wait:2;quit";
  const Run r = run(script, {{"LAUNCHER_HOST_JOB_MS", "20"}});
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_EQ(shown_pages(r.proc.err), "view 0 dialog 0;view 10 dialog 0;file browser;view 10 dialog 0;") << r.proc.err;
  EXPECT_EQ(job_results(r.proc.err), "BIOS ready.;") << r.proc.err;
  EXPECT_EQ(picture(shot("setup_bios_browser.png")).width, 1280);
  keep("setup_bios_browser.png");
}

// Every step of the Setup page at 1280 x 800, each picked from the row of
// steps by keys: none cuts its text.
TEST_F(LauncherHost, SetupWizardStepsHavePictures) {
  std::string script = kSettle + "size:1280x800;wait:2;view:setup;wait:3;shot:" + shot("setup_step1.png") + ";";
  // From the focused item of the step shown, up past its usable items to
  // the row, where the first step takes the focus, then right to the next.
  const struct {
    int step, ups;
  } walk[] = {{2, 1}, {3, 1}, {4, 2}, {5, 1}};  // the build tools' zip is below their check box
  for (const auto [step, ups] : walk) {
    for (int i = 0; i < ups; ++i) script += "key:Up;wait:2;";
    for (int i = 1; i < step; ++i) script += "key:Right;wait:2;";
    script += "key:Return;wait:3;shot:" + shot("setup_step" + std::to_string(step) + ".png") + ";";
  }
  // The FMV optimisation asks first; Esc drops the question, not the page.
  script += "key:Return;wait:3;shot:" + shot("setup_step5_confirm.png") + ";key:escape;wait:3;shot:" +
            shot("setup_step5_after_escape.png") + ";";
  // And in the smallest window, where the row of steps wraps.
  script += "size:640x400;wait:3;shot:" + shot("setup_smallest.png") + ";";
  const Run r = run(script + "quit", {{"LAUNCHER_HOST_ALL_STEPS", "1"}});
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_EQ(shown_pages(r.proc.err), "view 0 dialog 0;view 10 dialog 0;") << "the walk stays on Setup";
  EXPECT_EQ(job_results(r.proc.err), "") << "and starts no job";
  EXPECT_NE(r.proc.err.find("[dbg] cut text items: 0\n"), std::string::npos) << r.proc.err;
  for (const std::string f : {"setup_step1.png", "setup_step2.png", "setup_step3.png", "setup_step4.png",
                               "setup_step5.png", "setup_step5_confirm.png", "setup_smallest.png"}) {
    EXPECT_EQ(picture(shot(f)).width, f == "setup_smallest.png" ? 640 : 1280) << f;
    keep(f);
  }
}

// A pad button bound on the controls page is in the pad's profile
// (input.ini) and on the page again after a restart. The page is reached by
// keys; the pad is SDL's virtual game controller, plugged in by the script.
TEST_F(LauncherHost, PadButtonBoundOnTheControlsPageSurvivesARestart) {
  const std::string to_controls = kSettle + "pad:add;size:1280x800;wait:2;key:Down;wait:2;key:Down;wait:2;key:Right;wait:2;key:Return;wait:3;";
  // Input 4 is L: the pad's right shoulder drives it from now on. Without a
  // ROM the home page's first links are where the keys expect them.
  Run r = run(to_controls + "shot:" + shot("controls_pad_before.png") +
              ";cappad:4;wait:2;pad:press:rightshoulder;wait:3;quit",
              {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_EQ(shown_pages(r.proc.err), "view 0 dialog 0;view 2 dialog 0;") << r.proc.err;
  const std::string ini = read_file(dir_ / "input.ini");
  const size_t profile = ini.find("[mapping.");
  ASSERT_NE(profile, std::string::npos) << ini;
  EXPECT_NE(ini.find("l           = rightshoulder", profile), std::string::npos) << ini;
  EXPECT_NE(ini.find("[mapping]\nup          = dpup"), std::string::npos) << "the base mapping stays: " << ini;

  r = run(to_controls + "shot:" + shot("controls_pad_after.png") + ";size:640x400;wait:3;shot:" +
              shot("controls_pad_small.png") + ";quit",
          {}, false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_EQ(read_file(dir_ / "input.ini"), ini);
  // The L row reads "Pad: rightshoulder" now, not "Pad: leftshoulder".
  EXPECT_TRUE(read_file(shot("controls_pad_before.png")) != read_file(shot("controls_pad_after.png")));
  // The pad picture sits beside the player row at both sizes; no text is cut.
  EXPECT_NE(r.proc.err.find("[dbg] cut text items: 0\n"), std::string::npos) << r.proc.err;
  for (const char* f : {"controls_pad_before.png", "controls_pad_after.png", "controls_pad_small.png"}) {
    EXPECT_GT(picture(shot(f)).colours, 20u) << f;
    keep(f);
    keep(f);
  }
}

namespace {

// A UDP port on loopback that is free now.
int free_udp_port() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

// Pixels of an emoji's yellow (a grinning face) inside a box of the picture;
// the launcher's themes have no such colour of their own.
int yellow_pixels(const std::string& path, int x0, int y0, int x1, int y1) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
      const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
      count += p[0] > 200 && p[1] > 150 && p[2] < 110;
    }
  stbi_image_free(px);
  return count;
}

}  // namespace

// Every text with its own glyphs, on the Steam Deck's screen: an accented
// title (once "Pok?mon ?meraude"), the language "日本語" (once "???"), and
// a player and a lobby named with emoji and kana, drawn in colour in the
// waiting room. The launcher names each character that no font had.
TEST_F(LauncherHost, TitleLanguageAndNamesShowTheirGlyphs) {
  write_file(dir_ / "launcher_host.ini", "[General]\nLanguage = 3\n");
  const int port = free_udp_port();
  ASSERT_GT(port, 0);
  const std::string script = "size:1280x800;" + kSettle + "wait:2;shot:" + shot("glyphs_home.png") +
                             ";view:settings;wait:3;shot:" + shot("glyphs_settings.png") +
                             ";view:netplay;np:open:host;np:set:lan_only=1;np:set:host_ip=127.0.0.1;np:set:host_port=" +
                             std::to_string(port) +
                             ";np:set:lobby_name=Caf\xC3\xA9 \xF0\x9F\x8E\xAE;np:press:create;wait:30;shot:" +
                             shot("glyphs_lobby.png") + ";quit";
  const Run r = run(script,
                    {{"LAUNCHER_HOST_TITLE", "Pok\xC3\xA9mon \xC3\x89meraude"},
                     {"LAUNCHER_HOST_PLAYER", "Ana \xF0\x9F\x98\x80 \xE3\x82\xA2\xE3\x83\x8A"}},
                    false);
  ASSERT_EQ(r.proc.status, 1) << r.proc.err;
  EXPECT_NE(r.proc.err.find("[dbg] glyphs: "), std::string::npos) << r.proc.err;
  EXPECT_NE(r.proc.err.find(", missing: none\n"), std::string::npos) << r.proc.err;
  EXPECT_NE(r.proc.err.find("[tui] color emoji backend: freetype;"), std::string::npos) << r.proc.err;
  // The waiting room's member row (below the section title and the
  // address) holds the face.
  EXPECT_GT(yellow_pixels(shot("glyphs_lobby.png"), 0, 140, 640, 190), 40);
  for (const char* file : {"glyphs_home.png", "glyphs_settings.png", "glyphs_lobby.png"}) {
    EXPECT_GT(picture(shot(file)).colours, 20u) << file;
    keep(file);
  }
}
