// The builder end to end: real cmake, ninja, g++, the stand-in recompiler and
// game, in folders whose names hold blanks, quotes, "$(...)", ";",
// backslashes and non-ASCII letters. One process: the first build is made
// once and the later tests start from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include <set>

#include "test_support/json_view.h"
#include "testing/test_util.h"
#include "testing/x_display.h"

namespace {

namespace fs = std::filesystem;
using thv::testing::Json;
using thv::testing::json_object;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::read_file;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::write_file;

// Folder name for the sources, ROM and BIOS, holding blanks, double quotes, a command
// substitution, a semicolon, a backslash and non-ASCII bytes. If any path were run through a
// shell, the substitution would create a file named pwned, which the first test looks for.
const char kOdd[] = "a b \"q\" $(touch pwned) ;x\\y \xc3\xa9t\xc3\xa9";
// CMake reads a backslash in a source or build folder as a separator and a
// semicolon as a list separator, so the work copy's folder cannot hold
// either (the pre-flight checks refuse them); everything else can.
const char kOddData[] = "d a t a \"q\" $(touch pwned) & 'x' \xc3\xa9t\xc3\xa9";

// Splits on newlines and drops them; a last line without a newline is kept.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Splits NUL-terminated records: text after the last NUL is dropped, and an empty record between
// two NULs gives an empty string, which the argument checks rely on.
std::vector<std::string> split_nul(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t z; (z = text.find('\0', start)) != std::string::npos; start = z + 1) out.push_back(text.substr(start, z - start));
  return out;
}

// Creates the target first, then copies recursively over files already there.
void copy_tree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Modification times of every file in the work copy that staging owns.
std::map<std::string, fs::file_time_type> staged_times(const fs::path& work) {
  std::map<std::string, fs::file_time_type> out;
  for (auto it = fs::recursive_directory_iterator(work); it != fs::recursive_directory_iterator(); ++it) {
    const std::string rel = fs::relative(it->path(), work).string();
    // Skips the build output folders whole, so the map holds only what staging placed; the rebuild
    // test compares it before and after.
    if (rel == "build" || rel == "generated" || rel == "generated_bios" || rel == "agbxlate/build") {
      it.disable_recursion_pending();
      continue;
    }
    // Keyed by path relative to work, so two maps are equal only when the same files have the same
    // times.
    if (it->is_regular_file()) out[rel] = it->last_write_time();
  }
  return out;
}

// One temporary tree per instance: sources and assets under the first odd folder name, builder
// data under the second. Every path method derives from tmp.
struct World {
  TempDir tmp;
  std::string root() const { return tmp / kOdd; }
  std::string sources() const { return root() + "/sources"; }
  std::string data() const { return tmp / kOddData; }
  std::string rom() const { return root() + "/roms/Thornvale (USA) $(x).gba"; }
  std::string bios() const { return root() + "/bios/gba_bios.bin"; }
  std::string game() const { return data() + "/src/build/ThornvaleRecomp"; }
  // The builder's environment: HOME inside the tree, the data and source folders set by variable,
  // and XDG_DATA_HOME, USER, CXX and CC given no value. The working directory is tmp and a run may
  // take up to 600 seconds, ten minutes.
  ProcOptions env() const {
    ProcOptions o;
    o.env = {{"HOME", root() + "/home"},   {"XDG_DATA_HOME", std::nullopt}, {"USER", std::nullopt},
             {"THV_BUILDER_DATA", data()}, {"THV_BUILDER_SOURCES", sources()}, {"CXX", std::nullopt},
             {"CC", std::nullopt}};
    o.cwd = tmp.path();
    o.timeout_seconds = 600;
    return o;
  }
  ProcResult builder(std::vector<std::string> args, ProcOptions o) const {
    // The builder executable goes first, as argv[0].
    args.insert(args.begin(), THV_BUILDER_EXE);
    return run_process(args, o);
  }
  ProcResult builder(std::vector<std::string> args) const { return builder(std::move(args), env()); }

  // Copies the source bundle into the odd folder and links or copies the ROM and BIOS there, the
  // ROM under a name with blanks, parentheses and $(x).
  World() {
    copy_tree(THV_STAND_IN_DIR, sources());
    thv::testing::link_or_copy(thv::testing::synthetic_files().rom, rom());
    thv::testing::link_or_copy(thv::testing::synthetic_files().bios, bios());
    fs::create_directories(root() + "/home");
  }
};

class EndToEnd : public ::testing::Test {
 protected:
  // Builds once for the whole suite. Each test starts from the data it left, and the tests share
  // world_ and change its files, so each one puts back what it breaks.
  static void SetUpTestSuite() {
    world_ = new World;
    // Kept on the heap behind statics, made here and deleted in TearDownTestSuite, because fixture
    // members are made anew for each test.
    first_ = new ProcResult(world_->builder({"--build", "--rom", world_->rom(), "--bios", world_->bios()}));
  }
  static void TearDownTestSuite() {
    delete first_;
    delete world_;
  }
  static World* world_;
  static ProcResult* first_;
};
World* EndToEnd::world_ = nullptr;
ProcResult* EndToEnd::first_ = nullptr;

TEST_F(EndToEnd, FirstBuildReportsEveryStage) {
  const World& w = *world_;
  // The build log is printed on failure, since stdout and stderr alone may not show which step
  // failed.
  ASSERT_EQ(first_->status, 0) << first_->out << first_->err << read_file(w.data() + "/build.log");
  EXPECT_EQ(first_->err, "");
  const auto out = lines_of(first_->out);
  ASSERT_GE(out.size(), 8u);
  // The text stream starts at 0% and ends with the 100% line and then the path of the built game.
  EXPECT_EQ(out.front(), "[  0%] Preparing a build directory");
  EXPECT_EQ(out.back(), "built: " + w.game());
  EXPECT_EQ(out[out.size() - 2], "[100%] Ready to play");
  const std::string all = first_->out;
  for (const char* expected : {"[  5%] Building the recompiler\n", "[  8%] Recompiling the BIOS\n",
                               "[ 10%] Recompiling the game\n", "[ 12%] Recompiling the game - ",
                               "[ 14%] Configuring the build\n", "[ 16%] Compiling the game\n"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  // Ninja's progress: "[ 40%] Compiling the game - 12/36   file.cpp.o".
  const std::string ninja = R"(\[ *\d+%\] Compiling the game - \d+/\d+(   \S+)?)";
  int ninja_lines = 0;
  // At least ten lines must carry ninja's step counts, so the compile stage relays ninja's
  // progress line by line.
  for (const auto& l : out) ninja_lines += thv::testing::full_match(l, ninja);
  EXPECT_GE(ninja_lines, 10) << all;
  // None of the three folders may hold the file that the $(touch pwned) in the folder names would
  // make.
  EXPECT_FALSE(fs::exists(w.tmp / "pwned"));
  EXPECT_FALSE(fs::exists(w.root() + "/pwned"));
  EXPECT_FALSE(fs::exists(w.data() + "/pwned"));

  const auto log = lines_of(read_file(w.data() + "/build.log"));
  ASSERT_GE(log.size(), 6u);
  // The log opens with the app version and each resolved input, one per line, before any command.
  EXPECT_EQ(log[0], "== ThornvaleRecomp builder, app version 7");
  EXPECT_EQ(log[1], "-- sources: " + w.sources());
  EXPECT_EQ(log[2], "-- work:    " + w.data() + "/src");
  EXPECT_EQ(log[3], "-- ninja:   yes");
  EXPECT_EQ(log[4], "-- rom:     " + w.rom());
  EXPECT_EQ(log[5], "-- bios:    " + w.bios());
  const std::string log_text = read_file(w.data() + "/build.log");
  // Both paths in the logged cmake command are double-quoted, and with no toolchain folder no
  // CMAKE_PREFIX_PATH appears anywhere.
  EXPECT_NE(log_text.find("$ cmake -B \"" + w.data() + "/src/build\" -S \"" + w.data() +
                          "/src\" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVAZADAR_TESSEL_UI=ON -DVAZADAR_BUILDER=OFF\n"),
            std::string::npos);
  EXPECT_EQ(log_text.find("CMAKE_PREFIX_PATH"), std::string::npos);

  const std::string stamp = read_file(w.data() + "/build.stamp");
  // The stamp is plain key=value lines: the version, both SHA-1 sums and both paths, each ending
  // in a newline.
  EXPECT_EQ(stamp, "version=7\nrom=" THV_ROM_SHA1 "\nbios=" THV_BIOS_SHA1 "\nrom_path=" + w.rom() +
                       "\nbios_path=" + w.bios() + "\n");
}

TEST_F(EndToEnd, LaterStartsGoStraightToTheGame) {
  const World& w = *world_;
  ASSERT_EQ(first_->status, 0);
  // With no --rom or --bios, the first build's stamp is enough for this start to report up to
  // date.
  ProcResult r = w.builder({"--build"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "already up to date\n");

  // No arguments: the game starts with its arguments in the data folder.
  ProcOptions o = w.env();
  // Tells the test game where to write its arguments, NUL-separated, with its working directory in
  // a file named by the same path plus .cwd.
  o.env["THV_GAME_ARGS_OUT"] = w.tmp / "args";
  // An empty argument and a quote followed by a trailing backslash must reach the game unchanged;
  // --exit-code 3 sets the status checked below.
  r = w.builder({"", "-x", "--exit-code", "3", "a\"b\\"}, o);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(r.err, "");  // the builder itself says nothing
  EXPECT_TRUE(r.out.starts_with("ThornvaleRecomp (stand-in): ROM verified")) << r.out;
  // The builder's own arguments come first, then the passed-through ones in the order given, then
  // the game.toml path last.
  EXPECT_EQ(split_nul(read_file(w.tmp / "args")),
            (std::vector<std::string>{"--bios", w.bios(), "--rom", w.rom(), "--save-path",
                                      w.data() + "/saves/thornvale.sav", "--state-dir", w.data() + "/saves", "", "-x",
                                      "--exit-code", "3", "a\"b\\", w.data() + "/src/game.toml"}));
  // The game runs with the data folder as its working directory.
  EXPECT_EQ(read_file(w.tmp / "args.cwd"), w.data() + "\n");
  EXPECT_TRUE(fs::is_directory(w.data() + "/saves"));

  // A game killed by signal 6 comes back as status 128 + 6.
  r = w.builder({"--crash"});
  EXPECT_EQ(r.status, 128 + 6);
}

TEST_F(EndToEnd, RebuildReusesEverything) {
  const World& w = *world_;
  ASSERT_EQ(first_->status, 0);
  // Times taken before the rebuild; more than five files shows that staging put real files there.
  const auto before = staged_times(w.data() + "/src");
  ASSERT_GT(before.size(), 5u);
  ProcResult r = w.builder({"--build", "--rebuild"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The recompiler from the first build is reused, while configure and the later steps still run
  // because of --rebuild.
  EXPECT_EQ(r.out.find("Building the recompiler"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Configuring the build"), std::string::npos);
  EXPECT_NE(r.out.find("[100%] Ready to play\n"), std::string::npos);
  // Equal times mean staging wrote no file again.
  EXPECT_EQ(staged_times(w.data() + "/src"), before);
}

TEST_F(EndToEnd, CompileErrorKeepsTheOldStamp) {
  const World& w = *world_;
  ASSERT_EQ(first_->status, 0);
  const std::string stamp = read_file(w.data() + "/build.stamp");
  // A broken source file in the bundle.
  const std::string file = w.sources() + "/runtime/arg_record.cc";
  const std::string good = read_file(file);
  write_file(file, good + "\nint broken( {\n");
  ProcResult r = w.builder({"--build", "--rebuild"});
  write_file(file, good);
  EXPECT_EQ(r.status, 1);
  // On failure stderr names the log, and the stamp of the last good build stays as it was.
  EXPECT_EQ(r.err, "The build failed. The full log is at " + w.data() + "/build.log.\n");
  EXPECT_EQ(read_file(w.data() + "/build.stamp"), stamp);
  const auto log = lines_of(read_file(w.data() + "/build.log"));
  ASSERT_FALSE(log.empty());
  // The log ends with the failing command's nonzero exit line.
  EXPECT_TRUE(log.back().starts_with("-- exit ")) << log.back();
  EXPECT_NE(log.back(), "-- exit 0");
  EXPECT_NE(read_file(w.data() + "/build.log").find("arg_record.cc"), std::string::npos);
}

TEST_F(EndToEnd, GameThatCannotStart) {
  const World& w = *world_;
  ASSERT_EQ(first_->status, 0);
  // Same stamp, an executable that is no program.
  const std::string saved = w.tmp / "game.saved";
  // The real game is saved and put back after the run, since later tests need it.
  fs::copy_file(w.game(), saved);
  write_file(w.game(), "garbage, not a program");
  fs::permissions(w.game(), fs::perms::owner_all);
  ProcResult r = w.builder({});
  fs::copy_file(saved, w.game(), fs::copy_options::overwrite_existing);
  EXPECT_EQ(r.status, 1);
  // The builder reports the failed start with the system's text for ENOEXEC.
  EXPECT_EQ(r.err, "could not start " + w.game() + ": Exec format error\n");
}

// The guided path: the setup window builds by itself, shows "Play", and a
// click on it tears the window down and starts the game in its place.
TEST_F(EndToEnd, WindowBuildsThenPlayStartsTheGame) {
  const World& w = *world_;
  ASSERT_EQ(first_->status, 0);
  // A private X server; an empty display name means it did not start.
  thv::testing::XServer server;
  ASSERT_FALSE(server.display().empty());
  // The stamp time before the run: a newer one marks the end of the build.
  const auto stamp_time = fs::last_write_time(w.data() + "/build.stamp");
  ProcOptions o = w.env();
  o.env["DISPLAY"] = server.display();
  // Asks for software GL rendering, so the window draws without a GPU.
  o.env["LIBGL_ALWAYS_SOFTWARE"] = "1";
  o.env["THV_GAME_ARGS_OUT"] = w.tmp / "window-args";
  o.timeout_seconds = 300;
  ProcResult r;
  std::atomic<bool> ended{false};
  // The builder runs on its own thread because it blocks until the window closes and the game
  // exits; the main thread drives the clicks.
  std::thread builder([&] {
    r = w.builder({"--rebuild", "--shot-building", "--exit-code", "5"}, o);
    ended = true;
  });
  // The build ends with a fresh stamp; the next frame shows "Play".
  thv::testing::wait_until([&] { return ended || fs::last_write_time(w.data() + "/build.stamp") != stamp_time; },
                           std::chrono::minutes(4), std::chrono::milliseconds(200));
  // xdotool gets only DISPLAY and a short timeout per call.
  ProcOptions x;
  x.env = {{"DISPLAY", server.display()}};
  x.timeout_seconds = 30;
  // "Play" is the first widget below two lines of text (1280x800 window).
  // Clicked until the window goes, in case the first click comes too early.
  thv::testing::wait_until(
      [&] {
        // Stops at once if the builder has already ended, as when the build fails.
        if (ended) return true;
        ProcResult found = run_process({"xdotool", "search", "--onlyvisible", "--name", "Thornvale - setup"}, x);
        // The first window id xdotool prints, empty while no window is visible yet.
        const std::string wid = found.out.substr(0, found.out.find('\n'));
        // Coordinates are relative to the window, so its place on the screen does not matter.
        if (!wid.empty()) run_process({"xdotool", "mousemove", "--window", wid, "50", "130", "click", "1"}, x);
        return false;
      },
      std::chrono::seconds(60), std::chrono::seconds(2));
  // Waits for the builder, whose status is then the game's.
  builder.join();
  EXPECT_EQ(r.status, 5) << r.err;
  const auto args = split_nul(read_file(w.tmp / "window-args"));
  // Eleven arguments: the eight the builder adds, --exit-code and 5, then game.toml; --rebuild and
  // --shot-building are builder options and are not passed on.
  ASSERT_EQ(args.size(), 11u);
  EXPECT_EQ(args[3], w.rom());
  EXPECT_EQ(args[8], "--exit-code");
}

// "--json": the stream of a real build, read line by line with a JSON
// parser. Without the game's build folder, the compile stage reports
// ninja's steps. Another build's stream says what its text lines say.
TEST_F(EndToEnd, JsonProgressOfARealBuild) {
  const World& w = *world_;
  ASSERT_EQ(first_->status, 0);
  // Removing the game's build folder makes ninja run every compile step again, so the stream has
  // step lines to check.
  fs::remove_all(w.data() + "/src/build");
  ProcResult r = w.builder({"--build", "--rebuild", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<Json> objects = thv::testing::json_lines(r.out);
  ASSERT_GE(objects.size(), 10u);
  // The last object is the outcome with the built path; it is taken off before the progress
  // objects are checked.
  EXPECT_EQ(objects.back(), json_object({{"outcome", "built"}, {"built", w.game()}}));
  objects.pop_back();
  EXPECT_EQ(objects.front(),
            json_object({{"percent", 0}, {"stage", 0}, {"headline", "Preparing a build directory"}, {"detail", ""}}));
  EXPECT_EQ(objects.back(),
            json_object({{"percent", 100}, {"stage", 5}, {"headline", "Ready to play"}, {"detail", ""}}));
  long long last_percent = 0, last_stage = 0;
  int compile_steps = 0;
  std::set<std::string> headlines;
  const std::string step = R"(\d+/\d+(   \S+)?)";
  for (const Json& o : objects) {
    // Every progress object has exactly four keys: percent, stage, headline and detail.
    ASSERT_EQ(o.size(), 4u) << o.dump();
    const long long percent = o["percent"].integer(), stage = o["stage"].integer();
    // Neither percent nor stage goes down from one object to the next.
    EXPECT_GE(percent, last_percent) << o.dump();
    EXPECT_GE(stage, last_stage) << o.dump();
    last_percent = percent;
    last_stage = stage;
    headlines.insert(o["headline"].str());
    if (o["headline"].str() == "Compiling the game" && thv::testing::full_match(o["detail"].str(), step))
      ++compile_steps;
  }
  // Exactly these headlines; "Building the recompiler" is absent because the recompiler from the
  // first build is reused.
  EXPECT_EQ(headlines, (std::set<std::string>{"Preparing a build directory", "Recompiling the BIOS",
                                              "Recompiling the game", "Configuring the build", "Compiling the game",
                                              "Ready to play"}));
  EXPECT_GE(compile_steps, 10) << r.out;
  EXPECT_TRUE(fs::exists(w.game()));

  // Two more rebuilds with the same inputs, one as text and one as JSON, so their streams can be
  // compared line by line.
  const ProcResult text = w.builder({"--build", "--rebuild"});
  const ProcResult json = w.builder({"--build", "--rebuild", "--json"});
  ASSERT_EQ(text.status, 0);
  ASSERT_EQ(json.status, 0);
  std::string rendered;
  for (const std::string& line : lines_of(json.out)) {
    const Json o = Json::parse(line);
    if (o.has("outcome")) {
      rendered += "built: " + o["built"].str() + "\n";
      continue;
    }
    const std::string detail = o["detail"].str();
    char percent[16];
    // Renders each object in the text format: percent right-aligned in three places, then the
    // headline, then " - detail" when there is one. Percent 5 gives "[  5%] ".
    std::snprintf(percent, sizeof percent, "[%3lld%%] ", o["percent"].integer());
    rendered += percent + o["headline"].str() + (detail.empty() ? "" : " - " + detail) + "\n";
  }
  // Parallel compiles finish in any order: file names aside, line by line.
  const std::string file_name = R"((\d+/\d+)   \S+)";
  // Cutting "12/36   file.cpp.o" down to "12/36" on both sides keeps the step counts and drops the
  // file names.
  EXPECT_EQ(thv::testing::replace_all(rendered, file_name, "$1"), thv::testing::replace_all(text.out, file_name, "$1"));
}

// Failures that need no finished build, each in a world of its own.
class BuildFailures : public ::testing::Test {
 protected:
  // Each test gets its own World, because fixture members are made anew for each test.
  World w;
  // A recompiler at sources/bin, found before any is built.
  void fake_recompiler(const std::string& script) {
    write_file(w.sources() + "/bin/agb_xlate", "#!/bin/sh\n" + script);
    // Made executable, or the builder could not run it.
    fs::permissions(w.sources() + "/bin/agb_xlate", fs::perms::owner_all);
  }
  ProcResult build(ProcOptions o) { return w.builder({"--build", "--rom", w.rom(), "--bios", w.bios()}, o); }
  ProcResult build() { return build(w.env()); }
  // Every failure gives status 1, exactly the message on stderr, no stamp and a log that ends with
  // an exit line.
  void expect_failure(const ProcResult& r, const std::string& message) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message + "\n");
    EXPECT_FALSE(fs::exists(w.data() + "/build.stamp"));
    const auto log = lines_of(read_file(w.data() + "/build.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_TRUE(log.back().starts_with("-- exit ")) << log.back();
  }
};

TEST_F(BuildFailures, RecompilerFails) {
  // The script's stderr line and exit status become the last two log lines.
  fake_recompiler("echo 'cannot decode' >&2\nexit 4\n");
  ProcResult r = build();
  expect_failure(r, "Could not recompile the BIOS.");
  const auto log = lines_of(read_file(w.data() + "/build.log"));
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "cannot decode");
  EXPECT_EQ(log.back(), "-- exit 4");
  // The script in the bundle is used, so no recompiler is built.
  EXPECT_EQ(r.out.find("Building the recompiler"), std::string::npos);
}

TEST_F(BuildFailures, RecompilerWritesNothing) {
  // Exits 0 but writes no file; its "==> Pretending (1 / 1)" line still shows up as progress
  // detail.
  fake_recompiler("echo '==> Pretending (1 / 1)'\nexit 0\n");
  ProcResult r = build();
  expect_failure(r, "The recompiler produced no output.");
  EXPECT_NE(r.out.find("[ 12%] Recompiling the game - Pretending\n"), std::string::npos) << r.out;
}

TEST_F(BuildFailures, BrokenCompilerAndMissingCmake) {
  ProcOptions o = w.env();
  // CXX set to false, a command that always fails, makes the compiler check fail.
  o.env["CXX"] = "false";
  ProcResult r = build(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "The bundled compiler does not work. Extract the release zip again, keeping the toolchain folder next to "
            "the program.\n");
  // Every program of /usr/bin but cmake.
  TempDir bin;
  // A PATH with every /usr/bin program but cmake, so cmake cannot be found.
  thv::testing::link_usr_bin_except(bin.path(), {"cmake"});
  o = w.env();
  o.env["PATH"] = bin.path();
  r = build(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "CMake is not installed.\n");
  EXPECT_FALSE(fs::exists(w.data() + "/build.stamp"));
}

TEST_F(BuildFailures, WrongRomStopsBeforeTheLogIsEmptied) {
  // An earlier log: a wrong ROM must stop the run before the log is rewritten.
  write_file(w.data() + "/build.log", "earlier log\n");
  // The BIOS given as the ROM; the error quotes its SHA-1.
  ProcResult r = w.builder({"--build", "--rom", w.bios(), "--bios", w.bios()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "That is not Thornvale (USA). Its SHA-1 is " THV_BIOS_SHA1 ".\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(w.data() + "/build.log"), "earlier log\n");
}

}  // namespace

namespace {

// Writes a shell script and makes it executable.
void write_script(const std::string& path, const std::string& body) {
  write_file(path, "#!/bin/sh\n" + body);
  fs::permissions(path, fs::perms::owner_all);
}

// A toolchain folder beside the program: its tools come first on PATH, the
// compiler is g++, the game is linked statically against its SDL2 prefix and
// its SDL2 runtime lands beside the game. Stand-in tools record their
// command lines so the test sees exactly what ran.
TEST(Toolchain, BundledToolsAreUsed) {
  // The builder is copied into a folder with a blank in its name, and the toolchain is placed
  // beside that copy.
  World w;
  const std::string app = w.tmp / "app dir";
  const std::string tools = app + "/toolchain";
  const std::string calls = w.tmp / "calls";
  fs::create_directories(app);
  fs::copy_file(THV_BUILDER_EXE, app + "/ThornvaleBuilder");
  // The cmake script logs each call as its arguments joined by | plus a newline. For the game's
  // build step, it puts a working program where the game should be.
  write_script(tools + "/bin/cmake",
               "printf '%s|' \"$@\" >> '" + calls + "'; echo >> '" + calls + "'\n"
               "if [ \"$1\" = --build ] && [ \"$4\" = ThornvaleRecomp ]; then\n"
               "  mkdir -p \"$2\" && cp /bin/true \"$2/ThornvaleRecomp\"; fi\nexit 0\n");
  write_script(tools + "/bin/ninja", "exit 0\n");
  write_file(tools + "/SDL2/bin/libSDL2-2.0.so.0", "sdl");
  // The recompiler script writes one unit.cc into each --out folder, so each recompile step leaves
  // output.
  write_script(w.sources() + "/bin/agb_xlate",
               "while [ $# -gt 0 ]; do [ \"$1\" = --out ] && mkdir -p \"$2\" && echo x > \"$2/unit.cc\"; shift; done\n");
  ProcOptions o = w.env();
  o.env["THV_BUILDER_SOURCES"] = w.sources();
  ProcResult r = run_process({app + "/ThornvaleBuilder", "--build", "--rom", w.rom(), "--bios", w.bios()}, o);
  ASSERT_EQ(r.status, 0) << r.err << read_file(w.data() + "/build.log");
  const auto lines = lines_of(read_file(calls));
  // Exactly three cmake calls: the version check, configure and build.
  ASSERT_EQ(lines.size(), 3u) << read_file(calls);
  EXPECT_EQ(lines[0], "--version|");
  EXPECT_EQ(lines[1], "-B|" + w.data() + "/src/build|-S|" + w.data() +
                          "/src|-G|Ninja|-DCMAKE_BUILD_TYPE=Release|-DVAZADAR_TESSEL_UI=ON|-DVAZADAR_BUILDER=OFF|"
                          "-DCMAKE_PREFIX_PATH=" + tools + "/SDL2|-DCMAKE_EXE_LINKER_FLAGS=-static|");
  EXPECT_EQ(lines[2], "--build|" + w.data() + "/src/build|--target|ThornvaleRecomp|--parallel|");
  // The SDL2 runtime from the toolchain is copied beside the game.
  EXPECT_EQ(read_file(w.data() + "/src/build/libSDL2-2.0.so.0"), "sdl");
  // The compiler probe ran with the toolchain's compiler name.
  EXPECT_NE(read_file(w.data() + "/build.log").find("-DCMAKE_PREFIX_PATH=\"" + tools + "/SDL2\""),
            std::string::npos);
}

// Without ninja the configure commands name no generator.
TEST(Toolchain, NoNinjaNoGenerator) {
  World w;
  TempDir bin;
  // No ninja, and a cmake that answers only --version and fails every other call.
  thv::testing::link_usr_bin_except(bin.path(), {"cmake", "ninja"});
  write_script(bin / "cmake", "[ \"$1\" = --version ] && exit 0\nexit 1\n");
  ProcOptions o = w.env();
  o.env["PATH"] = bin.path();
  ProcResult r = w.builder({"--build", "--rom", w.rom(), "--bios", w.bios()}, o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Could not build the recompiler.\n");
  const std::string log = read_file(w.data() + "/build.log");
  EXPECT_NE(log.find("-- ninja:   no\n"), std::string::npos) << log;
  // Without ninja no -G flag is given, and the recompiler's configure is logged with its exit
  // status 1.
  EXPECT_NE(log.find("$ cmake -B \"" + w.data() + "/src/agbxlate/build\" -S \"" + w.data() +
                     "/src/agbxlate\" -DCMAKE_BUILD_TYPE=Release\n-- exit 1\n"),
            std::string::npos)
      << log;
}

}  // namespace
