// The library as an integrator gets it: installed into a fresh prefix, the
// example host game built from outside the source tree against that prefix
// alone (pkg-config and find_package, real cmake and ninja), then run under
// an X server from a folder without assets. Its home page must be the
// build tree's example's picture: the same fonts and pictures, found
// through the install.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/test_util.h"
#include "testing/x_display.h"

namespace {

namespace fs = std::filesystem;
using thv::testing::ProcOptions;
using thv::testing::ProcResult;
using thv::testing::TempDir;

ProcResult run(const std::vector<std::string>& argv, const ProcOptions& o = {}) {
  ProcResult r = thv::testing::run_process(argv, o);
  EXPECT_EQ(r.status, 0) << argv[0] << " " << (argv.size() > 1 ? argv[1] : "") << "\n" << r.out << r.err;
  return r;
}

std::string trim(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  size_t at = 0;
  while ((at = s.find_first_not_of(" \n", at)) != std::string::npos) {
    const size_t end = s.find_first_of(" \n", at);
    out.push_back(s.substr(at, end - at));
    at = end;
  }
  return out;
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

Pixels load(const std::string& path) {
  Pixels p;
  int n = 0;
  unsigned char* px = stbi_load(path.c_str(), &p.width, &p.height, &n, 3);
  if (px) p.rgb.assign(px, px + static_cast<size_t>(p.width) * p.height * 3);
  stbi_image_free(px);
  return p;
}

// A host's run in dir with a hidden window driven by script.
ProcOptions window_options(const TempDir& dir, const std::string& script) {
  ProcOptions o;
  o.cwd = dir.path();
  o.timeout_seconds = 90;
  o.env = thv::testing::hidden_window_env(dir.path(), script);
  o.env["LAUNCHER_HOST_MOD_MS"] = "150";
  o.env["LAUNCHER_HOST_ROM_CFG"] = dir / "rom.cfg";
  return o;
}

// The home page, pictured by the host at `program` run in a fresh folder
// (no assets in it or beside the program).
std::string home_picture(const std::string& program, const std::string& name) {
  TempDir dir;
  const ProcOptions o = window_options(dir, "await:mods;view:dashboard;wait:2;shot:" + (dir / "home.png") + ";quit");
  const ProcResult r = thv::testing::run_process({program}, o);
  EXPECT_EQ(r.status, 1) << program << "\n" << r.err;
  EXPECT_EQ(r.err.find("no flag sheet"), std::string::npos) << r.err;
  const std::string kept = std::string(THV_PICTURE_DIR) + "/" + name;
  thv::testing::make_dirs(THV_PICTURE_DIR);
  std::error_code ec;
  fs::copy_file(dir / "home.png", kept, fs::copy_options::overwrite_existing, ec);
  EXPECT_FALSE(ec) << program << " took no picture";
  return kept;
}

// Pixels of b that differ from a's by more than a rounding step.
size_t differing(const Pixels& a, const Pixels& b) {
  size_t n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(a.rgb[i + c] - b.rgb[i + c]) > 2) {
        ++n;
        break;
      }
  return n;
}

TEST(InstalledLibrary, AHostBuiltAgainstTheInstallDrawsWhatTheExampleDraws) {
  if (thv::testing::x_display().empty()) GTEST_SKIP() << "no X server";
  TempDir work;
  const std::string prefix = work / "prefix";
  run({THV_CMAKE, "--install", THV_BUILD_DIR, "--prefix", prefix, "--component", "tesselui"});

  // The example's C sources, whatever files it has.
  std::vector<std::string> sources;
  for (const auto& e : fs::directory_iterator(THV_HOST_SOURCES))
    if (e.path().extension() == ".c") sources.push_back(e.path().string());
  ASSERT_FALSE(sources.empty());
  const std::string define = "-DTHV_DEMO_ROM_SHA1=\"" THV_DEMO_ROM_SHA1 "\"";
  const std::string bios_define = "-DTHV_DEMO_BIOS_SHA1=\"" THV_DEMO_BIOS_SHA1 "\"";

  // pkg-config, with the prefix as its only extra place. The file names
  // only modules and libraries that exist beyond Debian.
  ProcOptions pc;
  pc.env = {{"PKG_CONFIG_PATH", prefix + "/lib/pkgconfig"}, {"PKG_CONFIG_LIBDIR", std::nullopt}};
  // sdl2, and freetype2 where the colour emoji back end is FreeType's.
  std::string requires_expected = THV_PC_REQUIRES;
  std::replace(requires_expected.begin(), requires_expected.end(), ' ', '\n');
  EXPECT_EQ(trim(run({THV_PKG_CONFIG, "--print-requires", "tesselui"}, pc).out), requires_expected);
  const std::string cflags = run({THV_PKG_CONFIG, "--cflags", "tesselui"}, pc).out;
  const std::string libs = run({THV_PKG_CONFIG, "--libs", "tesselui"}, pc).out;
  EXPECT_EQ(libs.find("thv_"), std::string::npos) << libs;
  EXPECT_NE(libs.find("-limgui"), std::string::npos) << libs;
  // A host with a Dear ImGui of its own leaves the library's out.
  const std::string own_imgui = run({THV_PKG_CONFIG, "--define-variable=imgui_libs=", "--libs", "tesselui"}, pc).out;
  EXPECT_EQ(own_imgui.find("-limgui"), std::string::npos) << own_imgui;
  std::vector<std::string> cc = {THV_C_COMPILER, "-std=c11", define, bios_define};
  for (const std::string& w : words(cflags)) cc.push_back(w);
  cc.insert(cc.end(), sources.begin(), sources.end());
  cc.push_back("-o");
  cc.push_back(work / "host_pc");
  for (const std::string& w : words(libs)) cc.push_back(w);
  run(cc);

  // README's smallest host builds the same way and acts on the window's
  // result (1: the user closed it).
  std::vector<std::string> first = {THV_C_COMPILER, "-std=c11", "-Wall", "-Wextra", "-Werror"};
  for (const std::string& w : words(cflags)) first.push_back(w);
  first.insert(first.end(), {THV_FIRST_HOST, "-o", work / "first_host"});
  for (const std::string& w : words(libs)) first.push_back(w);
  run(first);
  {
    TempDir dir;
    const ProcResult r = thv::testing::run_process({work / "first_host"}, window_options(dir, "wait:2;quit"));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(fs::exists(dir / "launcher-window.ini")) << "the window size was not kept";
  }

  // find_package from a C-only project outside the source tree.
  const std::string project = work / "cmake_host";
  thv::testing::write_file(project + "/CMakeLists.txt",
                           "cmake_minimum_required(VERSION 3.20)\n"
                           "project(host LANGUAGES C)\n"
                           "find_package(tesselui 7 REQUIRED)\n"
                           "file(GLOB sources \"" THV_HOST_SOURCES "/*.c\")\n"
                           "add_executable(host ${sources})\n"
                           "target_compile_definitions(host PRIVATE THV_DEMO_ROM_SHA1=\"" THV_DEMO_ROM_SHA1 "\"\n"
                           "  THV_DEMO_BIOS_SHA1=\"" THV_DEMO_BIOS_SHA1 "\")\n"
                           "target_link_libraries(host PRIVATE tesselui::tesselui)\n"
                           "if(NOT IS_DIRECTORY \"${TESSELUI_ASSET_DIR}/img\")\n"
                           "  message(FATAL_ERROR \"no pictures in ${TESSELUI_ASSET_DIR}\")\n"
                           "endif()\n");
  run({THV_CMAKE, "-S", project, "-B", project + "/build", "-G", "Ninja", "-DCMAKE_MAKE_PROGRAM=" THV_MAKE_PROGRAM,
       "-DCMAKE_C_COMPILER=" THV_C_COMPILER, "-DCMAKE_PREFIX_PATH=" + prefix});
  run({THV_CMAKE, "--build", project + "/build"});

  const Pixels example = load(home_picture(THV_LAUNCHER_HOST, "home_build_tree.png"));
  ASSERT_EQ(example.width, 1100);
  ASSERT_EQ(example.height, 880);
  for (const auto& [program, name] : std::vector<std::pair<std::string, std::string>>{
           {work / "host_pc", "home_pkg_config.png"}, {project + "/build/host", "home_find_package.png"}}) {
    const Pixels installed = load(home_picture(program, name));
    ASSERT_EQ(installed.width, example.width) << name;
    ASSERT_EQ(installed.height, example.height) << name;
    EXPECT_EQ(differing(example, installed), 0u) << name << " differs from the build tree's example";
  }
}

}  // namespace

namespace {

// The install's stamp tool writes the data folder only into the library's
// marked 1024-byte array (marker, path, zeros to its end): a marker in
// other bytes, a path that does not fit or a file without the array is
// left as it was.
TEST(StampAssets, WritesOnlyIntoTheMarkedArray) {
  const std::string marker = "TESSELUI_INSTALLED_ASSETS:";
  const std::string head = std::string("\x7f" "ELF", 4) + std::string(60, '\x01');
  const std::string tail(32, '\x02');
  auto array = [&](const std::string& path) {
    std::string a = marker + path;
    return a + std::string(1024 - a.size(), '\0');
  };
  struct Case {
    const char* name;
    std::string before;
    std::string folder;
    int status;
    std::string after;  // empty: unchanged
  };
  const std::vector<Case> cases = {
      {"fresh", head + array("") + tail, "/p/share/tesselui/assets", 0, head + array("/p/share/tesselui/assets") + tail},
      {"installed again elsewhere", head + array("/a/much/longer/prefix/share/assets") + tail, "/b", 0,
       head + array("/b") + tail},
      {"the marker in a string table", head + marker + std::string(2000, 'x'), "/p", 1, ""},
      {"no marker", head + tail, "/p", 1, ""},
      {"a folder too long for the array", head + array("") + tail, "/" + std::string(1000, 'd'), 1, ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string lib = dir / "libtesselui.a";
    thv::testing::write_file(lib, c.before);
    const ProcResult r = thv::testing::run_process({THV_STAMP_TOOL, lib, c.folder});
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    EXPECT_EQ(thv::testing::read_file(lib), c.after.empty() ? c.before : c.after) << c.name;
  }
}

}  // namespace
