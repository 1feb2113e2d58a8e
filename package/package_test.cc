// The release package as a player gets it: scripts/package.sh builds the
// archive (around the already built synthetic-digest builder), it is
// unpacked into folders whose names hold blanks, non-ASCII letters and
// shell characters, built from, started, moved, and put into the desktop
// menu through its own installer and GLib's launcher. One process: the
// first build is made once and the later tests start from it. Where this
// process may make a private mount namespace (root), the first build runs
// on a machine without compilers: package/hide-host-tools.sh covers the
// host's compilers, binutils, CMake, Ninja and development files, so only
// the package's own toolchain can build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "testing/test_util.h"

namespace {

namespace fs = std::filesystem;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::read_file;
using thv::testing::run_process;
using thv::testing::TempDir;

// Where the archive is first unpacked, and where it is moved later. (CMake
// cannot work from a folder with a backslash, double quote or semicolon in
// its path: the toolchain refuses those; FolderCMakeCannotTakeIsRefusedWithTheReason.)
const char kUnpackPlace[] = "Spiele f\xc3\xbcr alle/\xc3\x9c" "ber 'q' $(touch pwned) `x` b&c\tTab";
const char kMovedPlace[] = "anderswo \xc3\xb1/Mein Spiel";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::vector<std::string> split_nul(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t z; (z = text.find('\0', start)) != std::string::npos; start = z + 1) out.push_back(text.substr(start, z - start));
  return out;
}

// Every path below root, relative to it; links by their own names (not
// where they lead, as fs::relative would give).
std::set<std::string> tree(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.insert(e.path().lexically_relative(root).string());
  return out;
}

bool starts_like_elf(const fs::path& p) {
  char magic[4] = {};
  std::ifstream in(p, std::ios::binary);
  return in.read(magic, 4) && std::string(magic, 4) == "\x7f" "ELF";
}

bool wait_for_file(const fs::path& p, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    if (fs::file_size(p, ec) > 0 && !ec) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Runs package.sh for the synthetic builder into out; returns the archive
// (extra_args: --no-gzip for the plain tar). The toolchain's Debian packages
// are downloaded once into the checkout's cache and reused.
ProcResult package(const std::string& out, const std::string& umask, std::vector<std::string> extra_args = {}) {
  ProcOptions o;
  o.timeout_seconds = 600;
  std::vector<std::string> args{"sh", "-c", "umask " + umask + " && exec bash \"$0\" \"$@\"", THV_PACKAGE_SH,
                                "--synthetic", "--builder", THV_BUILDER_EXE, "--version", THV_VERSION, "--out", out};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  return run_process(args, o);
}

struct World {
  TempDir tmp;
  std::string home = tmp / "home \xc3\xb8";
  std::string xdg = tmp / "xdg data \xc3\xa9";
  std::string data = xdg + "/Thornvale";
  std::string rom = home + "/Emulation/roms/gba/Thornvale (USA).gba";
  std::string bios = home + "/Emulation/bios/gba_bios.bin";
  std::string folder;  // the unpacked Thornvale/ folder, wherever it is now
  // The second build, under another umask, as the plain tar it compresses:
  // gzip -n gives the same bytes for the same tar, and the second gzip -9 of
  // 200 MB would be half the packing time.
  ProcResult packaged, repackaged;
  // What a shell sees with the host's tools hidden; status 125 when no
  // private mount namespace could be made.
  ProcResult hidden_view;
  bool tools_hidden() const { return hidden_view.status == 0; }

  std::string builder() const { return folder + "/ThornvaleBuilder"; }
  std::string sources() const { return folder + "/sources"; }
  std::string archive() const { return lines_of(packaged.out).back(); }

  ProcOptions env() const {
    ProcOptions o;
    o.env = {{"HOME", home}, {"XDG_DATA_HOME", xdg}, {"THV_BUILDER_DATA", std::nullopt},
             {"THV_BUILDER_SOURCES", std::nullopt}, {"USER", std::nullopt}, {"CC", std::nullopt},
             {"CXX", std::nullopt}, {"THV_GAME_ARGS_OUT", std::nullopt},
             {"CMAKE_C_COMPILER_LAUNCHER", std::nullopt}, {"CMAKE_CXX_COMPILER_LAUNCHER", std::nullopt}};
    o.cwd = tmp.path();
    o.timeout_seconds = 600;
    return o;
  }
  ProcResult run(std::vector<std::string> args, ProcOptions o) const {
    args.insert(args.begin(), builder());
    return run_process(args, o);
  }
  ProcResult run(std::vector<std::string> args) const { return run(std::move(args), env()); }
  // The builder on this machine with the host's tools hidden.
  ProcResult run_hidden(std::vector<std::string> args, ProcOptions o) const {
    args.insert(args.begin(), {"sh", THV_HIDE_HOST_TOOLS, builder()});
    return run_process(args, o);
  }

  // Moves the unpacked folder to tmp/place (renamed as its last part).
  void move_to(const std::string& place) {
    const fs::path to = tmp / place;
    fs::create_directories(to.parent_path());
    fs::rename(folder, to);
    folder = to.string();
  }

  World() {
    packaged = package(tmp / "dist one", "022");
    repackaged = package(tmp / "dist two", "077", {"--no-gzip"});
    if (packaged.status != 0) return;
    const fs::path place = tmp / kUnpackPlace;
    fs::create_directories(place);
    run_process({"tar", "-xzf", archive(), "-C", place.string()});
    folder = (place / "Thornvale").string();
    fs::create_directories(home + "/Emulation/roms/gba");
    fs::create_directories(home + "/Emulation/bios");
    run_process({THV_GEN_ASSETS, rom, bios});
    hidden_view = run_process({"sh", THV_HIDE_HOST_TOOLS, "sh", "-c", R"(
      for t in cc c++ gcc g++ cpp ld as ar cmake ninja; do
        command -v "$t" >/dev/null && echo "visible: $t"
      done
      for f in /usr/include/stdio.h /usr/include/c++ /usr/lib/gcc/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/crt1.o; do
        { [ -f "$f" ] || [ -d "$f" ]; } && echo "visible: $f"
      done
      echo checked)"});
  }
};

class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    world_ = new World;
    // First start, headless: the search finds the EmuDeck-style files.
    const World& w = *world_;
    first_ = new ProcResult(w.packaged.status != 0 ? ProcResult{}
                            : w.tools_hidden()     ? w.run_hidden({"--build"}, w.env())
                                                   : w.run({"--build"}));
  }
  static void TearDownTestSuite() {
    delete first_;
    delete world_;
  }
  void SetUp() override {
    ASSERT_EQ(world_->packaged.status, 0) << world_->packaged.out << world_->packaged.err;
    ASSERT_EQ(first_->status, 0) << first_->out << first_->err << read_file(world_->data + "/build.log");
  }
  static World* world_;
  static ProcResult* first_;
};
World* Package::world_ = nullptr;
ProcResult* Package::first_ = nullptr;

TEST_F(Package, ArchiveIsReproducibleAndHoldsOneFolder) {
  const World& w = *world_;
  ASSERT_EQ(w.repackaged.status, 0) << w.repackaged.err;
  const std::string name = fs::path(w.archive()).filename().string();
  EXPECT_TRUE(name.starts_with("Thornvale-" THV_VERSION "-synthetic-linux-")) << name;
  EXPECT_TRUE(name.ends_with(".tar.gz")) << name;
  // Built twice, under different umasks: the same bytes.
  const std::string second = lines_of(w.repackaged.out).back();
  EXPECT_TRUE(second.ends_with(".tar")) << second;
  const ProcResult same = run_process({"sh", "-c", "gzip -dc \"$0\" | cmp - \"$1\"", w.archive(), second});
  EXPECT_EQ(same.status, 0) << "the two archives differ: " << same.out << same.err;
  const std::string bytes = read_file(w.archive());
  // gzip header: no file name, no time.
  ASSERT_GT(bytes.size(), 10u);
  EXPECT_EQ(bytes[3] & 0x08, 0);
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0'));

  const ProcResult list = run_process({"tar", "-tvzf", w.archive(), "--numeric-owner", "--full-time"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::set<std::string> times, names;
  for (const std::string& line : lines_of(list.out)) {
    std::istringstream in(line);
    std::string mode, owner, size, day, time, path;
    in >> mode >> owner >> size >> day >> time >> path;
    EXPECT_EQ(owner, "0/0") << line;
    EXPECT_TRUE(path.starts_with("Thornvale/")) << line;
    EXPECT_TRUE(mode == "-rw-r--r--" || mode == "-rwxr-xr-x" || mode == "drwxr-xr-x" ||
                (mode == "lrwxrwxrwx" && path.starts_with("Thornvale/toolchain/")))
        << line;
    if (path == "Thornvale/ThornvaleBuilder" || path == "Thornvale/install-desktop-entry.sh") {
      EXPECT_EQ(mode, "-rwxr-xr-x") << line;
    }
    times.insert(day + " " + time);
    names.insert(path);
  }
  EXPECT_EQ(times.size(), 1u) << list.out;
  for (const char* expected : {"Thornvale/README.txt", "Thornvale/thornvale.svg", "Thornvale/sources/CMakeLists.txt",
                               "Thornvale/sources/game.toml", "Thornvale/sources/README.md",
                               "Thornvale/sources/agbxlate/bios/gba_bios.toml"})
    EXPECT_EQ(names.count(expected), 1u) << expected;
  for (const std::string& n : names) EXPECT_EQ(n.find("/build/"), std::string::npos) << n;

  const std::string readme = read_file(w.folder + "/README.txt");
  EXPECT_TRUE(readme.starts_with("TEST PACKAGE:")) << readme.substr(0, 200);
  EXPECT_NE(readme.find("Thornvale " THV_VERSION " for Linux"), std::string::npos);
  EXPECT_NE(readme.find("STAND-IN"), std::string::npos);
}

TEST_F(Package, FirstBuildNeedsNoCompilerOnTheMachine) {
  const World& w = *world_;
  if (!w.tools_hidden())
    GTEST_SKIP() << "the host's tools cannot be hidden here, so the first build ran beside them: "
                 << w.hidden_view.err;
  // In the namespace no compiler, linker, CMake, Ninja or header of the host is left.
  EXPECT_EQ(w.hidden_view.out, "checked\n") << w.hidden_view.err;

  // There the same builder without its toolchain folder cannot build...
  const fs::path bare = w.tmp / "bare";
  fs::create_directories(bare);
  fs::copy_file(w.builder(), bare / "ThornvaleBuilder");
  ProcOptions o = w.env();
  o.env["THV_BUILDER_SOURCES"] = w.sources();
  o.env["THV_BUILDER_DATA"] = w.tmp / "bare data";
  ProcResult r = run_process(
      {"sh", THV_HIDE_HOST_TOOLS, (bare / "ThornvaleBuilder").string(), "--check", "--rom", w.rom, "--bios", w.bios}, o);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.err,
            "The bundled compiler does not work. Extract the release zip again, keeping the toolchain folder next to "
            "the program.\n");

  // ...while the unpacked package built (SetUp) with its own compiler, and
  // the game starts there.
  const std::string log = read_file(w.data + "/build.log");
  EXPECT_NE(log.find("-- Check for working CXX compiler: " + w.folder + "/toolchain/bin/g++"), std::string::npos)
      << log;
  r = w.run_hidden({"--exit-code", "4"}, w.env());
  EXPECT_EQ(r.status, 4) << r.out << r.err;
  EXPECT_TRUE(r.out.starts_with("ThornvaleRecomp (stand-in): ROM verified")) << r.out;
}

TEST_F(Package, ToolchainIsRelocatableAndNeedsNoNewerCLibraryThanTheReadmeNames) {
  const World& w = *world_;
  const fs::path tools = w.folder + "/toolchain";
  const fs::path top = fs::canonical(w.folder);
  // Links are relative and stay inside the folder, so it works wherever it is unpacked.
  std::vector<std::string> programs;
  for (const auto& e : fs::recursive_directory_iterator(tools)) {
    if (e.is_symlink()) {
      const fs::path target = fs::read_symlink(e.path());
      EXPECT_TRUE(target.is_relative()) << e.path() << " -> " << target;
      std::error_code ec;
      const fs::path resolved = fs::canonical(e.path(), ec);
      EXPECT_FALSE(ec) << e.path() << " -> " << target;
      EXPECT_TRUE(resolved.string().starts_with(top.string() + "/")) << e.path() << " -> " << resolved;
    } else if (e.is_regular_file() && starts_like_elf(e.path())) {
      programs.push_back(e.path().string());
    }
  }
  ASSERT_GT(programs.size(), 10u);

  // The newest C library version any of its programs and libraries asks for
  // (the package's own readelf reads them) is at most the README's.
  std::vector<std::string> args{(tools / "bin/readelf").string(), "--dyn-syms", "--wide"};
  args.insert(args.end(), programs.begin(), programs.end());
  const ProcResult syms = run_process(args);
  ASSERT_EQ(syms.status, 0) << syms.err;
  int newest = 0;
  for (size_t at = 0; (at = syms.out.find("GLIBC_2.", at)) != std::string::npos;) {
    at += 8;
    int minor = 0;
    while (at < syms.out.size() && std::isdigit(static_cast<unsigned char>(syms.out[at])))
      minor = minor * 10 + (syms.out[at++] - '0');
    newest = std::max(newest, minor);
  }
  EXPECT_GE(newest, 34);
  const std::string readme = read_file(w.folder + "/README.txt");
  const size_t said = readme.find("glibc 2.");
  ASSERT_NE(said, std::string::npos);
  const std::string expected = "glibc 2." + std::to_string(newest) + " or newer";
  EXPECT_EQ(readme.substr(said, expected.size()), expected);
}

TEST_F(Package, FolderCMakeCannotTakeIsRefusedWithTheReason) {
  World& w = *world_;
  const std::string home = w.folder;
  for (const char* place : {"mit \\ Backslash", "mit \" Anf\xc3\xbchrungszeichen", "mit ; Semikolon"}) {
    SCOPED_TRACE(place);
    w.move_to(std::string(place) + "/Thornvale");
    const ProcResult r = w.run({"--check"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.err,
              "The bundled compiler does not work. Extract the release zip again, keeping the toolchain folder next "
              "to the program.\n");
    EXPECT_NE(read_file(w.data + "/build.log")
                  .find("This toolchain cannot work in a folder whose path holds a backslash, a double quote or a "
                        "semicolon, which CMake cannot take in a path: " +
                        w.folder + "/toolchain. Move the Thornvale folder to a folder without them.\n"),
              std::string::npos);
    fs::rename(w.folder, home);
    w.folder = home;
  }
  EXPECT_EQ(w.run({"--check"}).out, "pre-flight ok\n");
}

TEST_F(Package, UnpackedFolderFindsItsOwnSourcesAndWritesOnlyToTheDataFolder) {
  const World& w = *world_;
  const ProcResult r = w.run({"--paths"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 8u) << r.out;
  EXPECT_EQ(out[0], "sources : " + w.sources());
  EXPECT_EQ(out[1], "tools   : " + w.folder + "/toolchain");
  EXPECT_EQ(out[2], "data    : " + w.data);
  EXPECT_EQ(out[6], "stamp   : " + w.data + "/build.stamp");

  // The first start built from those sources and wrote nothing beside them.
  EXPECT_EQ(lines_of(first_->out).back(), "built: " + w.data + "/src/build/ThornvaleRecomp");
  EXPECT_EQ(lines_of(read_file(w.data + "/build.log"))[1], "-- sources: " + w.sources());
  const ProcResult list = run_process({"tar", "-tzf", w.archive()});
  std::set<std::string> listed;
  for (std::string n : lines_of(list.out)) {
    n = n.substr(std::string("Thornvale/").size());
    if (n.ends_with("/")) n.pop_back();
    if (!n.empty()) listed.insert(n);
  }
  const std::set<std::string> found = tree(w.folder);
  std::string extra, gone;
  for (const std::string& n : found) extra += listed.count(n) ? "" : " " + n;
  for (const std::string& n : listed) gone += found.count(n) ? "" : " " + n;
  EXPECT_EQ(extra, "") << "in the folder but not in the archive";
  EXPECT_EQ(gone, "") << "in the archive but not in the folder";
  EXPECT_FALSE(fs::exists(w.tmp / "pwned"));
}

TEST_F(Package, LaterStartsGoStraightToTheGame) {
  const World& w = *world_;
  ProcResult r = w.run({"--build"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "already up to date\n");

  ProcOptions o = w.env();
  o.env["THV_GAME_ARGS_OUT"] = w.tmp / "args";
  r = w.run({"--exit-code", "3"}, o);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_TRUE(r.out.starts_with("ThornvaleRecomp (stand-in): ROM verified")) << r.out;
  EXPECT_EQ(split_nul(read_file(w.tmp / "args")),
            (std::vector<std::string>{"--bios", w.bios, "--rom", w.rom, "--save-path", w.data + "/saves/thornvale.sav",
                                      "--state-dir", w.data + "/saves", "--exit-code", "3",
                                      w.data + "/src/game.toml"}));
  EXPECT_EQ(read_file(w.tmp / "args.cwd"), w.data + "\n");
  EXPECT_EQ(read_file(w.data + "/build.stamp"),
            "version=7\nrom=" THV_ROM_SHA1 "\nbios=" THV_BIOS_SHA1 "\nrom_path=" + w.rom + "\nbios_path=" + w.bios + "\n");
}

TEST_F(Package, MovedFolderStillFindsItsSources) {
  World& w = *world_;
  const std::string stamp = read_file(w.data + "/build.stamp");
  w.move_to(kMovedPlace);
  ProcResult r = w.run({"--paths"});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(lines_of(r.out)[0], "sources : " + w.sources());
  EXPECT_EQ(lines_of(r.out)[2], "data    : " + w.data);

  // Still built: the stamp stays in the data folder and the game starts.
  r = w.run({"--exit-code", "5"});
  EXPECT_EQ(r.status, 5) << r.err;
  r = w.run({"--check"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "pre-flight ok\n");
  // A rebuild stages from the folder's new place.
  r = w.run({"--build", "--rebuild"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(lines_of(read_file(w.data + "/build.log"))[1], "-- sources: " + w.sources());
  EXPECT_EQ(read_file(w.data + "/build.stamp"), stamp);
}

TEST_F(Package, DesktopEntryStartsTheBuilderWhereverTheFolderIs) {
  World& w = *world_;
  const std::string entry = w.xdg + "/applications/thornvale.desktop";
  auto install = [&](std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"sh", w.folder + "/install-desktop-entry.sh"});
    return run_process(args, w.env());
  };
  // GLib's launcher, as GNOME's menu starts an entry; it returns once the
  // builder is started, so wait for the game's record of its arguments.
  auto launch = [&](const std::string& record) {
    ProcOptions o = w.env();
    o.env["THV_GAME_ARGS_OUT"] = w.tmp / record;
    return run_process({"gio", "launch", entry}, o);
  };

  ProcResult r = install();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Added Thornvale to the application menu: " + entry + "\n");
  r = run_process({"desktop-file-validate", entry});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  r = launch("menu args");
  ASSERT_EQ(r.status, 0) << r.err << read_file(entry);
  ASSERT_TRUE(wait_for_file(w.tmp / "menu args.cwd", 60));
  EXPECT_EQ(split_nul(read_file(w.tmp / "menu args")).back(), w.data + "/src/game.toml");
  EXPECT_FALSE(fs::exists(w.tmp / "pwned"));

  // Moved: the old entry names a program that is gone, so the menu drops
  // it; installing again points it at the new place.
  w.move_to("nach dem Umzug \xc3\xa5/Thornvale");
  EXPECT_NE(launch("stale args").status, 0);
  ASSERT_EQ(install().status, 0);
  ASSERT_EQ(launch("moved args").status, 0) << read_file(entry);
  EXPECT_TRUE(wait_for_file(w.tmp / "moved args.cwd", 60));

  r = install({"--remove"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(Package, DesktopEntryRefusesFolderNamesAMenuCannotStart) {
  const World& w = *world_;
  for (const char* place : {"5% off", "two\nlines"}) {
    SCOPED_TRACE(place);
    const fs::path dir = w.tmp / ("refused/" + std::string(place));
    fs::create_directories(dir);
    fs::copy_file(w.folder + "/install-desktop-entry.sh", dir / "install-desktop-entry.sh");
    ProcOptions o = w.env();
    o.env["XDG_DATA_HOME"] = w.tmp / "refused xdg";
    const ProcResult r = run_process({"sh", (dir / "install-desktop-entry.sh").string()}, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(dir.string()), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(w.tmp / "refused xdg/applications/thornvale.desktop"));
  }
}

}  // namespace
