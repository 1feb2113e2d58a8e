// The setup window as a real process on an X server with Mesa's software
// OpenGL: "--shot" pictures of each screen, checked by their colours; the
// searching screen grabbed from the X server while a search runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <stb_image.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

#include "synthetic_assets.h"
#include "testing/test_util.h"
#include "testing/x_display.h"

// Last: Xlib's macros (None, Bool, Status) collide with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::write_file;

struct Rgb {
  int r, g, b;
};

// Colours as Dear ImGui turns them into bytes.
Rgb bytes(float r, float g, float b) {
  auto c = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {c(r), c(g), c(b)};
}
Rgb over(Rgb fg, float a, Rgb bg) {
  auto m = [&](int f, int b) { return static_cast<int>(std::lround(a * f + (1.0f - a) * b)); };
  return {m(fg.r, bg.r), m(fg.g, bg.g), m(fg.b, bg.b)};
}

const Rgb kRight = bytes(0.45f, 0.85f, 0.50f);
const Rgb kWrong = bytes(0.95f, 0.55f, 0.45f);
const Rgb kClear = bytes(0.07f, 0.07f, 0.09f);
// The dark theme's window background (0.06, 0.06, 0.06, 0.94) over the clear.
const Rgb kBackground = over(bytes(0.06f, 0.06f, 0.06f), 0.94f, kClear);
// Button (0.26, 0.59, 0.98, 0.40); drawn disabled at 0.6 of its alpha.
const Rgb kButton = over(bytes(0.26f, 0.59f, 0.98f), 0.40f, kBackground);
const Rgb kDisabledButton = over(bytes(0.26f, 0.59f, 0.98f), 0.24f, kBackground);
// The focus ring (NavHighlight, opaque), which is also a hovered button's colour.
const Rgb kRing = bytes(0.26f, 0.59f, 0.98f);
// Frame background (0.16, 0.29, 0.48, 0.54): progress bars and text fields.
const Rgb kFrame = over(bytes(0.16f, 0.29f, 0.48f), 0.54f, kBackground);

struct Image {
  int w = 0, h = 0;
  std::vector<Rgb> px;
  Rgb at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  bool same(const Image& o) const {
    if (w != o.w || h != o.h) return false;
    for (size_t i = 0; i < px.size(); ++i)
      if (px[i].r != o.px[i].r || px[i].g != o.px[i].g || px[i].b != o.px[i].b) return false;
    return true;
  }
};

Image load_png(const std::string& path) {
  Image img;
  int comp = 0;
  unsigned char* p = stbi_load(path.c_str(), &img.w, &img.h, &comp, 3);
  if (!p) return img;
  for (int i = 0; i < img.w * img.h; ++i) img.px.push_back({p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
  stbi_image_free(p);
  return img;
}

bool near(Rgb a, Rgb b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// A pixel of text drawn in fg over the background: some coverage a >= 0.5
// explains all three channels.
bool text_in(Rgb p, Rgb fg) {
  const int dr = fg.r - kBackground.r, dg = fg.g - kBackground.g, db = fg.b - kBackground.b;
  const int big = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  const float a = big == std::abs(dr)   ? float(p.r - kBackground.r) / dr
                  : big == std::abs(dg) ? float(p.g - kBackground.g) / dg
                                        : float(p.b - kBackground.b) / db;
  return a >= 0.5f && a <= 1.02f && near(p, over(fg, a, kBackground), 6);
}

constexpr int kStray = 200;

struct Survey {
  // Counts of pixels by kind. Rounded corners blend into near colours at a
  // few edge pixels, so "none" means fewer than kStray.
  int right = 0, wrong = 0, button = 0, disabled_button = 0, frame = 0, white = 0, ring = 0;
  int dim_below_wrong = 0;  // dimmed text (0.50 grey) below the lowest wrong-coloured text
  int button_below_wrong = 0;
  int ring_left = 1 << 30, ring_top = 1 << 30;
  int right_top = 1 << 30, right_bottom = -1, wrong_top = 1 << 30, wrong_bottom = -1;
  std::vector<int> right_rows;  // rows holding right-coloured text
  Rgb dominant{-1, -1, -1};
};

Survey survey(const Image& img) {
  Survey s;
  std::map<int, int> counts;
  std::vector<bool> right_row(img.h, false);
  for (int y = 0; y < img.h; ++y) {
    for (int x = 0; x < img.w; ++x) {
      const Rgb p = img.at(x, y);
      ++counts[(p.r << 16) | (p.g << 8) | p.b];
      if (text_in(p, kRight)) {
        ++s.right;
        right_row[y] = true;
        s.right_top = std::min(s.right_top, y);
        s.right_bottom = std::max(s.right_bottom, y);
      } else if (text_in(p, kWrong)) {
        ++s.wrong;
        s.wrong_top = std::min(s.wrong_top, y);
        s.wrong_bottom = std::max(s.wrong_bottom, y);
      }
      if (near(p, kButton, 1)) ++s.button;
      if (near(p, kDisabledButton, 1)) ++s.disabled_button;
      if (near(p, kFrame, 1)) ++s.frame;
      if (near(p, kRing, 1)) {
        ++s.ring;
        s.ring_left = std::min(s.ring_left, x);
        s.ring_top = std::min(s.ring_top, y);
      }
      if (p.r > 200 && p.g > 200 && p.b > 200) ++s.white;
    }
  }
  for (int y = 0; y < img.h; ++y)
    if (right_row[y] && (y == 0 || !right_row[y - 1])) s.right_rows.push_back(y);
  for (int y = s.wrong_bottom + 1; y > 0 && y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      s.dim_below_wrong += text_in(img.at(x, y), Rgb{128, 128, 128});
      s.button_below_wrong += near(img.at(x, y), kButton, 1);
    }
  int best = 0;
  for (const auto& [c, n] : counts)
    if (n > best) {
      best = n;
      s.dominant = {c >> 16, (c >> 8) & 255, c & 255};
    }
  return s;
}

// Separate lines of right-coloured text (runs of rows further apart than a
// line of text is high).
int text_lines(const std::vector<int>& starts) {
  int lines = 0, last = -1000;
  for (int y : starts) {
    if (y - last > 30) ++lines;
    last = y;
  }
  return lines;
}

void sparse_file(const std::string& path, off_t size) {
  thv::testing::make_dirs(fs::path(path).parent_path());
  const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

class SetupWindow : public ::testing::Test {
 protected:
  SetupWindow() {
    env_.env = {{"HOME", tmp_ / "home"},
                {"XDG_DATA_HOME", std::nullopt},
                {"XDG_CONFIG_HOME", tmp_ / "home/.config"},
                {"XDG_CACHE_HOME", tmp_ / "home/.cache"},
                {"XDG_RUNTIME_DIR", std::nullopt},
                {"USER", std::nullopt},
                {"DISPLAY", display_},
                {"SDL_VIDEODRIVER", std::nullopt},
                {"LIBGL_ALWAYS_SOFTWARE", "1"},
                {"THV_BUILDER_DATA", tmp_ / "data"},
                {"THV_BUILDER_SOURCES", tmp_ / "sources"}};
    env_.timeout_seconds = 60;
    thv::testing::make_dirs(tmp_ / "home");
  }
  void SetUp() override { ASSERT_FALSE(display_.empty()) << "no X server"; }
  ProcResult run(std::vector<std::string> args) {
    args.insert(args.begin(), THV_BUILDER_EXE);
    return run_process(args, env_);
  }
  // Runs a capture and checks the process's report and the picture's size.
  Image shot(std::vector<std::string> args) {
    const std::string png = tmp_ / "shot.png";
    args.insert(args.end(), {"--shot", png});
    const ProcResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + png + "\n");
    EXPECT_NE(r.err.find("[dbg] shot -> " + png + " (1280x800)\n"), std::string::npos) << r.err;
    Image img = load_png(png);
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.h, 800);
    if (const char* keep = std::getenv("THV_KEEP_SHOTS"))
      fs::copy_file(png, std::string(keep) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             ".png", fs::copy_options::overwrite_existing);
    return img;
  }
  void expect_background(const Survey& s) {
    EXPECT_TRUE(near(s.dominant, kBackground, 1))
        << s.dominant.r << "," << s.dominant.g << "," << s.dominant.b << " vs " << kBackground.r << ","
        << kBackground.g << "," << kBackground.b;
  }

  TempDir tmp_;
  std::string display_ = thv::testing::x_display();
  ProcOptions env_;
  const thv::testing::SyntheticFiles& files_ = thv::testing::synthetic_files();
};

// Both files right on the command line: no search; both verdicts green on
// two rows, nothing in the wrong colour, "Build and play" enabled.
TEST_F(SetupWindow, ChooseAndBuildBothVerified) {
  const Image img = shot({"--rom", files_.rom, "--bios", files_.bios, "--shot-frames", "3"});
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  expect_background(s);
  EXPECT_GT(s.right, 100);
  EXPECT_EQ(text_lines(s.right_rows), 2);
  EXPECT_EQ(s.wrong, 0);
  EXPECT_GT(s.button, 5000);  // two pickers and three buttons
  EXPECT_LT(s.disabled_button, kStray);
  EXPECT_LT(s.frame, kStray);
  // The focus ring shows without a key pressed, on "Build and play": the
  // leftmost button of the last row.
  EXPECT_GT(s.ring, 300);
  EXPECT_LT(s.ring_left, 30);
  EXPECT_GT(s.ring_top, s.right_bottom) << "below both rows";
}

// A wrong ROM: the search runs for the ROM alone and finds none; the ROM
// row is in the wrong colour above the verified BIOS row, and "Build and
// play" is disabled.
TEST_F(SetupWindow, ChooseAndBuildWrongRom) {
  write_file(tmp_ / "wrong.gba", "not the game");
  const Image img = shot({"--rom", tmp_ / "wrong.gba", "--bios", files_.bios, "--shot-frames", "2"});
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  expect_background(s);
  EXPECT_GT(s.wrong, 50);
  EXPECT_EQ(text_lines(s.right_rows), 1);
  EXPECT_LT(s.wrong_bottom, s.right_top) << "the ROM row comes first";
  EXPECT_GT(s.disabled_button, 1000);
  EXPECT_LT(s.frame, kStray);
}

// The search saw a cut-off dump where EmuDeck keeps ROMs: under "No ROM
// found." the file and why it is not the one, in white text across the
// window between the ROM verdict and the BIOS row.
TEST_F(SetupWindow, LikelyFilesUnderNoRomFound) {
  const std::vector<uint8_t> rom = thv::tools::synthetic_rom();
  write_file(tmp_ / "home/Emulation/roms/gba/Thornvale (USA).gba", std::string(rom.begin(), rom.begin() + (16 << 20)));
  const Image img = shot({"--bios", files_.bios, "--shot-frames", "2"});
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  EXPECT_EQ(text_lines(s.right_rows), 1);
  ASSERT_LT(s.wrong_bottom, s.right_top) << "the ROM row first";
  int white = 0;
  for (int y = s.wrong_bottom + 1; y < s.right_top; ++y)
    for (int x = 600; x < img.w; ++x) white += img.at(x, y).r > 200 && img.at(x, y).g > 200 && img.at(x, y).b > 200;
  EXPECT_GT(white, 1000) << "no sentence under No ROM found.";
}

// Auto-build with the sources missing: pre-flight fails at once and the
// window shows the error below the rows, with the remedy in a text field.
TEST_F(SetupWindow, PreflightFailureShowsErrorAndRemedy) {
  const Image img =
      shot({"--rom", files_.rom, "--bios", files_.bios, "--shot-building", "--shot-frames", "10"});
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  expect_background(s);
  EXPECT_EQ(text_lines(s.right_rows), 2);
  EXPECT_GT(s.wrong, 100);
  EXPECT_GT(s.wrong_top, s.right_bottom) << "the error comes after both rows";
  EXPECT_GT(s.frame, 20000) << "the remedy's text field";
  EXPECT_LT(s.disabled_button, kStray);
}

// A failed build (here the compiler check, whose compiler prints many lines):
// below the error the end of the build log in a box, and the copy button;
// the log path is not shown a second time.
TEST_F(SetupWindow, FailedBuildShowsTheLogEnd) {
  write_file(tmp_ / "sources/CMakeLists.txt", "project(stand_in NONE)\n");
  write_file(tmp_ / "bad-cc", "#!/bin/sh\ni=1\nwhile [ $i -le 80 ]; do echo \"cc: error $i: no such header\"; i=$((i + 1)); done\nexit 1\n");
  ::chmod((tmp_ / "bad-cc").c_str(), 0755);
  env_.env["CXX"] = tmp_ / "bad-cc";
  const Image img = shot({"--rom", files_.rom, "--bios", files_.bios, "--shot-building", "--shot-frames", "10"});
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  EXPECT_GT(s.wrong, 100) << "the error";
  EXPECT_GT(s.dim_below_wrong, 2000) << "the log's lines below the error";
  // The copy button, "Search again" and "Quit" (Build and play has the
  // focus ring) all on the screen below it.
  EXPECT_GT(s.button_below_wrong, 6000) << "the buttons below the error";
  const std::string log = thv::testing::read_file(tmp_ / "data/build.log");
  EXPECT_NE(log.find("cc: error 80: no such header"), std::string::npos);
}

// Auto-build with pre-flight held up by a slow compiler check: the picture
// shows the building screen (a progress bar, no verdicts, no buttons).
TEST_F(SetupWindow, BuildingScreen) {
  write_file(tmp_ / "sources/CMakeLists.txt", "project(stand_in NONE)\n");
  write_file(tmp_ / "slow-cc", "#!/bin/sh\nexec sleep 5\n");
  ::chmod((tmp_ / "slow-cc").c_str(), 0755);
  env_.env["CXX"] = tmp_ / "slow-cc";
  const Image img = shot({"--rom", files_.rom, "--bios", files_.bios, "--shot-building", "--shot-frames", "3"});
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  expect_background(s);
  EXPECT_GT(s.frame, 20000) << "the progress bar";
  EXPECT_EQ(s.right, 0);
  EXPECT_EQ(s.wrong, 0);
  EXPECT_LT(s.button, kStray);
  EXPECT_LT(s.disabled_button, kStray);
  EXPECT_GT(s.white, 100);
}

// One frame to settle and a search that takes a while: the capture waits
// for the search, then shows what it found, both verified.
TEST_F(SetupWindow, CaptureWaitsForTheSearch) {
  thv::testing::link_or_copy(files_.rom, tmp_ / "home/Emulation/roms/gba/Thornvale.gba");
  thv::testing::link_or_copy(files_.bios, tmp_ / "home/Emulation/bios/gba_bios.bin");
  for (int i = 0; i < 4; ++i) sparse_file(tmp_ / "home/Emulation/roms/gba/a" + std::to_string(i) + ".gba", 32 << 20);
  const Image img = shot({"--shot-frames", "1"});
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  EXPECT_EQ(text_lines(s.right_rows), 2);
  EXPECT_EQ(s.wrong, 0);
}

TEST_F(SetupWindow, UnwritableCapture) {
  const std::string png = tmp_ / "no/such/folder/shot.png";
  const ProcResult r = run({"--rom", files_.rom, "--bios", files_.bios, "--shot", png, "--shot-frames", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("could not write " + png + "\n"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(png));
}

// No X server answers: SDL cannot start its video subsystem.
TEST_F(SetupWindow, NoDisplay) {
  env_.env["DISPLAY"] = ":9999";
  env_.env["SDL_VIDEODRIVER"] = "x11";
  env_.env["WAYLAND_DISPLAY"] = std::nullopt;
  const ProcResult r = run({"--rom", files_.rom, "--bios", files_.bios, "--shot", tmp_ / "x.png"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("SDL_Init: ", 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");
}

// No desktop session at all (no DISPLAY or WAYLAND_DISPLAY): SDL would fall
// back to a driver that shows nothing, and the window would wait unseen for
// ever. It does not open; the player is told what to do instead. A test that
// asks for such a driver (LNG_ALLOW_OFFSCREEN) still gets its picture.
TEST_F(SetupWindow, NoDesktopSessionNoUnseenWindow) {
  env_.env["DISPLAY"] = std::nullopt;
  env_.env["WAYLAND_DISPLAY"] = std::nullopt;
  env_.env["LNG_ALLOW_OFFSCREEN"] = std::nullopt;
  env_.timeout_seconds = 30;
  ProcResult r = run({"--rom", files_.rom, "--bios", files_.bios});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("SDL_Init: no display: SDL's video driver is \""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("The setup window needs a desktop session."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("ThornvaleBuilder --build\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  env_.env["LNG_ALLOW_OFFSCREEN"] = "1";
  env_.env["SDL_VIDEODRIVER"] = "offscreen";
  const std::string png = tmp_ / "offscreen.png";
  r = run({"--rom", files_.rom, "--bios", files_.bios, "--shot", png, "--shot-frames", "2"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrote " + png + "\n");
}

// The X side: finding the window, grabbing its picture, closing it as a
// window manager would. Used on a server of the test's own (XServer), where
// no other test's window can cover it.
class XClient {
 public:
  explicit XClient(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    // Windows come and go while the tree is walked or a picture taken: a
    // request on a window that just went fails, and the caller sees the
    // failure, instead of Xlib ending the whole test program.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~XClient() {
    if (d_) XCloseDisplay(d_);
  }
  bool ok() const { return d_ != nullptr; }
  Window find(const char* title) { return find_below(DefaultRootWindow(d_), title); }
  Image grab(Window w) {
    Image img;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d_, w, &a) || a.map_state != IsViewable) return img;
    XImage* x = XGetImage(d_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!x) return img;
    img.w = a.width;
    img.h = a.height;
    for (int y = 0; y < img.h; ++y)
      for (int xx = 0; xx < img.w; ++xx) {
        const unsigned long p = XGetPixel(x, xx, y);
        img.px.push_back({int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)});
      }
    XDestroyImage(x);
    return img;
  }
  // Without a window manager on the server, the window takes the size at once.
  void resize(Window w, int width, int height) {
    XResizeWindow(d_, w, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(d_);
  }
  void close(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d_, w, False, NoEventMask, &e);
    XFlush(d_);
  }

 private:
  Window find_below(Window parent, const char* title) {
    Window root, up, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d_, parent, &root, &up, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(d_, kids[i], &name) && name) {
        if (std::string(name) == title) found = kids[i];
        XFree(name);
      }
      if (!found) found = find_below(kids[i], title);
    }
    if (kids) XFree(kids);
    return found;
  }
  Display* d_;
};

// Runs xdotool with an argument vector; true when it succeeded.
bool xdotool(const std::string& display, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  ProcOptions o;
  o.env = {{"DISPLAY", display}};
  o.timeout_seconds = 20;
  return run_process(args, o).status == 0;
}

// However a window test ends: close the window (once found) and wait for
// the builder's thread.
struct CloseAndJoin {
  XClient& x;
  Window& w;
  std::thread& t;
  ~CloseAndJoin() {
    if (w) x.close(w);
    t.join();
  }
};

// Waits until the setup window is there and its picture satisfies pred; w
// and img keep the window found and the last picture grabbed.
template <class Pred>
bool wait_picture(XClient& x, Window& w, Image& img, Pred pred) {
  return thv::testing::wait_until(
      [&] {
        if (!w) w = x.find("Thornvale - setup");
        if (!w) return false;
        img = x.grab(w);
        return img.w > 0 && pred(survey(img));
      },
      std::chrono::seconds(30), std::chrono::milliseconds(100));
}

// Waits until three grabs in a row show the same picture: the frames that
// follow the last input have all been drawn.
bool wait_settled(XClient& x, Window w, Image& img) {
  Image last;
  int same = 0;
  return thv::testing::wait_until(
      [&] {
        img = x.grab(w);
        same = img.w > 0 && img.same(last) ? same + 1 : 0;
        last = img;
        return same >= 2;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(100));
}

// The right end of the progress bar (frame colour) in the rows that hold
// it, or -1 without one.
int bar_right_end(const Image& img) {
  int end = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = end + 1; x < img.w; ++x)
      if (near(img.at(x, y), kFrame, 1)) end = x;
  return end;
}

// The centre of the topmost, leftmost button in a picture (y of -1 when
// none): the middle of the first run of button colour in the first row
// that holds one.
std::pair<int, int> first_button(const Image& img) {
  for (int y = 0; y < img.h; ++y) {
    int n = 0, sum = 0;
    for (int x = 0; x < img.w; ++x)
      if (near(img.at(x, y), kButton, 1)) ++n, sum += x;
    if (n <= 50) continue;
    int x0 = 0;
    while (!near(img.at(x0, y), kButton, 1)) ++x0;
    int x1 = x0;
    while (x1 + 1 < img.w && !near(img.at(x1 + 1, y), kBackground, 3)) ++x1;
    return {(x0 + x1) / 2, y + 20};  // buttons are over 40 pixels high
  }
  return {-1, -1};
}

// "Choose file..." of the ROM row with a stand-in zenity: a cancel changes
// nothing; a picked file of the wrong kind is checked at once and shown in
// the wrong colour, and "Build and play" turns disabled.
TEST_F(SetupWindow, ChooseFileWithStandInDialog) {
  write_file(tmp_ / "other.gba", "some other game");
  const std::string zenity = tmp_ / "bin/zenity";
  auto stand_in = [&](const std::string& prints, int status) {
    write_file(zenity, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + tmp_ / "args.tmp" + "\"\nprintf '" + prints +
                           "'\nmv \"" + tmp_ / "args.tmp" + "\" \"" + tmp_ / "args" + "\"\n: > \"" + tmp_ / "ended" + "\"\nexit " +
                           std::to_string(status) + "\n");
    ::chmod(zenity.c_str(), 0755);
  };
  env_.env["PATH"] = tmp_ / "bin:" + std::string(std::getenv("PATH"));
  thv::testing::XServer server;
  ASSERT_FALSE(server.display().empty());
  const std::string display = server.display();
  env_.env["DISPLAY"] = display;
  ProcResult r;
  std::thread builder([&] { r = run({"--rom", files_.rom, "--bios", files_.bios}); });
  XClient x(display);
  ASSERT_TRUE(x.ok());
  Window w = 0;
  Image img;
  auto wait_picture = [&](auto pred) { return ::wait_picture(x, w, img, pred); };
  std::pair<int, int> rom_button{-1, -1};  // found once: a hovered button changes colour
  auto click_rom_picker = [&] {
    if (rom_button.second < 0) rom_button = first_button(img);
    const auto [bx, by] = rom_button;
    ASSERT_GE(by, 0);
    // No --sync: it waits for a motion that never comes when the pointer is
    // already there. The server handles the move before the click anyway.
    ASSERT_TRUE(xdotool(display, {"mousemove", "--window", std::to_string(w), std::to_string(bx),
                                   std::to_string(by), "click", "1"}));
  };
  auto wait_args = [&] {
    thv::testing::wait_until([&] { return fs::exists(tmp_ / "args"); }, std::chrono::seconds(30),
                             std::chrono::milliseconds(50));
    const std::string a = thv::testing::read_file(tmp_ / "args");
    fs::remove(tmp_ / "args");
    return a;
  };

  bool ok = wait_picture([](const Survey& s) { return text_lines(s.right_rows) == 2; });
  EXPECT_TRUE(ok) << "no window with both files verified";
  if (ok) {
    stand_in("", 1);
    click_rom_picker();
    EXPECT_EQ(wait_args(),
              "--file-selection\n--title=Select Thornvale (USA)\n"
              "--file-filter=Game Boy Advance ROM | *.gba *.agb *.bin\n");
    // Once the dialog has ended and the frames after it are drawn, the
    // picture is as before.
    EXPECT_TRUE(thv::testing::wait_until([&] { return fs::exists(tmp_ / "ended"); }, std::chrono::seconds(30),
                                         std::chrono::milliseconds(20)));
    EXPECT_TRUE(wait_settled(x, w, img));
    const Survey after_cancel = survey(img);
    EXPECT_EQ(text_lines(after_cancel.right_rows), 2);
    EXPECT_EQ(after_cancel.wrong, 0);

    stand_in(tmp_ / "other.gba", 0);
    click_rom_picker();
    EXPECT_NE(wait_args(), "");
    EXPECT_TRUE(wait_picture([](const Survey& s) { return s.wrong > 50; }));
    const Survey s = survey(img);
    EXPECT_EQ(text_lines(s.right_rows), 1);
    EXPECT_LT(s.wrong_bottom, s.right_top) << "the ROM row is the wrong one";
    EXPECT_GT(s.disabled_button, 1000) << "Build and play is disabled";
    if (const char* keep = std::getenv("THV_KEEP_SHOTS")) {
      std::string ppm = "P6\n1280 800\n255\n";
      for (const Rgb& p : img.px) ppm += {char(p.r), char(p.g), char(p.b)};
      write_file(std::string(keep) + "/picked.ppm", ppm);
    }
  }
  if (w) x.close(w);
  builder.join();
  EXPECT_EQ(r.status, 0) << r.err;
}

// Closing is refused while a build runs (here its pre-flight check, held up
// by a compiler that waits for the test) and works again once the build has
// failed.
TEST_F(SetupWindow, CloseRefusedDuringABuild) {
  write_file(tmp_ / "sources/CMakeLists.txt", "project(stand_in NONE)\n");
  const std::string started = tmp_ / "cc-started", release = tmp_ / "cc-release";
  // Held for half a minute at most, should the test end without releasing it.
  write_file(tmp_ / "slow-cc", "#!/bin/sh\n: > '" + started + "'\ni=0\nwhile [ ! -e '" + release +
                                   "' ] && [ $i -lt 1500 ]; do sleep 0.02; i=$((i + 1)); done\nexit 1\n");
  ::chmod((tmp_ / "slow-cc").c_str(), 0755);
  env_.env["CXX"] = tmp_ / "slow-cc";
  thv::testing::XServer server;
  ASSERT_FALSE(server.display().empty());
  env_.env["DISPLAY"] = server.display();
  ProcResult r;
  std::atomic<bool> ended{false};
  std::thread builder([&] {
    r = run({"--rom", files_.rom, "--bios", files_.bios, "--shot-building"});
    ended = true;
  });
  XClient x(server.display());
  Window w = 0;
  // However the test ends: let the check fail, close the window, wait.
  struct Ending {
    XClient& x;
    Window& w;
    std::thread& t;
    std::string release;
    ~Ending() {
      write_file(release, "");
      if (w) x.close(w);
      t.join();
    }
  } ending{x, w, builder, release};
  ASSERT_TRUE(x.ok());
  const bool building = thv::testing::wait_until(
      [&] {
        if (!w) w = x.find("Thornvale - setup");
        return ended || (w && fs::exists(started));
      },
      std::chrono::seconds(30), std::chrono::milliseconds(50));
  ASSERT_TRUE(building && w) << "no window";
  ASSERT_FALSE(ended);
  x.close(w);
  // Two resizes, each seen drawn, after the close: the loop went on past
  // the frame that took the close. A picture not yet redrawn after a
  // resize shows the bar cut off at the window's edge.
  Image img;
  auto bar_redrawn = [&](int min_end) {
    auto redrawn = [&] {
      const int end = bar_right_end(img);
      return end > min_end && end < img.w - 4;
    };
    thv::testing::wait_until(
        [&] {
          if (ended) return true;
          img = x.grab(w);
          return redrawn();
        },
        std::chrono::seconds(30), std::chrono::milliseconds(50));
    return !ended && redrawn();
  };
  x.resize(w, 1000, 800);
  EXPECT_TRUE(bar_redrawn(0)) << "no frame after the close";
  x.resize(w, 1280, 800);
  EXPECT_TRUE(bar_redrawn(1000)) << "the window closed during the build";
  EXPECT_FALSE(ended) << "the window closed during the build";
  // After the failed check: choose-and-build with the error; closing works.
  write_file(release, "");
  thv::testing::wait_until(
      [&] {
        if (ended) return true;
        img = x.grab(w);
        return img.w > 0 && survey(img).wrong > 100;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(100));
  x.close(w);
  w = 0;
  builder.join();
  builder = std::thread([] {});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(img.w, 1280);
  const Survey s = survey(img);
  EXPECT_EQ(text_lines(s.right_rows), 2);
  EXPECT_GT(s.wrong_top, s.right_bottom) << "the error below both rows";
}

// A long search (many files of the ROM's size to hash): the window shows
// the searching screen, and closing it ends the program with 0 without
// waiting for the search.
TEST_F(SetupWindow, SearchingScreenAndCloseDuringSearch) {
  for (int i = 0; i < 400; ++i) sparse_file(tmp_ / "home/Downloads/d" + std::to_string(i) + ".gba", 32 << 20);
  thv::testing::XServer server;
  ASSERT_FALSE(server.display().empty());
  env_.env["DISPLAY"] = server.display();
  ProcResult r;
  std::thread builder([&] { r = run({}); });
  XClient x(server.display());
  ASSERT_TRUE(x.ok());
  Window w = 0;
  Image img;
  Survey s;
  wait_picture(x, w, img, [&](const Survey& now) {
    s = now;
    return s.white > 100;  // the text is drawn
  });
  ASSERT_NE(w, 0u) << "no window";
  if (w) x.close(w);
  builder.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(img.w, 1280);
  EXPECT_GT(s.white, 100);
  expect_background(s);
  EXPECT_EQ(s.right, 0);
  EXPECT_EQ(s.wrong, 0);
  EXPECT_LT(s.button, kStray);
  EXPECT_LT(s.frame, kStray);
  if (const char* keep = std::getenv("THV_KEEP_SHOTS")) {
    std::string ppm = "P6\n1280 800\n255\n";
    for (const Rgb& p : img.px) ppm += {char(p.r), char(p.g), char(p.b)};
    write_file(std::string(keep) + "/searching.ppm", ppm);
  }
}

// Keys only, with no dialog program on the search path: "Choose file..."
// opens the in-window browser; it walks to a trimmed dump and picks it (the
// ROM row turns wrong, and the focused row shows why as a tooltip), then to
// the right ROM (verified, "Build and play" enabled).
TEST_F(SetupWindow, FileBrowserByKeysAlone) {
  const std::string bin = tmp_ / "bin";
  thv::testing::link_usr_bin_except(bin, {"zenity", "kdialog"});
  env_.env["PATH"] = bin;
  const std::vector<uint8_t> rom = thv::tools::synthetic_rom();
  write_file(tmp_ / "stash/Thornvale (USA).gba", std::string(rom.begin(), rom.end()));
  write_file(tmp_ / "stash/Thornvale (trimmed).gba",
             std::string(rom.begin(), rom.begin() + thv::tools::kSyntheticRomDataEnd));
  write_file(tmp_ / "stash/readme.txt", "not listed");
  thv::testing::make_dirs(tmp_ / "data");
  thv::testing::XServer server;
  ASSERT_FALSE(server.display().empty());
  const std::string display = server.display();
  env_.env["DISPLAY"] = display;
  ProcResult r;
  std::thread builder([&] { r = run({"--bios", files_.bios}); });
  XClient x(display);
  Window w = 0;
  CloseAndJoin ending{x, w, builder};
  ASSERT_TRUE(x.ok());
  Image img;
  auto wait_picture = [&](auto pred) { return ::wait_picture(x, w, img, pred); };
  // Held for a few frames, as a hand presses a key: Dear ImGui 1.86 never
  // sees a key that goes down and up within one frame.
  auto keys = [&](std::vector<std::string> names) {
    for (const std::string& k : names) {
      EXPECT_TRUE(xdotool(display, {"keydown", k}));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      EXPECT_TRUE(xdotool(display, {"keyup", k}));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  };
  auto keep = [&](const char* name) {
    if (const char* dir = std::getenv("THV_KEEP_SHOTS")) {
      std::string ppm = "P6\n" + std::to_string(img.w) + " " + std::to_string(img.h) + "\n255\n";
      for (const Rgb& p : img.px) ppm += {char(p.r), char(p.g), char(p.b)};
      write_file(std::string(dir) + "/" + name + ".ppm", ppm);
    }
  };
  // The BIOS verified, no ROM found.
  bool ok = wait_picture([](const Survey& s) { return text_lines(s.right_rows) == 1 && s.wrong > 50; });
  ASSERT_TRUE(ok) << "no window with the BIOS verified";
  ASSERT_TRUE(xdotool(display, {"windowfocus", "--sync", std::to_string(w)}));
  // From "Search again", up to the ROM row's "Browse here instead", left to
  // its "Choose file...", and press it.
  keys({"Up", "Up", "Left", "space"});
  // The browser: a list, no verdicts.
  ok = wait_picture([](const Survey& s) { return s.right == 0 && s.wrong == 0 && s.white > 1000; });
  keep("browser-home");
  ASSERT_TRUE(ok) << "the browser did not open";
  // Home is empty: up to the test's folder (selection on "home"), down to
  // "stash", in, and down to the trimmed dump, listed first.
  keys({"BackSpace", "Down", "Return"});
  img = x.grab(w);
  keep("browser-stash");
  keys({"Down"});
  // The selected file's size is drawn in full white on the bright selection
  // bar (dimmed grey would vanish there): once the frames after the key are
  // drawn.
  wait_settled(x, w, img);
  keep("browser-file-selected");
  int size_on_bar = 0;
  for (int y = 0; y < img.h; ++y)
    if (near(img.at(img.w - 12, y), kRing, 1))
      for (int x0 = img.w - 200; x0 < img.w - 12; ++x0) size_on_bar += img.at(x0, y).r > 200 && img.at(x0, y).b > 200;
  EXPECT_GT(size_on_bar, 30) << "no readable size on the selection bar";
  keys({"Return"});
  ok = wait_picture([](const Survey& s) { return s.wrong > 50 && text_lines(s.right_rows) == 1; });
  EXPECT_TRUE(ok) << "the trimmed dump was not checked";
  // Why the file is wrong is on the screen under the verdict: white text
  // across the row, right of where its buttons end.
  auto white_right_of_buttons = [&] {
    int n = 0;
    for (int y = 140; y < 420 && y < img.h; ++y)
      for (int x0 = 500; x0 < img.w; ++x0) n += img.at(x0, y).r > 200 && img.at(x0, y).g > 200;
    return n;
  };
  wait_picture([&](const Survey&) { return white_right_of_buttons() > 1000; });
  keep("why-tooltip");
  EXPECT_GT(white_right_of_buttons(), 1000) << "no reason on the screen";
  // Into the browser again (from "Search again", which has the focus while
  // "Build and play" is disabled), which starts in the picked file's folder.
  keys({"Up", "Up", "Left", "space"});
  ok = wait_picture([](const Survey& s) { return s.right == 0 && s.wrong == 0 && s.white > 1000; });
  EXPECT_TRUE(ok);
  keys({"Down", "Down", "Return"});
  ok = wait_picture([](const Survey& s) { return text_lines(s.right_rows) == 2 && s.wrong == 0; });
  keep("picked-right");
  EXPECT_TRUE(ok) << "the right ROM was not verified";
  EXPECT_LT(white_right_of_buttons(), 100) << "no reason once the file is right";
  const Survey s = survey(img);
  EXPECT_LT(s.disabled_button, kStray) << "Build and play is enabled";
  // After the pick the focus is on "Build and play": Enter starts the build,
  // whose pre-flight check fails at once here (no sources), below the rows.
  keys({"Return"});
  ok = wait_picture([](const Survey& now) { return now.wrong > 100 && now.wrong_top > now.right_bottom; });
  keep("enter-after-pick");
  EXPECT_TRUE(ok) << "Enter did not press Build and play";
  x.close(w);
  w = 0;
  builder.join();
  builder = std::thread([] {});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("launcher: no file dialog program found"), std::string::npos) << r.err;
}

// A fresh window with both files right: Enter presses "Build and play",
// which has the focus from the start (its pre-flight check fails here).
TEST_F(SetupWindow, EnterPressesBuildAndPlay) {
  thv::testing::XServer server;
  ASSERT_FALSE(server.display().empty());
  const std::string display = server.display();
  env_.env["DISPLAY"] = display;
  ProcResult r;
  std::thread builder([&] { r = run({"--rom", files_.rom, "--bios", files_.bios}); });
  XClient x(display);
  Window w = 0;
  CloseAndJoin ending{x, w, builder};
  ASSERT_TRUE(x.ok());
  Image img;
  ASSERT_TRUE(wait_picture(x, w, img, [](const Survey& s) { return text_lines(s.right_rows) == 2; }));
  ASSERT_TRUE(xdotool(display, {"windowfocus", "--sync", std::to_string(w)}));
  EXPECT_TRUE(xdotool(display, {"keydown", "Return"}));
  const bool pressed = wait_picture(x, w, img, [](const Survey& s) { return s.wrong > 100; });
  EXPECT_TRUE(xdotool(display, {"keyup", "Return"}));
  EXPECT_TRUE(pressed) << "Enter did nothing";
}

// A failed build's log box scrolls by keys wherever the focus is: Page Up
// held moves the lines down (a gamepad's LB does the same).
TEST_F(SetupWindow, LogBoxScrollsByKeys) {
  write_file(tmp_ / "sources/CMakeLists.txt", "project(stand_in NONE)\n");
  write_file(tmp_ / "bad-cc", "#!/bin/sh\ni=1\nwhile [ $i -le 80 ]; do echo \"cc: error $i\"; i=$((i + 1)); done\nexit 1\n");
  ::chmod((tmp_ / "bad-cc").c_str(), 0755);
  env_.env["CXX"] = tmp_ / "bad-cc";
  thv::testing::XServer server;
  ASSERT_FALSE(server.display().empty());
  const std::string display = server.display();
  env_.env["DISPLAY"] = display;
  ProcResult r;
  std::thread builder([&] { r = run({"--rom", files_.rom, "--bios", files_.bios, "--shot-building"}); });
  XClient x(display);
  Window w = 0;
  CloseAndJoin ending{x, w, builder};
  ASSERT_TRUE(x.ok());
  Image img;
  ASSERT_TRUE(wait_picture(x, w, img, [](const Survey& s) { return s.wrong > 100 && s.dim_below_wrong > 2000; }));
  ASSERT_TRUE(xdotool(display, {"windowfocus", "--sync", std::to_string(w)}));

  ASSERT_TRUE(wait_settled(x, w, img));
  const int before = survey(img).dim_below_wrong;
  const Image at_end = img;
  const int from = survey(at_end).wrong_bottom + 1;
  auto lines_moved = [&] {
    int changed = 0;
    for (int y = from; y < img.h; ++y)
      for (int x0 = 0; x0 < img.w; ++x0)
        changed += text_in(img.at(x0, y), Rgb{128, 128, 128}) != text_in(at_end.at(x0, y), Rgb{128, 128, 128});
    return changed;
  };
  // Held until the lines have moved, then released and left to settle.
  EXPECT_TRUE(xdotool(display, {"keydown", "Prior"}));
  thv::testing::wait_until(
      [&] {
        img = x.grab(w);
        return img.w == at_end.w && img.h == at_end.h && lines_moved() > 500;
      },
      std::chrono::seconds(30), std::chrono::milliseconds(50));
  EXPECT_TRUE(xdotool(display, {"keyup", "Prior"}));
  EXPECT_TRUE(wait_settled(x, w, img));
  if (const char* keep = std::getenv("THV_KEEP_SHOTS")) {
    std::string ppm = "P6\n" + std::to_string(img.w) + " " + std::to_string(img.h) + "\n255\n";
    for (const Rgb& p : img.px) ppm += {char(p.r), char(p.g), char(p.b)};
    write_file(std::string(keep) + "/log-scrolled.ppm", ppm);
  }
  ASSERT_EQ(img.w, at_end.w);
  EXPECT_GT(lines_moved(), 500) << "the log's lines did not move";
  EXPECT_GT(survey(img).dim_below_wrong, before / 2) << "still lines in the box";
}

}  // namespace
