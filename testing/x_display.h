// X servers for window tests.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>

namespace thv::testing {

// $DISPLAY when it is set; otherwise a private Xvfb (1920x1080x24), started
// on first use and ended with the test program. Empty when none can start.
std::string x_display();

// An Xvfb of one's own, for tests that read the screen back or send input:
// on a shared server other tests' windows may cover theirs or take the
// keyboard. Ended by the destructor.
class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }  // empty: could not start

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The environment for a launcher window run as a child in folder dir: a
// hidden window on x_display() driven by script, the user's folders inside
// dir, no file-dialog programs on PATH (a stray picker click returns at
// once), and none of the size, scale or hand-off overrides inherited.
std::map<std::string, std::optional<std::string>> hidden_window_env(const std::string& dir,
                                                                    const std::string& script);

}  // namespace thv::testing
