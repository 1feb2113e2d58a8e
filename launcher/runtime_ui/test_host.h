// A host game for the overlay menu tests: keeps values and texts by item key,
// records every callback, and can be told to refuse or to lack callbacks.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime_ui/runtime_ui_internal.h"

namespace tesselui::testing {

struct TestHost {
  std::map<std::string, int> values;        // missing key: get_value answers 0
  std::map<std::string, std::string> texts;  // missing key: get_text answers 0
  std::set<std::string> disabled;
  int set_result = 1;
  int activate_result = 1;
  int set_text_result = 1;

  std::vector<std::pair<std::string, int>> sets;  // every set_value call
  std::vector<std::string> activated;
  std::vector<std::string> committed;
  std::vector<std::string> value_reads;  // keys get_value was asked for
  std::vector<int> open_events;
  int changed = 0;

  static std::string key(const RecompRuntimeUiItem* item) { return item && item->key ? item->key : ""; }
  static TestHost* self(void* p) { return static_cast<TestHost*>(p); }

  // A config with every callback wired to this host.
  RecompRuntimeUiConfig config(const RecompRuntimeUiItem* items, size_t count) {
    RecompRuntimeUiConfig c{};
    c.items = items;
    c.item_count = count;
    c.user_data = this;
    c.get_value = [](void* u, const RecompRuntimeUiItem* item, int* value) {
      auto* h = self(u);
      h->value_reads.push_back(key(item));
      auto it = h->values.find(key(item));
      if (it == h->values.end()) return 0;
      *value = it->second;
      return 1;
    };
    c.set_value = [](void* u, const RecompRuntimeUiItem* item, int value) {
      auto* h = self(u);
      h->sets.emplace_back(key(item), value);
      if (h->set_result) h->values[key(item)] = value;
      return h->set_result;
    };
    c.activate = [](void* u, const RecompRuntimeUiItem* item) {
      auto* h = self(u);
      h->activated.push_back(key(item));
      return h->activate_result;
    };
    c.is_enabled = [](void* u, const RecompRuntimeUiItem* item) {
      return self(u)->disabled.count(key(item)) ? 0 : 1;
    };
    c.on_changed = [](void* u) { ++self(u)->changed; };
    c.on_open_changed = [](void* u, int open) { self(u)->open_events.push_back(open); };
    c.get_text = [](void* u, const RecompRuntimeUiItem* item, char* buffer, size_t capacity) {
      auto* h = self(u);
      auto it = h->texts.find(key(item));
      if (it == h->texts.end()) return 0;
      // Deliberately unterminated when too long: the menu must terminate it.
      for (size_t i = 0; i < capacity; ++i) buffer[i] = i < it->second.size() ? it->second[i] : 0;
      return 1;
    };
    c.set_text = [](void* u, const RecompRuntimeUiItem* item, const char* text) {
      auto* h = self(u);
      h->committed.push_back(text);
      if (h->set_text_result) h->texts[key(item)] = text;
      return h->set_text_result;
    };
    return c;
  }
};

inline RecompRuntimeUiItem make_item(const char* key, const char* path, int32_t kind, int32_t min = 0,
                                     int32_t max = 0, int32_t step = 1, const char* label = nullptr,
                                     const char* help = nullptr) {
  RecompRuntimeUiItem it{};
  it.key = key;
  it.path = path;
  it.label = label ? label : key;
  it.help = help;
  it.kind = kind;
  it.min = min;
  it.max = max;
  it.step = step;
  return it;
}

}  // namespace tesselui::testing
