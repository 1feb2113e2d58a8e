// A whole file as read-only memory that the system pages in as it is read,
// so a large file costs only the parts that are used: the launcher's CJK
// font is 19 MiB, of which a few hundred glyphs are drawn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tesselui {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { close(); }

  // Maps the file at the UTF-8 path (closing any mapped before); false when
  // it is missing, unreadable or empty.
  bool open(const char* path);
  void close();
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tesselui
