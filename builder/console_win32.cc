#include <windows.h>

#include <cstdio>

#include "console.h"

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
  if (!out) std::freopen("CONOUT$", "w", stdout);
  if (!err) std::freopen("CONOUT$", "w", stderr);
}

}  // namespace thv::builder
