/*
 * Tests the command-line parser and the help text through parse, which puts a program name in
 * front of the arguments the way a real argv has one. The parse tests are tables of argument lists
 * and the Options fields they should give. They cover values that look like options, a value
 * option left last, repeated options, arguments joined with = and unknown arguments. The help test
 * walks cli_options and the printed text in both directions, so any option named in --help must be
 * one parse_args takes, and every listed option must have its row.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

namespace thv::builder {
namespace {

// args is taken by value so the program name can be put first, since parse_args skips index 0.
Options parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ThornvaleBuilder");
  return parse_args(static_cast<int>(args.size()), args.data());
}

using Args = std::vector<const char*>;
using Strings = std::vector<std::string>;

TEST(ParseArgs, ValuesAndPassThrough) {
  struct Case {
    const char* name;
    Args args;
    std::string rom, bios;
    Strings passthrough;
  };
  // Each case checks only rom, bios and passthrough; "later value wins" holds because each --rom
  // overwrites the earlier value.
  const Case cases[] = {
      {"plain", {"--rom", "r.gba", "--bios", "b.bin"}, "r.gba", "b.bin", {}},
      {"value that looks like an option", {"--rom", "--build"}, "--build", "", {}},
      {"value option last takes nothing", {"--rom"}, "", "", {}},
      {"later value wins", {"--rom", "a", "--rom", "b"}, "b", "", {}},
      {"joined with = is no option", {"--rom=x", "--ROM", "x"}, "", "", {"--rom=x", "--ROM", "x"}},
      {"unknown arguments keep their order", {"-fullscreen", "", "--bios", "b", "z"}, "", "b", {"-fullscreen", "", "z"}},
      {"--shot-building and --builder-help are options", {"--shot-building"}, "", "", {}},
  };
  for (const Case& c : cases) {
    // Names the failing case, since all cases share one set of assertions.
    SCOPED_TRACE(c.name);
    Options o = parse(c.args);
    EXPECT_EQ(o.assets.rom, c.rom);
    EXPECT_EQ(o.assets.bios, c.bios);
    EXPECT_EQ(o.passthrough, c.passthrough);
  }
}

TEST(ParseArgs, ModesAndFlags) {
  // --build taken as the value of --rom sets no mode.
  Options o = parse({"--rom", "--build"});
  EXPECT_FALSE(o.build);
  EXPECT_FALSE(o.headless);
  for (const char* mode : {"--build", "--check", "--scan", "--paths"}) {
    o = parse({mode});
    EXPECT_TRUE(o.headless) << mode;
    // No mode sets force; only --rebuild and --shot do.
    EXPECT_FALSE(o.force) << mode;
  }
  EXPECT_TRUE(parse({"--build"}).build);
  EXPECT_TRUE(parse({"--check"}).check);
  EXPECT_TRUE(parse({"--scan"}).scan);
  EXPECT_TRUE(parse({"--paths"}).paths);
  EXPECT_TRUE(parse({"--rebuild"}).force);
  EXPECT_FALSE(parse({"--rebuild"}).headless);
  o = parse({"--shot", "out.png"});
  EXPECT_TRUE(o.force);
  EXPECT_EQ(o.shot_path, "out.png");
  // --shot given last: force is set though no path follows.
  o = parse({"--shot"});
  EXPECT_TRUE(o.force);
  EXPECT_EQ(o.shot_path, "");
  EXPECT_TRUE(parse({"--shot-building"}).shot_building);
}

TEST(ParseArgs, ShotFrames) {
  struct Case {
    Args args;
    int frames;
  };
  // The empty-string case keeps the default 20 because parse_args ignores an empty value, while
  // "abc" reaches atoi, gives 0 and is raised to 1.
  const Case cases[] = {
      {{}, 20},
      {{"--shot-frames", "5"}, 5},
      {{"--shot-frames", "0"}, 1},
      {{"--shot-frames", "-5"}, 1},
      {{"--shot-frames", "abc"}, 1},
      {{"--shot-frames", "12abc"}, 12},
      {{"--shot-frames", " 7"}, 7},
      {{"--shot-frames", ""}, 20},  // consumed, changes nothing
      {{"--shot-frames"}, 20},
  };
  for (const Case& c : cases) {
    Options o = parse(c.args);
    // Labels each case by its value, or "(none)" when none follows.
    EXPECT_EQ(o.shot_frames, c.frames) << (c.args.size() > 1 ? c.args[1] : "(none)");
    // The value is consumed in every case, empty or not a number, so nothing reaches passthrough.
    EXPECT_TRUE(o.passthrough.empty());
  }
}

TEST(ParseArgs, HelpStopsReading) {
  for (const char* h : {"-h", "--help", "--builder-help"}) {
    // Arguments before the help flag are kept; those after it, known or not, are dropped.
    Options o = parse({"--rom", "r.gba", h, "--bios", "b", "x"});
    EXPECT_TRUE(o.help) << h;
    EXPECT_EQ(o.assets.rom, "r.gba");
    EXPECT_EQ(o.assets.bios, "");
    EXPECT_TRUE(o.passthrough.empty());
  }
  // As the value of an option it is no help request.
  EXPECT_FALSE(parse({"--rom", "-h"}).help);
}

TEST(ParseArgs, DiagnoseAndJson) {
  // The value of --diagnose is taken even when it names --json, so json stays off.
  EXPECT_EQ(parse({"--diagnose", "--json"}).diagnose, std::optional<std::string>("--json"));
  EXPECT_FALSE(parse({"--diagnose", "--json"}).json);
  EXPECT_EQ(parse({"--diagnose"}).diagnose, std::nullopt) << "a value option last takes nothing";
  // An empty value still counts: diagnose holds an empty string, not nullopt.
  EXPECT_EQ(parse({"--diagnose", ""}).diagnose, std::optional<std::string>(""));
  // --diagnose=x is no exact name, so it passes through and diagnose stays unset.
  const Options o = parse({"--json", "--build", "--diagnose=x"});
  EXPECT_TRUE(o.json);
  EXPECT_TRUE(o.build);
  EXPECT_FALSE(o.diagnose);
  EXPECT_EQ(o.passthrough, Strings{"--diagnose=x"});
}

// --help and the parser read the same table: every option --help names is
// one the parser takes, and every listed option has its line.
TEST(HelpText, NamesExactlyTheOptionsTheParserTakes) {
  const std::string help = help_text();
  for (const CliOption& opt : cli_options()) {
    SCOPED_TRACE(opt.name);
    // The row as help_text writes it: newline, two-space indent, name and placeholder. The
    // trailing space added below makes the match end at the name, so one name cannot match as the
    // start of a longer one.
    std::string line = std::string("\n  ") + opt.name + (opt.value ? std::string(" ") + opt.value : "");
    if (opt.help) {
      EXPECT_NE(help.find(line + " "), std::string::npos);
    } else {
      EXPECT_EQ(help.find(line + " "), std::string::npos) << "unlisted options stay out of --help";
    }
    // Taken by the parser, with its value when it has one.
    const Options o = parse({opt.name, "value"});
    // A value option must swallow "value" and a flag must leave it to passthrough; help flags
    // return before "value" is read, so passthrough is empty for them too.
    EXPECT_EQ(o.passthrough, opt.value || o.help ? Strings{} : Strings{"value"});
  }
  // Every word of --help that looks like an option is one.
  size_t named = 0;
  // Visits every dash in the help text; one that starts a word and is not followed by a space is
  // read as an option name.
  for (size_t at = help.find('-'); at != std::string::npos; at = help.find('-', at + 1)) {
    if (help[at - 1] != ' ' && help[at - 1] != '\n') continue;  // inside a word, as in "pre-flight"
    if (help[at + 1] == ' ') continue;                           // a dash, as in "ThornvaleBuilder - builds"
    // The stop characters cut "--build," and "--check:" out of the --json help line.
    const size_t end = help.find_first_of(" ,:\n", at);
    const std::string word = help.substr(at, end - at);
    SCOPED_TRACE(word);
    const Options o = parse({word.c_str(), "value"});
    // Either a flag that passes "value" through, or a value option or help flag that leaves
    // nothing; a word the parser does not know would land in passthrough itself and fail here.
    EXPECT_TRUE(o.passthrough.empty() || o.passthrough == Strings{"value"});
    ++named;
  }
  // A floor on the count, so the scan cannot pass by finding no words at all.
  EXPECT_GE(named, 11u);
}

}  // namespace
}  // namespace thv::builder
