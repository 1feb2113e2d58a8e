// Files inside ZIP archives: a player who downloaded a zipped dump should not
// have to unpack it by hand. The search only needs one thing from an archive:
// the member that is the accepted ROM or BIOS, unpacked next to the build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace thv::builder {

// A file the caller would accept: its exact size and SHA-1 (lowercase hex).
struct WantedFile {
  uint64_t size = 0;
  std::string sha1;
};

struct ZipMember {
  std::string name;
  uint64_t size = 0;
};

struct ZipFind {
  bool opened = false;  // the file is a ZIP archive this build could list
  std::vector<ZipMember> members;  // the files in it, the first few
  bool found = false;
  size_t which = 0;    // index into wanted
  std::string member;  // the member's name inside the archive
  std::string path;    // where it was unpacked
};

// False when this build cannot read ZIP archives at all.
bool zip_supported();

// Looks through the ZIP at zip_path for a member that is one of wanted: the
// size in the directory first, then the SHA-1 while it is unpacked. The first
// match is written to dest_folder under the member's own file name, through a
// temporary file, so a half-written or wrong copy never has that name. Not
// an archive, unreadable or nothing matching: found stays false.
constexpr size_t kZipMembersListed = 4;
ZipFind extract_matching_member(const std::string& zip_path, const std::vector<WantedFile>& wanted,
                                const std::string& dest_folder);

}  // namespace thv::builder
