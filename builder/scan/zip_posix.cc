// ZIP members through minizip (zlib's unzip): it inflates and checks each
// member's CRC; the SHA-1 is taken here while the member is written out.
#include <unzip.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "common/digest_stream.h"
#include "common/file_io.h"
#include "scan/zip.h"
#include "tesselui/digest.h"

namespace thv::builder {
namespace {

namespace fs = std::filesystem;

struct ZipCloser {
  void operator()(void* z) const { unzClose(z); }
};
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The member's last path component; empty for a folder or a name that
// would leave dest_folder.
std::string base_name(const std::string& member) {
  const size_t cut = member.find_last_of("/\\");
  std::string base = cut == std::string::npos ? member : member.substr(cut + 1);
  if (base == "." || base == "..") base.clear();
  return base;
}

// Unpacks the current member into tmp while hashing it; true when all of it
// was read (CRC included) and written.
bool unpack_current(unzFile zip, const std::string& tmp, uint64_t& size, std::string& sha1_hex) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  std::unique_ptr<std::FILE, FileCloser> out(tesselui::open_file_utf8(tmp.c_str(), "wb"));
  bool ok = out != nullptr;
  tesselui::Sha1 sha;
  size = 0;
  std::vector<unsigned char> buf(256 * 1024);
  while (ok) {
    const int n = unzReadCurrentFile(zip, buf.data(), static_cast<unsigned>(buf.size()));
    if (n < 0) ok = false;
    if (n <= 0) break;
    sha.update(buf.data(), static_cast<size_t>(n));
    size += static_cast<uint64_t>(n);
    ok = std::fwrite(buf.data(), 1, static_cast<size_t>(n), out.get()) == static_cast<size_t>(n);
  }
  // A CRC that does not match the data is reported here.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (out && std::fclose(out.release()) != 0) ok = false;
  uint8_t digest[20];
  sha.finish(digest);
  char hex[41];
  tesselui_sha1_hex(digest, hex);
  sha1_hex = hex;
  return ok;
}

}  // namespace

bool zip_supported() { return true; }

ZipFind extract_matching_member(const std::string& zip_path, const std::vector<WantedFile>& wanted,
                                const std::string& dest_folder) {
  ZipFind result;
  std::unique_ptr<void, ZipCloser> zip(unzOpen64(zip_path.c_str()));
  if (!zip) return result;
  result.opened = true;
  for (int at = unzGoToFirstFile(zip.get()); at == UNZ_OK; at = unzGoToNextFile(zip.get())) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
    const std::string base = base_name(name);
    if (base.empty()) continue;
    if (result.members.size() < kZipMembersListed) result.members.push_back({name, info.uncompressed_size});
    for (size_t i = 0; i < wanted.size(); ++i) {
      if (info.uncompressed_size != wanted[i].size) continue;
      std::error_code ec;
      fs::create_directories(tesselui::u8_path(dest_folder), ec);
      const fs::path dest = tesselui::u8_path(dest_folder) / tesselui::u8_path(base);
      const std::string tmp = dest.string() + ".part";
      uint64_t size = 0;
      std::string sha1;
      const bool unpacked = unpack_current(zip.get(), tmp, size, sha1);
      if (unpacked && size == wanted[i].size && sha1 == wanted[i].sha1) {
        fs::rename(tesselui::u8_path(tmp), dest, ec);
        if (!ec) {
          result.found = true;
          result.which = i;
          result.member = name;
          result.path = dest.string();
          return result;
        }
      }
      fs::remove(tesselui::u8_path(tmp), ec);
      break;  // one member is one file: it cannot be another wanted one of the same size
    }
  }
  return result;
}

}  // namespace thv::builder
