// Preparing the game's mods before it starts: the one background job of the
// launcher window, the readiness check that keeps the mods view's message
// current, and what PLAY and closing do with the game's mod callbacks. No
// window here: the run loop calls these and tests call them directly.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "tesselui/launcher_model.h"
#include "tesselui/launcher_window.h"

namespace tesselui {

struct LauncherModCommitJob {
  std::thread thread;
  std::atomic<int> done{0};       // set by the worker as its last action
  bool active = false;            // started and not yet collected
  bool start_requested = false;   // PLAY asks the loop to start the worker
  int success = 0;
  int (*prepare)(void*, const char*) = nullptr;
  const char* (*last_error)(void*) = nullptr;
  void* user_data = nullptr;
  std::string rom_path;
  char message[1024] = {0};
  // What the last status check was made for.
  const RecompLauncherCModCallbacks* last_table = nullptr;
  std::string last_rom_path;
  int64_t last_revision = 0;
  bool checked = false;
  bool launch_when_done = false;
  bool has_result = false;       // a status check ended in an error
  char result_message[1024] = {0};

  LauncherModCommitJob() = default;
  LauncherModCommitJob(const LauncherModCommitJob&) = delete;
  LauncherModCommitJob& operator=(const LauncherModCommitJob&) = delete;
  ~LauncherModCommitJob();  // joins a worker that still runs
};

extern const char* const kModFailed;  // "The mod operation failed."

// Sets the job up for the table and ROM path (nothing starts yet).
void mod_job_setup(LauncherModCommitJob& job, const RecompLauncherCModCallbacks& table, const std::string& rom_path,
                   bool launch_when_done);
// Starts the worker of a job that was set up; clears start_requested.
void mod_job_start(LauncherModCommitJob& job);
// Joins the worker once it is done: true when it was collected now.
bool mod_job_collect(LauncherModCommitJob& job);
// Waits for a running worker and collects it.
void mod_job_join(LauncherModCommitJob& job);

// The readiness check, run after a frame while the user browses.
void mod_readiness_check(LauncherModel* model, LauncherModCommitJob& job);
// Whether the readiness check would ask the game now (its status callback
// was not yet called for this table, ROM path and mod revision).
bool mod_readiness_due(const LauncherModel* model, const LauncherModCommitJob& job);
// Nothing is left to do for the mods while the pages show: no job runs or
// waits to start, and the readiness check has nothing to ask where it runs.
bool mod_job_settled(const LauncherModel* model, const LauncherModCommitJob* job);

// PLAY (after the BIOS question): prepares the ROM patch, then the mods;
// sets the action, shows view 4 with a message, or asks for the job.
void mod_play_pressed(LauncherModel* model, LauncherModCommitJob& job);

// Closing without an action: quit, or in resume mode prepare and resume.
void mod_close_without_action(LauncherModel* model);

}  // namespace tesselui
