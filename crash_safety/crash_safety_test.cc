// Every file writer killed with SIGKILL at random moments of its writes: the
// file must always hold the old or the new content, byte for byte, and the
// temporaries that killed writers leave behind must not pile up.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "testing/test_util.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using thv::testing::read_file;
using thv::testing::run_process;
using thv::testing::TempDir;
using thv::testing::write_file;

constexpr int kKills = 40;

struct Case {
  const char* writer;
  const char* file;      // the path (in the test's folder) the writer expects or gets
  const char* previous;  // content before the first write, when the writer has only one content
};

const Case kCases[] = {
    {"settings", "config.ini", nullptr},  {"keybinds", "keybinds.ini", nullptr},
    {"psx", "keybinds.ini", nullptr},     {"nes", "keybinds.ini", nullptr},
    {"n64", "input.cfg", nullptr},        {"genesis", "settings.ini", nullptr},
    {"gb", "settings.ini", nullptr},      {"pad", "input.ini", nullptr},
    {"moderation", "moderation.ini", nullptr}, {"memcard", "card.mcd", "an old card\n"},
    {"stamp", "build.stamp", nullptr},
    {"window_size", "launcher-window.ini", nullptr},
    // The model names the copy in the cache folder by the ROM's and the
    // patch's digests, so it has one content.
    {"rom_cache", "cache/Game.gba", "an older copy\n"},
    {"network", "saves/netplay/network settings", nullptr},
};

struct Written {
  std::string file;                // the file the writer wrote
  std::chrono::microseconds took;  // how long the write took, without the process's start
};

// One write in a process of its own.
Written write_once(const std::string& writer, const std::string& path, int variant) {
  auto r = run_process({CRASH_WRITER_EXE, writer, path, "once", std::to_string(variant)});
  EXPECT_EQ(r.status, 0) << r.err;
  // The driver's last line; writers may print their own lines before it.
  if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  const size_t nl = r.out.rfind('\n');
  const std::string last = nl == std::string::npos ? r.out : r.out.substr(nl + 1);
  const size_t space = last.find(' ');
  if (space == std::string::npos) return {};
  return {last.substr(space + 1), std::chrono::microseconds(std::atoll(last.c_str()))};
}

// Starts the writer looping over its two contents; returns once it writes.
pid_t start_loop(const std::string& writer, const std::string& path) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<std::string> args = {CRASH_WRITER_EXE, writer, path, "loop"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, CRASH_WRITER_EXE, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  char buf[6] = {};
  size_t got = 0;
  while (pid > 0 && got < 6) {
    ssize_t n = ::read(fds[0], buf + got, 6 - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fds[0]);
  return pid;
}

std::vector<std::string> temporaries(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(".tmp") != std::string::npos) out.push_back(e.path().filename().string());
  return out;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.writer; }

class CrashSafety : public ::testing::TestWithParam<Case> {};

TEST_P(CrashSafety, KilledWriterLeavesOldOrNewFile) {
  const Case& c = GetParam();
  // The two contents: what the file holds after variant 1, then after 0.
  TempDir dir;
  const std::string arg = dir / c.file;
  const std::string path = write_once(c.writer, arg, 0).file;
  ASSERT_FALSE(path.empty());
  // Kills land anywhere in about two writes of the looping writer, which
  // starts writing when it says it is ready (slow machines and sanitizer
  // builds write slower).
  const Written second = write_once(c.writer, arg, 1);
  ASSERT_EQ(second.file, path);
  const auto span = std::max<std::chrono::microseconds::rep>(50000, 2 * second.took.count());
  const std::string new_content = read_file(path);
  ASSERT_FALSE(new_content.empty());
  write_once(c.writer, arg, 0);
  std::string old_content = read_file(path);
  if (c.previous) {
    old_content = c.previous;
    write_file(path, old_content);
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<long> delay_us(0, static_cast<long>(span));
  int changed = 0;
  for (int i = 0; i < kKills; ++i) {
    const pid_t pid = start_loop(c.writer, arg);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A writer that ended by itself (a failed write, SIGPIPE) was not
    // killed mid-write: that proves nothing.
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed) << "kill " << i << ": the writer ended by itself, wait status " << status;
    const std::string now = read_file(path);
    ASSERT_TRUE(now == old_content || now == new_content)
        << "kill " << i << " left " << now.size() << " bytes:\n" << now.substr(0, 400);
    if (now != old_content) ++changed;
  }
  EXPECT_GT(changed, 0) << "no kill landed after a completed write";

  // A later write of the same file clears what killed writers left.
  write_once(c.writer, arg, 1);
  EXPECT_EQ(read_file(path), new_content);
  EXPECT_EQ(temporaries(fs::path(path).parent_path().string()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Writers, CrashSafety, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.writer); });

}  // namespace
