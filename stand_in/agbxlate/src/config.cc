/*
 * Parses the recompiler's configuration text in two passes. The first pass strips comments, trims
 * each line and stores every value as a typed Value in a map keyed "section.key"; it stops at the
 * first malformed line. The second pass looks up the known keys, checks their types and ranges,
 * and copies them over XlateConfig's defaults. Keys that are left over only produce warnings. err
 * gets one message, and out is written only when everything passes.
 */
#include "config.h"

#include <map>

namespace agbx {
namespace {

// number holds both integers and booleans (true as 1, false as 0), so type decides how to read it;
// line is kept for error messages.
struct Value {
  enum Type { kString, kInteger, kBool } type = kString;
  std::string text;
  long long number = 0;
  int line = 0;
};

// A string of only whitespace comes back empty, which the parser treats as a blank line.
std::string trim(const std::string& s) {
  const char* ws = " \t\r\n";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(ws);
  return s.substr(a, b - a + 1);
}

bool is_bare_key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

bool is_bare_key(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!is_bare_key_char(c)) return false;
  return true;
}

// Cuts a trailing comment, leaving '#' inside a quoted string alone.
std::string strip_comment(const std::string& line) {
  bool in_string = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (in_string) {
      // A backslash skips the character after it, so an escaped quote in "a\"#b" does not end the
      // string and the '#' is kept.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '#') {
      return line.substr(0, i);
    }
  }
  return line;
}

bool parse_string(const std::string& v, std::string& out) {
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return false;
  out.clear();
  for (size_t i = 1; i + 1 < v.size(); ++i) {
    char c = v[i];
    if (c == '"') return false;  // an unescaped quote before the end
    if (c == '\\') {
      // A backslash right before the closing quote is rejected: in "a\" it would escape the quote
      // that ends the string.
      if (i + 2 >= v.size()) return false;
      c = v[++i];
      switch (c) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: return false;
      }
      continue;
    }
    out += c;
  }
  return true;
}

// Underscores may only stand between digits: "1_000" gives 1000, but "_1", "1__0" and "1_" fail. A
// lone sign also fails.
bool parse_integer(const std::string& v, long long& out) {
  size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
  if (i == v.size()) return false;
  long long n = 0;
  bool digit_before = false;
  for (; i < v.size(); ++i) {
    const char c = v[i];
    if (c == '_' && digit_before && i + 1 < v.size()) {
      digit_before = false;
      continue;
    }
    if (c < '0' || c > '9') return false;
    // This check runs before the multiply, so n stays far below the long long limit whatever the
    // input length.
    if (n > (1LL << 40)) return false;  // far beyond any sensible setting
    n = n * 10 + (c - '0');
    digit_before = true;
  }
  if (!digit_before) return false;
  out = negative ? -n : n;
  return true;
}

// A missing key leaves out at its default and succeeds; present values must be integers within
// [lo, hi].
bool get_count(const std::map<std::string, Value>& values, const char* key, long long lo, long long hi,
               std::uint32_t& out, std::string& err) {
  const auto it = values.find(key);
  if (it == values.end()) return true;
  if (it->second.type != Value::kInteger || it->second.number < lo || it->second.number > hi) {
    err = "line " + std::to_string(it->second.line) + ": " + key + " must be a whole number from " +
          std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  out = static_cast<std::uint32_t>(it->second.number);
  return true;
}

}  // namespace

// Any kind other than kBios is named "rom".
const char* kind_name(ImageKind kind) { return kind == ImageKind::kBios ? "bios" : "rom"; }

bool parse_config(const std::string& text, XlateConfig& out, std::vector<std::string>& warnings,
                  std::string& err) {
  std::map<std::string, Value> values;
  std::string section;
  int line_no = 0;
  // Editors on Windows like to start a UTF-8 file with a byte order mark.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // Uses <= so a last line with no newline is still read. A final '\n' only adds one empty line,
  // which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(strip_comment(text.substr(pos, end - pos)));
    pos = end + 1;
    ++line_no;
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(line_no) + ": ";
    if (line.front() == '[') {
      // The header must be a bare key inside brackets, with no dots, so "[a.b]" is refused.
      if (line.back() != ']' || !is_bare_key(trim(line.substr(1, line.size() - 2)))) {
        err = where + "bad section header";
        return false;
      }
      section = trim(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      err = where + "expected key = value";
      return false;
    }
    const std::string key = trim(line.substr(0, eq));
    const std::string raw = trim(line.substr(eq + 1));
    if (!is_bare_key(key)) {
      err = where + "bad key";
      return false;
    }
    Value v;
    v.line = line_no;
    if (raw == "true" || raw == "false") {
      v.type = Value::kBool;
      v.number = raw == "true";
    } else if (!raw.empty() && raw.front() == '"') {
      v.type = Value::kString;
      if (!parse_string(raw, v.text)) {
        err = where + "bad string";
        return false;
      }
    } else if (parse_integer(raw, v.number)) {
      v.type = Value::kInteger;
    } else {
      err = where + "unsupported value";
      return false;
    }
    // Keys before any section get no prefix, so a top-level kind is not image.kind and only draws
    // a warning.
    const std::string full = section.empty() ? key : section + "." + key;
    if (!values.emplace(full, v).second) {
      err = where + "duplicate key " + full;
      return false;
    }
  }

  XlateConfig c;
  const auto kind = values.find("image.kind");
  if (kind == values.end()) {
    err = "image.kind is missing (\"rom\" or \"bios\")";
    return false;
  }
  if (kind->second.type != Value::kString || (kind->second.text != "rom" && kind->second.text != "bios")) {
    err = "line " + std::to_string(kind->second.line) + ": image.kind must be \"rom\" or \"bios\"";
    return false;
  }
  c.kind = kind->second.text == "bios" ? ImageKind::kBios : ImageKind::kRom;
  if (const auto t = values.find("image.title"); t != values.end()) {
    if (t->second.type != Value::kString) {
      err = "line " + std::to_string(t->second.line) + ": image.title must be a string";
      return false;
    }
    c.title = t->second.text;
  }
  if (!get_count(values, "output.units", 1, 256, c.units, err) ||
      !get_count(values, "output.functions_per_unit", 1, 64, c.functions_per_unit, err) ||
      !get_count(values, "output.table_bytes", 64, 65536, c.table_bytes, err))
    return false;
  // Exactly one bit set: 1024 & 1023 is 0, while 1000 & 999 is not. The range check above already
  // excludes zero.
  if ((c.table_bytes & (c.table_bytes - 1)) != 0) {
    err = "output.table_bytes must be a power of two";
    return false;
  }
  // Four bytes per function: with 64 table bytes, at most 16 functions per unit.
  if (c.table_bytes / 4 < c.functions_per_unit) {
    err = "output.table_bytes is too small for output.functions_per_unit";
    return false;
  }
  for (const auto& [key, value] : values) {
    if (key != "image.kind" && key != "image.title" && key != "output.units" &&
        key != "output.functions_per_unit" && key != "output.table_bytes")
      warnings.push_back("line " + std::to_string(value.line) + ": ignoring unknown key " + key);
  }
  // out is assigned only here, so every failure leaves the caller's config untouched.
  out = c;
  return true;
}

}  // namespace agbx
