// Setup jobs: one shared record, one lock, one detached worker at a time.
#include "model/setup/setup_jobs.h"

#include <cstring>
#include <mutex>
#include <thread>

#include "model/parts_internal.h"
#include "model/setup/setup_wizard.h"

namespace tesselui {
namespace {

// Default texts for one job kind; a null entry means there is no default for that role.
struct KindTexts {
  const char* missing;
  const char* busy;
  const char* success;
  const char* failure;
};

// Rows are indexed by job kind, in the order of the switch in prep_thread_main, and kinds read
// from the record are clamped to 0..5. The game may replace the title, busy and success texts per
// kind. Missing and failure texts come only from here, unless the worker's error text takes the
// place of failure.
const KindTexts kTexts[6] = {
    {"No prepare callback.", "Preparing disc image…", "Disc ready.", "Disc prepare failed."},
    {"No rebuild callback.", "Building game…", "Build complete.", "Rebuild failed."},
    {"No toolchain ensure callback.", "Downloading portable cmake/clang…", nullptr, "Toolchain install failed."},
    {"No PGO optimize callback.", "Optimizing FMV (instrument → train → rebuild)…", "FMV optimize complete.",
     "FMV optimize failed."},
    {"No FMV timing optimize callback.", nullptr, "FMV timing applied.", "FMV timing apply failed."},
    {"No BIOS prepare callback.", "Compiling your BIOS for this build…", "BIOS ready.", "BIOS prepare failed."},
};

// The one job record shared by every model. g_job.model names the model allowed to collect it, and
// it is cleared by collection, setup_jobs_detach or a failed start.
LauncherSetupJob g_job;
// True from a successful thread start until the worker marked the record
// finished; guarded by job_lock(). The record must not be reused meanwhile,
// even when its owner went away, because the worker still writes into it.
bool g_worker_active = false;

std::mutex& job_lock() {
  static std::mutex m;  // created on first use
  return m;
}

// The default starter. A std::thread that cannot be created throws std::system_error, which is
// caught here and reported as false. The detached worker is never joined; g_worker_active tracks
// it instead.
bool start_detached(LauncherSetupJob* job) {
  try {
    std::thread(prep_thread_main, job).detach();
    return true;
  } catch (...) {
    return false;
  }
}

// Replaced by set_setup_job_thread_starter. A starter that returns true leaves g_worker_active set
// until prep_thread_main clears it.
SetupJobThreadStarter g_starter = start_detached;

// list is indexed by kind, and a null or empty entry falls back; for example, a game with no
// rebuild title gets the title passed to start_job.
const char* game_text(const char* const* list, int kind, const char* fallback) {
  return list[kind] && *list[kind] ? list[kind] : fallback;
}

void* user(const LauncherModel* m) { return m->game ? m->game->callback_user_data : nullptr; }

bool callback_present(const RecompLauncherCGame* g, int kind) {
  if (!g) return false;
  switch (kind) {
    case LAUNCHER_JOB_PREPARE_DISC: return g->prepare_disc || g->prepare_disc_plain;
    case LAUNCHER_JOB_REBUILD: return g->rebuild;
    case LAUNCHER_JOB_TOOLCHAIN: return g->ensure_toolchain;
    case LAUNCHER_JOB_PGO: return g->pgo_optimize;
    case LAUNCHER_JOB_FMV_TIMING: return g->fmv_timing;
    // The default branch covers the BIOS kind and any other value.
    default: return g->prepare_bios;
  }
}

void start_job(LauncherModel* m, int kind, const char* input, int mode, const char* zip, const char* title,
               const char* busy) {
  {
    // The record is zeroed and filled under the lock, and g_worker_active is set before any thread
    // exists, so job_busy refuses a second start at once.
    std::lock_guard<std::mutex> lock(job_lock());
    std::memset(&g_job, 0, sizeof g_job);
    g_job.model = m;
    // -1 means no progress is known yet; poll copies only values of 0 or more.
    g_job.progress = -1.0f;
    g_job.kind = kind;
    g_job.toolchain_mode = mode;
    copy_text(g_job.input_path, sizeof g_job.input_path, input);
    copy_text(g_job.toolchain_zip, sizeof g_job.toolchain_zip, zip);
    g_worker_active = true;
  }
  const RecompLauncherCGame* g = m->game;
  // The model's setup fields are written outside the lock; the worker never touches them.
  m->setup.job_running = 1;
  m->setup.job_progress = -1.0f;
  m->setup.job_spinner = 0.0f;
  m->setup.job_result[0] = '\0';
  copy_text(m->setup.job_title, sizeof m->setup.job_title, g ? game_text(g->job_titles, kind, title) : title);
  copy_text(m->setup.job_busy_text, sizeof m->setup.job_busy_text, g ? game_text(g->job_busy_texts, kind, busy) : busy);
  // On failure the record is released under the lock, and job_running is cleared so the pages show
  // the start error in place of a spinner.
  if (!g_starter(&g_job)) {
    {
      // No worker: the record is free again, as if this start never happened.
      std::lock_guard<std::mutex> lock(job_lock());
      g_job.model = nullptr;
      g_worker_active = false;
    }
    m->setup.job_running = 0;
    m->setup.job_busy_text[0] = '\0';
    copy_text(m->setup.job_result, sizeof m->setup.job_result, "Failed to start prepare thread.");
  }
}

// True while the record is in use: a worker runs (even one whose model went
// away), or a live model has not yet collected its finished job.
bool job_busy(const LauncherModel* m) {
  // The model's own flag is checked first without taking the lock.
  if (m->setup.job_running) return true;
  std::lock_guard<std::mutex> lock(job_lock());
  return g_worker_active || g_job.model;
}

// Refuses a start when a job runs, or says which callback is missing.
bool may_start(LauncherModel* m, int kind) {
  if (!m || job_busy(m)) return false;
  if (!callback_present(m->game, kind)) {
    // Names the missing callback in the result line; only the row of kTexts matching kind is read.
    copy_text(m->setup.job_result, sizeof m->setup.job_result, kTexts[kind].missing);
    return false;
  }
  return true;
}

void refresh_bios(LauncherModel* m) {
  // A nonzero answer from the game's bios_ready callback counts as ready.
  if (m->game && m->game->bios_ready) m->setup.bios_ready = m->game->bios_ready(user(m)) != 0;
}

void save_side_files(LauncherModel* m) {
  if (m->game && m->game->save_setup_files) m->game->save_setup_files(user(m));
}

// May be null for kinds whose kTexts row has no success text.
const char* success_text(const LauncherModel* m, int kind) {
  return m->game ? game_text(m->game->job_success_texts, kind, kTexts[kind].success) : kTexts[kind].success;
}

void start_on_rom(LauncherModel* m, int kind) {
  if (!may_start(m, kind)) return;
  const char* rom = launcher_model_rom_path(m);
  if (!rom || !*rom) {
    // Only a rebuild explains a missing ROM; the other kinds return silently.
    if (kind == LAUNCHER_JOB_REBUILD) copy_text(m->setup.job_result, sizeof m->setup.job_result, "Select a ROM before rebuilding.");
    return;
  }
  // A null default busy text becomes "", as for FMV timing.
  start_job(m, kind, rom, 0, nullptr, "", kTexts[kind].busy ? kTexts[kind].busy : "");
}

}  // namespace

// Passing null restores the default detached starter.
void set_setup_job_thread_starter(SetupJobThreadStarter starter) { g_starter = starter ? starter : start_detached; }

void setup_jobs_detach(const LauncherModel* m) {
  if (!m) return;
  std::lock_guard<std::mutex> lock(job_lock());
  // A worker may still run and write the record after this. poll from this model now returns
  // early, and g_worker_active keeps the record from being reused until the worker finishes.
  if (g_job.model == m) g_job.model = nullptr;
}

}  // namespace tesselui

using namespace tesselui;

extern "C" {

// Called by the game on the worker thread. Values are stored under the lock and progress_updated
// tells poll to copy them once. An empty text keeps the previous status text.
void prep_progress_cb(void* job, float fraction, const char* text) {
  auto* j = static_cast<LauncherSetupJob*>(job);
  if (!j) return;
  std::lock_guard<std::mutex> lock(job_lock());
  j->progress = fraction;
  if (text && *text) copy_text(j->status_text, sizeof j->status_text, text);
  j->progress_updated = 1;
}

void prep_thread_main(LauncherSetupJob* job) {
  if (!job) return;
  const RecompLauncherCGame* g;
  int kind;
  {
    std::lock_guard<std::mutex> lock(job_lock());
    // model is read under the lock because setup_jobs_detach may clear it at the same time; after
    // this the worker uses only g and the record.
    g = job->model ? job->model->game : nullptr;
    // Out-of-range kinds run the disc kind; for example, a kind of 9 becomes 0.
    kind = job->kind > 5 || job->kind < 0 ? 0 : job->kind;
  }
  // The result fields are the worker's alone until finished is set.
  job->output_path[0] = '\0';
  job->error_text[0] = '\0';
  job->success = 0;
  void* ud = g ? g->callback_user_data : nullptr;
  char* out = job->output_path;
  char* err = job->error_text;
  const int32_t outn = sizeof job->output_path, errn = sizeof job->error_text;
  int32_t rc = 0;
  bool missing = false;
  try {
    switch (kind) {
      case LAUNCHER_JOB_PREPARE_DISC:
        // The disc callback that reports progress is preferred; prepare_disc_plain gets no
        // progress callback.
        if (g && g->prepare_disc) rc = g->prepare_disc(ud, job->input_path, out, outn, err, errn, prep_progress_cb, job);
        else if (g && g->prepare_disc_plain) rc = g->prepare_disc_plain(ud, job->input_path, out, outn, err, errn);
        else missing = true;
        break;
      case LAUNCHER_JOB_REBUILD:
        if (g && g->rebuild) rc = g->rebuild(ud, job->input_path, out, outn, err, errn, prep_progress_cb, job);
        else missing = true;
        break;
      case LAUNCHER_JOB_TOOLCHAIN:
        if (g && g->ensure_toolchain)
          rc = g->ensure_toolchain(ud, job->toolchain_mode, job->toolchain_zip[0] ? job->toolchain_zip : nullptr, err,
                                   errn, prep_progress_cb, job);
        else missing = true;
        break;
      case LAUNCHER_JOB_PGO:
        if (g && g->pgo_optimize) rc = g->pgo_optimize(ud, job->input_path, out, outn, err, errn, prep_progress_cb, job);
        else missing = true;
        break;
      case LAUNCHER_JOB_FMV_TIMING:
        if (g && g->fmv_timing) rc = g->fmv_timing(ud, job->input_path, out, outn, err, errn, prep_progress_cb, job);
        else missing = true;
        break;
      default:
        if (g && g->prepare_bios) rc = g->prepare_bios(ud, job->input_path, err, errn, prep_progress_cb, job);
        else missing = true;
        break;
    }
  } catch (...) {
    // A throwing callback leaves rc at 0, so the job ends as a failure with whatever error text
    // was already written.
    rc = 0;  // a throwing callback must not leave the job unfinished
  }
  // Forces termination even when a callback filled a buffer to its last byte.
  out[outn - 1] = '\0';
  err[errn - 1] = '\0';
  // A missing callback leaves rc 0, and the error text names the missing callback.
  if (missing) copy_text(err, errn, kTexts[kind].missing);
  job->success = rc != 0;
  // These two callbacks get no output buffer, so "ok" makes the output non-empty on success.
  if (job->success && (kind == LAUNCHER_JOB_TOOLCHAIN || kind == LAUNCHER_JOB_PREPARE_BIOS))
    copy_text(out, outn, "ok");
  // finished is set under the lock as the worker's last write to the record; poll may then copy
  // the results, and a new start may reuse the record.
  std::lock_guard<std::mutex> lock(job_lock());
  job->finished = 1;
  if (job == &g_job) g_worker_active = false;
}

void launcher_model_start_prepare_disc(LauncherModel* m, const char* image_path) {
  if (!m || m->setup.job_running || !image_path || !*image_path) return;
  if (!may_start(m, LAUNCHER_JOB_PREPARE_DISC)) return;
  // The ROM is switched only when it differs, and the side files are saved before the job starts.
  if (std::strcmp(launcher_model_rom_path(m), image_path) != 0) launcher_model_set_rom(m, image_path);
  save_side_files(m);
  start_job(m, LAUNCHER_JOB_PREPARE_DISC, image_path, 0, nullptr, "", kTexts[0].busy);
}

void launcher_model_start_rebuild(LauncherModel* m) { start_on_rom(m, LAUNCHER_JOB_REBUILD); }
void launcher_model_pgo_confirm_accept(LauncherModel* m) { start_on_rom(m, LAUNCHER_JOB_PGO); }
void launcher_model_fmv_timing_confirm_accept(LauncherModel* m) { start_on_rom(m, LAUNCHER_JOB_FMV_TIMING); }

void launcher_model_begin_bios_prepare(LauncherModel* m) {
  // Runs only when a BIOS path was chosen.
  if (!m || m->setup.job_running || !m->setup.bios_path[0]) return;
  if (!may_start(m, LAUNCHER_JOB_PREPARE_BIOS)) return;
  start_job(m, LAUNCHER_JOB_PREPARE_BIOS, m->setup.bios_path, 0, nullptr, "Prepare this BIOS", kTexts[5].busy);
}

void launcher_model_start_ensure_toolchain(LauncherModel* m) {
  if (!m || job_busy(m)) return;
  const RecompLauncherCGame* g = m->game;
  // Games without the portable toolchain count as done without a job.
  if (!g || !g->uses_portable_toolchain) {
    m->setup.toolchain_done = 1;
    return;
  }
  const bool update = g->toolchain_update_pending && g->toolchain_update_pending(user(m));
  // A toolchain that is present with no pending update also counts as done, and no job starts.
  if (g->toolchain_present && g->toolchain_present(user(m)) && !update) {
    m->setup.toolchain_done = 1;
    copy_text(m->setup.job_busy_text, sizeof m->setup.job_busy_text, "Using existing portable toolchain.");
    return;
  }
  if (!g->ensure_toolchain) {
    copy_text(m->setup.job_result, sizeof m->setup.job_result, "Toolchain install is not available in this build.");
    return;
  }
  const bool zip = m->setup.toolchain_zip[0] != '\0';
  if (!m->setup.toolchain_auto_download && !zip) {
    copy_text(m->setup.job_result, sizeof m->setup.job_result,
              "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
    return;
  }
  // Mode 2 is passed for an update and 1 otherwise. A zip without automatic download gets the
  // install-from-zip busy text.
  const int mode = update ? 2 : 1;
  const char* busy = update ? "Downloading toolchain update…" : "Downloading portable cmake/clang…";
  if (zip && !m->setup.toolchain_auto_download) busy = "Installing toolchain from zip…";
  start_job(m, LAUNCHER_JOB_TOOLCHAIN, "", mode, zip ? m->setup.toolchain_zip : nullptr,
            update ? "Updating build tools…" : "Installing build tools…", busy);
}

void launcher_model_dismiss_job_result(LauncherModel* m) {
  if (m) m->setup.job_result[0] = '\0';
}

void launcher_model_poll_prepare_disc(LauncherModel* m) {
  // Called while a job runs. The spinner advances 0.02 per call and wraps once past 1.0, about 50
  // calls per turn.
  if (!m || !m->setup.job_running) return;
  m->setup.job_spinner += 0.02f;
  if (m->setup.job_spinner > 1.0f) m->setup.job_spinner = 0.0f;
  int kind, success;
  char output[512], error[256];
  {
    std::lock_guard<std::mutex> lock(job_lock());
    // A job that belongs to another model, or whose model was detached, is not read here.
    if (g_job.model != m) return;
    if (g_job.progress_updated) {
      if (g_job.progress >= 0.0f) m->setup.job_progress = g_job.progress;
      if (g_job.status_text[0]) copy_text(m->setup.job_busy_text, sizeof m->setup.job_busy_text, g_job.status_text);
      g_job.progress_updated = 0;
    }
    if (!g_job.finished) return;
    kind = g_job.kind > 5 || g_job.kind < 0 ? 0 : g_job.kind;
    success = g_job.success;
    // Results are copied to locals, and g_job.model is cleared to free the record, so the lock is
    // released before any model or game code runs.
    std::memcpy(output, g_job.output_path, sizeof output);
    std::memcpy(error, g_job.error_text, sizeof error);
    g_job.model = nullptr;
  }
  m->setup.job_running = 0;
  m->setup.job_progress = -1.0f;
  // For the pages that follow a job's end (the setup wizard moves on).
  m->setup.job_outcomes++;
  m->setup.job_last_kind = kind;
  m->setup.job_last_success = success;
  launcher_model_wizard_track(m);
  // The worker's error text takes precedence over the default failure text.
  const char* failure = error[0] ? error : kTexts[kind].failure;
  if (!success) {
    // Failed builds of the rebuild, PGO and FMV timing kinds still refresh bios_ready from the
    // game.
    if (kind == LAUNCHER_JOB_REBUILD || kind == LAUNCHER_JOB_PGO || kind == LAUNCHER_JOB_FMV_TIMING) refresh_bios(m);
    copy_text(m->setup.job_result, sizeof m->setup.job_result, failure);
    return;
  }
  switch (kind) {
    case LAUNCHER_JOB_REBUILD:
    case LAUNCHER_JOB_PGO:
    case LAUNCHER_JOB_FMV_TIMING: {
      copy_text(m->setup.job_result, sizeof m->setup.job_result, success_text(m, kind));
      // An empty output path keeps the success text and neither saves nor relaunches.
      if (!output[0]) break;
      copy_text(m->relaunch_exe, sizeof m->relaunch_exe, output);
      save_side_files(m);
      if (m->setup.relaunch_after_build) {
        static const char* const kRestart[] = {"Build complete — restarting…", "FMV optimize complete — restarting…",
                                               "FMV timing applied — restarting…"};
        // Selects the restart message by kind: 0 for rebuild, 1 for PGO and 2 for FMV timing.
        const int i = kind == LAUNCHER_JOB_REBUILD ? 0 : kind == LAUNCHER_JOB_PGO ? 1 : 2;
        copy_text(m->setup.job_result, sizeof m->setup.job_result, kRestart[i]);
        m->action = LAUNCHER_ACTION_RELAUNCH;
      }
      break;
    }
    case LAUNCHER_JOB_TOOLCHAIN:
      m->setup.toolchain_done = 1;
      // A finished toolchain install leaves no result message.
      m->setup.job_result[0] = '\0';
      break;
    case LAUNCHER_JOB_PREPARE_BIOS:
      refresh_bios(m);
      copy_text(m->setup.job_result, sizeof m->setup.job_result, success_text(m, kind));
      break;
    default:
      // The disc kind: its output path becomes the ROM. With auto-build on, the rebuild starts and
      // its busy text is replaced by the game's auto-build text or a default.
      launcher_model_set_rom(m, output);
      if (m->setup.auto_build_after_disc && m->game && m->game->rebuild) {
        launcher_model_start_rebuild(m);
        const char* t = m->game->auto_build_text;
        copy_text(m->setup.job_busy_text, sizeof m->setup.job_busy_text, t && *t ? t : "Sources ready — starting build…");
      } else {
        copy_text(m->setup.job_result, sizeof m->setup.job_result, success_text(m, kind));
        m->setup.setup_media_confirmed = 1;
      }
      break;
  }
}

}  // extern "C"
