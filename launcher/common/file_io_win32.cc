/*
 * Windows versions of the file helpers, built on wide-character calls so that UTF-8 paths work
 * outside the ANSI code page. write_file_atomic resolves the target to a full path and through any
 * reparse point, then writes and flushes a uniquely named temporary beside it. It swaps the
 * temporary in with ReplaceFileW for an existing file or MoveFileExW for a new one. A process-wide
 * counter names temporaries, and leftovers of ended processes are removed after each success.
 */
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>

#include "common/file_io.h"
#include "os/wide.h"

namespace tesselui {

std::FILE* open_file_utf8(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  // Both the path and the mode are widened, so _wfopen receives the UTF-8 text intact.
  return ::_wfopen(widen(path).c_str(), widen(mode).c_str());
}

ReadStatus read_whole_file(const char* path, std::string* out) {
  out->clear();
  if (!path || !*path) return ReadStatus::kMissing;
  // Sharing read, write and delete lets the file be read while another process holds or replaces
  // it.
  HANDLE h = ::CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = ::GetLastError();
    return (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? ReadStatus::kMissing : ReadStatus::kUnreadable;
  }
  char buf[16384];
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(h, buf, sizeof buf, &n, nullptr)) {
      ::CloseHandle(h);
      out->clear();
      return ReadStatus::kUnreadable;
    }
    if (n == 0) break;
    out->append(buf, n);
  }
  ::CloseHandle(h);
  return ReadStatus::kOk;
}

namespace {

std::atomic<unsigned> g_temp_counter{0};

// The full form of path ("\\" separators, no "." parts); path itself when the
// system cannot tell.
std::wstring full_path(const std::wstring& path) {
  // The first call, given no buffer, returns the size needed including the NUL. The second returns
  // the length without it, so got must stay below n.
  const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD got = ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (got == 0 || got >= n) return path;
  full.resize(got);
  return full;
}

// The file a link points at (the final path), else path itself.
std::wstring final_target(const std::wstring& path) {
  const DWORD attrs = ::GetFileAttributesW(path.c_str());
  // Only reparse points are resolved; plain files and paths that do not exist come back unchanged.
  if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  // FILE_FLAG_BACKUP_SEMANTICS lets the handle open folders too, and access 0 is enough to ask for
  // the final path.
  HANDLE h = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // An empty result makes write_file_atomic refuse the write, as it does for a link that cannot be
  // followed.
  if (h == INVALID_HANDLE_VALUE) return {};
  wchar_t buf[32768];
  const DWORD n = ::GetFinalPathNameByHandleW(h, buf, 32768, FILE_NAME_NORMALIZED);
  ::CloseHandle(h);
  if (n == 0 || n >= 32768) return {};
  return std::wstring(buf, n);
}

// Temporaries are named "<file>.tmp<pid>.<n>". One whose writer was killed
// stays behind; the next successful write of the same file removes those
// whose process has ended (a running writer's temporary is left alone).
bool process_ended(DWORD pid) {
  HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  // Any open failure other than ERROR_INVALID_PARAMETER, such as denied access, counts as a
  // running process, so its temporary is kept.
  if (!h) return ::GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
  DWORD code = 0;
  const bool ended = ::GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
  ::CloseHandle(h);
  return ended;
}

void remove_orphaned_temps(const std::wstring& target) {
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash);
  const std::wstring prefix = (slash == std::wstring::npos ? target : target.substr(slash + 1)) + L".tmp";
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW((folder + L"\\" + prefix + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  const DWORD self = ::GetCurrentProcessId();
  do {
    const std::wstring name = found.cFileName;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::wstring rest = name.substr(prefix.size());
    const size_t dot = rest.find(L'.');
    // The rest must be digits, a dot and digits, with one to ten digits before the dot; "1234.5"
    // from "c.ini.tmp1234.5" passes.
    if (dot == 0 || dot == std::wstring::npos || dot + 1 == rest.size() || dot > 10) continue;
    if (rest.find_first_not_of(L"0123456789", dot + 1) != std::wstring::npos) continue;
    if (rest.find_first_not_of(L"0123456789") != dot) continue;
    const unsigned long long pid = std::wcstoull(rest.substr(0, dot).c_str(), nullptr, 10);
    if (pid == 0 || pid > 0xFFFFFFFFull || pid == self || !process_ended(static_cast<DWORD>(pid))) continue;
    ::DeleteFileW((folder + L"\\" + name).c_str());
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
}

}  // namespace

bool write_file_atomic(const char* path, std::string_view data) {
  if (!path || !*path) return false;
  // Made full first: ReplaceFile does not take every relative name.
  const std::wstring target = final_target(full_path(widen(path)));
  if (target.empty()) return false;
  const DWORD attrs = ::GetFileAttributesW(target.c_str());
  const bool existed = attrs != INVALID_FILE_ATTRIBUTES;
  if (existed && (attrs & FILE_ATTRIBUTE_DIRECTORY)) return false;

  std::wstring temp;
  HANDLE h = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
    wchar_t suffix[64];
    std::swprintf(suffix, 64, L".tmp%lu.%u", static_cast<unsigned long>(::GetCurrentProcessId()),
                  g_temp_counter.fetch_add(1));
    temp = target + suffix;
    // CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name, and the loop moves on to the next
    // counter value. Share mode 0 keeps others from opening the temporary while it is written.
    h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  const char* p = data.data();
  size_t left = data.size();
  while (ok && left > 0) {
    DWORD n = 0;
    // Chunks of at most 1 GiB keep each WriteFile count within a DWORD. A write of zero bytes ends
    // the loop as a failure.
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    ok = ::WriteFile(h, p, chunk, &n, nullptr) && n > 0;
    p += n;
    left -= n;
  }
  if (ok) ok = ::FlushFileBuffers(h);
  if (!::CloseHandle(h)) ok = false;
  // ReplaceFile keeps the old file's attributes and security; a new file
  // is simply moved into place.
  if (ok && existed)
    ok = ::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
  else if (ok)
    ok = ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    ::DeleteFileW(temp.c_str());
    return false;
  }
  remove_orphaned_temps(target);
  return true;
}

std::string absolute_file_path(const char* path) {
  const std::wstring w = widen(path);
  const std::wstring full = full_path(w);
  // When the full path is unchanged, the caller's own bytes are returned instead of a round trip
  // through wide text.
  return full == w ? std::string(path) : narrow(full);
}

}  // namespace tesselui
