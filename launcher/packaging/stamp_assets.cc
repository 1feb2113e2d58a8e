// tesselui_stamp_assets ARCHIVE FOLDER: writes FOLDER, the installed data
// folder of the launcher's fonts and pictures, into the installed
// libtesselui.a, after the marker that model/rom/asset_folders.cc keeps in a
// fixed 1024-byte array. The array's bytes lie in the archive as they are
// (no checksum covers them), so the archive stays valid; installing again
// finds the marker again and writes the new folder.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr char kMarker[] = "TESSELUI_INSTALLED_ASSETS:";
constexpr size_t kArraySize = 1024;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tesselui_stamp_assets ARCHIVE FOLDER\n");
    return 2;
  }
  const std::string folder = argv[2];
  const size_t room = kArraySize - (sizeof kMarker - 1) - 1;
  if (folder.empty() || folder.size() > room || folder.find('\0') != std::string::npos) {
    std::fprintf(stderr, "tesselui_stamp_assets: the folder must be 1 to %zu bytes long\n", room);
    return 1;
  }
  std::string bytes;
  {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tesselui_stamp_assets: cannot read %s\n", argv[1]);
      return 1;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  size_t stamped = 0;
  for (size_t at = bytes.find(kMarker); at != std::string::npos; at = bytes.find(kMarker, at + 1)) {
    const size_t value = at + sizeof kMarker - 1;
    if (value + room + 1 > bytes.size()) break;
    // The array: a path (none before the first install) and zeros to its
    // end. Anything else that happens to hold the marker is left alone.
    const size_t end = bytes.find('\0', value);
    if (end == std::string::npos || end > value + room ||
        bytes.find_first_not_of('\0', end) < value + room + 1)
      continue;
    bytes.replace(value, room + 1, std::string(room + 1, '\0'));
    bytes.replace(value, folder.size(), folder);
    ++stamped;
  }
  if (stamped == 0) {
    std::fprintf(stderr, "tesselui_stamp_assets: no asset folder marker in %s\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "tesselui_stamp_assets: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
