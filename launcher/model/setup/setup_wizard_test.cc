// The setup wizard's rules over real setup jobs (detached worker threads):
// which steps a game offers, which are missing, what their items do, and
// how the wizard moves on after each job.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "model/navigation/page_flow.h"
#include "model/record.h"
#include "model/setup/setup_jobs.h"
#include "model/setup/setup_wizard.h"
#include "testing/test_util.h"

namespace tesselui {
namespace {

using thv::testing::wait_until;

// Fake game state that every callback reaches through callback_user_data. result is what each job
// returns (1 success, 0 failure), needed and present answer setup_needed and toolchain_present,
// and the *_seen and tools_mode fields record what the wizard handed to the game.
struct Game {
  int result = 1;
  std::string err;       // left in the error buffer on failure
  std::string bios_seen;
  int tools_mode = 0;
  std::string zip_seen;
  int needed = 1;
  int present = 0;
};

// Casts the callback user data back to the fixture's Game; each callback below goes through it.
Game& G(void* u) { return *static_cast<Game*>(u); }

// Stands in for rebuild, fmv_timing and pgo_optimize alike; the fixed path written to out is what
// the relaunch test later reads back as relaunch_exe.
int32_t job(void* u, const char*, char* out, int32_t out_size, char* err, int32_t err_size, RecompLauncherCProgressFn,
            void*) {
  std::snprintf(out, static_cast<size_t>(out_size), "%s", "/games/built/game");
  // On success the error buffer is left empty; on failure with an empty err the model shows its
  // own text instead, e.g. "Rebuild failed." in AFailedJobStaysOnItsStep.
  std::snprintf(err, static_cast<size_t>(err_size), "%s", G(u).result ? "" : G(u).err.c_str());
  return G(u).result;
}

// Records the path so a test can check that the chosen file reaches the game unchanged.
int32_t bios(void* u, const char* path, char* err, int32_t err_size, RecompLauncherCProgressFn, void*) {
  G(u).bios_seen = path;
  std::snprintf(err, static_cast<size_t>(err_size), "%s", G(u).result ? "" : G(u).err.c_str());
  return G(u).result;
}

// Only needs to be non-null for the disc step to count as offered.
int32_t disc_plain(void*, const char*, char*, int32_t, char*, int32_t) { return 1; }

// Records mode and zip, storing a null zip as "", so a test can check what the install item
// passed.
int32_t tools(void* u, int32_t mode, const char* zip, char*, int32_t, RecompLauncherCProgressFn, void*) {
  G(u).tools_mode = mode;
  G(u).zip_seen = zip ? zip : "";
  return 1;
}

// game_ starts zeroed; each test sets the callbacks it needs before init(), while SetUp only
// installs the two answers read from fake_.
class SetupWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.callback_user_data = &fake_;
    // Captureless lambdas, so they convert to the plain function pointers the game struct holds.
    game_.setup_needed = [](void* u) { return static_cast<int32_t>(G(u).needed); };
    game_.toolchain_present = [](void* u) { return static_cast<int32_t>(G(u).present); };
    m_ = launcher_model_create();
  }
  void TearDown() override {
    // Waits until the model reports no job running before destroying it.
    poll_until_idle();
    launcher_model_destroy(m_);
  }
  void init() {
    // setup_needed is asked here, which is why FirstStart expects the wizard view right after
    // init().
    launcher_model_init(m_, nullptr, &game_, nullptr);
    launcher_model_set_rom(m_, "/games/thornvale.gba");
  }
  void poll_until_idle() {
    wait_until(
        [&] {
          // Polling is what lets the model see the job end and clear job_running; the wait gives
          // up after five seconds.
          if (m_->setup.job_running) launcher_model_poll_prepare_disc(m_);
          return !m_->setup.job_running;
        },
        std::chrono::seconds(5));
  }
  // The step's items as "label:usable" (check boxes "label=checked").
  std::string items(int step) {
    LauncherWizardItem it[LAUNCHER_WIZARD_ITEMS_MAX];
    const int n = launcher_model_wizard_items(m_, step, it, LAUNCHER_WIZARD_ITEMS_MAX);
    // E.g. an off button then a checked box gives "Build the game (off);Start the new build when
    // it is done=1;".
    std::string s;
    for (int i = 0; i < n; ++i) {
      s += it[i].label;
      s += it[i].kind == LAUNCHER_WIZ_CHECK ? "=" + std::to_string(it[i].checked) : "";
      s += it[i].usable ? ";" : " (off);";
    }
    return s;
  }
  std::string state(int step) { return launcher_model_wizard_state_label(launcher_model_wizard_step_state(m_, step)); }

  Game fake_;
  RecompLauncherCGame game_{};
  LauncherModel* m_ = nullptr;
};

TEST_F(SetupWizard, StepsFollowTheGameCallbacksAndShowAsAHomeLink) {
  // Each case sets only the listed callbacks; the steps come back in enum order whatever the mix.
  const struct {
    bool disc, bios, tools, rebuild, fmv;
    std::vector<int> steps;
  } cases[] = {
      {false, false, false, false, false, {}},
      {false, true, false, true, false, {LAUNCHER_WIZARD_BIOS, LAUNCHER_WIZARD_REBUILD}},
      {true, true, true, true, true,
       {LAUNCHER_WIZARD_DISC, LAUNCHER_WIZARD_BIOS, LAUNCHER_WIZARD_TOOLS, LAUNCHER_WIZARD_REBUILD, LAUNCHER_WIZARD_FMV}},
      {false, false, false, false, true, {LAUNCHER_WIZARD_FMV}},
  };
  for (const auto& c : cases) {
    // Local to each pass and pointed to directly without init(), so only the callbacks decide what
    // is offered.
    RecompLauncherCGame g{};
    g.prepare_disc_plain = c.disc ? disc_plain : nullptr;
    g.prepare_bios = c.bios ? bios : nullptr;
    g.uses_portable_toolchain = c.tools;
    g.rebuild = c.rebuild ? job : nullptr;
    g.fmv_timing = c.fmv ? job : nullptr;
    m_->game = &g;
    int steps[LAUNCHER_WIZARD_STEPS];
    const int n = launcher_model_wizard_steps(m_, steps, LAUNCHER_WIZARD_STEPS);
    EXPECT_EQ(std::vector<int>(steps, steps + n), c.steps);
    LauncherHomeLink links[LAUNCHER_HOME_LINKS_MAX];
    const int k = launcher_model_home_links(m_, links, LAUNCHER_HOME_LINKS_MAX);
    // The home page's last link is "Setup" exactly when at least one step is offered.
    EXPECT_EQ(k > 0 && std::string(links[k - 1].label) == "Setup", !c.steps.empty());
    EXPECT_EQ(launcher_model_wizard_current(m_), c.steps.empty() ? -1 : c.steps.front());
  }
  // m_->game is cleared because g no longer exists after the loop; with no game nothing is
  // offered.
  m_->game = nullptr;
  EXPECT_EQ(launcher_model_wizard_offered(m_), 0);
  EXPECT_EQ(launcher_model_wizard_current(nullptr), -1);
}

// A first start: the wizard opens by itself, walks BIOS, build tools and the
// build in order, each item usable only when its step can run, and the
// build ends the launcher with "start another executable".
TEST_F(SetupWizard, FirstStartWalksEachMissingStepToARelaunch) {
  game_.prepare_bios = bios;
  game_.uses_portable_toolchain = 1;
  game_.ensure_toolchain = tools;
  game_.rebuild = job;
  // setup_needed returns 1, so init() opens the wizard and turns on relaunching after the build.
  init();
  ASSERT_EQ(m_->view, LAUNCHER_VIEW_SETUP) << "setup is needed: the wizard opens";
  EXPECT_EQ(m_->setup.relaunch_after_build, 1);
  EXPECT_EQ(launcher_model_wizard_current(m_), LAUNCHER_WIZARD_BIOS);
  // Preparing again stays off until a BIOS file has been chosen.
  EXPECT_EQ(items(LAUNCHER_WIZARD_BIOS), "Choose BIOS file...;Prepare this BIOS (off);");
  EXPECT_EQ(launcher_model_wizard_first_focus(m_, LAUNCHER_WIZARD_BIOS), 0);
  EXPECT_EQ(state(LAUNCHER_WIZARD_REBUILD), "Missing");
  // The build's message lists the missing earlier steps by title, in step order.
  EXPECT_STREQ(launcher_model_wizard_message(m_, LAUNCHER_WIZARD_REBUILD),
               "Finish these steps first: BIOS file, Build tools.");
  EXPECT_EQ(items(LAUNCHER_WIZARD_REBUILD), "Build the game (off);Start the new build when it is done=1;");
  // The build button is off, so focus falls to the check box at index 1.
  EXPECT_EQ(launcher_model_wizard_first_focus(m_, LAUNCHER_WIZARD_REBUILD), 1) << "the option, the only usable item";
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_REBUILD, nullptr);
  EXPECT_EQ(m_->setup.job_running, 0) << "an item that is off does nothing";

  // A null path is a cancelled dialog.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_CHOOSE_BIOS, nullptr);
  EXPECT_EQ(m_->setup.job_running, 0) << "a cancelled dialog starts nothing";
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_CHOOSE_BIOS, "/bios/gba_bios.bin");
  EXPECT_EQ(m_->setup.job_running, 1);
  poll_until_idle();
  EXPECT_EQ(fake_.bios_seen, "/bios/gba_bios.bin");
  EXPECT_STREQ(m_->setup.job_result, "BIOS ready.");
  EXPECT_EQ(state(LAUNCHER_WIZARD_BIOS), "Done");
  EXPECT_EQ(launcher_model_wizard_current(m_), LAUNCHER_WIZARD_TOOLS);
  // Set after the move to the next missing step, for the page to place its focus.
  EXPECT_EQ(m_->setup.wizard_step_moved, 1);

  EXPECT_STREQ(launcher_model_wizard_message(m_, LAUNCHER_WIZARD_TOOLS),
               "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
  EXPECT_EQ(items(LAUNCHER_WIZARD_TOOLS),
            "Install build tools (off);Download the build tools automatically=0;Choose toolchain zip...;");
  // The check box at 1 is usable but is neither a button nor a file item, so the zip item at 2
  // wins.
  EXPECT_EQ(launcher_model_wizard_first_focus(m_, LAUNCHER_WIZARD_TOOLS), 2) << "the zip, the first usable choice";
  // Choosing a zip starts no job; the install press passes it, and the test expects mode 1.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_CHOOSE_ZIP, "/downloads/cmake-clang-v1.zip");
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_INSTALL_TOOLS, nullptr);
  poll_until_idle();
  EXPECT_EQ(fake_.zip_seen, "/downloads/cmake-clang-v1.zip");
  EXPECT_EQ(fake_.tools_mode, 1);
  EXPECT_EQ(state(LAUNCHER_WIZARD_TOOLS), "Done");

  EXPECT_EQ(launcher_model_wizard_current(m_), LAUNCHER_WIZARD_REBUILD);
  EXPECT_EQ(items(LAUNCHER_WIZARD_REBUILD), "Build the game;Start the new build when it is done=1;");
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_REBUILD, nullptr);
  poll_until_idle();
  // With relaunching on, a finished build asks to start the executable path the job wrote.
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_RELAUNCH);
  EXPECT_STREQ(m_->relaunch_exe, "/games/built/game");
  EXPECT_STREQ(m_->setup.job_result, "Build complete — restarting…");
  EXPECT_EQ(state(LAUNCHER_WIZARD_REBUILD), "Done");
  // The wizard flag stays set right through the relaunch.
  EXPECT_EQ(m_->setup_wizard, 1) << "nothing is remembered while the wizard runs";
}

// A failed job keeps its step missing and current, with the game's text;
// the relaunch option off keeps the launcher open after a build.
TEST_F(SetupWizard, AFailedJobStaysOnItsStep) {
  game_.prepare_bios = bios;
  game_.rebuild = job;
  // With setup not needed the launcher stays at home, so the wizard is opened through its home
  // link.
  fake_.needed = 0;
  init();
  launcher_model_open_home_link(m_, LAUNCHER_VIEW_SETUP);
  EXPECT_EQ(state(LAUNCHER_WIZARD_REBUILD), "Optional");
  fake_.result = 0;
  fake_.err = "This is not a Game Boy Advance BIOS.";
  // A ROM given as a BIOS with a failing game: the game's error text becomes the result word for
  // word.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_CHOOSE_BIOS, "/roms/thornvale.gba");
  poll_until_idle();
  EXPECT_STREQ(m_->setup.job_result, "This is not a Game Boy Advance BIOS.");
  EXPECT_EQ(state(LAUNCHER_WIZARD_BIOS), "Missing");
  EXPECT_EQ(launcher_model_wizard_current(m_), LAUNCHER_WIZARD_BIOS);
  EXPECT_STREQ(launcher_model_wizard_message(m_, LAUNCHER_WIZARD_BIOS),
               "This BIOS is not prepared yet: prepare it again, or choose another file.");
  fake_.result = 1;
  // Retries the file chosen before, with no new path.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_PREPARE_BIOS, nullptr);
  poll_until_idle();
  EXPECT_EQ(state(LAUNCHER_WIZARD_BIOS), "Done");
  // Pressing the check box toggles relaunching off.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_RELAUNCH, nullptr);
  EXPECT_EQ(m_->setup.relaunch_after_build, 0);
  fake_.result = 0;
  // Empty game text, so the model's own failure text is shown.
  fake_.err = "";
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_REBUILD, nullptr);
  poll_until_idle();
  EXPECT_STREQ(m_->setup.job_result, "Rebuild failed.");
  EXPECT_EQ(state(LAUNCHER_WIZARD_REBUILD), "Missing");
  fake_.result = 1;
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_REBUILD, nullptr);
  poll_until_idle();
  EXPECT_STREQ(m_->setup.job_result, "Build complete.");
  // Relaunching off: the build completes without asking to restart.
  EXPECT_EQ(launcher_model_action(m_), LAUNCHER_ACTION_NONE);
  // A new BIOS owes a new build.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_CHOOSE_BIOS, "/bios/other.bin");
  poll_until_idle();
  EXPECT_EQ(state(LAUNCHER_WIZARD_REBUILD), "Missing");
}

// Without "setup needed" the launcher opens at home and the build is
// optional; the FMV jobs wait for a yes, and Esc drops the question before
// it leaves the page.
TEST_F(SetupWizard, OptionalStepsConfirmAndBackByKeys) {
  fake_.needed = 0;
  game_.rebuild = game_.pgo_optimize = job;
  init();
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_HOME);
  launcher_model_open_home_link(m_, LAUNCHER_VIEW_SETUP);
  ASSERT_EQ(m_->view, LAUNCHER_VIEW_SETUP);
  EXPECT_EQ(state(LAUNCHER_WIZARD_REBUILD), "Optional");
  EXPECT_EQ(state(LAUNCHER_WIZARD_FMV), "Optional");
  EXPECT_EQ(launcher_model_wizard_current(m_), LAUNCHER_WIZARD_REBUILD) << "nothing missing: the first step";
  // A picked step overrides the first-missing rule.
  launcher_model_wizard_select(m_, LAUNCHER_WIZARD_FMV);
  EXPECT_EQ(items(LAUNCHER_WIZARD_FMV), "Optimize FMV...;");
  // Asking starts no job; the step's items become the confirm and cancel pair.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_PGO, nullptr);
  EXPECT_EQ(m_->setup.job_running, 0);
  EXPECT_EQ(items(LAUNCHER_WIZARD_FMV), "Yes, start;Cancel;");
  // Back goes to the wizard first, which drops the pending question and keeps the page.
  launcher_model_back(m_);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_SETUP) << "Esc drops the question first";
  EXPECT_EQ(items(LAUNCHER_WIZARD_FMV), "Optimize FMV...;");
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_PGO, nullptr);
  // Confirm starts the job that the question was about.
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_CONFIRM, nullptr);
  poll_until_idle();
  EXPECT_STREQ(m_->setup.job_result, "FMV optimize complete — restarting…");
  EXPECT_EQ(state(LAUNCHER_WIZARD_FMV), "Done");
  // The relaunch request left by the FMV job is cleared by hand before the back presses below.
  m_->action = LAUNCHER_ACTION_NONE;
  launcher_model_back(m_);
  EXPECT_STREQ(m_->setup.job_result, "") << "Esc dismisses the job's result as its OK does";
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_SETUP);
  // Nothing is pending now, so this Esc leaves the page and clears the wizard flag.
  launcher_model_back(m_);
  EXPECT_EQ(m_->view, LAUNCHER_VIEW_HOME);
  EXPECT_EQ(m_->setup_wizard, 0);
  // Without a ROM neither the build nor the FMV jobs can run.
  launcher_model_set_rom(m_, nullptr);
  EXPECT_STREQ(launcher_model_wizard_message(m_, LAUNCHER_WIZARD_REBUILD), "Select a ROM before rebuilding.");
  EXPECT_EQ(items(LAUNCHER_WIZARD_REBUILD), "Build the game (off);Start the new build when it is done=1;");
}

// Tools that are already there count as done without a job; a game that
// cannot install them says so.
TEST_F(SetupWizard, BuildToolsAlreadyThereOrNotInstallable) {
  game_.uses_portable_toolchain = 1;
  // No ensure_toolchain callback: every tools item is off and no item takes focus.
  init();
  EXPECT_STREQ(launcher_model_wizard_message(m_, LAUNCHER_WIZARD_TOOLS),
               "Toolchain install is not available in this build.");
  EXPECT_EQ(items(LAUNCHER_WIZARD_TOOLS),
            "Install build tools (off);Download the build tools automatically=0 (off);Choose toolchain zip... (off);");
  EXPECT_EQ(launcher_model_wizard_first_focus(m_, LAUNCHER_WIZARD_TOOLS), -1);
  // Read only when the wizard opens, so open is called again to pick it up.
  fake_.present = 1;
  launcher_model_wizard_open(m_);
  EXPECT_EQ(state(LAUNCHER_WIZARD_TOOLS), "Done") << "the wizard asks the game when it opens";
  // Even with toolchain_done cleared by hand, the install press starts no job and the step still
  // reads Done.
  m_->setup.toolchain_done = 0;
  launcher_model_wizard_press(m_, LAUNCHER_WIZ_INSTALL_TOOLS, nullptr);
  EXPECT_EQ(m_->setup.job_running, 0);
  EXPECT_EQ(state(LAUNCHER_WIZARD_TOOLS), "Done");
}

}  // namespace
}  // namespace tesselui
