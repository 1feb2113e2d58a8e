/*
 * Maps a file on Windows: the UTF-8 path is widened for CreateFileW, the file and mapping handles
 * are closed as soon as the view exists, and close unmaps the view by its base address.
 */
#include <windows.h>

#include "common/mapped_file.h"
#include "os/wide.h"

namespace tesselui {

bool MappedFile::open(const char* path) {
  close();
  if (!path || !*path) return false;
  // Others may still read, delete or rename the file while it is mapped.
  HANDLE file = ::CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(file, &size) || size.QuadPart <= 0) {
    ::CloseHandle(file);
    return false;
  }
  HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ::CloseHandle(file);  // the mapping keeps the file
  if (!mapping) return false;
  // Offset 0 and length 0 map the whole file, whose size was taken above.
  void* p = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  ::CloseHandle(mapping);  // the view keeps the mapping
  if (!p) return false;
  data_ = static_cast<const uint8_t*>(p);
  size_ = static_cast<size_t>(size.QuadPart);
  return true;
}

void MappedFile::close() {
  if (data_) ::UnmapViewOfFile(data_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace tesselui
