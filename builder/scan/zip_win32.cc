// The Windows build reads no ZIP archives yet (its dependencies are built
// from source, and no ZIP library is among them): the search then names the
// archive and says to extract it, as for 7z or RAR.
#include "scan/zip.h"

namespace thv::builder {

bool zip_supported() { return false; }

ZipFind extract_matching_member(const std::string&, const std::vector<WantedFile>&, const std::string&) {
  return {};
}

}  // namespace thv::builder
