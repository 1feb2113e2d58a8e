// The ImGui renderer in a real SDL2 window with an OpenGL 3.3 context on a
// private X server: layout per display size, pointer and keyboard operation,
// the status countdown, the toast, and one captured picture per theme.
// Pictures go to THV_IMGUI_SHOTS (a folder in the build tree).
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>
#include <stb_image.h>
#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime_ui/runtime_ui_internal.h"
#include "runtime_ui/test_host.h"
#include "tesselui/capture.h"
#include "tesselui/launcher_theme.h"
#include "testing/test_util.h"
#include "testing/x_display.h"
#include "window/launcher_theme_imgui.h"

namespace tesselui::testing {
namespace {

using thv::testing::ScopedEnv;
using thv::testing::TempDir;

struct UiDeleter {
  void operator()(RecompRuntimeUi* ui) const { recomp_runtime_ui_destroy(ui); }
};
using UiPtr = std::unique_ptr<RecompRuntimeUi, UiDeleter>;

constexpr uint64_t bit(int b) { return RECOMP_RUNTIME_UI_STD_BIT(b); }
constexpr const char* kLato = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";

std::string shots_dir() {
  std::filesystem::create_directories(THV_IMGUI_SHOTS);
  return THV_IMGUI_SHOTS;
}

// A captured picture read back as RGB bytes.
class Shot {
 public:
  explicit Shot(const std::string& path) : px_(stbi_load(path.c_str(), &w_, &h_, &comp_, 3), stbi_image_free) {}
  bool ok() const { return px_ != nullptr; }
  int height() const { return h_; }
  std::vector<int> at(int x, int y) const {
    const unsigned char* p = px_.get() + (static_cast<size_t>(y) * w_ + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // The pixel at (x, y) is rgb (0 to 1) within the rounding of two blends.
  void expect_near(int x, int y, const float (&rgb)[3]) const {
    const std::vector<int> p = at(x, y);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], rgb[i] * 255, 2.5) << i;
  }

 private:
  int w_ = 0, h_ = 0, comp_ = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px_;
};

// One X server for the whole program: input and read-back need a screen no
// other test's windows cover.
thv::testing::XServer* g_server = nullptr;

// An SDL2 window with a GL 3.3 core context and an ImGui context on it,
// styled and fonted as the launcher does.
class ImguiWindow {
 public:
  ImguiWindow(int w, int h, const char* theme) : w_(w), h_(h) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("overlay", 0, 0, w, h, SDL_WINDOW_OPENGL);
    if (!window_) return;
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) return;
    SDL_GL_MakeCurrent(window_, gl_);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    LauncherTheme t;
    launcher_theme_by_name(&t, theme);
    launcher_theme_apply_imgui(t, ImGui::GetStyle());
    if (std::filesystem::exists(kLato)) {
      io.Fonts->AddFontFromFileTTF(kLato, t.font_size);
    } else {
      ImFontConfig config;
      config.SizePixels = t.font_size;
      io.Fonts->AddFontDefault(&config);
    }
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 330");
    ok_ = true;
  }
  ~ImguiWindow() {
    if (ok_) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
  }
  bool ok() const { return ok_; }
  SDL_Window* sdl() const { return window_; }

  // One frame of dt seconds (the SDL back end's own clock is overridden);
  // the picture is saved when capture names a file. Without draw only the
  // ImGui frame runs (long runs of frames).
  void frame(RecompRuntimeUi* ui, float dt = 1.0f / 60.0f, const std::string& capture = "", bool draw = true) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) ImGui_ImplSDL2_ProcessEvent(&e);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    if (pointer_) ImGui::GetIO().MousePos = *pointer_;
    ImGui::GetIO().DeltaTime = dt;
    ImGui::NewFrame();
    recomp_runtime_ui_render_imgui(ui);
    ImGui::Render();
    if (!draw) return;
    glViewport(0, 0, w_, h_);
    // The "game picture": a dark teal, so the backdrop's dimming shows.
    glClearColor(0.2f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (!capture.empty()) {
      ASSERT_EQ(launcher_capture_png(capture.c_str(), w_, h_), 1);
    }
    SDL_GL_SwapWindow(window_);
  }

  // The window drawn in the last frame whose name contains part.
  // A window by its name, or a child window by the name its parent gave it.
  static ImGuiWindow* drawn(const std::string& name) {
    for (ImGuiWindow* win : GImGui->Windows) {
      const std::string n = win->Name;
      if (win->Active && (n == name || n.find("/" + name + "_") != std::string::npos)) return win;
    }
    return nullptr;
  }

  // Puts the pointer at (x, y) in the window from the next frame on. ImGui's
  // SDL back end reads the pointer only while the window has the X server's
  // pointer or keyboard focus, which a loaded machine grants in its own time
  // (seconds, in a sanitizer build); the renderer under test reads ImGui's
  // pointer, so the pointer is given to ImGui directly.
  void point_at(float x, float y) { pointer_ = ImVec2(x, y); }
  void point_outside() { pointer_ = ImVec2(-FLT_MAX, -FLT_MAX); }

  // A left click at p: the press and the release, each in a frame of its own.
  void click(RecompRuntimeUi* ui, ImVec2 p) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    SDL_PushEvent(&e);
    frame(ui);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    frame(ui);
  }

  static void push_key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    SDL_PushEvent(&e);
  }
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    SDL_PushEvent(&e);
  }

 private:
  int w_, h_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool ok_ = false;
  std::optional<ImVec2> pointer_;
};

TEST(RenderImguiNoContext, DrawsNothingAndCountsNothing) {
  const RecompRuntimeUiItem items[] = {make_item("a", "A", RECOMP_RUNTIME_UI_TOGGLE, 0, 1)};
  TestHost host;
  host.values["a"] = 0;
  const RecompRuntimeUiConfig config = host.config(items, 1);
  UiPtr ui(recomp_runtime_ui_create(&config));
  ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_set_status(ui.get(), "Saved");
  recomp_runtime_ui_render_imgui(ui.get());
  recomp_runtime_ui_render_imgui(nullptr);
  EXPECT_EQ(ui->status_frames, 180u);
}

class RenderImgui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { g_server = new thv::testing::XServer(); }
  static void TearDownTestSuite() {
    delete g_server;
    g_server = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(g_server->display().empty()) << "no X server";
    display_ = std::make_unique<ScopedEnv>("DISPLAY", g_server->display());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    window_.reset();
    SDL_Quit();
  }

  // The standard menu with every item, a text item and a folder.
  UiPtr make_menu(const char* theme, uint32_t flags = 0) {
    static const RecompRuntimeUiItem extra[] = {
        make_item("player.name", "System", RECOMP_RUNTIME_UI_TEXT, 0, 0, 1, "Player name", "Shown to other players."),
        make_item("debug.show_fps", "System/Debug", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "Show FPS"),
    };
    host_.values = {{"display.fullscreen", 1}, {"display.window_scale", 3}, {"display.view_mode", 2},
                    {"display.widescreen_hud", 1}, {"display.menu_dim", 60},  {"display.menu_opacity", 100},
                    {"graphics.integer_scale", 0}, {"graphics.linear_filter", 1}, {"graphics.texture_filter", 1},
                    {"graphics.fmv_filter", 2},    {"graphics.resolution_scale", 2}, {"audio.enabled", 1},
                    {"graphics.color_correction", 1}, {"graphics.lcd_ghosting", 0},
                    {"audio.volume", 80},          {"system.state_slot", 1},      {"debug.show_fps", 0}};
    host_.texts = {{"player.name", "Ada"}};
    host_.disabled = {"graphics.lcd_ghosting"};
    RecompRuntimeUiStandardConfig sc{};
    sc.base = host_.config(nullptr, 0);
    sc.base.title = "Thornvale";
    sc.base.subtitle = "Game Boy Advance";
    sc.base.theme = theme;
    sc.base.accept_label = "Enter";
    sc.base.back_label = "Esc";
    sc.base.flags = flags;
    sc.standard_items = (bit(22) - 1);
    sc.view_modes = RECOMP_RUNTIME_UI_VIEW_WIDESCREEN | RECOMP_RUNTIME_UI_VIEW_ADAPTIVE;
    sc.extra_items = extra;
    sc.extra_item_count = 2;
    return UiPtr(recomp_runtime_ui_create_standard(&sc));
  }

  ImguiWindow& open_window(int w, int h, const char* theme) {
    window_.reset();  // one ImGui context at a time
    window_ = std::make_unique<ImguiWindow>(w, h, theme);
    EXPECT_TRUE(window_->ok()) << SDL_GetError();
    return *window_;
  }

  static size_t section_index(const RecompRuntimeUi* ui, const std::string& name) {
    for (size_t i = 0; i < ui->section_count; ++i)
      if (name == ui->section_names[i]) return i;
    ADD_FAILURE() << "no section " << name;
    return 0;
  }

  // Moves the selection down to the page's text row with the host's keys.
  static void select_text_row(RecompRuntimeUi* u) {
    while (recomp_runtime_ui_page_entry(u, u->cursor, nullptr, 0) == nullptr ||
           recomp_runtime_ui_page_entry(u, u->cursor, nullptr, 0)->kind != RECOMP_RUNTIME_UI_TEXT)
      recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
  }

  // Centre of list row `row` (rows all `row_h` tall) in a child window.
  static ImVec2 row_centre(const ImGuiWindow* child, int row, float row_h) {
    const float spacing = 8.0f;
    return ImVec2(child->ContentRegionRect.Min.x + 40.0f,
                  child->ContentRegionRect.Min.y + static_cast<float>(row) * (row_h + spacing) + row_h / 2.0f);
  }

  TempDir tmp_;
  ScopedEnv software_{"LIBGL_ALWAYS_SOFTWARE", "1"};
  ScopedEnv home_{"HOME", tmp_.path()};
  ScopedEnv xdg_{"XDG_RUNTIME_DIR", tmp_.path()};
  std::unique_ptr<ScopedEnv> display_;
  TestHost host_;
  std::unique_ptr<ImguiWindow> window_;
};

TEST_F(RenderImgui, WindowSizeAndColumnsFollowTheDisplay) {
  const struct {
    int w, h;
    uint32_t flags;
    float win_w, win_h;
    bool two_columns;
    float section_list_w;
    const char* shot;
  } cases[] = {
      {1280, 720, 0, 780, 672, true, 190, "layout_1280x720.png"},
      {600, 800, 0, 552, 680, false, 0, "layout_600x800.png"},
      {1920, 1080, 1, 1866, 1026, true, 0.2f * 1866, "layout_touch_1920x1080.png"},
      {1024, 600, 1, 984, 560, true, 280, "layout_touch_1024x600.png"},
      {800, 1280, 1, 760, 1240, false, 0, "layout_touch_800x1280.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    UiPtr ui = make_menu("GBA", c.flags);
    ImguiWindow& win = open_window(c.w, c.h, "GBA");
    ASSERT_TRUE(win.ok());
    recomp_runtime_ui_open(ui.get());
    recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 0);
    recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
    win.frame(ui.get());
    win.frame(ui.get(), 1.0f / 60.0f, shots_dir() + "/" + c.shot);

    const ImGuiWindow* menu = ImguiWindow::drawn("##recomp-runtime-ui");
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(menu->Size.x, c.win_w);
    EXPECT_FLOAT_EQ(menu->Size.y, c.win_h);
    EXPECT_FLOAT_EQ(menu->Pos.x, (c.w - c.win_w) / 2);
    EXPECT_FLOAT_EQ(menu->Pos.y, (c.h - c.win_h) / 2);
    const ImGuiWindow* sections = ImguiWindow::drawn("##sections");
    EXPECT_EQ(sections != nullptr, c.two_columns);
    EXPECT_EQ(ImguiWindow::drawn("##items") != nullptr, c.two_columns);
    EXPECT_EQ(ImguiWindow::drawn("##content") != nullptr, !c.two_columns);
    if (sections) {
      EXPECT_NEAR(sections->Size.x, c.section_list_w, 0.5f);
    }
    window_.reset();
  }
}

TEST_F(RenderImgui, TouchRowsAndTextFollowTheShorterSide) {
  // 1920 x 1080: 0.085 x 1080 = 91.8 is raised to 92, so rows are 92 tall;
  // the text is 0.036 x 1080 = 38.88 pixels high.
  UiPtr ui = make_menu("PS", 1);
  ImguiWindow& win = open_window(1920, 1080, "PS");
  ASSERT_TRUE(win.ok());
  recomp_runtime_ui_open(ui.get());
  win.frame(ui.get());
  win.frame(ui.get());  // content sizes are those of the frame before
  const ImGuiWindow* menu = ImguiWindow::drawn("##recomp-runtime-ui");
  ASSERT_NE(menu, nullptr);
  EXPECT_NEAR(menu->FontWindowScale * ImGui::GetFont()->FontSize, 0.036f * 1080, 0.01f);
  const ImGuiWindow* sections = ImguiWindow::drawn("##sections");
  ASSERT_NE(sections, nullptr);
  // Four sections of 92 plus spacing of 8 x 92/44 between them (ImGui
  // keeps the layout cursor on whole pixels).
  const float k = 92.0f / 44.0f;
  EXPECT_NEAR(sections->ContentSize.y, 4 * 92.0f + 3 * 8.0f * k, 4.0f);
}

TEST_F(RenderImgui, AMenuWithoutTouchAfterATouchMenuHasPlainText) {
  ImguiWindow& win = open_window(1920, 1080, "PS");
  ASSERT_TRUE(win.ok());
  {
    UiPtr touch = make_menu("PS", 1);
    recomp_runtime_ui_open(touch.get());
    win.frame(touch.get());
  }
  UiPtr plain = make_menu("PS");
  recomp_runtime_ui_open(plain.get());
  win.frame(plain.get());
  const ImGuiWindow* menu = ImguiWindow::drawn("##recomp-runtime-ui");
  ASSERT_NE(menu, nullptr);
  EXPECT_FLOAT_EQ(menu->FontWindowScale, 1.0f);
}

TEST_F(RenderImgui, PointerOverASectionSwitchesThePageNotTheFocus) {
  UiPtr ui = make_menu("GBA");
  ImguiWindow& win = open_window(1280, 720, "GBA");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  recomp_runtime_ui_open(u);
  recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 0);  // Display page
  recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
  win.frame(u);
  const ImGuiWindow* sections = ImguiWindow::drawn("##sections");
  ASSERT_NE(sections, nullptr);

  const size_t audio = section_index(u, "Audio");
  const ImVec2 p = row_centre(sections, static_cast<int>(audio), 44.0f);
  win.point_at(p.x, p.y);
  win.frame(u);
  win.frame(u, 1.0f / 60.0f, shots_dir() + "/hover_audio.png");
  EXPECT_EQ(u->section, audio);
  EXPECT_EQ(u->in_section, 1u) << "the focus stays on the page";
  EXPECT_EQ(u->cursor, 0u);

  // Keys still work while the pointer rests over another section.
  recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_BACK, 1, 0);
  recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
  win.frame(u);
  win.frame(u);
  EXPECT_EQ(u->section, audio + 1);

  // In one column the section list reacts to the pointer the same way.
  window_.reset();
  ImguiWindow& narrow = open_window(600, 800, "GBA");
  ASSERT_TRUE(narrow.ok());
  recomp_runtime_ui_open(u);
  narrow.frame(u);
  const ImGuiWindow* content = ImguiWindow::drawn("##content");
  ASSERT_NE(content, nullptr);
  const size_t graphics = section_index(u, "Graphics");
  const ImVec2 q = row_centre(content, static_cast<int>(graphics), 44.0f);
  narrow.point_at(q.x, q.y);
  narrow.frame(u);
  EXPECT_EQ(u->section, graphics);
  EXPECT_EQ(u->in_section, 0u);
}

TEST_F(RenderImgui, PointerOverAnItemSelectsItAndAClickRunsIt) {
  UiPtr ui = make_menu("GE");
  ImguiWindow& win = open_window(1280, 720, "GE");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  recomp_runtime_ui_open(u);
  recomp_runtime_ui_enter_section(u, section_index(u, "Audio"));
  recomp_runtime_ui_leave_section(u);  // focus on the section list, Audio shown
  win.point_outside();
  win.frame(u);
  const ImGuiWindow* items = ImguiWindow::drawn("##items");
  ASSERT_NE(items, nullptr);
  // Below the page title and its separator; rows with a help line are 52.
  const float title = ImGui::GetFontSize() + 8.0f + 1.0f + 8.0f;
  ImVec2 p(items->ContentRegionRect.Min.x + 40.0f, items->ContentRegionRect.Min.y + title + 52.0f + 8.0f + 26.0f);
  // A pointer that comes into the window over a row selects it, although
  // ImGui reports no movement in that frame.
  win.point_at(p.x, p.y);
  win.frame(u);
  EXPECT_EQ(u->in_section, 1u);
  EXPECT_EQ(u->cursor, 1u);  // Volume
  // Resting there, it leaves a key press alone.
  recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
  const size_t after_key = u->cursor;
  EXPECT_NE(after_key, 1u);
  win.frame(u);
  win.frame(u);
  EXPECT_EQ(u->cursor, after_key);

  // A click on the toggle row (Audio) flips it: press and release.
  p.y -= 60.0f;
  win.point_at(p.x, p.y);
  win.frame(u);
  EXPECT_EQ(u->cursor, 0u);
  win.click(u, p);
  win.frame(u);
  EXPECT_EQ(host_.values["audio.enabled"], 0);
  EXPECT_STREQ(u->status, "Saved");
}

TEST_F(RenderImgui, EnterCommitsTheTextAndEscapeKeepsTheOldOne) {
  UiPtr ui = make_menu("NES");
  ImguiWindow& win = open_window(1280, 720, "NES");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  recomp_runtime_ui_open(u);
  recomp_runtime_ui_enter_section(u, section_index(u, "System"));
  select_text_row(u);

  struct Step {
    SDL_Scancode end_key;
    const char* typed;
    const char* after;
    std::vector<std::string> committed;
  };
  const Step steps[] = {
      {SDL_SCANCODE_ESCAPE, "Zed", "Ada", {}},
      {SDL_SCANCODE_RETURN, "Bob", "Bob", {"Bob"}},
      {SDL_SCANCODE_KP_ENTER, "Cy", "Cy", {"Bob", "Cy"}},
  };
  int shot = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.typed);
    recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 0);
    ASSERT_EQ(recomp_runtime_ui_wants_text_input(u), 1);
    win.frame(u);
    win.frame(u);
    ImguiWindow::push_text(s.typed);  // replaces the selected old text
    win.frame(u, 1.0f / 60.0f, shot++ == 0 ? shots_dir() + "/text_editing.png" : "");
    EXPECT_TRUE(ImGui::GetIO().WantTextInput) << "the editor has the keyboard";
    EXPECT_STREQ(u->text_buffer, s.typed);
    ImguiWindow::push_key(s.end_key, true);
    win.frame(u);
    ImguiWindow::push_key(s.end_key, false);
    win.frame(u);
    EXPECT_EQ(u->text_active, 0u);
    EXPECT_EQ(host_.texts["player.name"], s.after);
    EXPECT_EQ(host_.committed, s.committed);
  }
  EXPECT_STREQ(u->status, "Saved");
}

// A click on a text row that the pointer rests on, after the keyboard moved
// the selection away, starts its edit at once, not at a second click.
TEST_F(RenderImgui, AClickOnAnUnselectedTextRowStartsItsEdit) {
  static const RecompRuntimeUiItem items[] = {
      make_item("audio.enabled", "System", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "Audio"),
      make_item("player.name", "System", RECOMP_RUNTIME_UI_TEXT, 0, 0, 1, "Player name"),
  };
  host_.values = {{"audio.enabled", 1}};
  host_.texts = {{"player.name", "Ada"}};
  RecompRuntimeUiConfig config = host_.config(items, 2);
  config.theme = "GE";
  UiPtr ui(recomp_runtime_ui_create(&config));
  ImguiWindow& win = open_window(1280, 720, "GE");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  recomp_runtime_ui_open(u);
  recomp_runtime_ui_enter_section(u, 0);
  win.point_outside();
  win.frame(u);
  const ImGuiWindow* list = ImguiWindow::drawn("##items");
  ASSERT_NE(list, nullptr);
  // Find the text row by moving the pointer down the list.
  ImVec2 p(list->ContentRegionRect.Min.x + 40.0f, list->ContentRegionRect.Min.y);
  for (; p.y < list->ContentRegionRect.Max.y && u->cursor != 1; p.y += 4.0f) {
    win.point_at(p.x, p.y);
    win.frame(u);
  }
  ASSERT_EQ(u->cursor, 1u);
  p.y += 8.0f;  // well inside the row
  win.point_at(p.x, p.y);
  win.frame(u);
  ASSERT_EQ(u->cursor, 1u);
  // The keyboard moves up; the pointer rests on the text row.
  recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_UP, 1, 0);
  win.frame(u);
  win.frame(u);
  ASSERT_EQ(u->cursor, 0u);
  win.click(u, p);
  win.frame(u);
  EXPECT_EQ(u->cursor, 1u);
  EXPECT_EQ(u->text_active, 1u) << "one click edits";
}

TEST_F(RenderImgui, LeavingTheEditedRowEndsTheEdit) {
  UiPtr ui = make_menu("N64");
  ImguiWindow& win = open_window(1280, 720, "N64");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  recomp_runtime_ui_open(u);
  recomp_runtime_ui_enter_section(u, section_index(u, "System"));
  select_text_row(u);
  recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_ACCEPT, 1, 0);
  win.frame(u);
  win.frame(u);
  ASSERT_EQ(u->text_active, 1u);
  recomp_runtime_ui_leave_section(u);  // the host moved away
  win.frame(u);
  EXPECT_EQ(u->text_active, 0u);
  EXPECT_TRUE(host_.committed.empty());
}

TEST_F(RenderImgui, StatusOf180FramesLastsThreeSecondsAtAnyFrameRate) {
  UiPtr ui = make_menu("NDS");
  ImguiWindow& win = open_window(640, 480, "NDS");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  recomp_runtime_ui_open(u);
  // Frame times in seconds, repeated until 3 seconds have passed.
  const std::vector<std::vector<double>> rates = {
      {1.0 / 60}, {1.0 / 30}, {1.0 / 24}, {1.0 / 144}, {1.0 / 165}, {1.0 / 240}, {1.0 / 59.94},
      {1.0 / 1000}, {0.25}, {0.005, 0.028, 0.0167}, {3.5},
  };
  for (const auto& pattern : rates) {
    SCOPED_TRACE(pattern.size() == 1 ? 1.0 / pattern[0] : -1.0);
    recomp_runtime_ui_set_status(u, "Controller connected");
    ASSERT_EQ(u->status_frames, 180u);
    double t = 0.0;
    for (size_t n = 0; t < 3.0 - 1e-9; ++n) {
      const double dt = pattern[n % pattern.size()];
      t += dt;
      win.frame(u, static_cast<float>(dt), "", false);
      if (t < 3.0 - 1.0 / 60) {
        EXPECT_GT(u->status_frames, 0u) << "gone early at " << t << " s";
      }
    }
    EXPECT_EQ(u->status_frames, 0u) << "still shown after " << t << " s";
    EXPECT_EQ(u->status_fraction, 0.0f);
  }
}

TEST_F(RenderImgui, ToastShowsWhileTheMenuIsClosed) {
  UiPtr ui = make_menu("GBC");
  ImguiWindow& win = open_window(1280, 720, "GBC");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  win.frame(u);
  EXPECT_EQ(ImguiWindow::drawn("##recomp-runtime-ui"), nullptr);
  EXPECT_EQ(ImguiWindow::drawn("##recomp-runtime-ui-toast"), nullptr);

  recomp_runtime_ui_set_toast(u, "Save state", "Saved to slot 2\nPress F7 to load it");
  const std::string shot = shots_dir() + "/toast_closed.png";
  win.frame(u);
  win.frame(u, 1.0f / 60.0f, shot);
  EXPECT_EQ(ImguiWindow::drawn("##recomp-runtime-ui"), nullptr);
  const ImGuiWindow* toast = ImguiWindow::drawn("##recomp-runtime-ui-toast");
  ASSERT_NE(toast, nullptr);
  EXPECT_NEAR(toast->Pos.x + toast->Size.x / 2, 640.0f, 1.0f);
  EXPECT_FLOAT_EQ(toast->Pos.y, 24.0f);
  // Title, separator and both body lines.
  EXPECT_GT(toast->Size.y, 3 * ImGui::GetFontSize() + 2 * 16.0f);

  // Nothing dims the game behind a toast alone: the corner keeps the clear
  // colour; the toast's middle is the theme's surface colour.
  const Shot pic(shot);
  ASSERT_TRUE(pic.ok());
  EXPECT_EQ(pic.at(5, pic.height() - 5), (std::vector<int>{51, 128, 128}));
  LauncherTheme t;
  launcher_theme_by_name(&t, "GBC");
  const float a = 0.92f;
  const float want[] = {t.surface.r * a + 0.2f * (1 - a), t.surface.g * a + 0.5f * (1 - a),
                        t.surface.b * a + 0.5f * (1 - a)};
  pic.expect_near(static_cast<int>(toast->Pos.x + 6), static_cast<int>(toast->Pos.y + toast->Size.y / 2), want);

  recomp_runtime_ui_set_toast(u, nullptr, nullptr);
  win.frame(u);
  EXPECT_EQ(ImguiWindow::drawn("##recomp-runtime-ui-toast"), nullptr);
}

TEST_F(RenderImgui, ResumeClosesTheMenu) {
  UiPtr ui = make_menu("");
  ImguiWindow& win = open_window(1280, 720, "");
  ASSERT_TRUE(win.ok());
  RecompRuntimeUi* u = ui.get();
  recomp_runtime_ui_open(u);
  win.frame(u);
  const ImGuiWindow* menu = ImguiWindow::drawn("##recomp-runtime-ui");
  ASSERT_NE(menu, nullptr);
  // The button's bottom right corner lies at the content edge.
  const ImVec2 p(menu->Pos.x + menu->Size.x - 24.0f - 10.0f, menu->Pos.y + menu->Size.y - 24.0f - 10.0f);
  win.point_at(p.x, p.y);
  win.frame(u);
  win.click(u, p);
  EXPECT_EQ(recomp_runtime_ui_is_open(u), 0);
  EXPECT_EQ(host_.open_events, (std::vector<int>{1, 0}));
}

// One picture per theme: a page with a selected value, a disabled row, a
// status line and a toast over the menu. The window's padding shows the
// theme's background over the dimmed game.
TEST_F(RenderImgui, EveryThemeFamilyDrawsItsColours) {
  const char* themes[] = {"default", "PS", "GBA", "GBC", "GB", "GE", "NDS", "N64", "NES"};
  for (const char* name : themes) {
    SCOPED_TRACE(name);
    UiPtr ui = make_menu(name);
    ImguiWindow& win = open_window(1280, 720, name);
    ASSERT_TRUE(win.ok());
    RecompRuntimeUi* u = ui.get();
    recomp_runtime_ui_open(u);
    recomp_runtime_ui_enter_section(u, section_index(u, "Graphics"));
    for (int i = 0; i < 5; ++i) recomp_runtime_ui_handle_input(u, RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
    recomp_runtime_ui_set_status(u, "Press again to quit");
    recomp_runtime_ui_set_toast(u, "Controller", "Pad 1 connected");
    const std::string shot = shots_dir() + "/theme_" + name + ".png";
    win.frame(u);
    win.frame(u, 1.0f / 60.0f, shot);

    const ImGuiWindow* menu = ImguiWindow::drawn("##recomp-runtime-ui");
    ASSERT_NE(menu, nullptr);
    const Shot pic(shot);
    ASSERT_TRUE(pic.ok());
    LauncherTheme t;
    launcher_theme_by_name(&t, name);
    // Game (0.2, 0.5, 0.5) dimmed by 150/255, then the panel at 0.98.
    const float dim = 1.0f - 150.0f / 255.0f;
    const float want[] = {t.bg.r * 0.98f + 0.2f * dim * 0.02f, t.bg.g * 0.98f + 0.5f * dim * 0.02f,
                          t.bg.b * 0.98f + 0.5f * dim * 0.02f};
    pic.expect_near(static_cast<int>(menu->Pos.x + 10), static_cast<int>(menu->Pos.y + menu->Size.y / 2), want);
  }
}

}  // namespace
}  // namespace tesselui::testing
