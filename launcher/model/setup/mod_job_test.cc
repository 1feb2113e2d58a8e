// What PLAY, the readiness check, the worker and closing do with the game's
// mod callbacks, on a real model with a real ROM file and a real thread.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "model/setup/mod_job.h"
#include "testing/test_util.h"

namespace tesselui {
namespace {

using thv::testing::TempDir;
using thv::testing::write_file;

// State behind the fake callbacks: what they answer, and how often they were called.
// table_.user_data points at it.
struct FakeMods {
  int status = 1;               // what the status callback answers
  int prepare_result = 1;
  const char* error = nullptr;  // the last-error text
  // throw_text makes prepare throw a std::runtime_error with a message; throw_other throws an int,
  // which guarded reports with its unknown-exception text.
  bool throw_text = false;
  bool throw_other = false;
  int status_calls = 0;
  int prepare_calls = 0;
  // What revision_cb reports; tests raise it to make the readiness check due again.
  int64_t revision = 1;
  std::string prepared_rom;
};

int status_cb(void* u, const char*) {
  auto* f = static_cast<FakeMods*>(u);
  f->status_calls++;
  return f->status;
}
int64_t revision_cb(void* u, int) { return static_cast<FakeMods*>(u)->revision; }
// The call is counted and the ROM recorded before any throw, so failing and throwing calls show up
// in prepare_calls and prepared_rom too.
int prepare_cb(void* u, const char* rom) {
  auto* f = static_cast<FakeMods*>(u);
  f->prepare_calls++;
  f->prepared_rom = rom;
  if (f->throw_text) throw std::runtime_error("disk full while unpacking");
  if (f->throw_other) throw 42;
  return f->prepare_result;
}
const char* error_cb(void* u) { return static_cast<FakeMods*>(u)->error; }

class ModJob : public ::testing::Test {
 protected:
  // Writes a real ROM file into the temporary directory and points every mod callback of the table
  // at fake_.
  void SetUp() override {
    rom_ = dir_ / "game.gba";
    write_file(rom_, std::string(4096, 'r'));
    table_.user_data = &fake_;
    table_.offer_status_check = 1;
    table_.status = status_cb;
    table_.revision = revision_cb;
    table_.prepare = prepare_cb;
    table_.last_error = error_cb;
    game_.mods = &table_;
    game_.rom_cache_name = "mod_job_test_rom.cfg";
    reinit();
  }
  void TearDown() override { launcher_model_destroy(model_); }
  // Recreates the model so changes to resume_ or game_ take effect. mods_ready_to_check is set so
  // that mod_job_settled consults the readiness check.
  void reinit() {
    if (model_) launcher_model_destroy(model_);
    model_ = launcher_model_create();
    launcher_model_init(model_, nullptr, &game_, rom_.c_str());
    model_->resume = resume_;
    model_->mods_ready_to_check = 1;
  }
  // Waits for the worker like the loop does, then collects it.
  void finish(LauncherModCommitJob& job) {
    // Polls mod_job_collect for up to one second, as the loop would each frame; the assertion then
    // confirms the job was collected.
    thv::testing::wait_until([&] { return mod_job_collect(job); }, std::chrono::seconds(1));
    ASSERT_FALSE(job.active);
  }

  TempDir dir_;
  std::string rom_;
  FakeMods fake_;
  RecompLauncherCModCallbacks table_{};
  RecompLauncherCGame game_{};
  LauncherModel* model_ = nullptr;
  bool resume_ = false;
};

TEST_F(ModJob, PlayWithoutModsStartsAtOnce) {
  // With no mod table, PLAY only sets the action.
  game_.mods = nullptr;
  reinit();
  LauncherModCommitJob job;
  mod_play_pressed(model_, job);
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_PLAY);
}

TEST_F(ModJob, PlayWhenModsAreReadyStarts) {
  LauncherModCommitJob job;
  // The fake's status defaults to 1, so PLAY plays at once and prepare is never called.
  mod_play_pressed(model_, job);
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_PLAY);
  EXPECT_EQ(fake_.prepare_calls, 0);
}

// status 0 makes PLAY set up the job without an action; the test then does the loop's part by
// starting and collecting the worker.
TEST_F(ModJob, PlayThatMustPrepareAsksForTheWorker) {
  fake_.status = 0;
  LauncherModCommitJob job;
  mod_play_pressed(model_, job);
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_NONE);
  ASSERT_TRUE(job.start_requested);
  EXPECT_TRUE(job.launch_when_done);
  mod_job_start(job);
  EXPECT_TRUE(job.active);
  finish(job);
  EXPECT_TRUE(job.success);
  EXPECT_EQ(fake_.prepared_rom, rom_);
}

// Each case gets a fresh fake and job. prepare_result 0 makes the run fail even when nothing
// throws, so the message comes from last_error or the fallbacks.
TEST_F(ModJob, WorkerFailureCarriesTheGamesText) {
  const struct {
    const char* name;
    const char* error;
    bool throw_text, throw_other;
    const char* want;
  } cases[] = {
      {"error text", "Mod pack is corrupt.", false, false, "Mod pack is corrupt."},
      {"no error text", nullptr, false, false, "The mod operation failed."},
      {"empty error text", "", false, false, "The mod operation failed."},
      {"exception with text", nullptr, true, false, "disk full while unpacking"},
      {"other exception", nullptr, false, true, "The mod operation raised an exception."},
  };
  for (const auto& c : cases) {
    fake_ = FakeMods{};
    fake_.prepare_result = 0;
    fake_.error = c.error;
    fake_.throw_text = c.throw_text;
    fake_.throw_other = c.throw_other;
    LauncherModCommitJob job;
    mod_job_setup(job, table_, rom_, true);
    mod_job_start(job);
    finish(job);
    EXPECT_FALSE(job.success) << c.name;
    EXPECT_STREQ(job.message, c.want) << c.name;
  }
}

// status -1 is neither ready nor needs-preparing, so PLAY stays on the mods view with the game's
// last-error text.
TEST_F(ModJob, StatusErrorShowsTheModsView) {
  fake_.status = -1;
  fake_.error = "Two mods replace the same file.";
  LauncherModCommitJob job;
  mod_play_pressed(model_, job);
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_NONE);
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_MODS);
  EXPECT_STREQ(launcher_model_status_text(model_), "Two mods replace the same file.");
}

// With resume true the table offers a status check, but resume mode still prepares at once. With
// resume false the table offers none.
TEST_F(ModJob, ResumeAndNoStatusCheckPrepareAtOnce) {
  for (const bool resume : {true, false}) {
    resume_ = resume;
    table_.offer_status_check = resume ? 1 : 0;
    fake_ = FakeMods{};
    reinit();
    LauncherModCommitJob job;
    mod_play_pressed(model_, job);
    EXPECT_EQ(fake_.prepare_calls, 1);
    EXPECT_EQ(fake_.status_calls, 0);
    EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_PLAY);
    // A failure stays in the launcher with the text.
    fake_.prepare_result = 0;
    fake_.throw_text = true;
    // Clears the action, so the second press's outcome is visible.
    launcher_model_set_action(model_, LAUNCHER_ACTION_NONE);
    mod_play_pressed(model_, job);
    EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_NONE);
    EXPECT_STREQ(launcher_model_status_text(model_), "disk full while unpacking");
    EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_MODS);
  }
}

// The first check clears the old status text because status answers 1. The second finds nothing
// changed, and a new revision makes it ask again.
TEST_F(ModJob, ReadinessCheckAsksOncePerRevision) {
  LauncherModCommitJob job;
  launcher_model_set_status_text(model_, "old message");
  mod_readiness_check(model_, job);
  EXPECT_EQ(fake_.status_calls, 1);
  EXPECT_STREQ(launcher_model_status_text(model_), "");
  mod_readiness_check(model_, job);
  EXPECT_EQ(fake_.status_calls, 1) << "same table, ROM and revision";
  fake_.revision = 2;
  mod_readiness_check(model_, job);
  EXPECT_EQ(fake_.status_calls, 2);
}

TEST_F(ModJob, ReadinessCheckPreparesInTheBackground) {
  // status 0 makes the readiness check start the worker itself, without launching afterwards.
  fake_.status = 0;
  LauncherModCommitJob job;
  mod_readiness_check(model_, job);
  EXPECT_TRUE(job.active);
  EXPECT_FALSE(job.launch_when_done);
  finish(job);
  EXPECT_EQ(fake_.prepare_calls, 1);
}

TEST_F(ModJob, ReadinessCheckErrorIsNotAskedAgainForTheSameRom) {
  // 7 is neither 0 nor 1, so it is an error and the kModFailed fallback is shown. A later revision
  // change does not bring the status query back.
  fake_.status = 7;
  LauncherModCommitJob job;
  mod_readiness_check(model_, job);
  EXPECT_EQ(launcher_model_view(model_), LAUNCHER_VIEW_MODS);
  EXPECT_STREQ(launcher_model_status_text(model_), "The mod operation failed.");
  fake_.revision = 5;
  mod_readiness_check(model_, job);
  EXPECT_EQ(fake_.status_calls, 1);
}

TEST_F(ModJob, ReadinessCheckSkips) {
  resume_ = true;
  reinit();
  LauncherModCommitJob job;
  mod_readiness_check(model_, job);
  EXPECT_EQ(fake_.status_calls, 0) << "resume mode";
  resume_ = false;
  // The same job is reused, which is fine because the skipped check recorded nothing in it.
  table_.revision = nullptr;
  reinit();
  mod_readiness_check(model_, job);
  EXPECT_EQ(fake_.status_calls, 0) << "no revision callback";
}

// A script waits for this before it presses PLAY: until then a press may
// land on the "Preparing game" window instead.
TEST_F(ModJob, SettledOnceTheReadinessCheckHasNothingLeft) {
  EXPECT_TRUE(mod_job_settled(model_, nullptr)) << "no window loop";
  fake_.status = 0;
  LauncherModCommitJob job;
  // Nothing is recorded yet, so a check is due and the pages are not settled.
  EXPECT_TRUE(mod_readiness_due(model_, job));
  EXPECT_FALSE(mod_job_settled(model_, &job)) << "the check is still to ask";
  launcher_model_set_view(model_, LAUNCHER_VIEW_LOBBY);
  EXPECT_TRUE(mod_job_settled(model_, &job)) << "the check waits on the netplay views";
  launcher_model_set_view(model_, LAUNCHER_VIEW_HOME);
  // status 0 here starts a background run, and the check is recorded so it is no longer due.
  mod_readiness_check(model_, job);
  EXPECT_FALSE(mod_readiness_due(model_, job));
  EXPECT_FALSE(mod_job_settled(model_, &job)) << "the preparation runs";
  finish(job);
  EXPECT_TRUE(mod_job_settled(model_, &job));
  EXPECT_EQ(fake_.status_calls, 1) << "asking whether it is due does not ask the game";
  fake_.revision = 2;
  EXPECT_FALSE(mod_job_settled(model_, &job)) << "a new mod selection is checked again";
  mod_readiness_check(model_, job);
  finish(job);
  // status still answers 0 after the background run, so PLAY sets up another run and sets
  // start_requested.
  mod_play_pressed(model_, job);
  EXPECT_FALSE(mod_job_settled(model_, &job)) << "PLAY asked for the worker";
  mod_job_start(job);
  finish(job);
  EXPECT_TRUE(mod_job_settled(model_, &job));
  // Once mods_ready_to_check is cleared, a new revision no longer unsettles the pages.
  model_->mods_ready_to_check = 0;
  fake_.revision = 3;
  EXPECT_TRUE(mod_job_settled(model_, &job)) << "no check is made";
}

TEST_F(ModJob, ClosingQuitsOrResumes) {
  LauncherModCommitJob job;
  // Without resume mode, closing quits and never calls prepare.
  mod_close_without_action(model_);
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_QUIT);
  EXPECT_EQ(fake_.prepare_calls, 0);
  resume_ = true;
  reinit();
  mod_close_without_action(model_);
  EXPECT_EQ(launcher_model_action(model_), LAUNCHER_ACTION_PLAY);
  EXPECT_EQ(fake_.prepare_calls, 1);
}

TEST_F(ModJob, DestroyingARunningJobJoinsIt) {
  // The inner scope ends while the worker may still run; the destructor's join makes prepare_calls
  // reliable afterwards.
  fake_.status = 0;
  {
    LauncherModCommitJob job;
    mod_job_setup(job, table_, rom_, false);
    mod_job_start(job);
  }
  EXPECT_EQ(fake_.prepare_calls, 1);
}

}  // namespace
}  // namespace tesselui
