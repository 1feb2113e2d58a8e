// The capture against a real OpenGL framebuffer: an SDL2 window on an X
// server, painted with known colours, read back and decoded.
#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>

#include "tesselui/capture.h"
#include "testing/test_util.h"
#include "testing/x_display.h"

namespace {

using thv::testing::ScopedEnv;
using thv::testing::TempDir;

// The window's size; SetUp insists the drawable matches it, so a kW by kH capture covers exactly
// the framebuffer and the expected "(1280x800)" message follows from these two numbers.
constexpr int kW = 1280;
constexpr int kH = 800;

class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(display_.empty()) << "no X server";
    // No X server fails the test rather than skipping it.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow("capture", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, SDL_WINDOW_OPENGL);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    gl_ = SDL_GL_CreateContext(window_);
    ASSERT_NE(gl_, nullptr) << SDL_GetError();
    // The pixel positions checked below assume one framebuffer pixel per window pixel; a scaled
    // drawable would break them.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
  }
  // Runs even after a failed ASSERT in SetUp, so each handle may still be null.
  void TearDown() override {
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  // Grey everywhere, the window's top row red, its bottom row blue and its
  // left column green (OpenGL counts rows from the bottom).
  static void paint() {
    glViewport(0, 0, kW, kH);
    // The first clear must cover the whole buffer; later clears are limited to their scissor
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    auto fill = [](int x, int y, int w, int h, float r, float g, float b) {
      glScissor(x, y, w, h);
      glClearColor(r, g, b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    };
    // Row kH - 1 is the top in OpenGL. The green column starts at row 1 with height kH - 2, so the
    // red and blue rows keep their left ends.
    fill(0, kH - 1, kW, 1, 1, 0, 0);
    fill(0, 0, kW, 1, 0, 0, 1);
    fill(0, 1, 1, kH - 2, 0, 1, 0);
    glDisable(GL_SCISSOR_TEST);
    // Drawing must be complete before the capture reads the pixels back.
    glFinish();
  }

  // tmp_ is declared before home_, so its folder exists when HOME points at it; all of these are
  // set before SetUp runs.
  TempDir tmp_;
  std::string display_ = thv::testing::x_display();
  ScopedEnv display_env_{"DISPLAY", display_};
  ScopedEnv software_{"LIBGL_ALWAYS_SOFTWARE", "1"};
  ScopedEnv home_{"HOME", tmp_.path()};
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
};

TEST_F(Capture, WritesTheFramebufferTopRowFirst) {
  paint();
  const std::string path = tmp_ / "shot.png";
  // A file already there shows that the capture replaces it.
  thv::testing::write_file(path, "an older file that the capture replaces");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launcher_capture_png(path.c_str(), kW, kH), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[dbg] shot -> " + path + " (1280x800)\n");

  int w = 0, h = 0, comp = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &comp, 0);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  // The capture writes three channels, with alpha removed.
  EXPECT_EQ(comp, 3);  // RGB, no alpha
  auto at = [&](int x, int y) {
    const unsigned char* p = px + (static_cast<size_t>(y) * kW + x) * 3;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
  };
  // The red top row coming out first shows the rows were flipped.
  EXPECT_EQ(at(0, 0), "255,0,0");
  EXPECT_EQ(at(kW - 1, 0), "255,0,0");
  EXPECT_EQ(at(0, 1), "0,255,0");
  EXPECT_EQ(at(0, kH - 2), "0,255,0");
  // The 0.5 grey reads back as 128.
  EXPECT_EQ(at(kW / 2, kH / 2), "128,128,128");
  EXPECT_EQ(at(kW - 1, kH - 1), "0,0,255");
  stbi_image_free(px);

  // A smaller rectangle: the bottom-left corner of the framebuffer.
  EXPECT_EQ(launcher_capture_png(path.c_str(), 3, 2), 1);
  px = stbi_load(path.c_str(), &w, &h, &comp, 0);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // A 3 by 2 capture reads OpenGL rows 0 and 1. The file's first row is OpenGL row 1: green at x
  // 0, then grey.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(px), 9), std::string("\0\xff\0\x80\x80\x80\x80\x80\x80", 9));
  // The second row is OpenGL row 0, all blue, because the green column starts above it.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(px) + 9, 9), std::string("\0\0\xff\0\0\xff\0\0\xff", 9));
  stbi_image_free(px);
}

TEST_F(Capture, Failures) {
  paint();
  const std::string missing_folder = tmp_ / "no/such/folder/shot.png";
  struct Case {
    std::string path;
    int w, h;
    std::string err;
  };
  // Sizes of zero or less are refused before any hook runs, so nothing is printed. Only the cases
  // that reach the write report a failure.
  const Case cases[] = {
      {tmp_ / "zero.png", 0, kH, ""},
      {tmp_ / "negative.png", kW, -1, ""},
      {missing_folder, kW, kH, "[dbg] shot FAILED -> " + missing_folder + "\n"},
      // The file opens but the bytes never reach the disk: not a success.
      {"/dev/full", 16, 16, "[dbg] shot FAILED -> /dev/full\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(launcher_capture_png(c.path.c_str(), c.w, c.h), 0) << c.path;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err) << c.path;
  }
  // /dev/full stays a character device, because a failed write is never deleted.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "a failed capture must not remove its target";
  EXPECT_FALSE(std::filesystem::exists(tmp_ / "zero.png"));
  EXPECT_FALSE(std::filesystem::exists(tmp_ / "negative.png"));
}

}  // namespace
