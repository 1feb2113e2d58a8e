#include <windows.h>
#include <shellapi.h>

#include <cstdio>

#include "os/wide.h"
#include "app/console.h"

namespace thv::builder {
namespace {

bool usable(DWORD which) {
  const HANDLE h = ::GetStdHandle(which);
  return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void attach_parent_console() {
  const bool out = usable(STD_OUTPUT_HANDLE);
  const bool err = usable(STD_ERROR_HANDLE);
  if (out && err) return;  // redirected, or a console program's handles
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started from no console
  // Only the streams that had nowhere to go are pointed at the console.
  if (!out) ::_wfreopen(L"CONOUT$", L"w", stdout);
  if (!err) ::_wfreopen(L"CONOUT$", L"w", stderr);
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int n = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> args;
  for (int i = 0; i < n; ++i) args.push_back(tesselui::narrow(wide[i]));
  ::LocalFree(wide);
  return args;
}

}  // namespace thv::builder
