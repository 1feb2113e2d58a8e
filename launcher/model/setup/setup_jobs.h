// The launcher's setup jobs: long preparation steps (disc image to sources,
// rebuilds, build tools, BIOS) that the game's own callbacks do on one
// detached worker thread, while the front end polls the shared job record
// every frame to show progress and apply the outcome.
#pragma once

#include <stdint.h>

#include "model/record.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Job kinds. */
enum {
  LAUNCHER_JOB_PREPARE_DISC = 0,
  LAUNCHER_JOB_REBUILD = 1,
  LAUNCHER_JOB_TOOLCHAIN = 2,
  LAUNCHER_JOB_PGO = 3,
  LAUNCHER_JOB_FMV_TIMING = 4,
  LAUNCHER_JOB_PREPARE_BIOS = 5
};

/* The one job record of the process, guarded by one lock. */
typedef struct LauncherSetupJob {
  LauncherModel* model;       /* owner; null once the result was collected */
  char input_path[512];
  char output_path[512];      /* written by the callback; "ok" after kinds 2 and 5 */
  char error_text[256];
  char status_text[256];      /* the latest progress text */
  char toolchain_zip[512];
  float progress;             /* -1 until the first report */
  int32_t kind;
  int32_t toolchain_mode;     /* 1 install, 2 update */
  int32_t success;
  int32_t finished;           /* set last by the worker */
  int32_t progress_updated;
} LauncherSetupJob;

void launcher_model_start_prepare_disc(LauncherModel* m, const char* image_path);
void launcher_model_start_rebuild(LauncherModel* m);
void launcher_model_start_ensure_toolchain(LauncherModel* m);
void launcher_model_pgo_confirm_accept(LauncherModel* m);
void launcher_model_fmv_timing_confirm_accept(LauncherModel* m);
void launcher_model_begin_bios_prepare(LauncherModel* m);
/* Every frame while a job runs: progress, then the outcome once finished. */
void launcher_model_poll_prepare_disc(LauncherModel* m);
/* The result's OK: the job's window closes. */
void launcher_model_dismiss_job_result(LauncherModel* m);

/* The progress callback handed to the game; job is the record. */
void prep_progress_cb(void* job, float fraction, const char* text);
/* The worker's body. */
void prep_thread_main(LauncherSetupJob* job);

#ifdef __cplusplus
}

namespace tesselui {
// Starts the worker for the record: true when the thread runs. Replaceable
// so that a failed thread start can be tested; null restores the default.
using SetupJobThreadStarter = bool (*)(LauncherSetupJob* job);
void set_setup_job_thread_starter(SetupJobThreadStarter starter);
}  // namespace tesselui
#endif
