/*
 * Checks the game's argument order and that pass-through arguments are kept as given. Also checks
 * msvcrt_quote's escaping of blanks, quotes and backslashes.
 */
#include "core/game_args.h"

#include <gtest/gtest.h>

namespace thv::builder {
namespace {

TEST(GameArgs, OrderAndPassThrough) {
  Paths p;
  p.data = "/home/a b/.local/share/Thornvale";
  const std::string d = p.data;
  EXPECT_EQ(game_args(p, {"/r.gba", "/b.bin"}, {}),
            (std::vector<std::string>{"--bios", "/b.bin", "--rom", "/r.gba", "--save-path", d + "/saves/thornvale.sav",
                                      "--state-dir", d + "/saves", d + "/src/game.toml"}));
  // Eight fixed entries, three extras and the configuration file make twelve; the extra --rom is
  // kept as it is, not merged with the fixed one.
  const auto args = game_args(p, {"", ""}, {"--rom", "x", ""});
  ASSERT_EQ(args.size(), 12u);
  EXPECT_EQ(args[1], "");  // an empty BIOS still gives the pair
  EXPECT_EQ(std::vector<std::string>(args.begin() + 8, args.begin() + 11),
            (std::vector<std::string>{"--rom", "x", ""}));
  EXPECT_EQ(args.back(), d + "/src/game.toml");
}

TEST(MsvcrtQuote, Cases) {
  // Each pair is the input and then the expected output, both written as C++ literals, so every
  // real backslash appears doubled here.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"tab\there", "\"tab\there\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},              // backslash then quote: 2N+1 backslashes
      {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},  // trailing backslash doubled
      {"C:\\no\\blank\\", "C:\\no\\blank\\"},   // no blank: unchanged
      {"a\\\\ b\\\\", "\"a\\\\ b\\\\\\\\\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(msvcrt_quote(in), out) << in;
}

}  // namespace
}  // namespace thv::builder
