// Drives the overlay menu with arbitrary host items (paths that nest, clash
// or break the rules, odd ranges and option lists) and an arbitrary stream
// of inputs and host calls, drawing into small frames along the way.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime_ui/runtime_ui_internal.h"

namespace {

// Consumes the fuzz input from the front; once it runs out every byte reads as 0, so the remaining
// fields and ops get fixed values instead of ending the run early.
struct Reader {
  const uint8_t* p;
  size_t n;
  uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  // Big-endian: the bytes 0x80 0x00 0x00 0x01 build 0x80000001, which the cast turns into
  // INT32_MIN + 1, so extreme values are easy to reach.
  int32_t i32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | byte();
    return static_cast<int32_t>(v);
  }
  // Short texts from a small alphabet so that paths share prefixes.
  std::string text(size_t max_len) {
    static const char kAlphabet[] = "AB/x/\xC3\xA9\nab";
    // The length is 0..max_len inclusive, so empty texts occur as often as any other length.
    const size_t len = byte() % (max_len + 1);
    std::string s;
    // The - 1 drops the array's terminating NUL, so no text ever holds an embedded zero byte.
    for (size_t i = 0; i < len; ++i) s += kAlphabet[byte() % (sizeof kAlphabet - 1)];
    return s;
  }
};

// Gives the callbacks per-item state indexed by the item's position in items; set_value writes
// values and get_value reads both vectors.
struct Host {
  std::vector<int> values;
  std::vector<uint8_t> has_value;
  const RecompRuntimeUiItem* items = nullptr;
  size_t index(const RecompRuntimeUiItem* item) const {
    const size_t i = static_cast<size_t>(item - items);
    // Any item whose position falls outside values is mapped to index 0, so the callbacks never
    // index past the vectors.
    return i < values.size() ? i : 0;
  }
};

int get_value(void* u, const RecompRuntimeUiItem* item, int* value) {
  auto* h = static_cast<Host*>(u);
  const size_t i = h->index(item);
  *value = h->values[i];
  // The has_value flag is the callback's result, so bit 64 of an item's flags makes the host
  // report that it has no value.
  return h->has_value[i];
}
int set_value(void* u, const RecompRuntimeUiItem* item, int value) {
  auto* h = static_cast<Host*>(u);
  h->values[h->index(item)] = value;
  // Even values give 2 and odd values give 1, so the menu sees two different nonzero results.
  return value & 1 ? 1 : 2;
}
// Only items with an odd min activate successfully, and items whose max is exactly 7 are reported
// disabled.
int activate(void*, const RecompRuntimeUiItem* item) { return item->min & 1; }
int is_enabled(void*, const RecompRuntimeUiItem* item) { return item->max != 7; }
int get_text(void*, const RecompRuntimeUiItem* item, char* buffer, size_t capacity) {
  std::memset(buffer, 'T', capacity);  // unterminated on purpose
  // Fills the whole buffer and succeeds for items with an odd step.
  return item->step & 1;
}
// Refuses texts that start with 'x'; an empty text starts with '\0' and is accepted.
int set_text(void*, const RecompRuntimeUiItem*, const char* text) { return text[0] != 'x'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader r{data, size};
  // Between 1 and 24 items, never zero.
  const size_t count = r.byte() % 24 + 1;
  const bool standard = r.byte() % 4 == 0;
  std::vector<std::string> strings;
  // Each item adds four texts and up to four option labels, and the title and subtitle add two
  // more, so count * 8 + 8 is never exceeded. push_back then never reallocates, and c_str()
  // pointers into short strings stay valid for the whole run.
  strings.reserve(count * 8 + 8);
  std::vector<std::vector<const char*>> labels(count);
  std::vector<std::vector<int32_t>> values(count);
  std::vector<RecompRuntimeUiItem> items(count);
  Host host;
  host.values.resize(count);
  host.has_value.resize(count);
  for (size_t i = 0; i < count; ++i) {
    RecompRuntimeUiItem& it = items[i];
    // Bits 1, 2 and 4 null the path, key and label; 8 and 16 take a full 32-bit min or max instead
    // of a small signed byte; 32 attaches choice values; 64 makes the host report no value.
    const uint8_t flags = r.byte();
    strings.push_back(r.text(12));
    it.path = (flags & 1) ? nullptr : strings.back().c_str();
    strings.push_back(r.text(6));
    it.key = (flags & 2) ? nullptr : strings.back().c_str();
    strings.push_back(r.text(40));
    it.label = (flags & 4) ? nullptr : strings.back().c_str();
    strings.push_back(r.text(60));
    it.help = strings.back().c_str();
    it.kind = r.byte() % 6;
    it.min = (flags & 8) ? r.i32() : static_cast<int8_t>(r.byte());
    it.max = (flags & 16) ? r.i32() : static_cast<int8_t>(r.byte());
    it.step = static_cast<int8_t>(r.byte());
    // An option list, with or without values, always as long as it claims.
    const size_t options = r.byte() % 5;
    for (size_t k = 0; k < options; ++k) {
      strings.push_back(r.text(8));
      labels[i].push_back(strings.back().c_str());
      values[i].push_back(static_cast<int8_t>(r.byte()));
    }
    if (options) {
      it.choices = labels[i].data();
      it.choice_count = options;
      if (flags & 32) it.choice_values = values[i].data();
    }
    host.values[i] = static_cast<int8_t>(r.byte());
    host.has_value[i] = (flags & 64) ? 0 : 1;
  }
  // Set after the items vector is complete so that Host::index measures against the array the menu
  // is given.
  host.items = items.data();

  RecompRuntimeUiConfig config{};
  config.items = items.data();
  config.item_count = count;
  config.user_data = &host;
  config.get_value = get_value;
  config.set_value = set_value;
  config.activate = activate;
  config.is_enabled = is_enabled;
  config.get_text = get_text;
  config.set_text = set_text;
  strings.push_back(r.text(50));
  config.title = strings.back().c_str();
  strings.push_back(r.text(50));
  config.subtitle = strings.back().c_str();
  // The table mixes a null theme and names in different letter case.
  static const char* const kThemes[] = {nullptr, "PS", "gba", "GBC", "gb", "GE", "nds", "n64", "NES", "N6"};
  config.theme = kThemes[r.byte() % 10];

  RecompRuntimeUi* ui;
  if (standard) {
    RecompRuntimeUiStandardConfig sc{};
    sc.base = config;
    // The shift of 0..39 moves a 32-bit pattern over the 64-bit mask, so high bits can be set as
    // well.
    sc.standard_items = static_cast<uint64_t>(static_cast<uint32_t>(r.i32())) << (r.byte() % 40);
    sc.view_modes = r.byte();
    sc.max_window_scale = static_cast<int8_t>(r.byte());
    sc.state_slots = static_cast<int8_t>(r.byte());
    sc.extra_items = items.data();
    // The fuzzed items are reused as extras, between none and all of them.
    sc.extra_item_count = r.byte() % (count + 1);
    ui = recomp_runtime_ui_create_standard(&sc);
    // The standard menu holds its own item array, so the host is repointed at it and resized to
    // item_count + 1 entries, each starting at 0 and reported as present.
    host.items = ui ? ui->config.items : nullptr;
    host.values.assign(ui ? ui->config.item_count + 1 : 1, 0);
    host.has_value.assign(host.values.size(), 1);
  } else {
    ui = recomp_runtime_ui_create(&config);
  }
  if (!ui) return 0;

  std::vector<uint32_t> frame;
  char buf[300];
  while (r.n) {
    const uint8_t op = r.byte();
    switch (op % 12) {
      default:
        // The code ranges over -1..7, so it covers codes both below and above the known inputs;
        // bits 16 and 32 of op supply the pressed and repeat flags.
        recomp_runtime_ui_handle_input(ui, r.byte() % 9 - 1, op & 16, op & 32);
        break;
      case 7: {
        // Width is 1..300; bit 0x80 of op adds 256 to the height byte, giving 0..511 before the %
        // 500 + 1, so heights up to 500 can be reached.
        const int w = r.byte() % 300 + 1, h = (r.byte() | (op & 0x80) << 1) % 500 + 1;
        // Zero to two pixels of padding per row make the stride larger than the width.
        const int pad = r.byte() % 3;
        frame.assign(static_cast<size_t>(w + pad) * h, 0x11223344u);
        recomp_runtime_ui_render_argb8888(ui, frame.data(), w, h, (w + pad) * 4);
        break;
      }
      case 8: {
        const std::string a = r.text(130), b = r.text(400);
        if (op & 16)
          recomp_runtime_ui_set_toast(ui, a.c_str(), b.c_str());
        else
          recomp_runtime_ui_set_status(ui, a.c_str());
        break;
      }
      case 9: {
        const size_t index = r.byte() % 30;
        if (op & 16) {
          recomp_runtime_ui_enter_folder(ui, index);
        } else {
          // The capacity can be 0, and the index can lie past the end of the page.
          recomp_runtime_ui_page_entry(ui, index, buf, r.byte() % sizeof buf);
          recomp_runtime_ui_section_item(ui, index % 5, r.byte() % 30);
        }
        break;
      }
      case 10: {
        recomp_runtime_ui_page_title(ui, buf, r.byte() % sizeof buf);
        // item_count is nonzero here because creation succeeded, so the modulo never divides by
        // zero.
        const RecompRuntimeUiItem* item = &ui->config.items[r.byte() % ui->config.item_count];
        if (op & 16)
          recomp_runtime_ui_confirm(ui, item, (op & 32) ? nullptr : "Sure?");
        else
          recomp_runtime_ui_commit_text(ui, item, (op & 32) ? "x" : "name");
        recomp_runtime_ui_current_text(ui, item, buf, r.byte() % sizeof buf);
        break;
      }
      case 11:
        // (byte - 64) / 100 spans -0.64..1.91, so values on both sides of the 0..1 range reach
        // set_backdrop.
        recomp_runtime_ui_set_backdrop(ui, (r.byte() - 64) / 100.0f, (r.byte() - 64) / 100.0f);
        if (op & 16) recomp_runtime_ui_adjust_current(ui, static_cast<int8_t>(r.byte()), op & 32, op & 64);
        if (op & 128) recomp_runtime_ui_leave_folder(ui);
        break;
    }
  }
  recomp_runtime_ui_destroy(ui);
  return 0;
}
