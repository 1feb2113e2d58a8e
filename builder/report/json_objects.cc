/*
 * Builds the one-line JSON objects of the headless modes, each ending in a newline. json_string
 * quotes any text: valid UTF-8 passes through, quotes, backslashes and control bytes are escaped,
 * and each byte outside a valid sequence becomes a fixed replacement sequence. JsonProgressPrinter
 * lets its text printer decide when progress is worth printing, then formats that update as JSON.
 */
#include "report/json_objects.h"

#include <cstdint>
#include <cstdio>

namespace thv::builder {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when there is none.
size_t utf8_length(std::string_view s, size_t i) {
  // Reads bytes unsigned so that comparisons with 0x80 and above work whatever the signedness of
  // char.
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  uint32_t min;
  if (c < 0x80) return 1;
  // The lead byte gives the length and the smallest code point that length may encode. A
  // continuation byte or 0xF8 and above is rejected as a lead.
  if ((c & 0xE0) == 0xC0) n = 2, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000;
  else return 0;
  // A sequence cut off by the end of the string is invalid.
  if (i + n > s.size()) return 0;
  // 0x7F >> n keeps the lead byte's payload bits: 5 for n=2, 4 for n=3, 3 for n=4. For C3 A9:
  // (0xC3 & 0x1F)=3, then (3<<6)|0x29=0xE9, at least 0x80, so the length is 2. For C0 80, cp=0 is
  // below 0x80, so it is rejected as overlong.
  uint32_t cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
}

// Empty becomes the JSON literal null, so an asset that was not found is null rather than "".
std::string nullable(const std::string& s) { return s.empty() ? "null" : json_string(s); }

}  // namespace

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = utf8_length(s, i);
    // Only the one bad byte is replaced, so a valid sequence right after it is still recognised.
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(s.substr(i, n));
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
    i += n;
  }
  return out + "\"";
}

std::optional<std::string> JsonProgressPrinter::next(const Progress& p) {
  if (!text_.next(p)) return std::nullopt;
  // Truncates toward zero, so a fraction of 0.999 reports 99 until the build is complete.
  const int percent = static_cast<int>(100.0f * p.fraction);
  return "{\"percent\":" + std::to_string(percent) + ",\"stage\":" + std::to_string(p.stage) +
         ",\"headline\":" + json_string(p.headline) + ",\"detail\":" + json_string(p.detail) + "}\n";
}

std::string json_built(const std::string& game) {
  return "{\"outcome\":\"built\",\"built\":" + json_string(game) + "}\n";
}

std::string json_up_to_date(const std::string& game) {
  return "{\"outcome\":\"up_to_date\",\"built\":" + json_string(game) + "}\n";
}

std::string json_error(const std::string& error, const std::string& remedy) {
  return "{\"outcome\":\"error\",\"error\":" + json_string(error) + ",\"remedy\":" + json_string(remedy) + "}\n";
}

std::string json_checked() { return "{\"outcome\":\"ok\"}\n"; }

std::string json_scanned(const Assets& found) { return json_scanned(found, {}); }

std::string json_scanned(const Assets& found, const std::vector<SeenNote>& seen) {
  const bool both = !found.rom.empty() && !found.bios.empty();
  std::string out = std::string("{\"outcome\":") + (both ? "\"found\"" : "\"missing\"") +
                    ",\"rom\":" + nullable(found.rom) + ",\"bios\":" + nullable(found.bios);
  // The candidates key appears only when the search saw something; json_scanned(found) never
  // includes it.
  if (!seen.empty()) {
    out += ",\"candidates\":[";
    for (size_t i = 0; i < seen.size(); ++i) {
      out += std::string(i ? "," : "") + "{\"path\":" + json_string(seen[i].path) + ",\"role\":" +
             (seen[i].bios ? "\"bios\"" : "\"rom\"") + ",\"diagnosis\":" + json_string(seen[i].text) + "}";
    }
    out += "]";
  }
  return out + "}\n";
}

}  // namespace thv::builder
