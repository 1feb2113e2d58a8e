/*
 * Scanner walks content_ from pos_: next_line cuts a whole line or an fgets-sized piece and
 * numbers it, and next trims it, drops blanks and comments, and makes a header or a key split at
 * its first "=". section_ carries the last header's name to later keys and folded_ holds a lowered
 * key, so each Entry lasts only until the next call.
 */
#include "common/ini_scan.h"

namespace tesselui::ini {
namespace {

// The left set is removed first, then the right; a text made only of left characters comes out
// empty.
std::string_view strip(std::string_view s, const Trim& t) {
  const size_t first = s.find_first_not_of(t.left);
  s.remove_prefix(first == std::string_view::npos ? s.size() : first);
  const size_t last = s.find_last_not_of(t.right);
  return s.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

std::string_view before_nul(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

// The next raw line or piece, NULs dealt with as far as the line goes.
bool Scanner::next_line(std::string_view* line, size_t* number) {
  while (pos_ < content_.size()) {
    *number = line_;
    const size_t lf = content_.find('\n', pos_);
    if (opt_.piece_size > 0) {
      size_t end = lf == std::string_view::npos ? content_.size() : lf + 1;
      // One byte goes to fgets' terminator: with piece_size 6, "k=12345=7\n" gives "k=123" and
      // then "45=7\n".
      if (end - pos_ > opt_.piece_size - 1) end = pos_ + opt_.piece_size - 1;
      *line = before_nul(content_.substr(pos_, end - pos_));
      // Only a piece ending in a line feed advances the count, so both pieces above are numbered
      // 1.
      if (content_[end - 1] == '\n') ++line_;
      pos_ = end;
      return true;
    }
    const size_t end = lf == std::string_view::npos ? content_.size() : lf;
    std::string_view raw = content_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++line_;
    // line_ has already moved on, so later numbers stay right; a CR before the LF counts toward
    // the limit.
    if (opt_.max_line > 0 && raw.size() > opt_.max_line) continue;
    *line = opt_.nul == Nul::kEndsLine ? before_nul(raw) : raw;
    return true;
  }
  return false;
}

bool Scanner::next(Entry* out) {
  std::string_view raw;
  size_t number = 0;
  while (next_line(&raw, &number)) {
    const std::string_view text = strip(raw, opt_.line);
    if (text.empty() || opt_.comments.find(text[0]) != std::string_view::npos) continue;
    Entry e;
    e.text = text;
    e.line = number;
    if (opt_.headers && text[0] == '[') {
      e.header = true;
      // Without "]" find gives npos, and npos - 1 reaches the end: "[c" names "c".
      section_ = text.substr(1, text.find(']') - 1);
      e.section = section_;
      *out = e;
      return true;
    }
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos && !opt_.bare_keys) continue;
    std::string_view key = text.substr(0, eq);
    std::string_view value = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
    if (opt_.nul == Nul::kEndsValue) {
      if (key.find('\0') != std::string_view::npos) continue;
      value = before_nul(value);
    }
    key = strip(key, opt_.key);
    if (opt_.fold_key_case) {
      // The lowered copy lives in folded_ and is overwritten by the next call.
      folded_.assign(key);
      for (char& c : folded_)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      key = folded_;
    }
    e.section = section_;
    e.key = key;
    e.value = strip(value, opt_.value);
    *out = e;
    return true;
  }
  return false;
}

}  // namespace tesselui::ini
