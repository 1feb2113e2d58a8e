// The setup job runner with real detached threads: the game's callbacks
// block on a latch so that each step of a job can be observed from the
// polling side.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "model/record.h"
#include "model/setup/setup_jobs.h"
#include "testing/test_util.h"

namespace tesselui {
namespace {

using thv::testing::TempDir;
using thv::testing::wait_until;
using thv::testing::write_file;

// A gate the callback waits on; the test opens it step by step.
struct Latch {
  // The mutex guards both counters, and the one condition variable wakes the worker and the test
  // alike.
  std::mutex mu;
  std::condition_variable cv;
  // Counts open() calls; the worker's wait(step) passes once this is at least step, so extra opens
  // past the last step do no harm.
  int opened = 0;
  // The step the worker last arrived at, letting the test know the callback is parked before it
  // polls.
  int reached = 0;
  void open() {
    std::lock_guard<std::mutex> l(mu);
    opened++;
    cv.notify_all();
  }
  // Records the step, wakes any wait_reached, then blocks until open() has been called step times;
  // work() waits on steps 1, 2 and 3 in turn, so three opens carry it to its end.
  void wait(int step) {  // called by the worker
    std::unique_lock<std::mutex> l(mu);
    reached = step;
    cv.notify_all();
    cv.wait(l, [&] { return opened >= step; });
  }
  // Returns once the worker is parked at step or beyond, so anything the callback reported before
  // that wait is already in the record when the test polls.
  void wait_reached(int step) {
    std::unique_lock<std::mutex> l(mu);
    cv.wait(l, [&] { return reached >= step; });
  }
};

struct FakeGame {
  Latch latch;
  // Return value of the job callbacks: 1 for success, 0 for failure; stays 1 unless a test changes
  // it.
  int result = 1;
  std::string out;           // written into the output buffer
  std::string err;           // written into the error buffer on failure
  std::string seen_input;
  // The toolchain mode the ensure_toolchain callback last received; 0 means it was never called.
  int seen_mode = 0;
  std::string seen_zip;
  // Incremented by each job callback, so a start that was refused or never reached its worker
  // leaves it unchanged.
  int calls = 0;
  // Counts save_setup_files calls made by the model.
  int saves = 0;
  // What the game's bios_ready callback answers, read by the model when it refreshes its BIOS
  // state.
  int bios_ready = 0;
  // What the fake toolchain_present and toolchain_update_pending callbacks answer in the
  // EnsureToolchain test.
  int present = 0;
  int update = 0;
};

FakeGame& G(void* u) { return *static_cast<FakeGame*>(u); }

// Reports progress twice, each after the latch opened one more step.
int32_t work(void* u, const char* in, char* out, int32_t out_size, char* err, int32_t err_size,
             RecompLauncherCProgressFn progress, void* job) {
  // Parks at step 1 before any report, so the first poll after a start still sees the initial
  // progress of -1.
  FakeGame& g = G(u);
  g.calls++;
  g.seen_input = in ? in : "";
  g.latch.wait(1);
  if (progress) progress(job, 0.25f, "Extracting tracks");
  g.latch.wait(2);
  // A negative fraction updates only the text; the ProgressUpdates test checks that the bar keeps
  // 0.25.
  if (progress) progress(job, -1.0f, "Translating");
  // The result and output are written only after the third open, so a test can poll a running job
  // as long as it likes.
  g.latch.wait(3);
  if (out) std::snprintf(out, static_cast<size_t>(out_size), "%s", g.out.c_str());
  // On failure the error text is written even when err is empty, which makes the model fall back
  // to its default failure text.
  if (!g.result) std::snprintf(err, static_cast<size_t>(err_size), "%s", g.err.c_str());
  return g.result;
}

// Finishes at once without progress reports, for tests that only care about the outcome.
int32_t quick(void* u, const char* in, char* out, int32_t out_size, char* err, int32_t err_size,
              RecompLauncherCProgressFn, void*) {
  FakeGame& g = G(u);
  g.calls++;
  g.seen_input = in ? in : "";
  std::snprintf(out, static_cast<size_t>(out_size), "%s", g.out.c_str());
  if (!g.result) std::snprintf(err, static_cast<size_t>(err_size), "%s", g.err.c_str());
  return g.result;
}

// Set when a worker started by start_and_report returns, which is after it
// marked the record finished.
std::atomic<bool> worker_returned{false};

// Worker starter installed with set_setup_job_thread_starter; it runs the same body as a normal
// worker but also raises worker_returned, so a test can wait until the record is really released.
bool start_and_report(LauncherSetupJob* job) {
  std::thread([job] {
    prep_thread_main(job);
    worker_returned = true;
  }).detach();
  return true;
}

// Each test gets a fresh model bound to a fresh fake game; teardown drains any job still running
// before the model is destroyed.
class SetupJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.callback_user_data = &fake_;
    // Only these two callbacks are set for every test; the job callbacks are assigned per test,
    // and a null one turns the matching start into an error message.
    game_.save_setup_files = [](void* u) { G(u).saves++; };
    game_.bios_ready = [](void* u) { return static_cast<int32_t>(G(u).bios_ready); };
    m_ = launcher_model_create();
    launcher_model_init(m_, nullptr, &game_, nullptr);
  }
  void TearDown() override {
    // Draining first keeps a worker from writing into a record whose model is gone, and it
    // restores the default thread starter so the next test starts real workers.
    finish();
    launcher_model_destroy(m_);
    set_setup_job_thread_starter(nullptr);
  }
  // Opens the latch fully and polls until the job was collected.
  void finish() {
    // Three opens carry work() past all its steps; for quick callbacks they are harmless.
    for (int i = 0; i < 3; ++i) fake_.latch.open();
    poll_until_idle();
  }
  void poll_until_idle() {
    wait_until(
        [&] {
          // Polls only while the model believes a job runs, and stops as soon as the outcome has
          // been collected; it gives up after five seconds.
          if (m_->setup.job_running) launcher_model_poll_prepare_disc(m_);
          return !m_->setup.job_running;
        },
        std::chrono::seconds(5));
  }
  TempDir dir_;
  FakeGame fake_;
  // Zero-initialised, so every callback is null until a test sets it.
  RecompLauncherCGame game_{};
  LauncherModel* m_ = nullptr;
};

// Walks one rebuild through each latch step, polling between steps to see the model copy progress
// and text out of the shared record.
TEST_F(SetupJobs, ProgressUpdatesBarAndBusyTextNegativeOnlyText) {
  game_.rebuild = work;
  launcher_model_set_rom(m_, "/games/disc.cue");
  launcher_model_start_rebuild(m_);
  // The model holds the job as running from the moment of the start, before the worker has
  // reported anything.
  ASSERT_EQ(m_->setup.job_running, 1);
  EXPECT_STREQ(m_->setup.job_busy_text, "Building game…");
  EXPECT_FLOAT_EQ(m_->setup.job_progress, -1.0f);
  fake_.latch.open();
  // After one open the worker has made the 0.25 report and is parked at step 2.
  fake_.latch.wait_reached(2);
  launcher_model_poll_prepare_disc(m_);
  EXPECT_FLOAT_EQ(m_->setup.job_progress, 0.25f);
  EXPECT_STREQ(m_->setup.job_busy_text, "Extracting tracks");
  EXPECT_EQ(m_->setup.job_running, 1);
  fake_.latch.open();
  fake_.latch.wait_reached(3);
  launcher_model_poll_prepare_disc(m_);
  EXPECT_FLOAT_EQ(m_->setup.job_progress, 0.25f);  // a negative fraction keeps the bar
  EXPECT_STREQ(m_->setup.job_busy_text, "Translating");
  // The spinner advances on polls while the job runs.
  EXPECT_GT(m_->setup.job_spinner, 0.0f);
  // A second start while it runs is refused.
  launcher_model_start_rebuild(m_);
  // Still 1: the refused second start never reached a callback.
  EXPECT_EQ(fake_.calls, 1);
  fake_.out = "/build/game-new";
  finish();
  EXPECT_EQ(m_->setup.job_running, 0);
  EXPECT_STREQ(m_->setup.job_result, "Build complete.");
  EXPECT_STREQ(m_->relaunch_exe, "/build/game-new");
  // relaunch_exe takes the build output, but without relaunch_after_build no relaunch action is
  // raised.
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_NONE);
  EXPECT_EQ(fake_.seen_input, "/games/disc.cue");
}

// The three build-like kinds share the relaunch path: each success sets the restart text, the
// relaunch action and the new executable.
TEST_F(SetupJobs, RebuildWithRelaunchEndsWithActionThree) {
  struct {
    int kind;
    const char* restart;
  } cases[] = {{LAUNCHER_JOB_REBUILD, "Build complete — restarting…"},
               {LAUNCHER_JOB_PGO, "FMV optimize complete — restarting…"},
               {LAUNCHER_JOB_FMV_TIMING, "FMV timing applied — restarting…"}};
  game_.rebuild = game_.pgo_optimize = game_.fmv_timing = quick;
  launcher_model_set_rom(m_, "/games/disc.cue");
  m_->setup.relaunch_after_build = 1;
  fake_.out = "/build/game-rebuilt";
  for (const auto& c : cases) {
    // Cleared because the previous case left the relaunch action set.
    m_->action = 0;
    if (c.kind == LAUNCHER_JOB_REBUILD) launcher_model_start_rebuild(m_);
    else if (c.kind == LAUNCHER_JOB_PGO) launcher_model_pgo_confirm_accept(m_);
    else launcher_model_fmv_timing_confirm_accept(m_);
    poll_until_idle();
    EXPECT_STREQ(m_->setup.job_result, c.restart);
    EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_RELAUNCH);
    EXPECT_STREQ(m_->relaunch_exe, "/build/game-rebuilt");
  }
  // One save for each of the three relaunching jobs.
  EXPECT_EQ(fake_.saves, 3);
}

// With auto_build_after_disc, collecting a successful disc job makes its output the ROM and starts
// the rebuild in the same poll, so job_running never drops to 0 in between.
TEST_F(SetupJobs, ChainedDiscThenRebuild) {
  const std::string cue = dir_ / "disc.cue";
  const std::string prepared = dir_ / "prepared.bin";
  write_file(cue, "FILE");
  write_file(prepared, "BIN");
  game_.prepare_disc = work;
  game_.rebuild = quick;
  m_->setup.auto_build_after_disc = 1;
  launcher_model_start_prepare_disc(m_, cue.c_str());
  ASSERT_EQ(m_->setup.job_running, 1);
  // The chosen image becomes the ROM at once, before the disc job finishes.
  EXPECT_STREQ(launcher_model_rom_path(m_), cue.c_str());
  EXPECT_STREQ(m_->setup.job_busy_text, "Preparing disc image…");
  fake_.out = prepared;
  for (int i = 0; i < 3; ++i) fake_.latch.open();
  // Poll until the disc job was collected and the rebuild began.
  wait_until(
      [&] {
        // Polls without checking job_running, because the job stays running across the switch from
        // the disc job to the rebuild.
        launcher_model_poll_prepare_disc(m_);
        return std::strcmp(m_->setup.job_busy_text, "Sources ready — starting build…") == 0;
      },
      std::chrono::seconds(5));
  EXPECT_EQ(m_->setup.job_running, 1);
  EXPECT_STREQ(m_->setup.job_busy_text, "Sources ready — starting build…");
  EXPECT_STREQ(launcher_model_rom_path(m_), prepared.c_str());
  poll_until_idle();
  EXPECT_EQ(fake_.calls, 2);
  // The rebuild received the prepared image, not the original cue.
  EXPECT_EQ(fake_.seen_input, prepared);
  EXPECT_STREQ(m_->setup.job_result, "Build complete.");
  // The chained build leaves the media unconfirmed, unlike the plain disc job below.
  EXPECT_EQ(m_->setup.setup_media_confirmed, 0);
}

// prepare_disc_plain takes no progress callback; job_success_texts indexed by the disc kind (0)
// replaces the success message.
TEST_F(SetupJobs, DiscWithoutAutoBuildAndThePlainVariant) {
  game_.prepare_disc_plain = [](void* u, const char*, char* out, int32_t n, char*, int32_t) {
    G(u).calls++;
    std::snprintf(out, static_cast<size_t>(n), "%s", G(u).out.c_str());
    return 1;
  };
  game_.job_success_texts[0] = "Your disc is ready.";
  fake_.out = "/games/prepared.bin";
  launcher_model_start_prepare_disc(m_, "/games/disc.cue");
  poll_until_idle();
  EXPECT_STREQ(m_->setup.job_result, "Your disc is ready.");
  // The disc step now counts as done for the wizard through this flag.
  EXPECT_EQ(m_->setup.setup_media_confirmed, 1);
  EXPECT_STREQ(launcher_model_rom_path(m_), "/games/prepared.bin");
}

// Checks that refusals happen before any job and produce a message, and that failed jobs show the
// game's error text when it wrote one, otherwise a default.
TEST_F(SetupJobs, FailuresAndMissingCallbacks) {
  // Rebuild without a ROM.
  game_.rebuild = quick;
  launcher_model_start_rebuild(m_);
  EXPECT_EQ(m_->setup.job_running, 0);
  EXPECT_STREQ(m_->setup.job_result, "Select a ROM before rebuilding.");
  // BIOS without the callback.
  std::strcpy(m_->setup.bios_path, "/bios/scph.bin");
  launcher_model_begin_bios_prepare(m_);
  EXPECT_EQ(m_->setup.job_running, 0);
  EXPECT_STREQ(m_->setup.job_result, "No BIOS prepare callback.");
  // Failures: the game's text, else the default.
  launcher_model_set_rom(m_, "/games/disc.cue");
  // quick now fails, writing an empty error text.
  fake_.result = 0;
  fake_.bios_ready = 1;
  launcher_model_start_rebuild(m_);
  poll_until_idle();
  // The game left its error text empty, so the default is used.
  EXPECT_STREQ(m_->setup.job_result, "Rebuild failed.");
  // The model asked the game's bios_ready callback again when it collected the failed build.
  EXPECT_EQ(m_->setup.bios_ready, 1);  // refreshed after a failed build
  fake_.err = "ninja: build stopped";
  launcher_model_start_rebuild(m_);
  poll_until_idle();
  EXPECT_STREQ(m_->setup.job_result, "ninja: build stopped");
  // BIOS success: output "ok", the default text.
  game_.prepare_bios = [](void* u, const char* in, char*, int32_t, RecompLauncherCProgressFn, void*) {
    G(u).seen_input = in;
    return 1;
  };
  // fake_.result is still 0, but this lambda returns 1 regardless.
  fake_.bios_ready = 0;
  launcher_model_begin_bios_prepare(m_);
  EXPECT_STREQ(m_->setup.job_title, "Prepare this BIOS");
  EXPECT_STREQ(m_->setup.job_busy_text, "Compiling your BIOS for this build…");
  poll_until_idle();
  EXPECT_STREQ(m_->setup.job_result, "BIOS ready.");
  EXPECT_EQ(fake_.seen_input, "/bios/scph.bin");
}

// When the starter reports failure, the model must hand back the record and clear its busy state,
// and no callback may run.
TEST_F(SetupJobs, AFailedThreadStartEndsInAMessage) {
  set_setup_job_thread_starter([](LauncherSetupJob*) { return false; });
  game_.rebuild = quick;
  launcher_model_set_rom(m_, "/games/disc.cue");
  launcher_model_start_rebuild(m_);
  EXPECT_EQ(m_->setup.job_running, 0);
  EXPECT_STREQ(m_->setup.job_busy_text, "");
  EXPECT_STREQ(m_->setup.job_result, "Failed to start prepare thread.");
  EXPECT_EQ(fake_.calls, 0);
}

// Starts every job kind on m; the toolchain kind needs automatic download.
void start_kind(LauncherModel* m, int kind) {
  // Kind 5 falls to the default branch, so every value outside 0 to 4 starts a BIOS job.
  switch (kind) {
    case LAUNCHER_JOB_PREPARE_DISC: launcher_model_start_prepare_disc(m, "/games/disc.cue"); break;
    case LAUNCHER_JOB_REBUILD: launcher_model_start_rebuild(m); break;
    case LAUNCHER_JOB_TOOLCHAIN: launcher_model_start_ensure_toolchain(m); break;
    case LAUNCHER_JOB_PGO: launcher_model_pgo_confirm_accept(m); break;
    case LAUNCHER_JOB_FMV_TIMING: launcher_model_fmv_timing_confirm_accept(m); break;
    default: launcher_model_begin_bios_prepare(m); break;
  }
}

int32_t quick_toolchain(void* u, int32_t mode, const char*, char*, int32_t, RecompLauncherCProgressFn, void*) {
  G(u).calls++;
  G(u).seen_mode = mode;
  return 1;
}

int32_t quick_bios(void* u, const char*, char*, int32_t, RecompLauncherCProgressFn, void*) {
  G(u).calls++;
  return 1;
}

// For each kind, a refused thread start must release the record completely: the same start with
// the default starter must then run the callback exactly once.
TEST_F(SetupJobs, AFailedThreadStartLeavesNoTraceForAnyKind) {
  game_.prepare_disc = game_.rebuild = game_.pgo_optimize = game_.fmv_timing = quick;
  game_.ensure_toolchain = quick_toolchain;
  game_.prepare_bios = quick_bios;
  // Portable toolchain plus automatic download makes the toolchain start a real job; without them
  // it ends at once or is refused, as EnsureToolchain shows.
  game_.uses_portable_toolchain = 1;
  m_->setup.toolchain_auto_download = 1;
  std::strcpy(m_->setup.bios_path, "/bios/gba_bios.bin");
  // The disc job's output becomes the ROM, so pointing it at the same image keeps the ROM the same
  // for the kinds that follow.
  fake_.out = "/games/disc.cue";
  launcher_model_set_rom(m_, "/games/disc.cue");
  for (int kind = 0; kind <= 5; ++kind) {
    SCOPED_TRACE(kind);
    set_setup_job_thread_starter([](LauncherSetupJob*) { return false; });
    start_kind(m_, kind);
    EXPECT_EQ(m_->setup.job_running, 0);
    EXPECT_STREQ(m_->setup.job_result, "Failed to start prepare thread.");
    set_setup_job_thread_starter(nullptr);
    const int calls = fake_.calls;
    start_kind(m_, kind);
    EXPECT_EQ(m_->setup.job_running, 1) << "a failed start must not block the next one";
    poll_until_idle();
    EXPECT_EQ(fake_.calls, calls + 1);
  }
}

// A model destroyed while its worker runs leaves the record owned until that worker ends; the
// result must then be discarded rather than reach the next model.
TEST_F(SetupJobs, AClosedWindowsJobIsDroppedAndFreesTheRecordWhenItsWorkerEnds) {
  set_setup_job_thread_starter(start_and_report);
  worker_returned = false;
  game_.rebuild = work;
  game_.ensure_toolchain = quick_toolchain;
  game_.uses_portable_toolchain = 1;
  fake_.result = 0;
  fake_.err = "old rebuild failed";
  LauncherModel* closed = launcher_model_create();
  launcher_model_init(closed, nullptr, &game_, "/games/disc.cue");
  launcher_model_start_rebuild(closed);
  ASSERT_EQ(closed->setup.job_running, 1);
  // Parked at step 1, the worker is inside the callback when the window closes.
  fake_.latch.wait_reached(1);
  launcher_model_destroy(closed);  // the window closes while the job runs

  // A later window: nothing may start while the old worker still runs,
  // the toolchain start included.
  launcher_model_set_rom(m_, "/games/disc.cue");
  m_->setup.toolchain_auto_download = 1;
  // Both starts are refused while the old worker holds the record, the toolchain included.
  launcher_model_start_ensure_toolchain(m_);
  launcher_model_start_rebuild(m_);
  EXPECT_EQ(m_->setup.job_running, 0);
  // 0 shows the toolchain callback was never called.
  EXPECT_EQ(fake_.seen_mode, 0);
  EXPECT_EQ(fake_.calls, 1);

  for (int i = 0; i < 3; ++i) fake_.latch.open();
  // Waits for the worker itself to return, not for a poll, because no live model owns the record
  // any more.
  ASSERT_TRUE(wait_until([] { return worker_returned.load(); }, std::chrono::seconds(5)));
  // The old result went nowhere; the record is free for the new window.
  launcher_model_start_ensure_toolchain(m_);
  ASSERT_EQ(m_->setup.job_running, 1);
  poll_until_idle();
  // Mode 1, install, because no toolchain_present callback is set and so the tools are not
  // present.
  EXPECT_EQ(fake_.seen_mode, 1);
  EXPECT_EQ(m_->setup.toolchain_done, 1);
  EXPECT_STREQ(m_->setup.job_result, "") << "the closed window's failure is not this job's result";
}

// Runs the worker body on a local record with no thread, checking how it fails when the game lacks
// the callback for the record's kind.
TEST_F(SetupJobs, WorkerWithoutCallbackReportsIt) {
  // The record says kind 5 but the game has no callback: the worker itself
  // reports the missing callback (a kind above 5 counts as 0).
  LauncherSetupJob job{};
  job.model = m_;
  job.kind = LAUNCHER_JOB_PREPARE_BIOS;
  prep_thread_main(&job);
  EXPECT_EQ(job.finished, 1);
  EXPECT_EQ(job.success, 0);
  EXPECT_STREQ(job.error_text, "No BIOS prepare callback.");
  job.kind = 9;
  prep_thread_main(&job);
  EXPECT_STREQ(job.error_text, "No prepare callback.");
  // 3 × 512 + 2 × 256 bytes of text is 2048, plus an 8-byte pointer, a 4-byte float and five
  // 4-byte integers, 2080 in all, with no padding.
  EXPECT_EQ(sizeof(LauncherSetupJob), 2080u);
}

// Walks the toolchain start through its branches: nothing to do, no callback, nothing to install
// from, install, update, install from a zip, already present, and failure.
TEST_F(SetupJobs, EnsureToolchain) {
  // Not using the portable tools: done at once.
  launcher_model_start_ensure_toolchain(m_);
  // Without uses_portable_toolchain there is nothing to install, so the step completes without a
  // job.
  EXPECT_EQ(m_->setup.toolchain_done, 1);
  m_->setup.toolchain_done = 0;
  game_.uses_portable_toolchain = 1;
  game_.toolchain_present = [](void* u) { return static_cast<int32_t>(G(u).present); };
  game_.toolchain_update_pending = [](void* u) { return static_cast<int32_t>(G(u).update); };
  launcher_model_start_ensure_toolchain(m_);
  // Portable tools are wanted but the game lacks ensure_toolchain.
  EXPECT_STREQ(m_->setup.job_result, "Toolchain install is not available in this build.");
  game_.ensure_toolchain = [](void* u, int32_t mode, const char* zip, char*, int32_t, RecompLauncherCProgressFn,
                              void*) {
    G(u).seen_mode = mode;
    G(u).seen_zip = zip ? zip : "(none)";
    return static_cast<int32_t>(G(u).result);
  };
  launcher_model_start_ensure_toolchain(m_);
  // With neither automatic download nor a zip there is nothing to install from, and no job starts.
  EXPECT_STREQ(m_->setup.job_result, "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
  EXPECT_EQ(m_->setup.job_running, 0);

  struct {
    int present, update, auto_dl;
    const char* zip;
    int mode;
    const char* title;
    const char* busy;
  } cases[] = {
      {0, 0, 1, "", 1, "Installing build tools…", "Downloading portable cmake/clang…"},
      {1, 1, 1, "", 2, "Updating build tools…", "Downloading toolchain update…"},
      {0, 0, 0, "/dl/cmake-clang-v1.zip", 1, "Installing build tools…", "Installing toolchain from zip…"},
  };
  for (const auto& c : cases) {
    fake_.present = c.present;
    fake_.update = c.update;
    m_->setup.toolchain_auto_download = c.auto_dl;
    std::strcpy(m_->setup.toolchain_zip, c.zip);
    m_->setup.toolchain_done = 0;
    launcher_model_start_ensure_toolchain(m_);
    ASSERT_EQ(m_->setup.job_running, 1);
    EXPECT_STREQ(m_->setup.job_title, c.title);
    EXPECT_STREQ(m_->setup.job_busy_text, c.busy);
    poll_until_idle();
    EXPECT_EQ(fake_.seen_mode, c.mode);
    // An empty zip path in the model reaches the callback as null, which the fake records as
    // "(none)".
    EXPECT_EQ(fake_.seen_zip, *c.zip ? c.zip : "(none)");
    EXPECT_EQ(m_->setup.toolchain_done, 1);
    // A successful toolchain job leaves no result text.
    EXPECT_STREQ(m_->setup.job_result, "");
  }
  fake_.present = 1;
  fake_.update = 0;
  m_->setup.toolchain_done = 0;
  // Tools present with no update pending: done at once, without a job, only the busy text saying
  // so.
  launcher_model_start_ensure_toolchain(m_);
  EXPECT_EQ(m_->setup.job_running, 0);
  EXPECT_EQ(m_->setup.toolchain_done, 1);
  EXPECT_STREQ(m_->setup.job_busy_text, "Using existing portable toolchain.");
  fake_.present = 0;
  fake_.result = 0;
  m_->setup.toolchain_auto_download = 1;
  launcher_model_start_ensure_toolchain(m_);
  poll_until_idle();
  // ensure_toolchain returned 0 without error text, so the default failure text is shown.
  EXPECT_STREQ(m_->setup.job_result, "Toolchain install failed.");
}

// Only the model recorded in the job may collect it, even when another model claims a job is
// running and the record is finished.
TEST_F(SetupJobs, AnotherModelDoesNotCollectTheJob) {
  set_setup_job_thread_starter(start_and_report);
  worker_returned = false;
  game_.rebuild = work;
  launcher_model_set_rom(m_, "/games/disc.cue");
  launcher_model_start_rebuild(m_);
  LauncherModel* other = launcher_model_create();
  launcher_model_init(other, nullptr, &game_, nullptr);
  other->setup.job_running = 1;  // as if it believed a job of its own ran
  for (int i = 0; i < 3; ++i) fake_.latch.open();
  // The record is finished and waits for its owner: the other model could
  // collect it now, were it allowed to.
  EXPECT_TRUE(wait_until([] { return worker_returned.load(); }, std::chrono::seconds(5)));
  launcher_model_poll_prepare_disc(other);
  // The other model stays running: it did not take the finished job.
  EXPECT_EQ(other->setup.job_running, 1);
  launcher_model_start_rebuild(other);  // the record is taken
  // Still 1: the record stays taken until its owner collects it.
  EXPECT_EQ(fake_.calls, 1);
  launcher_model_destroy(other);
  // The owner still collects its finished job after the other model is gone.
  poll_until_idle();
  EXPECT_EQ(m_->setup.job_running, 0);
}

}  // namespace
}  // namespace tesselui
