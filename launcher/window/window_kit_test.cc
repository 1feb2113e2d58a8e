// The window kit against a real OpenGL window on an X server: a Dear ImGui
// frame drawn on it and read back, and the font atlas its windows build.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <filesystem>
#include <string>

#include "tesselui/capture.h"
#include "testing/test_util.h"
#include "testing/x_display.h"
#include "window/font_atlas.h"
#include "window/gl_window.h"

namespace {

namespace kit = tesselui::window;
using thv::testing::ScopedEnv;
using thv::testing::TempDir;

constexpr int kW = 640;
constexpr int kH = 400;

class WindowKit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.empty()) << "no X server";
    kit::OpenFailure failure;
    ASSERT_TRUE(kit::start_video(0, failure)) << failure.call << ": " << failure.why;
    ASSERT_TRUE(kit::open_gl_window("kit", kW, kH, 0, window_, failure)) << failure.call << ": " << failure.why;
    context_ = kit::open_imgui(window_, ImGuiConfigFlags_NavEnableKeyboard);
    ASSERT_EQ(ImGui::GetCurrentContext(), context_);
  }
  void TearDown() override {
    if (context_) kit::close_imgui(context_);
    kit::close_gl_window(window_);
    SDL_Quit();
  }
  // One frame with a green box at (10, 10)-(110, 60) over clear, read back
  // from the drawable before it is presented.
  std::string draw_and_read(const ImVec4& clear, int& w, int& h) {
    kit::new_frame();
    ImGui::NewFrame();
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(10, 10), ImVec2(110, 60), IM_COL32(0, 255, 0, 255));
    ImGui::Render();
    SDL_GL_GetDrawableSize(window_.sdl, &w, &h);
    kit::draw_frame(w, h, clear);
    const std::string path = tmp_ / "frame.png";
    ::testing::internal::CaptureStderr();  // the capture's own report
    const int written = launcher_capture_png(path.c_str(), w, h);
    ::testing::internal::GetCapturedStderr();
    kit::present(window_.sdl);
    return written ? path : "";
  }

  TempDir tmp_;
  std::string display_ = thv::testing::x_display();
  ScopedEnv display_env_{"DISPLAY", display_};
  ScopedEnv driver_{"SDL_VIDEODRIVER", std::nullopt};
  ScopedEnv software_{"LIBGL_ALWAYS_SOFTWARE", "1"};
  ScopedEnv home_{"HOME", tmp_.path()};
  kit::GlWindow window_;
  ImGuiContext* context_ = nullptr;
};

// The context is OpenGL 3.3 core, Dear ImGui's frame lands on the drawable
// over the clear colour, and the ini file is never written.
TEST_F(WindowKit, DrawsAnImGuiFrameOverTheClearColour) {
  int profile = 0, major = 0, minor = 0;
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
  SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
  EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
  EXPECT_EQ(major * 10 + minor, 33);
  EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
  EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableKeyboard);

  int w = 0, h = 0;
  const std::string png = draw_and_read(ImVec4(0.0f, 0.0f, 1.0f, 1.0f), w, h);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  int pw = 0, ph = 0, comp = 0;
  unsigned char* px = stbi_load(png.c_str(), &pw, &ph, &comp, 3);
  ASSERT_NE(px, nullptr);
  auto at = [&](int x, int y) {
    const unsigned char* p = px + (static_cast<size_t>(y) * pw + x) * 3;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  EXPECT_EQ(at(60, 35), "0,255,0");
  EXPECT_EQ(at(9, 35), "0,0,255");
  EXPECT_EQ(at(110, 35), "0,0,255");
  EXPECT_EQ(at(kW / 2, kH / 2), "0,0,255");
  stbi_image_free(px);
}

// The atlas holds the set's characters, rasterised at pixel size and drawn
// at logical size; a character added later is there after a rebuild; a
// zero-width joiner takes no room; without the main file, Dear ImGui's own
// font stands in at the text size and there is no title face.
TEST_F(WindowKit, FontAtlasHoldsTheTextsCharactersAtPixelSize) {
  const std::string lato = std::string(THV_FONT_DIR) + "/LatoLatin-Regular.ttf";
  if (!std::filesystem::exists(lato)) GTEST_SKIP() << "no " << lato;
  struct Case {
    const char* main;
    float scale;
    bool title_face;
  } cases[] = {{"LatoLatin-Regular.ttf", 2.0f, true}, {"LatoLatin-Regular.ttf", 1.0f, true}, {"missing.ttf", 1.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.main) + " at " + std::to_string(c.scale));
    tesselui::FontAtlas fonts;
    fonts.main.path = std::string(THV_FONT_DIR) + "/" + c.main;
    fonts.glyphs.add("Grüße, Ω");
    fonts.title_glyphs.add("Übersicht");
    EXPECT_TRUE(fonts.glyphs.rebuild_due());
    const ImFont* title = fonts.build(18.0f, 30.0f, c.scale);
    EXPECT_FALSE(fonts.glyphs.rebuild_due());
    EXPECT_EQ(fonts.built_scale(), c.scale);
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    EXPECT_TRUE(atlas->IsBuilt());
    EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 1.0f / c.scale);
    const ImFont* text = atlas->Fonts[0];
    EXPECT_FLOAT_EQ(text->FontSize, 18.0f * c.scale);
    EXPECT_EQ(title != nullptr, c.title_face);
    if (c.title_face) {
      EXPECT_FLOAT_EQ(title->FontSize, 30.0f * c.scale);
      EXPECT_NE(text->FindGlyphNoFallback(0x00DF), nullptr);  // ß, a launcher character
      EXPECT_NE(text->FindGlyphNoFallback(0x03A9), nullptr);  // Ω, added
      EXPECT_NE(title->FindGlyphNoFallback(0x00DC), nullptr);  // Ü
      EXPECT_EQ(title->FindGlyphNoFallback(0x00DF), nullptr);  // not in the title's set
      EXPECT_EQ(text->FindGlyphNoFallback(0x0416), nullptr);  // Ж: not yet shown
      const ImFontGlyph* joiner = text->FindGlyphNoFallback(0x200D);
      ASSERT_NE(joiner, nullptr);
      EXPECT_EQ(joiner->AdvanceX, 0.0f);
      EXPECT_TRUE(fonts.glyphs.add("Жук"));
      fonts.build(18.0f, 30.0f, c.scale);
      EXPECT_NE(ImGui::GetIO().Fonts->Fonts[0]->FindGlyphNoFallback(0x0416), nullptr);
    }
    fonts.release();
  }
}

}  // namespace
