#include <process.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "os/wide.h"
#include "core/game_args.h"
#include "core/process.h"

namespace thv::builder::process {
namespace {

using tesselui::widen;

// One command line, each argument quoted as the C runtime parses it back.
std::wstring command_line(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) {
    if (!line.empty()) line += ' ';
    line += msvcrt_quote(a);
  }
  return widen(line);
}

HANDLE open_null(bool write) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  return ::CreateFileW(L"NUL", write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                       OPEN_EXISTING, 0, nullptr);
}

// Inheritable handles are made and handed over under this lock, so that a
// child started by another thread does not inherit this child's pipe end
// (which would keep the pipe open after this child ended).
std::mutex g_inherit_lock;

// A hidden child with standard input from NUL and standard output and
// error on out. Returns its process handle, or null.
HANDLE start_hidden(const std::vector<std::string>& args, HANDLE in, HANDLE out) {
  if (args.empty()) return nullptr;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = out;
  std::wstring cmd = command_line(args);
  PROCESS_INFORMATION pi{};
  // No application name: the system finds argv[0] on PATH and adds ".exe".
  if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT,
                        nullptr, nullptr, &si, &pi))
    return nullptr;
  ::CloseHandle(pi.hThread);
  return pi.hProcess;
}

int wait_for(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 1;
  if (!::GetExitCodeProcess(process, &code)) code = 1;  // the exit code cannot be read
  ::CloseHandle(process);
  return static_cast<int>(code);
}

}  // namespace

int run_piped(const std::vector<std::string>& argv, const std::function<void(const char*, size_t)>& on_output) {
  HANDLE read_end = nullptr, write_end = nullptr, process = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_inherit_lock);
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    if (!::CreatePipe(&read_end, &write_end, &sa, 0)) return kCouldNotStart;
    ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    HANDLE null_in = open_null(false);
    process = start_hidden(argv, null_in, write_end);
    if (null_in != INVALID_HANDLE_VALUE) ::CloseHandle(null_in);
    ::CloseHandle(write_end);
  }
  if (!process) {
    ::CloseHandle(read_end);
    return kCouldNotStart;
  }
  char buf[4096];
  DWORD n = 0;
  // Ends when every holder of the write end (the child and its children)
  // is gone: ERROR_BROKEN_PIPE.
  while (::ReadFile(read_end, buf, sizeof buf, &n, nullptr) && n > 0) on_output(buf, n);
  ::CloseHandle(read_end);
  return wait_for(process);
}

int run_silent(const std::vector<std::string>& argv) {
  HANDLE process = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_inherit_lock);
    HANDLE null_in = open_null(false);
    HANDLE null_out = open_null(true);
    process = start_hidden(argv, null_in, null_out);
    if (null_in != INVALID_HANDLE_VALUE) ::CloseHandle(null_in);
    if (null_out != INVALID_HANDLE_VALUE) ::CloseHandle(null_out);
  }
  return process ? wait_for(process) : kCouldNotStart;
}

namespace {
// Ctrl+C and Ctrl+Break reach the game and the builder alike; the builder
// outlives them so that it still ends with the game's status. A handler
// (unlike the "ignore" flag) is not inherited, so the game keeps the
// default behaviour.
BOOL WINAPI ignore_console_break(DWORD) { return TRUE; }
}  // namespace

int spawn_and_wait(const std::vector<std::string>& args, std::string& err_text) {
  if (args.empty()) {
    err_text = std::strerror(ENOENT);
    return kCouldNotStart;
  }
  // The runtime joins the arguments with blanks and no quoting of its own,
  // so each one goes in quoted; the program itself is given unquoted.
  std::vector<std::wstring> quoted;
  quoted.reserve(args.size());
  for (const std::string& a : args) quoted.push_back(widen(msvcrt_quote(a)));
  std::vector<const wchar_t*> wargv;
  for (const std::wstring& q : quoted) wargv.push_back(q.c_str());
  wargv.push_back(nullptr);
  const std::wstring program = widen(args[0]);
  ::SetConsoleCtrlHandler(ignore_console_break, TRUE);
  errno = 0;
  const intptr_t code = ::_wspawnvp(_P_WAIT, program.c_str(), wargv.data());
  const int saved = errno;
  ::SetConsoleCtrlHandler(ignore_console_break, FALSE);
  if (code < 0) {
    err_text = std::strerror(saved ? saved : ENOENT);
    return kCouldNotStart;
  }
  return static_cast<int>(code);
}

}  // namespace thv::builder::process
