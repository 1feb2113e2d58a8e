/*
 * Tests the overlay menu model through its C API, and also by reading and writing the fields of
 * RecompRuntimeUi directly. A TestHost supplies the config callbacks and records what the menu
 * asked of it: value sets and reads, open events, activations and change notifications. Each test
 * builds items with make_item, creates a menu, and then either calls navigation functions or feeds
 * presses through recomp_runtime_ui_handle_input. It then compares the section list, the current
 * page rendered as strings, the focus fields and the status line. The table tests write the focus
 * fields straight into the object before each input, so every case starts from a known state.
 */
#include "tesselui/runtime_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime_ui/runtime_ui_internal.h"
#include "runtime_ui/test_host.h"

namespace tesselui::testing {
namespace {

// Short names for the input codes, used in the case tables.
enum : int {
  kMenu = RECOMP_RUNTIME_UI_INPUT_MENU,
  kBack = RECOMP_RUNTIME_UI_INPUT_BACK,
  kUp = RECOMP_RUNTIME_UI_INPUT_UP,
  kDown = RECOMP_RUNTIME_UI_INPUT_DOWN,
  kLeft = RECOMP_RUNTIME_UI_INPUT_LEFT,
  kRight = RECOMP_RUNTIME_UI_INPUT_RIGHT,
  kAccept = RECOMP_RUNTIME_UI_INPUT_ACCEPT,
};

// Lets unique_ptr destroy the menu; OpenAndCloseReportEachTransitionOnce relies on reset() going
// through recomp_runtime_ui_destroy.
struct UiDeleter {
  void operator()(RecompRuntimeUi* ui) const { recomp_runtime_ui_destroy(ui); }
};
using UiPtr = std::unique_ptr<RecompRuntimeUi, UiDeleter>;

std::vector<std::string> sections(const RecompRuntimeUi* ui) {
  // Copies the owned section names in their order of discovery.
  return {ui->section_names, ui->section_names + ui->section_count};
}

// The current page as "item:<key>" and "folder:<name>" entries.
std::vector<std::string> page(const RecompRuntimeUi* ui) {
  std::vector<std::string> out;
  // Items appear by key and folders by the name that page_entry writes into the buffer, because
  // page_entry returns null for a folder.
  const size_t n = recomp_runtime_ui_page_entry_count(ui);
  for (size_t i = 0; i < n; ++i) {
    char name[256];
    const RecompRuntimeUiItem* item = recomp_runtime_ui_page_entry(ui, i, name, sizeof name);
    out.push_back(item ? std::string("item:") + item->key : std::string("folder:") + name);
  }
  return out;
}

using Pages = std::vector<std::vector<std::string>>;

// One layout table row: the item paths in order, the sections they should produce, and the root
// page expected for each section.
struct LayoutCase {
  const char* name;
  std::vector<const char*> paths;  // item i has key "i<i>"
  std::vector<std::string> sections;
  Pages pages;  // root page of each section
};

TEST(RuntimeUiModel, SectionsAndPagesFollowTheItemPaths) {
  // The expected results: a path empty or null lands in "Settings"; a folder takes the place of
  // its first item; paths with an empty component (leading, trailing or doubled "/") produce no
  // entry; a name that shares only a prefix, such as "Ab" against "A", is a separate section; and
  // only the first folder component shows at the root.
  const std::vector<LayoutCase> cases = {
      {"null and empty paths are Settings", {nullptr, "", nullptr}, {"Settings"}, {{"item:i0", "item:i1", "item:i2"}}},
      {"folders in order of first item", {"A/x", "B", "A/y"}, {"A", "B"}, {{"folder:x", "folder:y"}, {"item:i1"}}},
      {"folder stands at its first item", {"A", "A/F", "A", "A/F"}, {"A"}, {{"item:i0", "folder:F", "item:i2"}}},
      {"invalid paths are invisible",
       {"A/", "/A", "A//B", "C", "C/", "C//x"},
       {"C"},
       {{"item:i3"}}},
      {"a longer name sharing the prefix is another section",
       {"A", "Ab", "A/b", "Ab/c"},
       {"A", "Ab"},
       {{"item:i0", "folder:b"}, {"item:i1", "folder:c"}}},
      {"deep folders show their first component", {"S/a/b/c", "S/a/d", "S/e"}, {"S"}, {{"folder:a", "folder:e"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> keys;
    // The keys are built in a loop of their own, so that vector is complete before any of its
    // c_str() pointers is passed to make_item.
    for (size_t i = 0; i < c.paths.size(); ++i) keys.push_back("i" + std::to_string(i));
    std::vector<RecompRuntimeUiItem> items;
    for (size_t i = 0; i < c.paths.size(); ++i)
      items.push_back(make_item(keys[i].c_str(), c.paths[i], RECOMP_RUNTIME_UI_TOGGLE));
    TestHost host;
    RecompRuntimeUiConfig config = host.config(items.data(), items.size());
    UiPtr ui(recomp_runtime_ui_create(&config));
    ASSERT_TRUE(ui);
    EXPECT_EQ(sections(ui.get()), c.sections);
    for (size_t s = 0; s < c.pages.size(); ++s) {
      // Entering a section shows its root page, so each case checks only the top level.
      recomp_runtime_ui_enter_section(ui.get(), s);
      EXPECT_EQ(page(ui.get()), c.pages[s]) << "section " << s;
    }
  }
}

TEST(RuntimeUiModel, FolderPagesHoldTheirItemsInOrder) {
  // Section A holds a, folder F and b. Inside F are f1, f2 and folder G, and G stands after f2
  // because the item g comes last.
  const std::vector<RecompRuntimeUiItem> items = {
      make_item("a", "A", RECOMP_RUNTIME_UI_TOGGLE), make_item("f1", "A/F", RECOMP_RUNTIME_UI_TOGGLE),
      make_item("b", "A", RECOMP_RUNTIME_UI_TOGGLE), make_item("f2", "A/F", RECOMP_RUNTIME_UI_TOGGLE),
      make_item("g", "A/F/G", RECOMP_RUNTIME_UI_TOGGLE)};
  TestHost host;
  RecompRuntimeUiConfig config = host.config(items.data(), items.size());
  UiPtr ui(recomp_runtime_ui_create(&config));
  recomp_runtime_ui_enter_section(ui.get(), 0);
  EXPECT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 0), 0);  // an item, not a folder
  EXPECT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 3), 0);  // out of range
  // Entry 1 of the root page is folder F.
  ASSERT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 1), 1);
  EXPECT_STREQ(ui->folder_path, "F");
  EXPECT_EQ(page(ui.get()), (std::vector<std::string>{"item:f1", "item:f2", "folder:G"}));
  ASSERT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 2), 1);
  EXPECT_STREQ(ui->folder_path, "F/G");
  char title[64];
  recomp_runtime_ui_page_title(ui.get(), title, sizeof title);
  // The section name and each folder are joined with " > ".
  EXPECT_STREQ(title, "A > F > G");
  // The title is cut while the written length plus 4 stays below capacity.
  recomp_runtime_ui_page_title(ui.get(), title, 6);
  // With capacity 6 the title keeps "A > " (4 chars) and drops the "F > "; with capacity 4 not
  // even the first part fits, so the title is empty.
  EXPECT_STREQ(title, "A > ");
  recomp_runtime_ui_page_title(ui.get(), title, 4);
  EXPECT_STREQ(title, "");
  char name[3] = "xx";
  // Inside G the only entry is the item g (items[4]); for an item the name buffer is set to the
  // empty string.
  EXPECT_EQ(recomp_runtime_ui_page_entry(ui.get(), 0, name, sizeof name), &items[4]);
  EXPECT_STREQ(name, "");

  // Folder names are cut to the buffer.
  recomp_runtime_ui_leave_section(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  // After re-entering the section the page is back at its root, where entry 1 is folder F;
  // capacity 1 holds only the terminator, so the name is empty even though the entry is a folder.
  EXPECT_EQ(recomp_runtime_ui_page_entry(ui.get(), 1, name, 1), nullptr);
  EXPECT_STREQ(name, "");
}

TEST(RuntimeUiModel, SectionItemsCountOnlyExactPaths) {
  const std::vector<RecompRuntimeUiItem> items = {
      make_item("n", nullptr, RECOMP_RUNTIME_UI_TOGGLE), make_item("a1", "A", RECOMP_RUNTIME_UI_TOGGLE),
      make_item("af", "A/F", RECOMP_RUNTIME_UI_TOGGLE), make_item("a2", "A", RECOMP_RUNTIME_UI_TOGGLE),
      make_item("s", "Settings", RECOMP_RUNTIME_UI_TOGGLE)};
  TestHost host;
  RecompRuntimeUiConfig config = host.config(items.data(), items.size());
  UiPtr ui(recomp_runtime_ui_create(&config));
  // Settings comes first because the item without a path is the first item; the item whose path is
  // "Settings" joins that same section.
  ASSERT_EQ(sections(ui.get()), (std::vector<std::string>{"Settings", "A"}));
  // The item without a path belongs to the Settings page but is not counted.
  EXPECT_EQ(recomp_runtime_ui_section_item_count(ui.get(), 0), 1u);
  EXPECT_EQ(recomp_runtime_ui_section_item(ui.get(), 0, 0), &items[4]);
  EXPECT_EQ(recomp_runtime_ui_section_item_count(ui.get(), 1), 2u);
  // Index 1 of section A is a2; af is skipped because its path is A/F, not exactly A.
  EXPECT_EQ(recomp_runtime_ui_section_item(ui.get(), 1, 1), &items[3]);
  EXPECT_EQ(recomp_runtime_ui_section_item(ui.get(), 1, 2), nullptr);
  // Index 2 is past the two sections, so the count is 0 and every lookup is null.
  EXPECT_EQ(recomp_runtime_ui_section_item_count(ui.get(), 2), 0u);
  EXPECT_EQ(recomp_runtime_ui_section_item(ui.get(), 2, 0), nullptr);
}

TEST(RuntimeUiModel, CreationNeedsItems) {
  RecompRuntimeUiItem item = make_item("a", "A", RECOMP_RUNTIME_UI_TOGGLE);
  RecompRuntimeUiConfig config{};
  // A menu is created only with a non-null config, a non-null item array and a nonzero count.
  EXPECT_EQ(recomp_runtime_ui_create(nullptr), nullptr);
  EXPECT_EQ(recomp_runtime_ui_create(&config), nullptr);
  config.items = &item;
  EXPECT_EQ(recomp_runtime_ui_create(&config), nullptr);  // count 0
  config.item_count = 1;
  UiPtr ui(recomp_runtime_ui_create(&config));
  ASSERT_TRUE(ui);
  EXPECT_FALSE(recomp_runtime_ui_is_open(ui.get()));
  EXPECT_EQ(ui->section, 0u);
  // The defaults are the darkening of kDefaultDim and a fully opaque panel.
  EXPECT_FLOAT_EQ(ui->backdrop_dim, 150.0f / 255.0f);
  EXPECT_FLOAT_EQ(ui->panel_opacity, 1.0f);
}

// Three sections; Graphics holds an item, a folder and another item.
class RuntimeUiNav : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sections are Display (0), Graphics (1) and Sound (2). The Graphics root page reads g1,
    // folder Advanced, g2.
    items_ = {
        make_item("d1", "Display", RECOMP_RUNTIME_UI_TOGGLE),
        make_item("d2", "Display", RECOMP_RUNTIME_UI_TOGGLE),
        make_item("g1", "Graphics", RECOMP_RUNTIME_UI_TOGGLE),
        make_item("a1", "Graphics/Advanced", RECOMP_RUNTIME_UI_TOGGLE),
        make_item("a2", "Graphics/Advanced", RECOMP_RUNTIME_UI_TOGGLE),
        make_item("g2", "Graphics", RECOMP_RUNTIME_UI_TOGGLE),
        make_item("s1", "Sound", RECOMP_RUNTIME_UI_TOGGLE),
    };
    // Every item gets a host value, so adjustments can read it.
    for (const auto& item : items_) host_.values[item.key] = 0;
    config_ = host_.config(items_.data(), items_.size());
    ui_.reset(recomp_runtime_ui_create(&config_));
    ASSERT_TRUE(ui_);
  }

  std::vector<RecompRuntimeUiItem> items_;
  TestHost host_;
  RecompRuntimeUiConfig config_{};
  UiPtr ui_;
};

TEST_F(RuntimeUiNav, ClosedMenuTakesOnlyAFirstMenuPress) {
  struct Case {
    int code, pressed, repeat, result;
  };
  // Only a first press of kMenu opens the menu. A repeat, a release, any other code and
  // out-of-range codes such as 7 and -1 return 0, so the host keeps the input.
  const Case cases[] = {
      {kMenu, 1, 1, 0}, {kMenu, 0, 0, 0}, {kBack, 1, 0, 0}, {kAccept, 1, 0, 0},
      {kUp, 1, 0, 0},   {7, 1, 0, 0},     {-1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recomp_runtime_ui_handle_input(ui_.get(), c.code, c.pressed, c.repeat), c.result)
        << c.code << " " << c.pressed << " " << c.repeat;
    EXPECT_FALSE(recomp_runtime_ui_is_open(ui_.get()));
  }
  EXPECT_TRUE(host_.open_events.empty());
  // Written directly so the test can see which focus fields survive reopening and which are reset.
  ui_->section = 2;
  ui_->cursor = 5;
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui_.get(), kMenu, 1, 0), 1);
  EXPECT_TRUE(recomp_runtime_ui_is_open(ui_.get()));
  EXPECT_EQ(ui_->section, 2u);  // reopens on the section last used
  EXPECT_EQ(ui_->cursor, 0u);
  EXPECT_EQ(ui_->in_section, 0u);
  EXPECT_EQ(host_.open_events, std::vector<int>{1});
}

TEST_F(RuntimeUiNav, OpenMenuSwallowsReleasesAndUnknownCodes) {
  recomp_runtime_ui_open(ui_.get());
  recomp_runtime_ui_enter_section(ui_.get(), 1);
  for (int code : {kMenu, kBack, kUp, kDown, kLeft, kRight, kAccept}) {
    // While the menu is open every release is consumed (result 1) and changes nothing.
    EXPECT_EQ(recomp_runtime_ui_handle_input(ui_.get(), code, 0, 0), 1);
  }
  // Unknown codes are consumed as well, and no value is set.
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui_.get(), 7, 1, 0), 1);
  EXPECT_EQ(recomp_runtime_ui_handle_input(ui_.get(), 1000, 1, 0), 1);
  EXPECT_TRUE(recomp_runtime_ui_is_open(ui_.get()));
  EXPECT_EQ(ui_->in_section, 1u);
  EXPECT_EQ(ui_->cursor, 0u);
  EXPECT_TRUE(host_.sets.empty());
}

// State of the focus: section, page flag, cursor and folder path.
struct Focus {
  size_t section;
  uint32_t in_section;
  size_t cursor;
  std::string folder;
  uint32_t open = 1;
  // The defaulted == compares all five fields, open included, so a case that closes the menu must
  // expect open 0.
  bool operator==(const Focus&) const = default;
};

// Prints a Focus in failure messages.
std::ostream& operator<<(std::ostream& os, const Focus& f) {
  return os << "{section " << f.section << ", in_section " << f.in_section << ", cursor " << f.cursor
            << ", folder '" << f.folder << "', open " << f.open << "}";
}

TEST_F(RuntimeUiNav, InputMovesTheFocus) {
  struct Case {
    Focus before;
    int code;
    int repeat;
    Focus after;
  };
  // Cases whose "after" has open 0 expect Back or Menu to close the menu; the loop sets open again
  // from "before" for the next case.
  const Case cases[] = {
      // Section list.
      {{0, 0, 0, ""}, kDown, 0, {1, 0, 0, ""}},
      {{2, 0, 0, ""}, kDown, 0, {0, 0, 0, ""}},  // wraps to the first
      {{0, 0, 0, ""}, kUp, 0, {2, 0, 0, ""}},    // wraps to the last
      {{1, 0, 0, ""}, kUp, 1, {0, 0, 0, ""}},    // repeats move too
      {{1, 0, 0, ""}, kLeft, 0, {1, 0, 0, ""}},
      {{1, 0, 0, ""}, kRight, 0, {1, 0, 0, ""}},
      {{1, 0, 0, ""}, kAccept, 0, {1, 1, 0, ""}},
      {{1, 0, 0, ""}, kAccept, 1, {1, 0, 0, ""}},  // not on repeat
      {{1, 0, 0, ""}, kBack, 0, {1, 0, 0, "", 0}},
      {{1, 0, 0, ""}, kBack, 1, {1, 0, 0, ""}},
      {{1, 0, 0, ""}, kMenu, 0, {1, 0, 0, "", 0}},
      {{1, 0, 0, ""}, kMenu, 1, {1, 0, 0, ""}},
      // Section page Graphics: g1, folder Advanced, g2.
      {{1, 1, 0, ""}, kDown, 0, {1, 1, 1, ""}},
      {{1, 1, 2, ""}, kDown, 1, {1, 1, 0, ""}},
      {{1, 1, 0, ""}, kUp, 0, {1, 1, 2, ""}},
      {{1, 1, 9, ""}, kUp, 0, {1, 1, 2, ""}},    // a stale cursor moves to the last entry
      {{1, 1, 9, ""}, kDown, 0, {1, 1, 0, ""}},
      {{1, 1, 1, ""}, kAccept, 0, {1, 1, 0, "Advanced"}},
      {{1, 1, 1, ""}, kAccept, 1, {1, 1, 1, ""}},  // folders open on a first press only
      {{1, 1, 1, ""}, kRight, 0, {1, 1, 1, ""}},   // only accept opens a folder
      {{1, 1, 2, ""}, kBack, 0, {1, 0, 0, ""}},    // back at the root
      {{1, 1, 2, ""}, kBack, 1, {1, 1, 2, ""}},
      {{1, 1, 1, "Advanced"}, kBack, 0, {1, 1, 0, ""}},  // empty stack: cursor 0
      {{1, 1, 1, "Advanced"}, kDown, 0, {1, 1, 0, "Advanced"}},
      {{1, 1, 0, "Advanced"}, kMenu, 0, {1, 0, 0, "", 0}},  // closing keeps the cursor
      {{1, 1, 2, ""}, kMenu, 1, {1, 1, 2, ""}},
  };
  // Each case writes the focus straight into the object. folder_depth is set to 0, so no saved
  // parent cursors exist; that is why leaving "Advanced" lands on cursor 0 and not on the folder's
  // entry.
  for (const Case& c : cases) {
    ui_->open = c.before.open;
    ui_->section = c.before.section;
    ui_->in_section = c.before.in_section;
    ui_->cursor = c.before.cursor;
    std::snprintf(ui_->folder_path, sizeof ui_->folder_path, "%s", c.before.folder.c_str());
    ui_->folder_depth = 0;
    // Every input is a press, and the open menu consumes each one.
    EXPECT_EQ(recomp_runtime_ui_handle_input(ui_.get(), c.code, 1, c.repeat), 1);
    const Focus after{ui_->section, ui_->in_section, ui_->cursor, ui_->folder_path, ui_->open};
    EXPECT_EQ(after, c.after) << "from " << c.before << " code " << c.code << " repeat " << c.repeat;
  }
  EXPECT_TRUE(host_.sets.empty());
}

TEST_F(RuntimeUiNav, OpenAndCloseReportEachTransitionOnce) {
  // The expected open events are 1 for this open, 0 and 1 for the two Menu presses, and a final 0
  // when the menu is destroyed.
  recomp_runtime_ui_close(ui_.get());  // already closed: no call
  recomp_runtime_ui_open(ui_.get());
  recomp_runtime_ui_enter_section(ui_.get(), 1);
  recomp_runtime_ui_enter_folder(ui_.get(), 1);
  ui_->cursor = 1;
  // Opening an open menu returns the focus to the section list at the root of the section page,
  // and it reports no event.
  recomp_runtime_ui_open(ui_.get());  // already open: resets the focus, no call
  EXPECT_EQ(ui_->in_section, 0u);
  EXPECT_EQ(ui_->cursor, 0u);
  EXPECT_STREQ(ui_->folder_path, "");
  EXPECT_EQ(ui_->folder_depth, 0u);
  recomp_runtime_ui_handle_input(ui_.get(), kMenu, 1, 0);
  recomp_runtime_ui_handle_input(ui_.get(), kMenu, 1, 0);
  EXPECT_EQ(host_.open_events, (std::vector<int>{1, 0, 1}));
  ui_.reset();  // destroying an open menu closes it
  EXPECT_EQ(host_.open_events, (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(RuntimeUiNav, SectionOperationsCheckTheirIndex) {
  // Index 3 equals the section count, so the call is ignored.
  recomp_runtime_ui_enter_section(ui_.get(), 3);
  EXPECT_EQ(ui_->in_section, 0u);
  recomp_runtime_ui_enter_section(ui_.get(), 2);
  EXPECT_EQ(ui_->section, 2u);
  EXPECT_EQ(ui_->in_section, 1u);
  // Leaving returns the focus to the section list and keeps the section index.
  recomp_runtime_ui_leave_section(ui_.get());
  EXPECT_EQ(ui_->in_section, 0u);
  EXPECT_EQ(ui_->section, 2u);
  // An invalid section leaves the page empty and navigation inert.
  ui_->section = 7;
  ui_->in_section = 1;
  ui_->open = 1;
  ui_->cursor = 4;
  EXPECT_EQ(recomp_runtime_ui_page_entry_count(ui_.get()), 0u);
  EXPECT_EQ(recomp_runtime_ui_page_entry(ui_.get(), 0, nullptr, 0), nullptr);
  EXPECT_EQ(recomp_runtime_ui_enter_folder(ui_.get(), 0), 0);
  char title[8] = "x";
  recomp_runtime_ui_page_title(ui_.get(), title, sizeof title);
  EXPECT_STREQ(title, "");
  recomp_runtime_ui_handle_input(ui_.get(), kDown, 1, 0);
  EXPECT_EQ(ui_->cursor, 0u);
  recomp_runtime_ui_handle_input(ui_.get(), kRight, 1, 0);
  EXPECT_TRUE(host_.sets.empty());
}

TEST(RuntimeUiModel, FoldersNestEightDeepAndBackRestoresTheCursor) {
  // Level L holds an item "S/f1/.../fL" first, then the folder f(L+1).
  std::vector<std::string> paths = {"S"};
  for (int level = 1; level <= 9; ++level) paths.push_back(paths.back() + "/f" + std::to_string(level));
  std::vector<std::string> keys;
  for (size_t i = 0; i < paths.size(); ++i) keys.push_back("k" + std::to_string(i));
  std::vector<RecompRuntimeUiItem> items;
  for (size_t i = 0; i < paths.size(); ++i)
    items.push_back(make_item(keys[i].c_str(), paths[i].c_str(), RECOMP_RUNTIME_UI_TOGGLE));
  TestHost host;
  RecompRuntimeUiConfig config = host.config(items.data(), items.size());
  UiPtr ui(recomp_runtime_ui_create(&config));
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  // Each Accept on entry 1 enters one folder deeper and puts the cursor on the new page's first
  // entry.
  for (int level = 1; level <= 8; ++level) {
    ui->cursor = 1;
    recomp_runtime_ui_handle_input(ui.get(), kAccept, 1, 0);
    ASSERT_EQ(ui->folder_depth, static_cast<size_t>(level));
    EXPECT_EQ(ui->cursor, 0u);
  }
  // folder_path holds only the folders below the section, not the section name.
  EXPECT_EQ(std::string("S/") + ui->folder_path, paths[8]);
  EXPECT_EQ(page(ui.get()), (std::vector<std::string>{"item:k8", "folder:f9"}));
  ui->cursor = 1;
  // kMaxFolderDepth is 8, so both Accept and enter_folder refuse the ninth level, and the cursor
  // stays on the folder entry.
  recomp_runtime_ui_handle_input(ui.get(), kAccept, 1, 0);  // a ninth level is refused
  EXPECT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 1), 0);
  EXPECT_EQ(ui->folder_depth, 8u);
  EXPECT_EQ(ui->cursor, 1u);
  // Each Back pops one level and restores the cursor saved in folder_cursor, which is 1, the entry
  // of the folder just left.
  for (int level = 7; level >= 0; --level) {
    ui->cursor = 0;
    recomp_runtime_ui_handle_input(ui.get(), kBack, 1, 0);
    EXPECT_EQ(ui->folder_depth, static_cast<size_t>(level));
    EXPECT_EQ(ui->cursor, 1u);  // back on the folder's own entry
    EXPECT_EQ(ui->in_section, 1u);
  }
  EXPECT_STREQ(ui->folder_path, "");
  // At the root leave_folder returns 0, and only the next Back returns the focus to the section
  // list.
  EXPECT_EQ(recomp_runtime_ui_leave_folder(ui.get()), 0);
  recomp_runtime_ui_handle_input(ui.get(), kBack, 1, 0);
  EXPECT_EQ(ui->in_section, 0u);
}

TEST(RuntimeUiModel, FolderPathIsLimitedTo191Characters) {
  // folder_path has 192 bytes, so at most 191 characters fit with the terminator.
  const std::string a(100, 'a'), b(90, 'b'), c(91, 'c');
  const std::string ok = "S/" + a + "/" + b, too_long = "S/" + a + "/" + c;
  const std::vector<RecompRuntimeUiItem> items = {make_item("ok", ok.c_str(), RECOMP_RUNTIME_UI_TOGGLE),
                                                  make_item("long", too_long.c_str(), RECOMP_RUNTIME_UI_TOGGLE)};
  TestHost host;
  RecompRuntimeUiConfig config = host.config(items.data(), items.size());
  UiPtr ui(recomp_runtime_ui_create(&config));
  recomp_runtime_ui_enter_section(ui.get(), 0);
  ASSERT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 0), 1);
  // Inside folder a the two entries are the folders b and c, in the order of their items.
  ASSERT_EQ(page(ui.get()), (std::vector<std::string>{"folder:" + b, "folder:" + c}));
  EXPECT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 1), 0);  // 100 + 1 + 91 = 192
  EXPECT_EQ(ui->folder_depth, 1u);
  // a (100) + "/" + b (90) = 191 characters, which just fits.
  EXPECT_EQ(recomp_runtime_ui_enter_folder(ui.get(), 0), 1);  // exactly 191
  EXPECT_EQ(std::strlen(ui->folder_path), 191u);
  EXPECT_EQ(page(ui.get()), std::vector<std::string>{"item:ok"});
}

// Adjustment: one item, a value before, one input, the value after.
struct AdjustCase {
  const char* name;
  RecompRuntimeUiItem item;
  int before;  // INT32_MIN: the host has no value
  int code;
  int repeat;
  int after;
  bool saved;  // "Saved" shown and on_changed called once
};

// Three labels shared by the choice items; kOptionValues gives them the values 10, 20 and 40.
const char* const kOptions[] = {"Ten", "Twenty", "Forty"};
const int32_t kOptionValues[] = {10, 20, 40};

// Builds a choice over min..max with step 1 and attaches the first count labels of kOptions. With
// values null, the options stand for min, min + 1 and so on.
RecompRuntimeUiItem choice(int32_t min, int32_t max, size_t count, const int32_t* values) {
  RecompRuntimeUiItem it = make_item("x", "S", RECOMP_RUNTIME_UI_CHOICE, min, max, 1);
  it.choices = kOptions;
  it.choice_count = count;
  it.choice_values = values;
  return it;
}

TEST(RuntimeUiModel, AdjustmentFollowsTheKindRules) {
  const RecompRuntimeUiItem toggle = make_item("x", "S", RECOMP_RUNTIME_UI_TOGGLE, 0, 1);
  const RecompRuntimeUiItem range = make_item("x", "S", RECOMP_RUNTIME_UI_RANGE, 0, 100, 5);
  const RecompRuntimeUiItem range0 = make_item("x", "S", RECOMP_RUNTIME_UI_RANGE, -3, 3, 0);
  const RecompRuntimeUiItem odd = make_item("x", "S", 42, 0, 10, 4);
  const RecompRuntimeUiItem wide = make_item("x", "S", RECOMP_RUNTIME_UI_RANGE, INT32_MIN, INT32_MAX, 1000);
  const RecompRuntimeUiItem values = choice(0, 0, 3, kOptionValues);
  const RecompRuntimeUiItem plain = choice(1, 3, 0, nullptr);
  const RecompRuntimeUiItem empty_choice = choice(5, 1, 0, nullptr);  // n below 1
  // Toggles flip on Left, Right or Accept and treat any nonzero value as on (7 goes to 0), but
  // never on a repeat. Ranges move by step, clamp at the bounds and saturate at the int32 limits.
  // A value outside the choice values counts as the first option, so 15 goes right to 20 and left,
  // wrapping, to 40. For a plain choice n = max - min + 1, and an empty choice (5..1) gives n
  // below 1, so nothing changes.
  const std::vector<AdjustCase> cases = {
      {"toggle right", toggle, 0, kRight, 0, 1, true},
      {"toggle left", toggle, 0, kLeft, 0, 1, true},
      {"toggle accept", toggle, 7, kAccept, 0, 0, true},
      {"toggle repeat", toggle, 0, kRight, 1, 0, false},
      {"toggle accept repeat", toggle, 0, kAccept, 1, 0, false},
      {"range right", range, 50, kRight, 0, 55, true},
      {"range repeat", range, 50, kRight, 1, 55, true},
      {"range left", range, 50, kLeft, 0, 45, true},
      {"range accept steps up", range, 50, kAccept, 0, 55, true},
      {"range stops at min", range, 0, kLeft, 0, 0, false},
      {"range stops at max", range, 98, kRight, 0, 100, true},
      {"range raises to min", range, -20, kLeft, 0, 0, true},
      {"range step 0 moves by 1", range0, 0, kRight, 0, 1, true},
      {"unknown kind is a range", odd, 8, kRight, 0, 10, true},
      {"range does not overflow", wide, INT32_MAX - 10, kRight, 0, INT32_MAX, true},
      {"range does not underflow", wide, INT32_MIN + 10, kLeft, 0, INT32_MIN, true},
      {"choice values right from absent", values, 15, kRight, 0, 20, true},
      {"choice values left from absent", values, 15, kLeft, 0, 40, true},
      {"choice values wrap", values, 40, kRight, 1, 10, true},
      {"choice plain wraps right", plain, 3, kRight, 0, 1, true},
      {"choice plain wraps left", plain, 1, kLeft, 0, 3, true},
      {"choice plain accept", plain, 2, kAccept, 0, 3, true},
      {"choice plain out of range", plain, 7, kRight, 0, 2, true},  // 1 + (6 + 3 + 1) % 3
      {"choice without options", empty_choice, 2, kRight, 0, 2, false},
      {"no value from the host", range, INT32_MIN, kRight, 0, INT32_MIN, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestHost host;
    // Without a host value the item has no current value, and no change is attempted.
    if (c.before != INT32_MIN) host.values["x"] = c.before;
    RecompRuntimeUiConfig config = host.config(&c.item, 1);
    UiPtr ui(recomp_runtime_ui_create(&config));
    recomp_runtime_ui_open(ui.get());
    recomp_runtime_ui_enter_section(ui.get(), 0);
    EXPECT_EQ(recomp_runtime_ui_handle_input(ui.get(), c.code, 1, c.repeat), 1);
    // The host value is checked only when a value is expected.
    if (c.after != INT32_MIN) {
      EXPECT_EQ(host.values["x"], c.after);
    }
    EXPECT_EQ(host.sets.size(), c.saved ? 1u : 0u);
    EXPECT_EQ(host.changed, c.saved ? 1 : 0);
    EXPECT_STREQ(ui->status, c.saved ? "Saved" : "");
    // A saved change shows the short status, kShortStatusFrames frames long.
    EXPECT_EQ(ui->status_frames, c.saved ? 90u : 0u);
  }
}

TEST(RuntimeUiModel, RefusedOrImpossibleChangesShowNothing) {
  RecompRuntimeUiItem item = make_item("x", "S", RECOMP_RUNTIME_UI_RANGE, 0, 10, 1);
  {
    TestHost host;  // set_value refuses
    host.values["x"] = 5;
    host.set_result = 0;
    RecompRuntimeUiConfig config = host.config(&item, 1);
    UiPtr ui(recomp_runtime_ui_create(&config));
    recomp_runtime_ui_enter_section(ui.get(), 0);
    recomp_runtime_ui_set_status(ui.get(), "Earlier");
    // set_value is still called once, but its refusal keeps the earlier status and sends no change
    // notice.
    recomp_runtime_ui_adjust_current(ui.get(), 1, 0, 0);
    EXPECT_EQ(host.sets.size(), 1u);
    EXPECT_STREQ(ui->status, "Earlier");
    EXPECT_EQ(host.changed, 0);
  }
  {
    TestHost host;  // disabled items cannot change
    host.values["x"] = 5;
    host.disabled.insert("x");
    RecompRuntimeUiConfig config = host.config(&item, 1);
    UiPtr ui(recomp_runtime_ui_create(&config));
    recomp_runtime_ui_enter_section(ui.get(), 0);
    // The menu asks is_enabled before calling set_value, so a disabled item gets no set call.
    recomp_runtime_ui_adjust_current(ui.get(), 1, 1, 0);
    EXPECT_TRUE(host.sets.empty());
    EXPECT_EQ(recomp_runtime_ui_item_enabled(ui.get(), &item), 0);
  }
  {
    TestHost host;  // no set_value callback
    host.values["x"] = 5;
    RecompRuntimeUiConfig config = host.config(&item, 1);
    // Without set_value nothing is written; without is_enabled every item counts as enabled.
    config.set_value = nullptr;
    config.is_enabled = nullptr;
    UiPtr ui(recomp_runtime_ui_create(&config));
    recomp_runtime_ui_enter_section(ui.get(), 0);
    recomp_runtime_ui_adjust_current(ui.get(), -1, 0, 0);
    EXPECT_EQ(host.values["x"], 5);
    EXPECT_EQ(recomp_runtime_ui_item_enabled(ui.get(), &item), 1);
    int value = 0;
    EXPECT_EQ(recomp_runtime_ui_current_value(ui.get(), &item, &value), 1);
    EXPECT_EQ(value, 5);
    // A null out-pointer makes current_value return 0.
    EXPECT_EQ(recomp_runtime_ui_current_value(ui.get(), &item, nullptr), 0);
    // A stale cursor changes nothing.
    ui->cursor = 1;
    // Cursor 1 lies past the single entry, so nothing happens and value_reads holds only the read
    // by current_value above.
    recomp_runtime_ui_adjust_current(ui.get(), 1, 1, 0);
    EXPECT_TRUE(host.value_reads.size() == 1);
  }
}

TEST(RuntimeUiModel, ActionsRunOnAFirstAcceptOnly) {
  const std::vector<RecompRuntimeUiItem> items = {make_item("act", "S", RECOMP_RUNTIME_UI_ACTION, 0, 0, 0)};
  TestHost host;
  RecompRuntimeUiConfig config = host.config(items.data(), items.size());
  UiPtr ui(recomp_runtime_ui_create(&config));
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  // Left, Right and a repeated Accept do not run an action.
  for (int code : {kLeft, kRight}) recomp_runtime_ui_handle_input(ui.get(), code, 1, 0);
  recomp_runtime_ui_handle_input(ui.get(), kAccept, 1, 1);
  EXPECT_TRUE(host.activated.empty());
  recomp_runtime_ui_handle_input(ui.get(), kAccept, 1, 0);
  EXPECT_EQ(host.activated, std::vector<std::string>{"act"});
  // A successful action shows "Done" briefly but sends no change notice.
  EXPECT_STREQ(ui->status, "Done");
  EXPECT_EQ(ui->status_frames, 90u);
  EXPECT_EQ(host.changed, 0);
  // An action that did not run leaves the status alone.
  host.activate_result = 0;
  recomp_runtime_ui_set_status(ui.get(), "");
  recomp_runtime_ui_handle_input(ui.get(), kAccept, 1, 0);
  EXPECT_EQ(host.activated.size(), 2u);
  EXPECT_EQ(ui->status_frames, 0u);
}

TEST(RuntimeUiModel, TwoPressConfirmation) {
  RecompRuntimeUiItem quit = make_item("system.quit", "S", RECOMP_RUNTIME_UI_ACTION);
  RecompRuntimeUiItem other = make_item("other", "S", RECOMP_RUNTIME_UI_ACTION);
  RecompRuntimeUiItem unnamed = make_item(nullptr, "S", RECOMP_RUNTIME_UI_ACTION);
  RecompRuntimeUiItem unnamed2 = unnamed;
  TestHost host;
  RecompRuntimeUiConfig config = host.config(&quit, 1);
  UiPtr ui(recomp_runtime_ui_create(&config));

  // The first press shows the prompt for kStatusFrames and records the item as pending; the result
  // 0 tells the caller not to act yet.
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &quit, "Press again to quit"), 0);
  EXPECT_STREQ(ui->status, "Press again to quit");
  EXPECT_EQ(ui->status_frames, 180u);
  EXPECT_EQ(ui->pending_confirm, &quit);
  // A second press on the same item confirms it and clears the pending item.
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &quit, "Press again to quit"), 1);
  EXPECT_EQ(ui->pending_confirm, nullptr);

  // Another key is a first press; the prompt running out restarts the rule.
  recomp_runtime_ui_confirm(ui.get(), &quit, nullptr);
  EXPECT_STREQ(ui->status, "Press again to confirm");
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &other, "Other?"), 0);
  EXPECT_EQ(ui->pending_confirm, &other);
  // An expired prompt counts as no pending item, so the next call is a first press again.
  ui->status_frames = 0;
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &other, "Other?"), 0);
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &other, "Other?"), 1);

  // Two null keys are equal. An empty prompt shows nothing but still gives
  // the second press the usual time to arrive.
  recomp_runtime_ui_confirm(ui.get(), &unnamed, "?");
  // Items are matched by key, not by pointer, so a copy with the same null key confirms.
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &unnamed2, "?"), 1);
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &quit, ""), 0);
  EXPECT_STREQ(ui->status, "");
  EXPECT_EQ(ui->status_frames, 180u);
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &quit, ""), 1);

  // A new status and a close both end a pending confirmation.
  recomp_runtime_ui_confirm(ui.get(), &quit, "Q");
  // set_status replaces the prompt and clears the pending item, so the next confirm starts over.
  recomp_runtime_ui_set_status(ui.get(), "Other news");
  EXPECT_EQ(ui->pending_confirm, nullptr);
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), &quit, "Q"), 0);
  // Closing also clears the status line and its countdown.
  recomp_runtime_ui_close(ui.get());
  EXPECT_EQ(ui->pending_confirm, nullptr);
  EXPECT_STREQ(ui->status, "");
  EXPECT_EQ(ui->status_frames, 0u);
  // A null menu or a null item never confirms.
  EXPECT_EQ(recomp_runtime_ui_confirm(nullptr, &quit, "Q"), 0);
  EXPECT_EQ(recomp_runtime_ui_confirm(ui.get(), nullptr, "Q"), 0);
}

TEST(RuntimeUiModel, TextItemsEditThroughTheHost) {
  const std::vector<RecompRuntimeUiItem> items = {make_item("name", "S", RECOMP_RUNTIME_UI_TEXT),
                                                  make_item("none", "S", RECOMP_RUNTIME_UI_TEXT)};
  TestHost host;
  // The host text is 200 characters, more than the 128-byte edit buffer holds.
  host.texts["name"] = std::string(200, 'n');  // longer than the edit buffer
  RecompRuntimeUiConfig config = host.config(items.data(), items.size());
  UiPtr ui(recomp_runtime_ui_create(&config));
  recomp_runtime_ui_open(ui.get());
  recomp_runtime_ui_enter_section(ui.get(), 0);
  // Right does not start an edit; Accept does, but only on a first press.
  recomp_runtime_ui_handle_input(ui.get(), kRight, 1, 0);
  recomp_runtime_ui_handle_input(ui.get(), kAccept, 1, 1);
  EXPECT_EQ(recomp_runtime_ui_wants_text_input(ui.get()), 0);
  recomp_runtime_ui_handle_input(ui.get(), kAccept, 1, 0);
  EXPECT_EQ(recomp_runtime_ui_wants_text_input(ui.get()), 1);
  // The host text is cut to 127 characters plus the terminator.
  EXPECT_EQ(std::string(ui->text_buffer), std::string(127, 'n'));

  // set_text accepted the text, so "Saved" shows and the change notice is sent.
  EXPECT_EQ(recomp_runtime_ui_commit_text(ui.get(), &items[0], "Robin"), 1);
  EXPECT_EQ(host.texts["name"], "Robin");
  EXPECT_STREQ(ui->status, "Saved");
  EXPECT_EQ(ui->status_frames, 90u);
  EXPECT_EQ(host.changed, 1);
  EXPECT_EQ(ui->text_active, 1u);  // the renderer ends the edit
  host.set_text_result = 0;
  recomp_runtime_ui_set_status(ui.get(), "");
  // A refused commit returns 0 and sets no status; null text or a null item also returns 0.
  EXPECT_EQ(recomp_runtime_ui_commit_text(ui.get(), &items[0], "Nope"), 0);
  EXPECT_EQ(ui->status_frames, 0u);
  EXPECT_EQ(recomp_runtime_ui_commit_text(ui.get(), &items[0], nullptr), 0);
  EXPECT_EQ(recomp_runtime_ui_commit_text(ui.get(), nullptr, "x"), 0);

  char buf[4] = "zzz";
  // The host text is cut to fit a capacity of 4, leaving "Rob".
  recomp_runtime_ui_current_text(ui.get(), &items[0], buf, sizeof buf);
  EXPECT_STREQ(buf, "Rob");
  // An item without a host text, or a null menu, gives an empty string.
  recomp_runtime_ui_current_text(ui.get(), &items[1], buf, sizeof buf);
  EXPECT_STREQ(buf, "");
  recomp_runtime_ui_current_text(nullptr, &items[0], buf, sizeof buf);
  EXPECT_STREQ(buf, "");

  // A text without a host text starts empty; closing ends the edit.
  ui->cursor = 1;
  recomp_runtime_ui_adjust_current(ui.get(), 1, 1, 0);
  EXPECT_STREQ(ui->text_buffer, "");
  recomp_runtime_ui_close(ui.get());
  EXPECT_EQ(ui->text_active, 0u);
}

TEST(RuntimeUiModel, StatusBackdropAndToastKeepTheirLimits) {
  RecompRuntimeUiItem item = make_item("x", "S", RECOMP_RUNTIME_UI_TOGGLE);
  RecompRuntimeUiConfig config{};
  config.items = &item;
  config.item_count = 1;
  UiPtr ui(recomp_runtime_ui_create(&config));
  const std::string sixty(60, 's');
  ui->status_fraction = 0.5f;
  // The status is cut to the 47 characters that fit in 48 bytes. It runs for kStatusFrames, and
  // the carried part of a frame is reset.
  recomp_runtime_ui_set_status(ui.get(), sixty.c_str());
  EXPECT_EQ(std::string(ui->status), sixty.substr(0, 47));
  EXPECT_EQ(ui->status_frames, 180u);
  EXPECT_EQ(ui->status_fraction, 0.0f);
  // A null status stops the countdown.
  recomp_runtime_ui_set_status(ui.get(), nullptr);
  EXPECT_EQ(ui->status_frames, 0u);

  struct Backdrop {
    float dim, opacity, want_dim, want_opacity;
  };
  // Both values are clamped to 0..1; a NaN dim becomes 0.
  for (const Backdrop& b : {Backdrop{-1, 2, 0, 1}, Backdrop{0.25f, 0.75f, 0.25f, 0.75f},
                            Backdrop{NAN, 1.5f, 0, 1}}) {
    recomp_runtime_ui_set_backdrop(ui.get(), b.dim, b.opacity);
    EXPECT_EQ(ui->backdrop_dim, b.want_dim);
    EXPECT_EQ(ui->panel_opacity, b.want_opacity);
  }

  EXPECT_EQ(recomp_runtime_ui_toast_visible(ui.get()), 0);
  const std::string long_title(200, 't'), long_body(400, 'b');
  // The title is cut to 95 characters and the body to 319, one byte short of each buffer for the
  // terminator.
  recomp_runtime_ui_set_toast(ui.get(), long_title.c_str(), long_body.c_str());
  EXPECT_EQ(std::strlen(ui->toast_title), 95u);
  EXPECT_EQ(std::strlen(ui->toast_body), 319u);
  EXPECT_EQ(recomp_runtime_ui_toast_visible(ui.get()), 1);
  // The toast is visible while it has a title or a body; two nulls hide it.
  recomp_runtime_ui_set_toast(ui.get(), nullptr, "body only");
  EXPECT_EQ(recomp_runtime_ui_toast_visible(ui.get()), 1);
  recomp_runtime_ui_set_toast(ui.get(), nullptr, nullptr);
  EXPECT_EQ(recomp_runtime_ui_toast_visible(ui.get()), 0);
}

TEST(RuntimeUiModel, NullObjectIsHarmless) {
  // Every entry point accepts a null menu; it does nothing and returns 0 or null.
  RecompRuntimeUiItem item = make_item("x", "S", RECOMP_RUNTIME_UI_TOGGLE);
  char buf[8] = "x";
  int value = 3;
  recomp_runtime_ui_destroy(nullptr);
  recomp_runtime_ui_open(nullptr);
  recomp_runtime_ui_close(nullptr);
  EXPECT_EQ(recomp_runtime_ui_is_open(nullptr), 0);
  EXPECT_EQ(recomp_runtime_ui_handle_input(nullptr, kMenu, 1, 0), 0);
  recomp_runtime_ui_enter_section(nullptr, 0);
  recomp_runtime_ui_leave_section(nullptr);
  EXPECT_EQ(recomp_runtime_ui_page_entry_count(nullptr), 0u);
  EXPECT_EQ(recomp_runtime_ui_page_entry(nullptr, 0, buf, sizeof buf), nullptr);
  // page_entry writes an empty name even when the menu is null.
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(recomp_runtime_ui_enter_folder(nullptr, 0), 0);
  EXPECT_EQ(recomp_runtime_ui_leave_folder(nullptr), 0);
  recomp_runtime_ui_page_title(nullptr, buf, sizeof buf);
  EXPECT_EQ(recomp_runtime_ui_section_item_count(nullptr, 0), 0u);
  EXPECT_EQ(recomp_runtime_ui_section_item(nullptr, 0, 0), nullptr);
  EXPECT_EQ(recomp_runtime_ui_item_enabled(nullptr, &item), 0);
  EXPECT_EQ(recomp_runtime_ui_current_value(nullptr, &item, &value), 0);
  recomp_runtime_ui_adjust_current(nullptr, 1, 1, 0);
  EXPECT_EQ(recomp_runtime_ui_commit_text(nullptr, &item, "x"), 0);
  EXPECT_EQ(recomp_runtime_ui_wants_text_input(nullptr), 0);
  recomp_runtime_ui_set_status(nullptr, "x");
  recomp_runtime_ui_set_backdrop(nullptr, 0, 0);
  recomp_runtime_ui_set_toast(nullptr, "a", "b");
  EXPECT_EQ(recomp_runtime_ui_toast_visible(nullptr), 0);
  recomp_runtime_ui_render_argb8888(nullptr, nullptr, 1, 1, 4);
  EXPECT_EQ(recomp_runtime_ui_create_standard(nullptr), nullptr);
}

}  // namespace
}  // namespace tesselui::testing
