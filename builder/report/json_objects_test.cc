// The JSON lines of the headless modes, read back with a real JSON parser.
#include "report/json_objects.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace thv::builder {
namespace {

using nlohmann::json;

// Each case pairs an input with its exact quoted output, and invalid UTF-8 is replaced once per
// rejected byte: the cut two-byte sequence and the overlong pair each give two U+FFFD, and the
// three-byte surrogate gives three.
TEST(JsonString, EscapesAndUtf8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain /path", "\"plain /path\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
      {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
      {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "\"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae\""},
      // Not UTF-8: a lone continuation byte, a cut sequence, an overlong
      // slash and a surrogate each become U+FFFD.
      {"a\x80z", "\"a\xef\xbf\xbdz\""},
      {"\xe2\x82", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
      {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_string(c.in), c.out);
    // Beyond the exact text, nlohmann's accept checks that the result is a whole valid JSON text,
    // which an unreplaced invalid byte would break.
    EXPECT_TRUE(json::accept(json_string(c.in))) << c.out;
  }
  // Round trip: parsing the escaped text gives back the original bytes, including the quote,
  // backslash, newline and control byte.
  EXPECT_EQ(json::parse(json_string("q\"b\\\n\x01")).get<std::string>(), "q\"b\\\n\x01");
}

// A report is printed exactly when the text line would be.
TEST(JsonProgress, SameThrottleAsTheTextLine) {
  JsonProgressPrinter json_printer;
  ProgressLinePrinter text;
  // The second step repeats the first without detail and prints nothing; the third prints because
  // it has detail; the fifth differs from the fourth only by its headline. That leaves five of the
  // six steps printed.
  const Progress steps[] = {
      {0, 0.0f, "Preparing a build directory", ""},
      {0, 0.0f, "Preparing a build directory", ""},
      {0, 0.02f, "Preparing a build directory", "64 files"},
      {4, 0.5f, "Compiling the game", "12/345   c.cpp.o"},
      {4, 0.5f, "Compiling the \"game\"", ""},
      {5, 1.0f, "Ready to play", ""},
  };
  int printed = 0;
  for (const Progress& p : steps) {
    const auto line = json_printer.next(p);
    ASSERT_EQ(line.has_value(), text.next(p).has_value()) << p.headline;
    if (!line) continue;
    ++printed;
    ASSERT_EQ(line->back(), '\n');
    const json j = json::parse(*line);
    // Exactly four keys: a progress object never carries "outcome".
    EXPECT_EQ(j.size(), 4u);
    // Compared with the same truncating expression the printer uses, not with a rounded value.
    EXPECT_EQ(j.at("percent").get<int>(), static_cast<int>(100.0f * p.fraction));
    EXPECT_EQ(j.at("stage").get<int>(), p.stage);
    EXPECT_EQ(j.at("headline").get<std::string>(), p.headline);
    EXPECT_EQ(j.at("detail").get<std::string>(), p.detail);
  }
  EXPECT_EQ(printed, 5);
}

TEST(JsonOutcome, Objects) {
  EXPECT_EQ(json_built("/d/ThornvaleRecomp"), "{\"outcome\":\"built\",\"built\":\"/d/ThornvaleRecomp\"}\n");
  EXPECT_EQ(json_up_to_date("/g"), "{\"outcome\":\"up_to_date\",\"built\":\"/g\"}\n");
  EXPECT_EQ(json_error("No sources found at /s.", "THV_BUILDER_SOURCES=/path/to/ThornvaleRecomp"),
            "{\"outcome\":\"error\",\"error\":\"No sources found at /s.\",\"remedy\":"
            "\"THV_BUILDER_SOURCES=/path/to/ThornvaleRecomp\"}\n");
  EXPECT_EQ(json_checked(), "{\"outcome\":\"ok\"}\n");
  // Braces give rom then bios; an empty bios path comes out as JSON null and makes the outcome
  // "missing".
  EXPECT_EQ(json_scanned({"/r.gba", ""}), "{\"outcome\":\"missing\",\"rom\":\"/r.gba\",\"bios\":null}\n");
  EXPECT_EQ(json_scanned({"/r", "/b"}), "{\"outcome\":\"found\",\"rom\":\"/r\",\"bios\":\"/b\"}\n");
}

}  // namespace
}  // namespace thv::builder
