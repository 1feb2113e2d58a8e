// The moderation list: 512 entries in static storage, read from and written
// to "moderation.ini" in whole.
#include "tesselui/moderation.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "common/ini_scan.h"
#include "common/text_copy.h"
#include "netplay/moderation_internal.h"

namespace tesselui {
namespace {

constexpr int kMaxEntries = 512;
constexpr size_t kIdMax = 39;
constexpr size_t kLabelMax = 63;

struct ModerationEntry {
  char id[kIdMax + 1];
  char label[kLabelMax + 1];
  int32_t level;
  bool session_only;  // an id the file cannot hold: kept until the process ends, never written
};

ModerationEntry g_entries[kMaxEntries];
int g_count = 0;
char g_path[1024];
bool g_loaded = false;

const char kHeader[] =
    "# Players you have chosen not to hear from, or not to meet.\n"
    "#\n"
    "# The key on the left is an opaque account id from the lobby server.\n"
    "# The name on the right is only a LABEL, so this file is readable --\n"
    "# it is never matched on, and it is whatever the player was last\n"
    "# called. Renaming does not escape this list, and nobody inherits an\n"
    "# entry by taking a name.\n"
    "#\n"
    "#   [ignored]  their chat is hidden\n"
    "#   [blocked]  hidden everywhere, and the matchmaker is asked not to\n"
    "#              pair you\n"
    "#\n"
    "# Written by the launcher; safe to edit by hand while it is closed.\n";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Leading spaces and tabs; trailing tabs, line feeds, carriage returns and
// spaces.
void trim(const char*& s, size_t& n) {
  while (n > 0 && is_blank(*s)) ++s, --n;
  while (n > 0 && (is_blank(s[n - 1]) || s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
}

// Ids are kept cut to 39 characters; a longer one is looked up the same
// way, so that it can be found, changed and removed again.
int find(const char* id) {
  for (int i = 0; i < g_count; ++i)
    if (std::strncmp(g_entries[i].id, id, kIdMax) == 0) return i;
  return -1;
}

// An id written into the file must read back as itself: no line breaks or
// other control characters, no "=", no blanks at either end and nothing that
// the reader takes for a comment or a section header.
bool id_round_trips(const char* id, size_t n) {
  if (n == 0 || is_blank(id[0]) || is_blank(id[n - 1])) return false;
  if (id[0] == '#' || id[0] == ';' || id[0] == '[') return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    if (c < 0x20 || c == 0x7F || c == '=') return false;
  }
  return true;
}

// Stores a label as the file will give it back: cut to 63 characters, then
// without blanks at either end (the reader trims them, and a cut can expose
// one).
void store_label(ModerationEntry& e, const char* label, size_t n) {
  trim(label, n);
  if (n > kLabelMax) n = kLabelMax;
  trim(label, n);
  copy_cut(e.label, std::string_view(label, n));
}

// Labels given by the lobby are for reading only; a control character (a
// line break above all) would start a line of its own in the file, so it
// becomes a space.
void set_label(ModerationEntry& e, const char* label) {
  char clean[kLabelMax + 1];
  size_t n = 0;
  for (; label[n] && n < kLabelMax; ++n) {
    const unsigned char c = static_cast<unsigned char>(label[n]);
    clean[n] = c < 0x20 || c == 0x7F ? ' ' : label[n];
  }
  store_label(e, clean, n);
}

}  // namespace

void moderation_clear() { g_count = 0; }

void moderation_parse(std::string_view content) {
  // Lines longer than kModerationLineMax are skipped whole. A line without
  // "=" is an id without a label. A NUL ends the text as far as a C string
  // goes: an id with one is malformed, a label ends there (before trimming,
  // so that a saved label reads back as itself).
  const ini::Trim blanks = {ini::kBlanks, ini::kBlanksAndBreaks};
  ini::Scanner scan(content, {.max_line = kModerationLineMax,
                              .nul = ini::Nul::kEndsValue,
                              .line = blanks,
                              .bare_keys = true,
                              .key = blanks,
                              .value = blanks});
  int section = 0;
  for (ini::Entry line; scan.next(&line);) {
    if (line.header) {
      section = line.text == "[ignored]" ? 1 : line.text == "[blocked]" ? 2 : 0;
      continue;
    }
    if (section == 0) continue;
    if (g_count >= kMaxEntries) return;
    if (line.key.empty() || line.key.size() > kIdMax) continue;
    ModerationEntry& e = g_entries[g_count++];
    copy_cut(e.id, line.key);
    store_label(e, line.value.empty() ? "" : line.value.data(), line.value.size());
    e.level = section;
    e.session_only = false;
  }
}

}  // namespace tesselui

using namespace tesselui;

extern "C" {

void recomp_moderation_load(const char* folder) {
  g_count = 0;
  g_loaded = true;
  const char* dir = folder && *folder ? folder : ".";
  const int n = std::snprintf(g_path, sizeof(g_path), "%s/moderation.ini", dir);
  if (n < 0 || static_cast<size_t>(n) >= sizeof(g_path)) {
    // A cut path would name some other file; read and write nothing.
    g_path[0] = '\0';
    return;
  }
  std::string content;
  if (read_whole_file(g_path, &content) == ReadStatus::kOk) moderation_parse(content);
}

int recomp_moderation_save(void) {
  if (!g_loaded || !g_path[0]) return -1;
  std::string out = kHeader;
  for (int level = 1; level <= 2; ++level) {
    bool any = false;
    for (int i = 0; i < g_count; ++i) {
      const ModerationEntry& e = g_entries[i];
      if (e.level != level || e.session_only) continue;
      if (!any) {
        out += level == 1 ? "\n[ignored]\n" : "\n[blocked]\n";
        any = true;
      }
      out += e.id;
      out += " = ";
      out += e.label;
      out += '\n';
    }
  }
  return write_file_atomic(g_path, out) ? 0 : -1;
}

int recomp_moderation_level(const char* account_id) {
  if (!account_id || !*account_id) return 0;
  const int i = find(account_id);
  return i < 0 ? 0 : g_entries[i].level;
}

int recomp_moderation_is_ignored(const char* account_id) { return recomp_moderation_level(account_id) != 0; }

int recomp_moderation_is_blocked(const char* account_id) { return recomp_moderation_level(account_id) == 2; }

void recomp_moderation_set(const char* account_id, const char* label, int level) {
  if (!account_id || !*account_id) return;
  const int i = find(account_id);
  if (i >= 0) {
    if (level == 0) {
      g_entries[i] = g_entries[g_count - 1];
      --g_count;
    } else {
      g_entries[i].level = level;
      if (label && *label) set_label(g_entries[i], label);
    }
    recomp_moderation_save();
    return;
  }
  if (level == 0 || g_count >= kMaxEntries) return;
  size_t id_len = std::strlen(account_id);
  if (id_len > kIdMax) id_len = kIdMax;
  ModerationEntry& e = g_entries[g_count++];
  copy_cut(e.id, std::string_view(account_id, id_len));
  set_label(e, label ? label : "");
  e.level = level;
  // An id the file cannot hold still takes effect for this session.
  e.session_only = !id_round_trips(account_id, id_len);
  recomp_moderation_save();
}

int recomp_moderation_count(void) { return g_count; }

int recomp_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size, int* level) {
  if (index < 0 || index >= g_count) return 0;
  const ModerationEntry& e = g_entries[index];
  if (id) copy_cut(id, id_size, e.id);
  if (label) copy_cut(label, label_size, e.label);
  if (level) *level = e.level;
  return 1;
}

size_t recomp_moderation_blocked_list(char* buffer, size_t size) {
  const bool write = buffer && size > 0;
  if (write) buffer[0] = '\0';
  size_t total = 0, used = 0;
  bool cut = false;
  for (int i = 0; i < g_count; ++i) {
    const ModerationEntry& e = g_entries[i];
    if (e.level != 2) continue;
    const size_t sep = total ? 1 : 0;
    const size_t n = std::strlen(e.id);
    total += sep + n;
    if (!write || cut) continue;
    // The separator goes before every id but the first one written.
    const size_t wsep = used ? 1 : 0;
    if (used + wsep + n + 1 > size) {
      cut = true;
      continue;
    }
    if (wsep) buffer[used++] = ';';
    std::memcpy(buffer + used, e.id, n);
    used += n;
    buffer[used] = '\0';
  }
  return total;
}

}  // extern "C"
