// The setup wizard's rules over the launcher model and the setup jobs.
#include "model/setup/setup_wizard.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/parts_internal.h"
#include "model/setup/setup_jobs.h"

namespace {

using tesselui::copy_text;

// Indexed by wizard step; build_blocked_by joins these titles into its list.
const char* const kTitles[LAUNCHER_WIZARD_STEPS] = {"Disc image", "BIOS file", "Build tools", "Build the game",
                                                     "FMV optimisations"};

// Null when the model has no game, the value every game callback gets as its user data.
void* user(const LauncherModel* m) { return m->game ? m->game->callback_user_data : nullptr; }

bool valid_step(int step) { return step >= 0 && step < LAUNCHER_WIZARD_STEPS; }

bool rom_chosen(const LauncherModel* m) { return launcher_model_rom_path(m)[0] != '\0'; }

// The tools are there and up to date, by the game's own check.
bool tools_present(const LauncherModel* m) {
  // Without a toolchain_present callback the tools count as absent; update_pending is optional,
  // and a pending update counts as absent too.
  const RecompLauncherCGame* g = m->game;
  if (!g || !g->toolchain_present || !g->toolchain_present(user(m))) return false;
  return !(g->toolchain_update_pending && g->toolchain_update_pending(user(m)));
}

// The step whose job a setup job kind is.
int step_of_kind(int kind) {
  // Kinds 3 and 4, and any unknown kind, map to the FMV step.
  switch (kind) {
    case LAUNCHER_JOB_PREPARE_DISC: return LAUNCHER_WIZARD_DISC;
    case LAUNCHER_JOB_REBUILD: return LAUNCHER_WIZARD_REBUILD;
    case LAUNCHER_JOB_TOOLCHAIN: return LAUNCHER_WIZARD_TOOLS;
    case LAUNCHER_JOB_PREPARE_BIOS: return LAUNCHER_WIZARD_BIOS;
    default: return LAUNCHER_WIZARD_FMV;
  }
}

// The steps a build needs done first (offered and still missing), as a
// list for the player: "BIOS file, Build tools".
bool build_blocked_by(const LauncherModel* m, char* out, size_t size) {
  // Cleared first, so a build that is not blocked reports an empty list; a null or zero-size
  // buffer only asks whether it is blocked.
  if (out && size) out[0] = '\0';
  bool blocked = false;
  // Only steps the game offers can block; for example, with the BIOS and tools steps missing the
  // buffer becomes "BIOS file, Build tools", always in this order.
  for (int step : {LAUNCHER_WIZARD_DISC, LAUNCHER_WIZARD_BIOS, LAUNCHER_WIZARD_TOOLS}) {
    if (!launcher_model_wizard_step_offered(m, step) ||
        launcher_model_wizard_step_state(m, step) != LAUNCHER_STEP_MISSING)
      continue;
    if (out && size) {
      // Each title is appended after what is already there; snprintf cuts the list short rather
      // than overrun the buffer.
      const size_t used = std::strlen(out);
      std::snprintf(out + used, size - used, "%s%s", blocked ? ", " : "", kTitles[step]);
    }
    blocked = true;
  }
  return blocked;
}

// wizard_chosen holds a step plus one, 0 meaning no choice; releasing a choice of the finished
// step lets wizard_current move to the next missing step.
void move_on(LauncherModel* m, int finished_step) {
  if (m->setup.wizard_chosen == finished_step + 1) m->setup.wizard_chosen = 0;
  // Tells the view to place focus again; launcher_model_wizard_focus_placed clears it.
  m->setup.wizard_step_moved = 1;
}

LauncherWizardItem item(int action, int kind, const char* label, bool usable, bool checked = false) {
  return LauncherWizardItem{action, kind, label, usable ? 1 : 0, checked ? 1 : 0};
}

}  // namespace

extern "C" {

// A step is offered only when the game has the callbacks for it; without a model or game, none is.
int launcher_model_wizard_step_offered(const LauncherModel* m, int step) {
  const RecompLauncherCGame* g = m ? m->game : nullptr;
  if (!g) return 0;
  switch (step) {
    case LAUNCHER_WIZARD_DISC: return g->prepare_disc || g->prepare_disc_plain;
    case LAUNCHER_WIZARD_BIOS: return g->prepare_bios != nullptr;
    case LAUNCHER_WIZARD_TOOLS: return g->uses_portable_toolchain != 0;
    case LAUNCHER_WIZARD_REBUILD: return g->rebuild != nullptr;
    case LAUNCHER_WIZARD_FMV: return g->pgo_optimize || g->fmv_timing;
    default: return 0;
  }
}

int launcher_model_wizard_offered(const LauncherModel* m) {
  for (int step = 0; step < LAUNCHER_WIZARD_STEPS; ++step)
    if (launcher_model_wizard_step_offered(m, step)) return 1;
  return 0;
}

// Writes offered steps in order until max is reached; a null out yields 0.
int launcher_model_wizard_steps(const LauncherModel* m, int* out, int max) {
  int n = 0;
  for (int step = 0; step < LAUNCHER_WIZARD_STEPS && out && n < max; ++step)
    if (launcher_model_wizard_step_offered(m, step)) out[n++] = step;
  return n;
}

int launcher_model_wizard_step_state(const LauncherModel* m, int step) {
  // Invalid input reads as optional, so it never blocks a build or becomes the current step.
  if (!m || !valid_step(step)) return LAUNCHER_STEP_OPTIONAL;
  const bool done = m->setup.wizard_done[step] != 0;
  switch (step) {
    case LAUNCHER_WIZARD_DISC:
      // Done by the wizard's own record or by the media confirmation a plain disc job sets.
      return done || m->setup.setup_media_confirmed ? LAUNCHER_STEP_DONE : LAUNCHER_STEP_MISSING;
    case LAUNCHER_WIZARD_BIOS: return done || m->setup.bios_ready ? LAUNCHER_STEP_DONE : LAUNCHER_STEP_MISSING;
    // The tools step follows only toolchain_done, not wizard_done.
    case LAUNCHER_WIZARD_TOOLS: return m->setup.toolchain_done ? LAUNCHER_STEP_DONE : LAUNCHER_STEP_MISSING;
    case LAUNCHER_WIZARD_REBUILD: {
      if (done) return LAUNCHER_STEP_DONE;
      // A build is owed on a first start, and after any other step changed
      // what the game is built from.
      bool changed = false;
      // For example, a BIOS job that succeeds sets wizard_done for the BIOS step, making the build
      // Missing again until a build succeeds.
      for (int s : {LAUNCHER_WIZARD_DISC, LAUNCHER_WIZARD_BIOS, LAUNCHER_WIZARD_TOOLS}) changed |= m->setup.wizard_done[s] != 0;
      return m->setup.wizard_setup_needed || changed ? LAUNCHER_STEP_MISSING : LAUNCHER_STEP_OPTIONAL;
    }
    // The FMV step: never Missing, so it never blocks anything.
    default: return done ? LAUNCHER_STEP_DONE : LAUNCHER_STEP_OPTIONAL;
  }
}

const char* launcher_model_wizard_step_title(int step) { return valid_step(step) ? kTitles[step] : ""; }

const char* launcher_model_wizard_state_label(int state) {
  return state == LAUNCHER_STEP_MISSING ? "Missing" : state == LAUNCHER_STEP_DONE ? "Done" : "Optional";
}

// An offered explicit choice wins; otherwise the first offered step that is Missing, then the
// first offered step, then -1 when nothing is offered.
int launcher_model_wizard_current(const LauncherModel* m) {
  if (!m) return -1;
  const int chosen = m->setup.wizard_chosen - 1;
  if (valid_step(chosen) && launcher_model_wizard_step_offered(m, chosen)) return chosen;
  int first = -1;
  for (int step = 0; step < LAUNCHER_WIZARD_STEPS; ++step) {
    if (!launcher_model_wizard_step_offered(m, step)) continue;
    if (first < 0) first = step;
    if (launcher_model_wizard_step_state(m, step) == LAUNCHER_STEP_MISSING) return step;
  }
  return first;
}

void launcher_model_wizard_select(LauncherModel* m, int step) {
  if (!m || !launcher_model_wizard_step_offered(m, step)) return;
  // Compared before storing, so selecting the step already shown does not move the focus.
  if (launcher_model_wizard_current(m) != step) m->setup.wizard_step_moved = 1;
  // Stored plus one so that 0 keeps meaning "no choice".
  m->setup.wizard_chosen = step + 1;
  // A pending FMV question is dropped when the player picks a step.
  m->setup.wizard_confirm = LAUNCHER_WIZ_NONE;
}

const char* launcher_model_wizard_message(const LauncherModel* m, int step) {
  // One static buffer: every call overwrites the text an earlier call returned.
  static char text[256];
  if (!m || !launcher_model_wizard_step_offered(m, step)) return "";
  const RecompLauncherCGame* g = m->game;
  const bool done = launcher_model_wizard_step_state(m, step) == LAUNCHER_STEP_DONE;
  const char* t = "";
  switch (step) {
    case LAUNCHER_WIZARD_DISC:
      t = done ? "Your disc image is ready."
               : "Choose your disc image. The game's sources are made from it on this machine.";
      break;
    case LAUNCHER_WIZARD_BIOS:
      t = done            ? "Your BIOS is ready for this build."
          : m->setup.bios_path[0] ? "This BIOS is not prepared yet: prepare it again, or choose another file."
                            : "Choose your console's BIOS file. It is checked and prepared for this build.";
      break;
    case LAUNCHER_WIZARD_TOOLS:
      if (done) t = "The build tools are ready.";
      else if (!g->ensure_toolchain) t = "Toolchain install is not available in this build.";
      else if (!m->setup.toolchain_auto_download && !m->setup.toolchain_zip[0])
        t = "Select a cmake-clang-v1 toolchain zip, or enable automatic download.";
      else t = "Install the portable build tools (cmake and clang) that the build needs.";
      break;
    case LAUNCHER_WIZARD_REBUILD: {
      char blocked[128];
      if (!rom_chosen(m)) {
        t = "Select a ROM before rebuilding.";
      } else if (build_blocked_by(m, blocked, sizeof blocked)) {
        std::snprintf(text, sizeof text, "Finish these steps first: %s.", blocked);
        return text;
      } else {
        t = done ? "The game was built." : "Build the game from your files. This can take several minutes.";
      }
      break;
    }
    default:
      // A pending question takes precedence over the ROM check and the step's state.
      if (m->setup.wizard_confirm == LAUNCHER_WIZ_PGO)
        t = "Optimizing FMV rebuilds the game three times (instrument, train, rebuild) and can take a long "
            "while. Start now?";
      else if (m->setup.wizard_confirm == LAUNCHER_WIZ_FMV_TIMING)
        t = "Applying FMV timing rebuilds the game and can take a while. Start now?";
      else if (!rom_chosen(m)) t = "Select a ROM before optimizing.";
      else t = done ? "The FMV optimisation is applied."
                    : "Make full-motion video play more smoothly. Each choice rebuilds the game.";
      break;
  }
  // The fixed texts are copied too, so the return is always the same buffer.
  copy_text(text, sizeof text, t);
  return text;
}

int launcher_model_wizard_items(const LauncherModel* m, int step, LauncherWizardItem* out, int max) {
  if (!m || !out || max <= 0 || !launcher_model_wizard_step_offered(m, step)) return 0;
  const RecompLauncherCGame* g = m->game;
  // While any job runs, every item that starts or changes a job is unusable.
  const bool idle = !m->setup.job_running;
  LauncherWizardItem items[LAUNCHER_WIZARD_ITEMS_MAX];
  int n = 0;
  switch (step) {
    case LAUNCHER_WIZARD_DISC:
      items[n++] = item(LAUNCHER_WIZ_CHOOSE_DISC, LAUNCHER_WIZ_FILE, "Choose disc image...", idle);
      // The auto-build option is only listed when the game can rebuild.
      if (g->rebuild)
        items[n++] = item(LAUNCHER_WIZ_AUTO_BUILD, LAUNCHER_WIZ_CHECK, "Build the game when the disc is ready", idle,
                          m->setup.auto_build_after_disc);
      break;
    case LAUNCHER_WIZARD_BIOS:
      items[n++] = item(LAUNCHER_WIZ_CHOOSE_BIOS, LAUNCHER_WIZ_FILE, "Choose BIOS file...", idle);
      items[n++] = item(LAUNCHER_WIZ_PREPARE_BIOS, LAUNCHER_WIZ_BUTTON, "Prepare this BIOS", idle && m->setup.bios_path[0]);
      break;
    case LAUNCHER_WIZARD_TOOLS: {
      const bool can_install = g->ensure_toolchain && (m->setup.toolchain_auto_download || m->setup.toolchain_zip[0]);
      items[n++] = item(LAUNCHER_WIZ_INSTALL_TOOLS, LAUNCHER_WIZ_BUTTON, "Install build tools",
                        idle && (can_install || tools_present(m)));
      items[n++] = item(LAUNCHER_WIZ_AUTO_DOWNLOAD, LAUNCHER_WIZ_CHECK, "Download the build tools automatically",
                        idle && g->ensure_toolchain, m->setup.toolchain_auto_download);
      items[n++] = item(LAUNCHER_WIZ_CHOOSE_ZIP, LAUNCHER_WIZ_FILE, "Choose toolchain zip...", idle && g->ensure_toolchain);
      break;
    }
    case LAUNCHER_WIZARD_REBUILD:
      items[n++] = item(LAUNCHER_WIZ_REBUILD, LAUNCHER_WIZ_BUTTON, "Build the game",
                        idle && rom_chosen(m) && !build_blocked_by(m, nullptr, 0));
      items[n++] = item(LAUNCHER_WIZ_RELAUNCH, LAUNCHER_WIZ_CHECK, "Start the new build when it is done", idle,
                        m->setup.relaunch_after_build);
      break;
    default:
      // While a question is open only Yes and Cancel are listed; Cancel stays usable even during a
      // job.
      if (m->setup.wizard_confirm != LAUNCHER_WIZ_NONE) {
        items[n++] = item(LAUNCHER_WIZ_CONFIRM, LAUNCHER_WIZ_BUTTON, "Yes, start", idle && rom_chosen(m));
        items[n++] = item(LAUNCHER_WIZ_CANCEL, LAUNCHER_WIZ_BUTTON, "Cancel", true);
        break;
      }
      if (g->pgo_optimize) items[n++] = item(LAUNCHER_WIZ_PGO, LAUNCHER_WIZ_BUTTON, "Optimize FMV...", idle && rom_chosen(m));
      if (g->fmv_timing)
        items[n++] = item(LAUNCHER_WIZ_FMV_TIMING, LAUNCHER_WIZ_BUTTON, "Apply FMV timing...", idle && rom_chosen(m));
      break;
  }
  // Items are built in full and then cut to the caller's capacity.
  if (n > max) n = max;
  std::memcpy(out, items, sizeof(LauncherWizardItem) * static_cast<size_t>(n));
  return n;
}

// Focus goes to the first usable button or file item, then to the first usable checkbox, else -1.
int launcher_model_wizard_first_focus(const LauncherModel* m, int step) {
  LauncherWizardItem items[LAUNCHER_WIZARD_ITEMS_MAX];
  const int n = launcher_model_wizard_items(m, step, items, LAUNCHER_WIZARD_ITEMS_MAX);
  for (int i = 0; i < n; ++i)
    if (items[i].usable && items[i].kind != LAUNCHER_WIZ_CHECK) return i;
  for (int i = 0; i < n; ++i)
    if (items[i].usable) return i;
  return -1;
}

// Each count matches its pattern array; an unknown action gets an empty choice with no patterns.
LauncherWizardFileChoice launcher_model_wizard_file_choice(int action) {
  static const char* const kDisc[] = {"*.cue", "*.bin", "*.iso", "*.chd", "*.img"};
  static const char* const kBios[] = {"*.bin", "*.rom", "*.gba", "*.bios"};
  static const char* const kZip[] = {"*.zip"};
  switch (action) {
    case LAUNCHER_WIZ_CHOOSE_DISC: return {"Select disc image", kDisc, 5, "Disc images"};
    case LAUNCHER_WIZ_CHOOSE_BIOS: return {"Select BIOS file", kBios, 4, "BIOS files"};
    case LAUNCHER_WIZ_CHOOSE_ZIP: return {"Select toolchain zip", kZip, 1, "Toolchain zip"};
    default: return {"", nullptr, 0, nullptr};
  }
}

// Every action is checked against the items of all steps, so a disabled item, or one on a step not
// offered, does nothing.
void launcher_model_wizard_press(LauncherModel* m, int action, const char* path) {
  if (!m) return;
  // Only an item that the wizard shows as usable may act.
  bool usable = false;
  for (int step = 0; step < LAUNCHER_WIZARD_STEPS && !usable; ++step) {
    LauncherWizardItem items[LAUNCHER_WIZARD_ITEMS_MAX];
    const int n = launcher_model_wizard_items(m, step, items, LAUNCHER_WIZARD_ITEMS_MAX);
    for (int i = 0; i < n; ++i) usable |= items[i].action == action && items[i].usable;
  }
  if (!usable) return;
  // File actions need a non-empty path; a cancelled file dialog leaves everything as it was.
  const bool chosen = path && *path;
  switch (action) {
    case LAUNCHER_WIZ_CHOOSE_DISC:
      if (chosen) launcher_model_start_prepare_disc(m, path);
      break;
    case LAUNCHER_WIZ_AUTO_BUILD: m->setup.auto_build_after_disc = !m->setup.auto_build_after_disc; break;
    case LAUNCHER_WIZ_CHOOSE_BIOS:
      if (!chosen) break;
      // Another file is not prepared until its own job says so.
      copy_text(m->setup.bios_path, sizeof m->setup.bios_path, path);
      // The old readiness and done mark are cleared before the job, so a failed prepare leaves
      // this step Missing.
      m->setup.bios_ready = 0;
      m->setup.wizard_done[LAUNCHER_WIZARD_BIOS] = 0;
      launcher_model_begin_bios_prepare(m);
      break;
    case LAUNCHER_WIZ_PREPARE_BIOS: launcher_model_begin_bios_prepare(m); break;
    case LAUNCHER_WIZ_AUTO_DOWNLOAD: m->setup.toolchain_auto_download = !m->setup.toolchain_auto_download; break;
    case LAUNCHER_WIZ_CHOOSE_ZIP:
      if (chosen) copy_text(m->setup.toolchain_zip, sizeof m->setup.toolchain_zip, path);
      break;
    case LAUNCHER_WIZ_INSTALL_TOOLS:
      launcher_model_start_ensure_toolchain(m);
      // Tools already there count as done at once, without a job.
      if (!m->setup.job_running && m->setup.toolchain_done) move_on(m, LAUNCHER_WIZARD_TOOLS);
      break;
    case LAUNCHER_WIZ_REBUILD: launcher_model_start_rebuild(m); break;
    case LAUNCHER_WIZ_RELAUNCH: m->setup.relaunch_after_build = !m->setup.relaunch_after_build; break;
    case LAUNCHER_WIZ_PGO:
    case LAUNCHER_WIZ_FMV_TIMING:
      m->setup.wizard_confirm = action;
      m->setup.wizard_step_moved = 1;  // the question's buttons take the focus
      break;
    case LAUNCHER_WIZ_CONFIRM: {
      // Read and cleared before the start; any question other than PGO starts FMV timing.
      const int job = m->setup.wizard_confirm;
      m->setup.wizard_confirm = LAUNCHER_WIZ_NONE;
      m->setup.wizard_step_moved = 1;
      if (job == LAUNCHER_WIZ_PGO) launcher_model_pgo_confirm_accept(m);
      else launcher_model_fmv_timing_confirm_accept(m);
      break;
    }
    case LAUNCHER_WIZ_CANCEL:
      m->setup.wizard_confirm = LAUNCHER_WIZ_NONE;
      m->setup.wizard_step_moved = 1;
      break;
    default: break;
  }
}

void launcher_model_wizard_open(LauncherModel* m) {
  if (!m) return;
  const RecompLauncherCGame* g = m->game;
  // Readiness is refreshed from the game each time the wizard opens.
  if (g && g->bios_ready) m->setup.bios_ready = g->bios_ready(user(m)) != 0;
  if (g && g->uses_portable_toolchain && tools_present(m)) m->setup.toolchain_done = 1;
  // Defaults are set once per model, so later openings keep the player's own choices.
  if (!m->setup.wizard_defaults_set) {
    // A player who sets up the game wants to play the result.
    m->setup.wizard_defaults_set = 1;
    m->setup.relaunch_after_build = 1;
    // Auto build is only turned on when the game can rebuild.
    m->setup.auto_build_after_disc = g && g->rebuild ? 1 : 0;
  }
  m->setup.wizard_confirm = LAUNCHER_WIZ_NONE;  // a question left open by the header's Back is gone
  m->setup.wizard_step_moved = 1;
  launcher_model_set_view(m, LAUNCHER_VIEW_SETUP);
}

void launcher_model_wizard_open_if_needed(LauncherModel* m) {
  // Needs the game's setup_needed callback and at least one offered step.
  if (!m || !m->game || !m->game->setup_needed || !launcher_model_wizard_offered(m)) return;
  if (!m->game->setup_needed(user(m))) return;
  // Marks the build as owed, which makes the build step Missing even before any other step is
  // done.
  m->setup.wizard_setup_needed = 1;
  launcher_model_wizard_open(m);
}

void launcher_model_wizard_focus_placed(LauncherModel* m) {
  if (m) m->setup.wizard_step_moved = 0;
}

void launcher_model_wizard_track(LauncherModel* m) {
  // job_outcomes is a counter; comparing it with the last one seen handles each finished job once,
  // however often this is called.
  if (!m || m->setup.job_outcomes == m->setup.wizard_outcomes_seen) return;
  m->setup.wizard_outcomes_seen = m->setup.job_outcomes;
  // A failed job is only marked seen; it neither marks a step done nor moves on.
  if (!m->setup.job_last_success) return;
  const int step = step_of_kind(m->setup.job_last_kind);
  m->setup.wizard_done[step] = 1;
  // What the game is built from changed: the build is owed again.
  if (step != LAUNCHER_WIZARD_REBUILD && step != LAUNCHER_WIZARD_FMV) m->setup.wizard_done[LAUNCHER_WIZARD_REBUILD] = 0;
  move_on(m, step);
}

int launcher_model_wizard_back(LauncherModel* m) {
  // Returns 1 only when it closed a pending question, leaving other Back handling to the caller
  // when it returns 0.
  if (!m || m->setup.wizard_confirm == LAUNCHER_WIZ_NONE) return 0;
  m->setup.wizard_confirm = LAUNCHER_WIZ_NONE;
  m->setup.wizard_step_moved = 1;
  return 1;
}

}  // extern "C"
