#include <windows.h>

#include <cstdlib>

#include "os/wide.h"
#include "core/platform.h"

namespace thv::builder::platform {

using tesselui::narrow;
using tesselui::widen;

const char* const kExeSuffix = ".exe";
const char kPathListSeparator = ';';
const char* const kSdl2RuntimeName = "SDL2.dll";

std::string executable_path() {
  // A buffer of MAX_PATH units: a longer path comes back cut short (the
  // length equals the buffer size) and the caller takes its fall-backs.
  wchar_t buf[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, buf, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  return narrow(std::wstring_view(buf, n));
}

std::optional<uint64_t> free_space(const std::string& folder) {
  ULARGE_INTEGER avail;
  if (!::GetDiskFreeSpaceExW(widen(folder).c_str(), &avail, nullptr, nullptr)) return std::nullopt;
  return static_cast<uint64_t>(avail.QuadPart);
}

}  // namespace thv::builder::platform
