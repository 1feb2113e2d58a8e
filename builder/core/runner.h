// Running the build's tools as child processes: output line by line into
// the build log and a handler, exit codes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/log.h"

namespace thv::builder {

// A command as an argument vector, plus the text the build log shows for it:
// words as they are, paths enclosed in double quotes. The vector goes to the
// system as it is, never through a shell, so nothing inside a path can
// change what runs.
class Command {
 public:
  explicit Command(std::string program);
  // The program given as a path: shown quoted.
  static Command at(std::string program_path);
  Command& word(std::string w);
  Command& path(std::string p);
  // One argument made of a literal prefix and a path ("-DX=" + path).
  Command& joined(const std::string& prefix, const std::string& p);

  const std::vector<std::string>& argv() const { return argv_; }
  const std::string& text() const { return text_; }

 private:
  Command() = default;
  std::vector<std::string> argv_;
  std::string text_;
};

using LineHandler = std::function<void(const std::string&)>;

// Runs cmd with standard input from the null device and its standard output
// and error into one pipe; logs "$ " + the command, each output line, and
// "-- exit N". Returns the exit code (128 + N after signal N), or -1 when the
// command could not be started ("!! could not start the command").
int run(const Command& cmd, Log& log, const LineHandler& on_line);

// The same with the output thrown away and nothing logged.
int quiet_system(const Command& cmd);

// "ninja --version" runs; asked once per process.
bool have_ninja();

// text enclosed in double quotes, nothing escaped.
std::string q(const std::string& text);

// Without leading and trailing " \t\r\n".
std::string trim(const std::string& text);

namespace detail {
// Splits a stream of output chunks into lines: LF ends a line, trailing CRs
// are dropped, a last line without LF is delivered by finish().
class LineSplitter {
 public:
  explicit LineSplitter(std::function<void(const std::string&)> sink) : sink_(std::move(sink)) {}
  void feed(const char* data, size_t n);
  void finish();

 private:
  void emit(std::string line);
  std::function<void(const std::string&)> sink_;
  std::string pending_;
};
}  // namespace detail

}  // namespace thv::builder
