/*
 * Runs the game's mod callbacks for the launcher. PLAY and closing either call prepare directly or
 * hand it to a single background worker, and the readiness check calls the status callback at most
 * once per table, ROM path and mod revision. LauncherModCommitJob holds all shared state.
 * mod_job_setup copies the callbacks and ROM path into it, and mod_job_start spawns the worker.
 * The worker writes success and message and then sets done. mod_job_collect or mod_job_join join
 * it before anyone reads those fields. The last_* fields with checked and has_result record what
 * status was last asked, so readiness_due can skip repeats.
 */
#include "model/setup/mod_job.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "model/parts_internal.h"

namespace tesselui {

// Fallback message used when a failed callback leaves no text: last_error is absent, or it returns
// null or an empty string.
const char* const kModFailed = "The mod operation failed.";

namespace {

// Null when there is no model, no game or no mod table; every caller treats null as having no mods
// to prepare.
const RecompLauncherCModCallbacks* mod_table(const LauncherModel* m) {
  return m && m->game ? m->game->mods : nullptr;
}

// For example, last_error returning "Mod pack is corrupt." gives that text, while null, "" or a
// missing last_error gives kModFailed.
std::string error_text(const RecompLauncherCModCallbacks& t) {
  const char* e = t.last_error ? t.last_error(t.user_data) : nullptr;
  return (e && *e) ? std::string(e) : std::string(kModFailed);
}

// Calls a callback; an exception becomes a failure with its text.
template <typename F>
int guarded(F&& call, std::string* exception_text, const char* unknown) {
  // exception_text is written only on a throw, so callers test it for emptiness before they
  // interpret the return value.
  try {
    return call();
  } catch (const std::exception& e) {
    *exception_text = e.what();
  } catch (...) {
    *exception_text = unknown;
  }
  return -1;
}

// Unknown-exception text for the foreground callers; the worker passes its own wording to guarded.
constexpr const char* kCallbackThrew = "The mod preparation callback raised an exception.";

// A failure keeps the user in the launcher: no action is set, the text goes to the status line and
// the mods view is shown.
void show_failure(LauncherModel* m, const std::string& text) {
  launcher_model_set_status_text(m, text.c_str());
  launcher_model_set_view(m, LAUNCHER_VIEW_MODS);
}

// Runs on the worker thread and reads only what mod_job_setup copied into the job, never the
// model. Any nonzero return from prepare counts as success. message is written only on failure,
// because mod_job_setup already cleared it.
void worker(LauncherModCommitJob* job) {
  std::string thrown;
  const int r = guarded([job] { return job->prepare(job->user_data, job->rom_path.c_str()); }, &thrown,
                        "The mod operation raised an exception.");
  job->success = thrown.empty() && r != 0;
  if (!job->success) {
    std::string text = thrown;
    if (text.empty()) {
      const char* e = job->last_error ? job->last_error(job->user_data) : nullptr;
      // Same fallback rule as error_text, but through the last_error pointer copied into the job.
      text = (e && *e) ? e : kModFailed;
    }
    copy_text(job->message, sizeof job->message, text.c_str());
  }
  // The worker's last write: once the loop sees done, success and message are complete and
  // mod_job_collect may join.
  job->done.store(1);
}

}  // namespace

// Blocks until a still-running worker ends, so the thread never outlives the job whose fields it
// writes.
LauncherModCommitJob::~LauncherModCommitJob() {
  if (thread.joinable()) thread.join();
}

// Leaves active, thread and the last_* check fields alone. It must not run while a worker runs,
// because it overwrites fields the worker reads; both callers first make sure the job is not
// active.
void mod_job_setup(LauncherModCommitJob& job, const RecompLauncherCModCallbacks& table, const std::string& rom_path,
                   bool launch_when_done) {
  job.prepare = table.prepare;
  job.last_error = table.last_error;
  job.user_data = table.user_data;
  job.rom_path = rom_path;
  job.launch_when_done = launch_when_done;
  job.success = 0;
  job.message[0] = '\0';
  job.done.store(0);
}

// The request is consumed even when nothing starts: if a worker is already active or there is no
// prepare callback, the job stays as it was.
void mod_job_start(LauncherModCommitJob& job) {
  job.start_requested = false;
  if (job.active || !job.prepare) return;
  // Reset before the thread exists, so a done of 1 left from the previous run cannot be collected
  // as this run's result.
  job.done.store(0);
  job.active = true;
  job.thread = std::thread(worker, &job);
}

// Non-blocking poll for the run loop: it returns true exactly once per started run, after the
// worker has set done.
bool mod_job_collect(LauncherModCommitJob& job) {
  if (!job.active || !job.done.load()) return false;
  if (job.thread.joinable()) job.thread.join();
  job.active = false;
  return true;
}

// Unlike collect this blocks, and it also clears active when no thread was ever started.
void mod_job_join(LauncherModCommitJob& job) {
  if (job.thread.joinable()) job.thread.join();
  job.active = false;
}

namespace {

// What the readiness check would ask the game about now: false when it is
// skipped, else the table, ROM path and revision to check.
bool readiness_due(const LauncherModel* m, const LauncherModCommitJob& job, const RecompLauncherCModCallbacks** table,
                   std::string* rom_path, int64_t* revision) {
  const RecompLauncherCModCallbacks* t = mod_table(m);
  // Skipped in resume mode, and when the game offers no status check or lacks any of the prepare,
  // status and revision callbacks.
  if (!m || m->resume || !t || !t->offer_status_check || !t->prepare || !t->status || !t->revision) return false;
  std::string rom = launcher_model_effective_rom_path(m);
  if (rom.empty()) return false;
  // After a status error (has_result), the same table and ROM are not asked again whatever
  // revision now reports.
  if (job.has_result && job.last_table == t && job.last_rom_path == rom) return false;
  int64_t r = 0;
  try {
    // A throwing revision callback is treated as unchanged by reusing the last recorded revision.
    r = t->revision(t->user_data, 0);
  } catch (...) {
    r = job.last_revision;
  }
  // Example: checked at revision 1 and the game still reports 1, so the check is skipped; once the
  // game reports 2 it is due again.
  if (job.checked && job.last_table == t && job.last_rom_path == rom && job.last_revision == r) return false;
  *table = t;
  *rom_path = std::move(rom);
  *revision = r;
  return true;
}

}  // namespace

// Throws the outputs away; the game's revision callback is still called, but status is not.
bool mod_readiness_due(const LauncherModel* m, const LauncherModCommitJob& job) {
  const RecompLauncherCModCallbacks* t = nullptr;
  std::string rom;
  int64_t revision = 0;
  return readiness_due(m, job, &t, &rom, &revision);
}

bool mod_job_settled(const LauncherModel* m, const LauncherModCommitJob* job) {
  // A null job means no window loop owns one, which counts as settled.
  if (!job) return true;
  if (job->active || job->start_requested) return false;
  // A model not ready to check, or one showing a netplay view, counts as settled without asking
  // readiness_due.
  return !m || !m->mods_ready_to_check || launcher_model_is_netplay_view(m->view) || !mod_readiness_due(m, *job);
}

void mod_readiness_check(LauncherModel* m, LauncherModCommitJob& job) {
  const RecompLauncherCModCallbacks* t = nullptr;
  std::string rom;
  int64_t revision = 0;
  if (!readiness_due(m, job, &t, &rom, &revision)) return;
  std::string thrown;
  // The check is recorded before status is called, so a status that throws or fails is not asked
  // again for the same table, ROM and revision.
  job.last_table = t;
  job.last_rom_path = rom;
  job.last_revision = revision;
  job.checked = true;
  job.has_result = false;
  job.result_message[0] = '\0';
  const int status = guarded([&] { return t->status(t->user_data, rom.c_str()); }, &thrown, kCallbackThrew);
  // 1 means ready, so any old message is cleared. 0 means the mods need preparing. Any other
  // value, or an exception, is an error and is kept in result_message.
  if (thrown.empty() && status == 1) {
    launcher_model_set_status_text(m, "");
  } else if (thrown.empty() && status == 0) {
    if (t->prepare && !job.active) {
      // launch_when_done is false, so this run only prepares the mods; a later PLAY sets
      // launch_when_done while the run is still active.
      mod_job_setup(job, *t, rom, false);
      mod_job_start(job);
    }
  } else {
    const std::string text = thrown.empty() ? error_text(*t) : thrown;
    job.has_result = true;
    copy_text(job.result_message, sizeof job.result_message, text.c_str());
    show_failure(m, text);
  }
}

void mod_play_pressed(LauncherModel* m, LauncherModCommitJob& job) {
  if (!m) return;
  // The ROM patch comes first. If it fails, the mods view is shown only when the game offers ROM
  // patching and the setting is on.
  if (!launcher_model_prepare_rom_patch(m)) {
    if (m->game && m->game->offer_rom_patch && m->settings.rom_patch_enabled)
      launcher_model_set_view(m, LAUNCHER_VIEW_MODS);
    return;
  }
  const RecompLauncherCModCallbacks* t = mod_table(m);
  if (!t || !t->prepare) {
    launcher_model_set_action(m, LAUNCHER_ACTION_PLAY);
    return;
  }
  const std::string rom = launcher_model_effective_rom_path(m);
  std::string thrown;
  // In resume mode, or when the game offers no status check, prepare runs right here on the
  // calling thread; then the game plays or the failure is shown.
  if (m->resume || !t->offer_status_check) {
    const int r = guarded([&] { return t->prepare(t->user_data, rom.c_str()); }, &thrown, kCallbackThrew);
    if (thrown.empty() && r != 0) launcher_model_set_action(m, LAUNCHER_ACTION_PLAY);
    else show_failure(m, thrown.empty() ? error_text(*t) : thrown);
    return;
  }
  // Without status or revision callbacks the query is skipped and preparation goes straight to the
  // worker.
  if (t->status && t->revision) {
    try {
      job.last_revision = t->revision(t->user_data, 0);
    } catch (...) {
    }
    // Recording the check here keeps the readiness check from asking status again for what PLAY
    // just asked.
    job.last_table = t;
    job.last_rom_path = rom;
    job.checked = true;
    const int status = guarded([&] { return t->status(t->user_data, rom.c_str()); }, &thrown, kCallbackThrew);
    if (thrown.empty() && status == 1) {
      launcher_model_set_action(m, LAUNCHER_ACTION_PLAY);
      return;
    }
    if (!thrown.empty() || status != 0) {
      show_failure(m, thrown.empty() ? error_text(*t) : thrown);
      return;
    }
  }
  if (job.active) {
    // A background preparation already runs: start when it is done.
    job.launch_when_done = true;
    return;
  }
  // This call starts nothing: start_requested asks the loop to call mod_job_start, and
  // launch_when_done marks the run as coming from PLAY.
  mod_job_setup(job, *t, rom, true);
  job.start_requested = true;
}

void mod_close_without_action(LauncherModel* m) {
  if (!m) return;
  // Without resume mode, closing quits and nothing is prepared.
  if (!m->resume) {
    launcher_model_set_action(m, LAUNCHER_ACTION_QUIT);
    return;
  }
  const RecompLauncherCModCallbacks* t = mod_table(m);
  if (t && t->prepare) {
    std::string thrown;
    const std::string rom = launcher_model_effective_rom_path(m);
    const int r = guarded([&] { return t->prepare(t->user_data, rom.c_str()); }, &thrown, kCallbackThrew);
    // In resume mode a failed or throwing prepare only leaves its text on the status line; the
    // game still resumes through PLAY.
    if (!thrown.empty() || r == 0) launcher_model_set_status_text(m, (thrown.empty() ? error_text(*t) : thrown).c_str());
  }
  launcher_model_set_action(m, LAUNCHER_ACTION_PLAY);
}

}  // namespace tesselui
