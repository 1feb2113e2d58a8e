// The overlay menu model: sections, pages and folders derived from the host's
// flat item array on every query, navigation by seven input codes, value
// adjustment through the host's callbacks, the status line and the toast.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/text_copy.h"
#include "runtime_ui/runtime_ui_internal.h"

namespace tesselui::runtime_ui {
namespace {

// Items whose path is null or empty are placed in this section by item_path, both when sections
// are built and when pages are walked.
constexpr const char* kDefaultSection = "Settings";

const char* item_path(const RecompRuntimeUiItem& item) {
  return (item.path && item.path[0]) ? item.path : kDefaultSection;
}

// Paths with an empty component never show anywhere.
bool path_valid(const char* p) {
  // Both create and walk check this, so a path such as "Video//Scale" or "/Video" gets neither a
  // section nor a page entry.
  const size_t n = std::strlen(p);
  return n > 0 && p[0] != '/' && p[n - 1] != '/' && !std::strstr(p, "//");
}

// The host's texts may be null: they show as empty.
std::string_view or_empty(const char* s) { return s ? s : ""; }

// The page name: the section, then "/" and the folder path when inside one.
void page_name(const RecompRuntimeUi* ui, char (&out)[256]) {
  // Callers check section_valid first, so the section index is in range and its name is not null
  // here.
  const char* section = ui->section_names[ui->section];
  // For example, section "Video" with folder_path "Display/Advanced" gives
  // "Video/Display/Advanced"; snprintf cuts anything past 255 characters.
  if (ui->folder_path[0])
    std::snprintf(out, sizeof out, "%s/%s", section, ui->folder_path);
  else
    std::snprintf(out, sizeof out, "%s", section);
}

// Walks the current page. With want set, stops at that entry and reports it;
// returns the number of entries visited (the count when want is not set).
size_t walk(const RecompRuntimeUi* ui, const size_t* want, PageEntry* found) {
  char page[256];
  page_name(ui, page);
  const size_t plen = std::strlen(page);
  const RecompRuntimeUiItem* items = ui->config.items;
  size_t count = 0;
  for (size_t i = 0; i < ui->config.item_count; ++i) {
    const char* p = item_path(items[i]);
    // This is only a prefix match, so the character right after the prefix decides below whether
    // the item belongs to this page.
    if (!path_valid(p) || std::strncmp(p, page, plen) != 0) continue;
    PageEntry entry;
    // The item sits directly on this page.
    if (p[plen] == 0) {
      entry.item = &items[i];
    } else if (p[plen] == '/' && p[plen + 1] != 0) {
      // Only the next component of a deeper item becomes a folder entry: page "Video" and path
      // "Video/Display/Scale" give folder "Display", length 7, pointing into the item's own path
      // string.
      const char* name = p + plen + 1;
      const size_t len = std::strcspn(name, "/");
      // A folder stands where its first item is; later ones add nothing.
      bool seen = false;
      // Scans every earlier item for the same next component, so entry order follows the host
      // array and each folder appears once.
      for (size_t j = 0; j < i && !seen; ++j) {
        const char* q = item_path(items[j]);
        if (!path_valid(q) || std::strncmp(q, page, plen) != 0 || q[plen] != '/') continue;
        const char* other = q + plen + 1;
        seen = std::strcspn(other, "/") == len && std::memcmp(other, name, len) == 0;
      }
      if (seen) continue;
      entry.folder = name;
      entry.folder_len = len;
    } else {
      continue;  // a longer name that merely shares the prefix
    }
    // When the wanted index is reached, count equals *want and is returned; otherwise the total
    // entry count is returned.
    if (want && count == *want) {
      if (found) *found = entry;
      return count;
    }
    ++count;
  }
  return count;
}

bool keys_equal(const char* a, const char* b) {
  return std::strcmp(a ? a : "", b ? b : "") == 0;
}

void show_status(RecompRuntimeUi* ui, const char* text, uint32_t frames) {
  copy_cut(ui->status, or_empty(text));
  ui->status_fraction = 0;
  // Any new status message cancels a pending confirmation, because confirm_press accepts a second
  // press only while pending_confirm is set.
  ui->pending_confirm = nullptr;
  // An empty text starts no countdown, so nothing is shown.
  ui->status_frames = ui->status[0] ? frames : 0;
}

void clear_folders(RecompRuntimeUi* ui) {
  ui->folder_path[0] = 0;
  ui->folder_depth = 0;
}

// The two-press rule shared by confirmed actions and recomp_runtime_ui_confirm.
bool confirm_press(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* prompt) {
  // A second press counts only while the first press's countdown is still running and the item has
  // the same key; keys are compared, not item pointers, and a null key matches an empty one.
  if (ui->pending_confirm && ui->status_frames != 0 && keys_equal(ui->pending_confirm->key, item->key)) {
    ui->pending_confirm = nullptr;
    return true;
  }
  copy_cut(ui->status, or_empty(prompt));
  ui->status_fraction = 0;
  ui->pending_confirm = item;
  // The countdown is the window for the second press, so it runs even when
  // the prompt is empty and shows nothing; without it no press could confirm.
  ui->status_frames = kStatusFrames;
  return false;
}

bool push_folder(RecompRuntimeUi* ui, size_t index, const PageEntry& entry) {
  // The depth limit is checked here too, because adjust_current pushes a folder without going
  // through recomp_runtime_ui_enter_folder.
  if (ui->folder_depth >= kMaxFolderDepth) return false;
  const size_t old = std::strlen(ui->folder_path);
  const size_t sep = old ? 1 : 0;
  // The joined path plus its terminator must fit: "Display" (7) plus "/" plus "Advanced" (8) needs
  // 16 characters and a terminator.
  if (old + sep + entry.folder_len > sizeof ui->folder_path - 1) return false;
  if (sep) ui->folder_path[old] = '/';
  std::memcpy(ui->folder_path + old + sep, entry.folder, entry.folder_len);
  ui->folder_path[old + sep + entry.folder_len] = 0;
  // Saves the folder entry's index in the parent page so leave_folder can put the cursor back on
  // it.
  ui->folder_cursor[ui->folder_depth++] = index;
  ui->cursor = 0;
  return true;
}

void step_value(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, bool forward, int repeat) {
  const RecompRuntimeUiConfig& c = ui->config;
  // Without both callbacks, or when reading the value fails, nothing changes and no status is
  // shown.
  if (!c.get_value || !c.set_value) return;
  int value = 0;
  if (!c.get_value(c.user_data, item, &value)) return;
  int next = value;
  if (item->kind == RECOMP_RUNTIME_UI_TOGGLE) {
    // Holding the key does not flip a toggle back and forth on each repeat.
    if (repeat) return;
    next = value == 0 ? 1 : 0;
  } else if (item->kind == RECOMP_RUNTIME_UI_CHOICE) {
    // 64-bit arithmetic: min and max may span the whole int32 range.
    const int64_t n = item->choice_count ? static_cast<int64_t>(item->choice_count)
                                         : int64_t{item->max} - item->min + 1;
    // choice_count takes precedence over the min..max span; n below 1, as when max is below min,
    // leaves the value alone.
    if (n < 1) return;
    if (item->choice_values) {
      int64_t index = 0;
      // If the current value is not in the list, index stays 0, so forward gives the second value
      // and backward gives the last.
      for (int64_t k = 0; k < n; ++k) {
        if (item->choice_values[k] == value) {
          index = k;
          break;
        }
      }
      next = item->choice_values[(index + n + (forward ? 1 : -1)) % n];
    } else {
      // Adding n keeps the operand non-negative when stepping back. With min 0, max 2: value 2
      // forward gives (2+3+1)%3 = 0, and value 0 backward gives (0+3-1)%3 = 2.
      const int64_t off = (int64_t{value} - item->min + n + (forward ? 1 : -1)) % n;
      next = static_cast<int>(item->min + off);
    }
  } else {
    // Other kinds clamp rather than wrap, and a step of zero or less moves by 1: value 9, step 5
    // and max 10 give 14, clamped to 10.
    const int64_t step = item->step > 0 ? item->step : 1;
    int64_t v = int64_t{value} + (forward ? step : -step);
    if (v < item->min) v = item->min;
    if (v > item->max) v = item->max;
    next = static_cast<int>(v);
  }
  // At a limit the value does not change, so set_value, "Saved" and on_changed are all skipped.
  if (next == value) return;
  if (!c.set_value(c.user_data, item, next)) return;
  show_status(ui, "Saved", kShortStatusFrames);
  if (c.on_changed) c.on_changed(c.user_data);
}

}  // namespace

bool section_valid(const RecompRuntimeUi* ui) {
  // True only when the selected section index is in range and its name is not null.
  return ui && ui->section < ui->section_count && ui->section_names[ui->section];
}

size_t page_count(const RecompRuntimeUi* ui) {
  if (!section_valid(ui)) return 0;
  return walk(ui, nullptr, nullptr);
}

bool page_lookup(const RecompRuntimeUi* ui, size_t index, PageEntry* out) {
  if (!section_valid(ui)) return false;
  PageEntry entry;
  // walk also returns index when index equals the entry count, and then entry stays empty; the
  // item/folder test separates that case from a real hit.
  if (walk(ui, &index, &entry) != index || (!entry.item && !entry.folder)) return false;
  if (out) *out = entry;
  return true;
}

}  // namespace tesselui::runtime_ui

using namespace tesselui::runtime_ui;

extern "C" {

RecompRuntimeUi* recomp_runtime_ui_create(const RecompRuntimeUiConfig* config) {
  if (!config || !config->items || config->item_count == 0) return nullptr;
  auto* ui = static_cast<RecompRuntimeUi*>(std::calloc(1, sizeof(RecompRuntimeUi)));
  if (!ui) return nullptr;
  // Each item adds at most one section, so item_count slots are always enough.
  ui->section_names = static_cast<char**>(std::calloc(config->item_count, sizeof(char*)));
  if (!ui->section_names) {
    std::free(ui);
    return nullptr;
  }
  // The struct is copied, but the item array is reached through its pointer and is not copied.
  ui->config = *config;
  for (size_t i = 0; i < config->item_count; ++i) {
    const char* p = item_path(config->items[i]);
    if (!path_valid(p)) continue;
    // The section is the first path component; a path "Audio" with no slash gives section "Audio",
    // with the item directly on its page.
    const size_t len = std::strcspn(p, "/");
    bool known = false;
    // Sections keep the order in which their first valid item appears.
    for (size_t s = 0; s < ui->section_count && !known; ++s)
      known = std::strlen(ui->section_names[s]) == len && std::memcmp(ui->section_names[s], p, len) == 0;
    if (known) continue;
    auto* name = static_cast<char*>(std::malloc(len + 1));
    if (!name) continue;  // that section is dropped
    std::memcpy(name, p, len);
    name[len] = 0;
    ui->section_names[ui->section_count++] = name;
  }
  ui->backdrop_dim = kDefaultDim;
  ui->panel_opacity = 1.0f;
  return ui;
}

void recomp_runtime_ui_destroy(RecompRuntimeUi* ui) {
  if (!ui) return;
  // The host is told the menu closed before any memory is freed.
  if (ui->open && ui->config.on_open_changed) ui->config.on_open_changed(ui->config.user_data, 0);
  for (size_t s = 0; s < ui->section_count; ++s) std::free(ui->section_names[s]);
  std::free(ui->section_names);
  std::free(ui->owned_items);
  std::free(ui->owned_choice_labels);
  std::free(ui->owned_choice_values);
  std::free(ui->confirm_prompts);
  std::free(ui);
}

int recomp_runtime_ui_is_open(const RecompRuntimeUi* ui) { return ui && ui->open ? 1 : 0; }

void recomp_runtime_ui_open(RecompRuntimeUi* ui) {
  if (!ui) return;
  // Navigation resets to the section list even when the menu is already open; the callback fires
  // only on the closed-to-open change.
  ui->in_section = 0;
  ui->cursor = 0;
  clear_folders(ui);
  if (ui->open) return;
  ui->open = 1;
  if (ui->config.on_open_changed) ui->config.on_open_changed(ui->config.user_data, 1);
}

void recomp_runtime_ui_close(RecompRuntimeUi* ui) {
  if (!ui) return;
  ui->text_active = 0;
  // A pending confirmation and its prompt are dropped even when the menu is already closed, so a
  // press after reopening starts over.
  if (ui->pending_confirm) {
    ui->status[0] = 0;
    ui->status_frames = 0;
    ui->status_fraction = 0;
    ui->pending_confirm = nullptr;
  }
  if (!ui->open) return;
  ui->open = 0;
  ui->in_section = 0;
  clear_folders(ui);
  if (ui->config.on_open_changed) ui->config.on_open_changed(ui->config.user_data, 0);
}

int recomp_runtime_ui_handle_input(RecompRuntimeUi* ui, int code, int pressed, int repeat) {
  if (!ui) return 0;
  if (!ui->open) {
    // While closed, only a fresh press of the menu code opens the menu; every other input returns
    // 0.
    if (code != RECOMP_RUNTIME_UI_INPUT_MENU || !pressed || repeat) return 0;
    recomp_runtime_ui_open(ui);
    return 1;
  }
  // While open, every input returns 1, including releases and codes outside the range, which
  // change nothing.
  if (!pressed || code < 0 || code > RECOMP_RUNTIME_UI_INPUT_ACCEPT) return 1;
  const bool page = ui->in_section != 0;
  switch (code) {
    case RECOMP_RUNTIME_UI_INPUT_MENU:
      if (!repeat) recomp_runtime_ui_close(ui);
      break;
    case RECOMP_RUNTIME_UI_INPUT_BACK:
      if (repeat) break;
      if (!page) {
        recomp_runtime_ui_close(ui);
      } else if (!recomp_runtime_ui_leave_folder(ui)) {
        ui->in_section = 0;
        ui->cursor = 0;
        clear_folders(ui);
      }
      break;
    case RECOMP_RUNTIME_UI_INPUT_UP:
    case RECOMP_RUNTIME_UI_INPUT_DOWN: {
      const bool up = code == RECOMP_RUNTIME_UI_INPUT_UP;
      // The same wrapping moves the page cursor or the selected section. With n = 3, up from 0
      // gives 2 and down from 2 gives 0.
      size_t& sel = page ? ui->cursor : ui->section;
      const size_t n = page ? page_count(ui) : ui->section_count;
      if (n == 0) {
        sel = 0;
      } else if (up) {
        // A stale selection beyond the end moves to the last entry.
        sel = (sel == 0 || sel >= n) ? n - 1 : sel - 1;
      } else {
        sel = (sel + 1 >= n) ? 0 : sel + 1;
      }
      break;
    }
    case RECOMP_RUNTIME_UI_INPUT_LEFT:
    case RECOMP_RUNTIME_UI_INPUT_RIGHT:
      // The sign of delta picks the direction; activate is 0, so actions, text items and folders
      // ignore Left and Right.
      if (page) recomp_runtime_ui_adjust_current(ui, code == RECOMP_RUNTIME_UI_INPUT_LEFT ? -1 : 1, 0, repeat);
      break;
    case RECOMP_RUNTIME_UI_INPUT_ACCEPT:
      if (page) {
        // Accept on a page enters a folder, runs an action, starts text entry or steps a value
        // forward.
        recomp_runtime_ui_adjust_current(ui, 1, 1, repeat);
      } else if (!repeat && section_valid(ui)) {
        ui->cursor = 0;
        ui->in_section = 1;
        clear_folders(ui);
      }
      break;
  }
  return 1;
}

// Unlike Accept, this selects the given section directly and ignores the current selection.
void recomp_runtime_ui_enter_section(RecompRuntimeUi* ui, size_t section) {
  if (!ui || section >= ui->section_count) return;
  ui->section = section;
  ui->cursor = 0;
  ui->in_section = 1;
  clear_folders(ui);
}

void recomp_runtime_ui_leave_section(RecompRuntimeUi* ui) {
  if (!ui) return;
  ui->in_section = 0;
  ui->cursor = 0;
  clear_folders(ui);
}

size_t recomp_runtime_ui_page_entry_count(const RecompRuntimeUi* ui) { return page_count(ui); }

const RecompRuntimeUiItem* recomp_runtime_ui_page_entry(const RecompRuntimeUi* ui, size_t index,
                                                        char* folder_name, size_t capacity) {
  // Cleared first, so a failed lookup or an item entry leaves an empty name.
  if (folder_name && capacity) folder_name[0] = 0;
  PageEntry entry;
  if (!page_lookup(ui, index, &entry)) return nullptr;
  if (entry.folder && folder_name)
    tesselui::copy_cut(folder_name, capacity, std::string_view(entry.folder, entry.folder_len));
  // Null for a folder entry, whose name is then in folder_name.
  return entry.item;
}

int recomp_runtime_ui_enter_folder(RecompRuntimeUi* ui, size_t index) {
  if (!section_valid(ui) || ui->folder_depth >= kMaxFolderDepth) return 0;
  PageEntry entry;
  if (!page_lookup(ui, index, &entry) || !entry.folder) return 0;
  return push_folder(ui, index, entry) ? 1 : 0;
}

int recomp_runtime_ui_leave_folder(RecompRuntimeUi* ui) {
  if (!ui || !ui->folder_path[0]) return 0;
  // Drops the last component: "Display/Advanced" becomes "Display", and a single component empties
  // the path.
  char* cut = std::strrchr(ui->folder_path, '/');
  if (cut)
    *cut = 0;
  else
    ui->folder_path[0] = 0;
  if (ui->folder_depth > 0) {
    // Puts the cursor back on the folder entry that was entered.
    ui->cursor = ui->folder_cursor[--ui->folder_depth];
  } else {
    ui->cursor = 0;
  }
  return 1;
}

void recomp_runtime_ui_page_title(const RecompRuntimeUi* ui, char* out, size_t capacity) {
  if (!out || capacity == 0) return;
  out[0] = 0;
  if (!section_valid(ui)) return;
  char page[256];
  page_name(ui, page);
  size_t w = 0;
  // Each "/" becomes " > ", so "Video/Display" becomes "Video > Display". The loop stops while at
  // least four bytes remain free, leaving room for a three-byte separator and the terminator.
  for (const char* p = page; *p && w + 4 < capacity; ++p) {
    if (*p == '/') {
      std::memcpy(out + w, " > ", 3);
      w += 3;
    } else {
      out[w++] = *p;
    }
  }
  out[w] = 0;
}

size_t recomp_runtime_ui_section_item_count(const RecompRuntimeUi* ui, size_t section) {
  if (!ui || section >= ui->section_count || !ui->section_names[section]) return 0;
  size_t n = 0;
  for (size_t i = 0; i < ui->config.item_count; ++i) {
    // Counts only items whose raw path equals the section name exactly, so items inside folders
    // are not counted; a null path compares as empty.
    const char* p = ui->config.items[i].path;
    if (std::strcmp(p ? p : "", ui->section_names[section]) == 0) ++n;
  }
  return n;
}

const RecompRuntimeUiItem* recomp_runtime_ui_section_item(const RecompRuntimeUi* ui, size_t section,
                                                          size_t n) {
  if (!ui || section >= ui->section_count || !ui->section_names[section]) return nullptr;
  for (size_t i = 0; i < ui->config.item_count; ++i) {
    const char* p = ui->config.items[i].path;
    if (std::strcmp(p ? p : "", ui->section_names[section]) != 0) continue;
    // n counts down over matching items, returning the n-th match, starting from 0.
    if (n-- == 0) return &ui->config.items[i];
  }
  return nullptr;
}

int recomp_runtime_ui_item_enabled(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item) {
  if (!ui) return 0;
  // Without an is_enabled callback, every item counts as enabled.
  if (!ui->config.is_enabled) return 1;
  return ui->config.is_enabled(ui->config.user_data, item) ? 1 : 0;
}

int recomp_runtime_ui_current_value(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, int* value) {
  if (!ui || !value || !ui->config.get_value) return 0;
  return ui->config.get_value(ui->config.user_data, item, value) ? 1 : 0;
}

void recomp_runtime_ui_adjust_current(RecompRuntimeUi* ui, int delta, int activate, int repeat) {
  if (!section_valid(ui)) return;
  PageEntry entry;
  // The cursor indexes the current page; a cursor past its end finds nothing and does nothing.
  if (!page_lookup(ui, ui->cursor, &entry)) return;
  const RecompRuntimeUiConfig& c = ui->config;
  if (entry.folder) {
    // Only an activating, non-repeat press enters a folder.
    if (activate && !repeat && entry.folder_len > 0) push_folder(ui, ui->cursor, entry);
    return;
  }
  const RecompRuntimeUiItem* item = entry.item;
  // A disabled item ignores every adjustment.
  if (c.is_enabled && !c.is_enabled(c.user_data, item)) return;
  switch (item->kind) {
    case RECOMP_RUNTIME_UI_ACTION: {
      if (!activate || repeat || !c.activate) return;
      if (ui->confirm_prompts) {
        // Prompts run parallel to the item array and are indexed by the item's offset in it; a
        // null prompt runs the action on the first press.
        const char* prompt = ui->confirm_prompts[item - c.items];
        if (prompt && !confirm_press(ui, item, prompt)) return;
      }
      // "Done" shows only when activate reports success.
      if (c.activate(c.user_data, item)) show_status(ui, "Done", kShortStatusFrames);
      return;
    }
    case RECOMP_RUNTIME_UI_TEXT:
      if (!activate || repeat) return;
      // The buffer is seeded with the current text; its last byte is forced to 0 in case the host
      // fills it completely.
      ui->text_buffer[0] = 0;
      if (c.get_text && !c.get_text(c.user_data, item, ui->text_buffer, sizeof ui->text_buffer))
        ui->text_buffer[0] = 0;
      ui->text_buffer[sizeof ui->text_buffer - 1] = 0;
      // wants_text_input reads this flag, and close clears it.
      ui->text_active = 1;
      return;
    default:
      // Every other kind is stepped; a delta of 0 counts as forward.
      step_value(ui, item, delta >= 0, repeat);
      return;
  }
}

void recomp_runtime_ui_current_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* buffer,
                                    size_t capacity) {
  if (!buffer || capacity == 0) return;
  buffer[0] = 0;
  if (!ui || !item || !ui->config.get_text) return;
  // If get_text fails, the text is empty rather than partly written.
  if (!ui->config.get_text(ui->config.user_data, item, buffer, capacity)) buffer[0] = 0;
  buffer[capacity - 1] = 0;
}

int recomp_runtime_ui_commit_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* text) {
  if (!ui || !item || !text || !ui->config.set_text) return 0;
  // On success this follows the same "Saved" and on_changed sequence as a value step.
  if (!ui->config.set_text(ui->config.user_data, item, text)) return 0;
  show_status(ui, "Saved", kShortStatusFrames);
  if (ui->config.on_changed) ui->config.on_changed(ui->config.user_data);
  return 1;
}

int recomp_runtime_ui_wants_text_input(const RecompRuntimeUi* ui) {
  // Text entry counts only while the menu is open as well.
  return ui && ui->open && ui->text_active ? 1 : 0;
}

void recomp_runtime_ui_set_status(RecompRuntimeUi* ui, const char* text) {
  if (!ui) return;
  // Host status messages use the long countdown and cancel any pending confirmation.
  show_status(ui, text, kStatusFrames);
}

int recomp_runtime_ui_confirm(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* prompt) {
  if (!ui || !item) return 0;
  // Returns 1 on the second press of the same key within the window; the first press shows the
  // prompt and returns 0.
  return confirm_press(ui, item, prompt ? prompt : "Press again to confirm") ? 1 : 0;
}

void recomp_runtime_ui_set_backdrop(RecompRuntimeUi* ui, float dim, float panel_opacity) {
  if (!ui) return;
  // Written so that NaN lands on 0 as well.
  auto clamp01 = [](float v) { return v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f); };
  // Both values are kept within 0..1: 1.5 becomes 1, and -0.2 becomes 0.
  ui->backdrop_dim = clamp01(dim);
  ui->panel_opacity = clamp01(panel_opacity);
}

void recomp_runtime_ui_set_toast(RecompRuntimeUi* ui, const char* title, const char* body) {
  if (!ui) return;
  // Null strings clear a field; the toast stays visible while either text is non-empty, so setting
  // both to empty hides it.
  tesselui::copy_cut(ui->toast_title, or_empty(title));
  tesselui::copy_cut(ui->toast_body, or_empty(body));
}

int recomp_runtime_ui_toast_visible(const RecompRuntimeUi* ui) {
  return ui && (ui->toast_title[0] || ui->toast_body[0]) ? 1 : 0;
}

}  // extern "C"
