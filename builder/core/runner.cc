/*
 * Command keeps two forms of one command: the argument vector handed to the process layer, and a
 * text with paths in double quotes, used only for the log. run logs that text, splits the child's
 * output into lines that go to the log and to an optional handler, and logs the exit code.
 * quiet_system throws output away and only reports the code. Both map a command that could not
 * start to -1.
 */
#include "core/runner.h"

#include "core/process.h"

namespace thv::builder {

Command::Command(std::string program) {
  text_ = program;
  argv_.push_back(std::move(program));
}

Command Command::at(std::string program_path) {
  Command c;
  c.text_ = q(program_path);
  c.argv_.push_back(std::move(program_path));
  return c;
}

Command& Command::word(std::string w) {
  text_ += " " + w;
  argv_.push_back(std::move(w));
  return *this;
}

Command& Command::path(std::string p) {
  text_ += " " + q(p);
  argv_.push_back(std::move(p));
  return *this;
}

// The prefix and the path form one argument: prefix "-I" and path "a b" give the argument -Ia b
// and the logged text -I"a b".
Command& Command::joined(const std::string& prefix, const std::string& p) {
  text_ += " " + prefix + q(p);
  argv_.push_back(prefix + p);
  return *this;
}

std::string q(const std::string& text) { return "\"" + text + "\""; }

std::string trim(const std::string& text) {
  const char* ws = " \t\r\n";
  const size_t first = text.find_first_not_of(ws);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(ws) - first + 1);
}

namespace detail {

void LineSplitter::emit(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  sink_(line);
}

void LineSplitter::feed(const char* data, size_t n) {
  pending_.append(data, n);
  size_t start = 0;
  // For example, feeding "a\nb" emits "a" and keeps "b" pending until more data arrives or finish
  // is called.
  for (size_t lf; (lf = pending_.find('\n', start)) != std::string::npos; start = lf + 1)
    emit(pending_.substr(start, lf - start));
  pending_.erase(0, start);
}

void LineSplitter::finish() {
  if (!pending_.empty()) emit(std::move(pending_));
  pending_.clear();
}

}  // namespace detail

int run(const Command& cmd, Log& log, const LineHandler& on_line) {
  log.line("$ " + cmd.text());
  detail::LineSplitter splitter([&](const std::string& line) {
    log.line(line);
    if (on_line) on_line(line);
  });
  const int code = process::run_piped(cmd.argv(), [&](const char* data, size_t n) { splitter.feed(data, n); });
  // Returns before finish, so no "-- exit" line is written for a command that never started.
  if (code == process::kCouldNotStart) {
    log.line("!! could not start the command");
    return -1;
  }
  splitter.finish();
  log.line("-- exit " + std::to_string(code));
  return code;
}

int quiet_system(const Command& cmd) {
  const int code = process::run_silent(cmd.argv());
  return code == process::kCouldNotStart ? -1 : code;
}

bool have_ninja() {
  // A static local, so ninja is probed only once per process and the answer is reused.
  static const bool answer = quiet_system(Command("ninja").word("--version")) == 0;
  return answer;
}

}  // namespace thv::builder
