// The INI line scanner shared by the launcher's file readers. The files it
// reads differ in small ways (comment characters, which ends are trimmed of
// what, lines read in fgets-sized pieces, what NULs and lines without "="
// mean); ScanOptions names each difference, so that every reader states its
// format's rules instead of writing its own loop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tesselui::ini {

// Character sets for trimming. kSpaces is what isspace takes in the C locale.
inline constexpr std::string_view kSpaces = " \t\n\v\f\r";
inline constexpr std::string_view kBlanks = " \t";
inline constexpr std::string_view kBlanksAndBreaks = " \t\r\n";
inline constexpr std::string_view kBreaks = "\r\n";

// Characters removed from the left and right ends of a text.
struct Trim {
  std::string_view left;
  std::string_view right;
};

enum class Nul {
  kEndsLine,   // a NUL ends the line, as it ends a C string
  kEndsValue,  // a NUL in the key refuses the line; one in the value ends the value before it is trimmed
};

struct ScanOptions {
  // Lines as fgets with a buffer of this many bytes gives them: a longer
  // line arrives as several pieces, each read as a line of its own, and a
  // NUL ends its piece. 0 reads whole lines.
  size_t piece_size = 0;
  // Whole lines only: a line longer than this (line feed not counted) is
  // skipped whole. 0 for no limit.
  size_t max_line = 0;
  Nul nul = Nul::kEndsLine;
  Trim line = {kSpaces, kSpaces};
  // A trimmed line that starts with one of these is a comment.
  std::string_view comments = "#;";
  // A trimmed line that starts with "[" is a section header.
  bool headers = true;
  // A line without "=" is a key with an empty value rather than skipped.
  bool bare_keys = false;
  Trim key = {kSpaces, kSpaces};
  Trim value = {kSpaces, kSpaces};
  // Keys come out with A-Z lowered.
  bool fold_key_case = false;
};

// One header or key line.
struct Entry {
  bool header = false;
  std::string_view text;     // the whole line after trimming
  std::string_view section;  // a header's name (up to "]" or the end); for a key, the last header's
  std::string_view key;
  std::string_view value;
  size_t line = 0;  // 1-based number of the line the entry starts on
};

// Yields the header and key lines of content in order; blank lines,
// comments and refused lines are passed over. The views point into content
// (a folded key into the scanner), valid until the next call.
class Scanner {
 public:
  Scanner(std::string_view content, const ScanOptions& options) : content_(content), opt_(options) {}
  bool next(Entry* out);

 private:
  bool next_line(std::string_view* line, size_t* number);

  std::string_view content_;
  ScanOptions opt_;
  size_t pos_ = 0;
  size_t line_ = 1;
  std::string_view section_;
  std::string folded_;
};

}  // namespace tesselui::ini
