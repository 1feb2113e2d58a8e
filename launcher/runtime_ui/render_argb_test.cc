// The software renderer: layout facts as direct assertions, the blend against
// its formula, and whole frames against reference images in testdata/.
// THV_UPDATE_GOLDEN=1 rewrites the reference images instead of comparing.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime_ui/runtime_ui_internal.h"
#include "runtime_ui/test_host.h"
#include "tesselui/runtime_ui.h"

namespace tesselui::testing {
namespace {

// Tests the menu's ARGB software renderer by building menus through the C API, rendering them into
// 32-bit pixel buffers and checking the pixels that come back. A Picture supplies a patterned game
// frame and hands it to recomp_runtime_ui_render_argb8888. Tests then either assert exact colours
// and geometry or pass the frame to expect_golden, which compares it with a PNG in testdata.
// RenderFixture builds a page of varied items whose values come from a TestHost, while the
// free-standing tests use a one-action menu. Several tests set fields of the UI struct directly,
// such as cursor, backdrop_dim, panel_opacity and status_frames, instead of driving input.
struct UiDeleter {
  void operator()(RecompRuntimeUi* ui) const { recomp_runtime_ui_destroy(ui); }
};
using UiPtr = std::unique_ptr<RecompRuntimeUi, UiDeleter>;

// A game picture: 16-pixel blocks of varied colours, alpha bytes left at 0
// so that the renderer's opaque writes show.
struct Picture {
  int width, height;
  std::vector<uint32_t> px;

  // The pixel count is computed in size_t so large frames such as 1920x1080 do not overflow int.
  // Example: pixel (40, 5) lies in block (2, 0), giving red 2*37+40 = 114, green 20 and blue 2*23
  // = 46, which is 0x0072142E.
  Picture(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t bx = x / 16, by = y / 16;
        // Each channel is masked to 8 bits, so large block indices wrap within their channel
        // instead of spilling into the next one. The alpha byte stays 0, so any renderer write
        // that sets alpha changes the whole word.
        px[y * w + x] = ((bx * 37 + 40) & 0xFF) << 16 | ((by * 59 + 20) & 0xFF) << 8 | (((bx + by) * 23) & 0xFF);
      }
  }
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
  // Rows are passed tightly packed, with a stride of width * 4 bytes.
  void render(RecompRuntimeUi* ui) { recomp_runtime_ui_render_argb8888(ui, px.data(), width, height, width * 4); }
};

// Drops the alpha byte so colours can be compared whether or not the renderer made the pixel
// opaque.
uint32_t rgb(uint32_t p) { return p & 0xFFFFFF; }

// THV_RUNTIME_UI_TESTDATA has to be defined as a macro when this file is compiled; its value is
// the directory of the reference images.
std::string testdata(const std::string& name) { return std::string(THV_RUNTIME_UI_TESTDATA) + "/" + name; }

// Compares (or with THV_UPDATE_GOLDEN=1 writes) a frame as an RGBA PNG.
void expect_golden(const Picture& pic, const std::string& name) {
  // Reorders each ARGB word into R, G, B, A bytes for PNG. Alpha comes from the top byte, so
  // pixels the renderer did not touch keep alpha 0 in the image.
  std::vector<unsigned char> rgba(pic.px.size() * 4);
  for (size_t i = 0; i < pic.px.size(); ++i) {
    const uint32_t p = pic.px[i];
    rgba[4 * i] = static_cast<unsigned char>(p >> 16);
    rgba[4 * i + 1] = static_cast<unsigned char>(p >> 8);
    rgba[4 * i + 2] = static_cast<unsigned char>(p);
    rgba[4 * i + 3] = static_cast<unsigned char>(p >> 24);
  }
  const std::string path = testdata(name);
  const char* update = std::getenv("THV_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file. Any other value, or an unset variable, compares.
  if (update && std::string(update) == "1") {
    // A failed write is fatal here and also skips the comparison.
    ASSERT_TRUE(stbi_write_png(path.c_str(), pic.width, pic.height, 4, rgba.data(), pic.width * 4)) << path;
    std::printf("wrote %s\n", path.c_str());
    return;
  }
  int w = 0, h = 0, n = 0;
  // Asking for 4 components makes stb_image return RGBA whatever the file stores. The unique_ptr
  // frees the buffer through stbi_image_free on every return path.
  std::unique_ptr<unsigned char, void (*)(void*)> want(stbi_load(path.c_str(), &w, &h, &n, 4), stbi_image_free);
  ASSERT_TRUE(want) << "missing reference image " << path << " (THV_UPDATE_GOLDEN=1 creates it)";
  ASSERT_EQ(w, pic.width);
  ASSERT_EQ(h, pic.height);
  // diff counts differing bytes, not pixels. first is set only when diff goes from 0 to 1, so it
  // holds the pixel index of the first difference.
  size_t diff = 0, first = 0;
  for (size_t i = 0; i < rgba.size(); ++i)
    if (rgba[i] != want.get()[i] && diff++ == 0) first = i / 4;
  if (diff) {
    // The actual frame is written to the test temp directory so it can be inspected or copied over
    // the reference. A failure of this write is not checked.
    const std::string actual = ::testing::TempDir() + "actual_" + name;
    stbi_write_png(actual.c_str(), pic.width, pic.height, 4, rgba.data(), pic.width * 4);
    ADD_FAILURE() << name << ": " << diff << " bytes differ, first at pixel (" << first % pic.width << ", "
                  << first / pic.width << "); actual frame in " << actual;
  }
}

// Host items for the page frames: every row kind, a folder and a disabled
// item, with values from a TestHost.
class RenderFixture : public ::testing::Test {
 protected:
  // Choice labels for the Filter item. Its host value of 2 lies within the item's 0..2 range.
  static constexpr const char* kFilters[] = {"Sharp", "Soft", "Scanlines"};

  void SetUp() override {
    // Order matters. On the Video page the rows come out as VSync, Filter, Brightness, the
    // Advanced Options folder (placed where gamma first appears), Café mode, Locked, No value and
    // Apply now. The tests rely on this: cursor 3 is the folder and cursor 5 is Locked. "unknown"
    // gets no host value, and the Café label carries a two-byte UTF-8 character.
    items_ = {
        make_item("vsync", "Video", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "VSync", "Wait for the display."),
        make_item("filter", "Video", RECOMP_RUNTIME_UI_CHOICE, 0, 2, 1, "Filter", "How pixels are smoothed."),
        make_item("bright", "Video", RECOMP_RUNTIME_UI_RANGE, 0, 10, 1, "Brightness", ""),
        make_item("gamma", "Video/Advanced Options", RECOMP_RUNTIME_UI_RANGE, 1, 30, 1, "Gamma",
                  "Curve of the output."),
        make_item("cafe", "Video", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "Caf\xC3\xA9 mode", nullptr),
        make_item("locked", "Video", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "Locked", "Not on this machine."),
        make_item("unknown", "Video", RECOMP_RUNTIME_UI_RANGE, 0, 9, 1, "No value", nullptr),
        make_item("apply", "Video", RECOMP_RUNTIME_UI_ACTION, 0, 0, 0, "Apply now", "Apply the changes."),
        make_item("crt", "Video/Advanced Options", RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, "CRT mask", nullptr),
        make_item("vol", "Audio", RECOMP_RUNTIME_UI_RANGE, 0, 100, 5, "Volume", nullptr),
        make_item("name", "Profile", RECOMP_RUNTIME_UI_TEXT, 0, 0, 0, "Name", "Your name."),
    };
    // items_[1] is the Filter choice. choice_count has to match the length of kFilters.
    items_[1].choices = kFilters;
    items_[1].choice_count = 3;
    host_.values = {{"vsync", 1}, {"filter", 2}, {"bright", 7}, {"gamma", 22}, {"cafe", 0},
                    {"locked", 1}, {"vol", 80}, {"crt", 1}, {"name", 3}};
    host_.disabled = {"locked"};
  }

  // Uses EXPECT rather than ASSERT because the function returns a value, so a failed create hands
  // back a null UiPtr. The config points into items_, so items_ must not be resized while a menu
  // lives.
  UiPtr make(const char* theme, const char* title = "thornvale", const char* subtitle = "v1.0") {
    RecompRuntimeUiConfig c = host_.config(items_.data(), items_.size());
    c.theme = theme;
    c.title = title;
    c.subtitle = subtitle;
    UiPtr ui(recomp_runtime_ui_create(&c));
    EXPECT_TRUE(ui);
    return ui;
  }

  std::vector<RecompRuntimeUiItem> items_;
  TestHost host_;
};

// The case lambdas capture the fixture, so they can use make and host_ to build the menu.
TEST_F(RenderFixture, ReferenceFrames) {
  // One frame per case: prepare makes the menu and brings it to the state
  // the picture shows.
  struct Case {
    const char* file;
    int width, height;
    // Takes the UiPtr by reference so each case can create either a standard or a plain menu in
    // place.
    std::function<void(UiPtr&)> prepare;
  };
  const std::vector<Case> cases = {
      {"section_list.png", 256, 224,
       [&](UiPtr& ui) {
         // The standard menu's section list.
         RecompRuntimeUiStandardConfig sc{};
         sc.base = host_.config(nullptr, 0);
         sc.base.title = "Thornvale";
         sc.base.subtitle = "Game Boy Advance";
         // All bits set requests every standard item.
         sc.standard_items = ~uint64_t{0};
         ui.reset(recomp_runtime_ui_create_standard(&sc));
         recomp_runtime_ui_open(ui.get());
         // One DOWN moves the selection from the first section to the second.
         recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
       }},
      {"page_folder.png", 256, 224,
       [&](UiPtr& ui) {
         // A page with every kind of row, the folder selected.
         ui = make("GBA");
         recomp_runtime_ui_open(ui.get());
         recomp_runtime_ui_enter_section(ui.get(), 0);
         // Sets the cursor directly on the struct, bypassing input.
         ui->cursor = 3;
       }},
      {"folder_two_line_header.png", 256, 224,
       [&](UiPtr& ui) {
         // Inside the folder the subtitle is the page title, on a second line.
         ui = make("NDS", "Thornvale Settings");
         recomp_runtime_ui_open(ui.get());
         recomp_runtime_ui_enter_section(ui.get(), 0);
         // Row 3 is the folder. A return value of 1 means the folder was entered.
         ASSERT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 3), 1);
       }},
      {"status.png", 256, 224,
       [&](UiPtr& ui) {
         // A change shows "Saved" in the status line.
         ui = make("PS");
         recomp_runtime_ui_open(ui.get());
         recomp_runtime_ui_enter_section(ui.get(), 0);
         // Two DOWN presses select Brightness (row 2). LEFT then changes its value, which must set
         // the status text checked below.
         recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
         recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_DOWN, 1, 0);
         recomp_runtime_ui_handle_input(ui.get(), RECOMP_RUNTIME_UI_INPUT_LEFT, 1, 0);
         ASSERT_STREQ(ui->status, "Saved");
       }},
      {"toast.png", 256, 224,
       [&](UiPtr& ui) {
         // A toast over the game while the menu is closed.
         ui = make("N64");
         // The body holds an empty line and ends in a newline, so the frame covers how both are
         // laid out.
         recomp_runtime_ui_set_toast(ui.get(), "Achievement", "First steps\n\nYou opened the menu.\n");
       }},
      {"scale2_toast_over_menu.png", 512, 448,
       [&](UiPtr& ui) {
         // A toast over the open menu, lighter backdrop and panels, at scale 2.
         ui = make("NES");
         recomp_runtime_ui_open(ui.get());
         recomp_runtime_ui_enter_section(ui.get(), 0);
         recomp_runtime_ui_set_backdrop(ui.get(), 0.3f, 0.6f);
         recomp_runtime_ui_set_toast(ui.get(), "", "Controller 2 connected");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    UiPtr ui;
    c.prepare(ui);
    // An ASSERT inside prepare returns only from the lambda, so the loop checks for a fatal
    // failure before rendering with a broken menu.
    ASSERT_FALSE(HasFatalFailure());
    Picture pic(c.width, c.height);
    pic.render(ui.get());
    expect_golden(pic, c.file);
  }
  // One page per palette family.
  const std::pair<const char*, const char*> palettes[] = {
      {nullptr, "palette_default.png"}, {"PS", "palette_ps.png"},   {"GBA", "palette_gba.png"},
      {"GBC", "palette_gbc.png"},       {"GB", "palette_gb.png"},   {"GEN", "palette_ge.png"},
      {"NDS", "palette_nds.png"},       {"N64", "palette_n64.png"}, {"NES", "palette_nes.png"},
  };
  // A null theme selects the default palette. Each page is shown with Filter (row 1) selected.
  for (const auto& [theme, file] : palettes) {
    UiPtr ui = make(theme);
    recomp_runtime_ui_open(ui.get());
    recomp_runtime_ui_enter_section(ui.get(), 0);
    ui->cursor = 1;
    Picture pic(256, 224);
    pic.render(ui.get());
    expect_golden(pic, file);
  }
}

TEST_F(RenderFixture, SelectedDisabledRowStaysDim) {
  UiPtr ui = make(nullptr);
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  // Row indices on the Video page. Both rows have host value 1 and show "On".
  for (size_t cursor : {0u, 5u}) {  // VSync, then the disabled Locked; both show "On"
    ui->cursor = cursor;
    std::vector<uint32_t> frame(256 * 224, 0);
    recomp_runtime_ui_render_argb8888(ui.get(), frame.data(), 256, 224, 256 * 4);
    std::set<uint32_t> colours;
    // Row k's label glyphs start at y 38 + 15k and are 7 pixels tall. Example: cursor 5 scans y
    // 113..119 across x 14..242.
    const int y0 = 38 + 15 * static_cast<int>(cursor);
    for (int y = y0; y < y0 + 7; ++y)
      for (int x = 14; x < 243; ++x) colours.insert(rgb(frame[y * 256 + x]));
    // The set must match exactly. A selected enabled row shows the highlight bar, selected text
    // colour and accent. The disabled row shows only the bar and dim text.
    const std::set<uint32_t> want = cursor == 0 ? std::set<uint32_t>{0x242F46, 0xEBEDF6, 0x9A5CFF}
                                                : std::set<uint32_t>{0x242F46, 0x8690A8};
    EXPECT_EQ(colours, want) << "cursor " << cursor;
  }
}

// Unit s and the panel's top-left outline corner for a frame size.
TEST_F(RenderFixture, ScaleFollowsTheHeightInWholeSteps) {
  struct Case {
    int width, height, s;
  };
  // The cases fit s = max(1, height / 224) with integer division. Example: 447 gives 1, 448 gives
  // 2, 671 gives 2, 672 gives 3 and 1080 gives 4, even at width 800.
  const Case cases[] = {{800, 100, 1}, {800, 223, 1}, {800, 224, 1}, {800, 447, 1},
                        {800, 448, 2}, {800, 671, 2}, {800, 672, 3}, {1920, 1080, 4}};
  const uint32_t accent = 0x9A5CFF;  // default palette
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    UiPtr ui = make(nullptr);
    recomp_runtime_ui_open(ui.get());
    Picture pic(c.width, c.height);
    pic.render(ui.get());
    // The panel is 244*s wide, centred, with a 6*s margin above and below. Example: 1920x1080 at s
    // 4 gives pw 976, px 472, top 24 and bottom 1055.
    const int pw = 244 * c.s, px = (c.width - pw) / 2, top = 6 * c.s, bottom = c.height - 6 * c.s - 1;
    EXPECT_EQ(rgb(pic.at(px, top)), accent);
    // The corner and the pixel s-1 inward are both accent, while the pixel s inward is not, so the
    // outline is exactly s thick. The next two checks rule out any accent just outside the corner.
    EXPECT_EQ(rgb(pic.at(px + c.s - 1, top + c.s - 1)), accent);  // outline is s thick
    EXPECT_NE(rgb(pic.at(px + c.s, top + c.s)), accent);
    EXPECT_NE(rgb(pic.at(px - 1, top)), accent);
    EXPECT_NE(rgb(pic.at(px, top - 1)), accent);
    // The bottom-right corner is the last pixel inside the panel, with nothing to its right or
    // below.
    EXPECT_EQ(rgb(pic.at(px + pw - 1, bottom)), accent);
    EXPECT_NE(rgb(pic.at(px + pw, bottom)), accent);
    EXPECT_NE(rgb(pic.at(px + pw - 1, bottom + 1)), accent);
  }
}

TEST_F(RenderFixture, PanelAt256x224) {
  UiPtr ui = make(nullptr);
  recomp_runtime_ui_open(ui.get());
  Picture pic(256, 224);
  pic.render(ui.get());
  // 244 wide at x 6, from y 6, 212 high: the outline covers x 6..249, y 6..217.
  for (int x = 0; x < 256; ++x) {
    // Each outline row and column must be accent exactly over 6..249 or 6..217 and nowhere else
    // along the scan.
    EXPECT_EQ(rgb(pic.at(x, 6)) == 0x9A5CFF, x >= 6 && x <= 249) << x;
    EXPECT_EQ(rgb(pic.at(x, 217)) == 0x9A5CFF, x >= 6 && x <= 249) << x;
  }
  for (int y = 0; y < 224; ++y) {
    EXPECT_EQ(rgb(pic.at(6, y)) == 0x9A5CFF, y >= 6 && y <= 217) << y;
    EXPECT_EQ(rgb(pic.at(249, y)) == 0x9A5CFF, y >= 6 && y <= 217) << y;
  }
  // A narrow frame keeps a 6-pixel margin on each side.
  Picture narrow(100, 224);
  narrow.render(ui.get());
  EXPECT_EQ(rgb(narrow.at(6, 6)), 0x9A5CFFu);
  EXPECT_EQ(rgb(narrow.at(93, 6)), 0x9A5CFFu);
  EXPECT_NE(rgb(narrow.at(94, 6)), 0x9A5CFFu);
}

TEST(RenderArgb, TwentyEntriesShowTheLastTenRows) {
  std::vector<std::string> keys;
  for (int i = 0; i < 20; ++i) keys.push_back("k" + std::to_string(i));
  std::vector<RecompRuntimeUiItem> items;
  TestHost host;
  for (const auto& k : keys) {
    // Every label is "ROW", so rows differ only by key and position. The description argument is
    // left out.
    items.push_back(make_item(k.c_str(), "List", RECOMP_RUNTIME_UI_RANGE, 0, 9, 1, "ROW"));
    host.values[k] = 5;
  }
  RecompRuntimeUiConfig config = host.config(items.data(), items.size());
  UiPtr ui(recomp_runtime_ui_create(&config));
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  ui->cursor = 19;
  std::vector<uint32_t> black(256 * 224, 0);
  // Clearing the log keeps only the reads made by this render.
  host.value_reads.clear();
  recomp_runtime_ui_render_argb8888(ui.get(), black.data(), 256, 224, 256 * 4);
  const std::vector<std::string> shown(keys.begin() + 10, keys.end());
  // Only the visible rows k10..k19 are queried, in order. The 10-row window ends at the cursor,
  // and rows off screen are not read.
  EXPECT_EQ(host.value_reads, shown);
  // Label glyphs (dim text, text for the selected row) start at y 38 + 15k.
  auto label_row = [&](int y) {
    for (int x = 14; x < 32; ++x) {
      const uint32_t c = rgb(black[y * 256 + x]);
      if (c == 0x8690A8 || c == 0xEBEDF6) return true;
    }
    return false;
  };
  // Glyphs fill y..y+6 of each row and leave the lines just above and below empty.
  for (int k = 0; k < 10; ++k) {
    const int y = 38 + 15 * k;
    EXPECT_TRUE(label_row(y)) << "row " << k;
    EXPECT_TRUE(label_row(y + 6)) << "row " << k;
    EXPECT_FALSE(label_row(y - 1)) << "row " << k;
    EXPECT_FALSE(label_row(y + 7)) << "row " << k;
  }
  // The selected last row has its highlight bar from y - 3, 15 high.
  const int y9 = 38 + 15 * 9;
  EXPECT_EQ(rgb(black[(y9 - 3) * 256 + 12]), 0x242F46u);
  EXPECT_EQ(rgb(black[(y9 + 11) * 256 + 12]), 0x242F46u);
  EXPECT_NE(rgb(black[(y9 + 12) * 256 + 12]), 0x242F46u);
  EXPECT_NE(rgb(black[(y9 - 4) * 256 + 12]), 0x242F46u);
}

// A menu of one action, the smallest one that opens.
UiPtr one_action_menu(const char* theme = nullptr, const char* title = nullptr) {
  // The item is static because the menu keeps pointing at it after this function returns. The
  // config is otherwise zeroed, so no host is attached.
  static const RecompRuntimeUiItem item = make_item("x", "S", RECOMP_RUNTIME_UI_ACTION);
  RecompRuntimeUiConfig config{};
  config.items = &item;
  config.item_count = 1;
  config.theme = theme;
  config.title = title;
  return UiPtr(recomp_runtime_ui_create(&config));
}

// Per channel (alpha * colour + (255 - alpha) * old) / 255, truncated.
uint32_t blend(uint32_t old, uint32_t colour, int alpha) {
  // The output alpha is always 0xFF. Example: an old channel of 200 under colour 0 at alpha 130
  // gives 125*200 / 255 = 98.
  uint32_t out = 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const uint32_t o = (old >> shift) & 0xFF, c = (colour >> shift) & 0xFF;
    out |= ((alpha * c + (255 - alpha) * o) / 255) << shift;
  }
  return out;
}

TEST(RenderArgb, BackdropAndPanelBlendExactly) {
  UiPtr ui = one_action_menu();
  recomp_runtime_ui_open(ui.get());
  struct Case {
    float dim, opacity;
    int backdrop_alpha, panel_alpha;
  };
  // The expected alphas fit dim * 221 and opacity * 238, truncated. Example: 0.3 * 221 = 66.3
  // gives 66, and 0.9 * 238 = 214.2 gives 214. The zero case must still make every pixel opaque
  // without changing its colour.
  const Case cases[] = {{150.0f / 255.0f, 1.0f, 130, 238}, {1.0f, 0.5f, 221, 119}, {0.0f, 0.0f, 0, 0},
                        {0.3f, 0.9f, 66, 214}};
  // px = (257 - 244) / 2 = 6.
  const int w = 257, h = 224;  // an odd width exercises the per-pixel tail
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dim);
    ui->backdrop_dim = c.dim;
    ui->panel_opacity = c.opacity;
    std::vector<uint32_t> frame(static_cast<size_t>(w) * h);
    uint32_t seed = 12345;
    // A linear congruential sequence fills every byte, alpha included, so each blended channel
    // starts from varied data.
    for (auto& p : frame) p = seed = seed * 1103515245u + 12345u;
    const std::vector<uint32_t> before = frame;
    recomp_runtime_ui_render_argb8888(ui.get(), frame.data(), w, h, w * 4);
    const int pw = 244, px = (w - pw) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y) * w + x;
        // Outside the panel only the backdrop applies. Inside the outline, on rows 7..13 above the
        // title, the panel colour is blended over the dimmed pixel. Elsewhere only opacity is
        // checked.
        const bool outside = x < px || x >= px + pw || y < 6 || y >= h - 6;
        // Between the border and the title nothing but the two layers lies.
        const bool panel_strip = x > px && x < px + pw - 1 && y > 6 && y < 14;
        if (outside)
          ASSERT_EQ(frame[i], blend(before[i], 0, c.backdrop_alpha)) << x << "," << y;
        else if (panel_strip)
          ASSERT_EQ(frame[i], blend(blend(before[i], 0, c.backdrop_alpha), 0x131A28, c.panel_alpha))
              << x << "," << y;
        else
          ASSERT_EQ(frame[i] >> 24, 0xFFu);
      }
  }
}

TEST(RenderArgb, StatusShowsForExactlyItsFrames) {
  UiPtr ui = one_action_menu();
  recomp_runtime_ui_set_status(ui.get(), "HELLO");
  // Set directly, so exactly three open frames should show the status.
  ui->status_frames = 3;
  Picture closed(256, 224);
  // While the menu is closed, rendering leaves the countdown at 3.
  closed.render(ui.get());  // a closed menu counts nothing down
  EXPECT_EQ(ui->status_frames, 3u);
  recomp_runtime_ui_open(ui.get());
  // Each call renders one frame and so uses up one status frame.
  auto status_drawn = [&] {
    Picture pic(256, 224);
    pic.render(ui.get());
    // "HELLO" right-aligned to x 242 at y 224 - 18 = 206, in accent.
    for (int y = 206; y < 213; ++y)
      for (int x = 212; x < 242; ++x)
        if (rgb(pic.at(x, y)) == 0x9A5CFF) return true;
    return false;
  };
  EXPECT_TRUE(status_drawn());
  EXPECT_TRUE(status_drawn());
  EXPECT_TRUE(status_drawn());
  // After three frames the count is 0, and the fourth frame draws no status.
  EXPECT_EQ(ui->status_frames, 0u);
  EXPECT_FALSE(status_drawn());
}

TEST(RenderArgb, ThemeNamesChooseThePalette) {
  struct Case {
    const char* theme;
    uint32_t line;  // the header line shows the palette's line colour
  };
  // The cases fit a case-insensitive prefix match on the family names: "PS2", "GBX" and "genesis"
  // match, while "P", "NDX", "N6" and "N65" fall back to the default line colour. "gba" and "GbC"
  // get their own palettes rather than GB's.
  const Case cases[] = {
      {nullptr, 0x2B3550}, {"", 0x2B3550},   {"Switch", 0x2B3550}, {"ps", 0x283147},   {"PS2", 0x283147},
      {"P", 0x2B3550},     {"Px", 0x2B3550}, {"gba", 0x342F52},    {"GbC", 0x3B2943},  {"gb", 0x2D381F},
      {"GBX", 0x2D381F},   {"G", 0x2B3550},  {"GX", 0x2B3550},     {"genesis", 0x25344B}, {"nds", 0x343B44},
      {"NDX", 0x2B3550},   {"n64", 0x34363B}, {"N6", 0x2B3550},    {"N65", 0x2B3550},  {"nes", 0x33373C},
      {"NE", 0x2B3550},    {"N", 0x2B3550},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme ? c.theme : "(null)");
    UiPtr ui = one_action_menu(c.theme);
    recomp_runtime_ui_open(ui.get());
    Picture pic(256, 224);
    pic.render(ui.get());
    // Samples the header line at y 30 and the footer line at y 186, both at x 14.
    EXPECT_EQ(rgb(pic.at(14, 30)), c.line);
    EXPECT_EQ(rgb(pic.at(14, 224 - 38)), c.line);
  }
}

TEST(RenderArgb, TextIsUpperCaseAndSkipsNonAsciiBytes) {
  auto frame = [&](const char* title) {
    UiPtr ui = one_action_menu(nullptr, title);
    recomp_runtime_ui_open(ui.get());
    Picture pic(256, 224);
    pic.render(ui.get());
    return pic.px;
  };
  // Lower-case letters draw as capitals.
  EXPECT_EQ(frame("menu"), frame("MENU"));
  // Bytes of a UTF-8 sequence draw nothing and take no space, so the frame matches "AB" exactly.
  EXPECT_EQ(frame("A\xC3\xA9" "B"), frame("AB"));
  EXPECT_NE(frame("A{B"), frame("AB"));
  // Unknown characters and the table's gaps share the fallback glyph.
  EXPECT_EQ(frame("A{B"), frame("A\"B"));
  EXPECT_EQ(frame("A\x7F" "B"), frame("A@B"));
  EXPECT_EQ(frame("A\tB"), frame("A^B"));
  // A null title draws as "Settings".
  EXPECT_EQ(frame(nullptr), frame("Settings"));
}

TEST(RenderArgb, ClosedMenuTouchesOnlyTheToast) {
  UiPtr ui = one_action_menu();
  Picture pic(256, 224);
  const std::vector<uint32_t> before = pic.px;
  pic.render(ui.get());
  // With no toast, a closed menu leaves every word unchanged, alpha included.
  EXPECT_EQ(pic.px, before);

  struct Case {
    const char* title;
    const char* body;
    int lines;
    int widest;  // characters
  };
  // Lines count the title when it is non-empty, plus blank body lines. A lone "\n" makes one empty
  // line, and there are at most eight lines. The widest line is taken only from lines that are
  // shown, so "8888" on the eighth line sets the width.
  const Case cases[] = {
      {"", "A\n\nB", 3, 1},
      {"Title", "", 1, 5},
      {"", "\n", 1, 0},
      {"T", "1\n2\n3\n4\n5\n6\n7\n8\n9", 8, 1},  // at most eight lines
      {"", "1\n2\n3\n4\n5\n6\n7\n8888\n9", 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    recomp_runtime_ui_set_toast(ui.get(), c.title, c.body);
    Picture toast(256, 224);
    toast.render(ui.get());
    // The box is 6 per character + 8 wide, centred, from y 4, and 9 per line + 6 high. Example:
    // "Title" gives bw 38, bx 109 and bh 15, covering y 4..18.
    const int bw = 6 * c.widest + 8, bx = (256 - bw) / 2, bh = 9 * c.lines + 6;
    for (int y = 0; y < 224; ++y)
      for (int x = 0; x < 256; ++x) {
        // Whole words are compared. Because the game picture has alpha 0, every box pixel the
        // renderer writes must differ from the picture, and nothing outside the box may change.
        const bool inside = x >= bx && x < bx + bw && y >= 4 && y < 4 + bh;
        const bool changed = toast.at(x, y) != pic.at(x, y);
        ASSERT_EQ(changed, inside) << x << "," << y;
      }
    // The bottom-left outline corner is accent, and the pixel diagonally inside it is not.
    EXPECT_EQ(rgb(toast.at(bx, 4 + bh - 1)), 0x9A5CFFu);  // outline, 1 thick at s 1
    EXPECT_NE(rgb(toast.at(bx + 1, 4 + bh - 2)), 0x9A5CFFu);
  }
}

TEST(RenderArgb, BadFramesAreLeftAloneAndAnyStrideWorks) {
  UiPtr ui = one_action_menu();
  recomp_runtime_ui_open(ui.get());
  Picture pic(64, 64);
  const std::vector<uint32_t> before = pic.px;
  // Strides below width * 4, zero width, negative height and a null buffer must each leave the
  // frame untouched.
  recomp_runtime_ui_render_argb8888(ui.get(), pic.px.data(), 64, 64, 64 * 4 - 4);
  recomp_runtime_ui_render_argb8888(ui.get(), pic.px.data(), 64, 64, 64 * 4 - 1);
  recomp_runtime_ui_render_argb8888(ui.get(), pic.px.data(), 0, 64, 64 * 4);
  recomp_runtime_ui_render_argb8888(ui.get(), pic.px.data(), 64, -1, 64 * 4);
  recomp_runtime_ui_render_argb8888(ui.get(), nullptr, 64, 64, 64 * 4);
  EXPECT_EQ(pic.px, before);

  // Padding between rows is never written; the picture is the same.
  const int w = 256, h = 224, pad = 5;
  Picture plain(w, h);
  // The padding words hold a sentinel so any write into them shows.
  std::vector<uint32_t> padded(static_cast<size_t>(w + pad) * h, 0x12345678u);
  for (int y = 0; y < h; ++y)
    std::memcpy(&padded[static_cast<size_t>(y) * (w + pad)], &plain.px[static_cast<size_t>(y) * w], w * 4);
  plain.render(ui.get());
  // Rendering with the padded stride must give the same pixels as the packed render above.
  recomp_runtime_ui_render_argb8888(ui.get(), padded.data(), w, h, (w + pad) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) ASSERT_EQ(padded[static_cast<size_t>(y) * (w + pad) + x], plain.at(x, y));
    for (int x = w; x < w + pad; ++x) ASSERT_EQ(padded[static_cast<size_t>(y) * (w + pad) + x], 0x12345678u);
  }

  // Any stride of at least width x 4 bytes is a frame, as the frame filters
  // take it, also one that leaves rows off a 4-byte boundary.
  for (int extra : {1, 2, 3, 7}) {
    SCOPED_TRACE(extra);
    const size_t stride = static_cast<size_t>(w) * 4 + static_cast<size_t>(extra);
    // Backing the bytes with uint32_t keeps the base aligned, with rounding up and one spare word.
    // With odd extras, rows after the first start off a 4-byte boundary.
    std::vector<uint32_t> store((stride * h + 3) / 4 + 1, 0);
    unsigned char* bytes = reinterpret_cast<unsigned char*>(store.data());
    // Every byte, padding included, starts as 0x5A, so a stray write into the padding is caught.
    std::memset(bytes, 0x5A, stride * h);
    Picture start(w, h);
    for (int y = 0; y < h; ++y) std::memcpy(bytes + stride * y, &start.px[static_cast<size_t>(y) * w], w * 4u);
    recomp_runtime_ui_render_argb8888(ui.get(), store.data(), w, h, static_cast<int>(stride));
    for (int y = 0; y < h; ++y) {
      // Each row must match the packed render byte for byte, and the extra bytes after it must
      // still be 0x5A.
      ASSERT_EQ(std::memcmp(bytes + stride * y, &plain.px[static_cast<size_t>(y) * w], w * 4u), 0) << "row " << y;
      for (int k = 0; k < extra; ++k) ASSERT_EQ(bytes[stride * y + w * 4u + k], 0x5A) << "row " << y;
    }
  }
}

}  // namespace
}  // namespace tesselui::testing
