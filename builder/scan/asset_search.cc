/*
 * Finds the ROM and BIOS and explains the likely files that did not match. scan_for_assets first
 * fills the empty paths and lists what it saw. Each seen ZIP is then offered to unpack_from while
 * a part is still missing: it either extracts the matching member into the data folder or notes
 * what the archive holds. Afterwards, notes about parts that were found are dropped. Every
 * remaining seen file for a still-missing part gets a diagnose_file sentence, unless its ZIP
 * listing already explained it.
 */
#include "scan/asset_search.h"

#include <algorithm>

#include "core/game_spec.h"
#include "scan/diagnosis.h"
#include "scan/scan.h"
#include "scan/zip.h"

namespace thv::builder {
namespace {

// Only the exact endings ".zip" and ".ZIP" count as ZIP here.
bool is_zip(const SeenFile& f) {
  const std::string& p = f.path;
  return p.size() >= 4 && (p.compare(p.size() - 4, 4, ".zip") == 0 || p.compare(p.size() - 4, 4, ".ZIP") == 0);
}

std::string listing(const std::vector<ZipMember>& members) {
  std::string out;
  for (const ZipMember& m : members) {
    if (!out.empty()) out += ", ";
    out += m.name + " (" + std::to_string(m.size) + " bytes)";
  }
  // An archive with no members is listed as "no files".
  return out.empty() ? "no files" : out;
}

// Unpacks the file a ZIP holds when it is a missing one. A ZIP without it is
// explained by what it holds: "extract it first" would send the player to a
// wrong file.
void unpack_from(const Paths& paths, const SeenFile& f, Assets& found, std::vector<SeenNote>& notes,
                 std::vector<std::string>& explained) {
  // wanted and targets run in step, so z.which indexes both. When the ROM is missing, it is entry
  // 0.
  std::vector<WantedFile> wanted;
  std::vector<std::string*> targets;
  if (found.rom.empty()) {
    wanted.push_back({game_spec().rom_size, game_spec().rom_sha1});
    targets.push_back(&found.rom);
  }
  if (found.bios.empty()) {
    wanted.push_back({kBiosSize, game_spec().bios_sha1});
    targets.push_back(&found.bios);
  }
  const ZipFind z = extract_matching_member(f.path, wanted, paths.data);
  if (!z.found) {
    // A ZIP that could not be opened gets no note and is not marked explained, so the second pass
    // of search_assets diagnoses it instead.
    if (!z.opened) return;
    // The note uses the role the scan gave the file, f.bios.
    const bool bios = f.bios;
    const uint64_t size = bios ? kBiosSize : game_spec().rom_size;
    const char* sha1 = bios ? game_spec().bios_sha1 : game_spec().rom_sha1;
    notes.push_back({f.path, bios,
                     "This ZIP archive holds " + listing(z.members) + ", none of them the " +
                         (bios ? std::string("Game Boy Advance BIOS") : std::string(game_spec().title) + " (USA) ROM") +
                         ": that is " + std::to_string(size) + " bytes with SHA-1 " + sha1 + "."});
    explained.push_back(f.path);
    return;
  }
  *targets[z.which] = z.path;
  // The role comes from which path was filled, not from f.bios, because a ZIP seen as a ROM may
  // hold the BIOS.
  const bool bios = targets[z.which] == &found.bios;
  notes.push_back({f.path, bios,
                   std::string("This ZIP archive holds the ") + (bios ? "Game Boy Advance BIOS" : "ROM") + " (" +
                       z.member + "): unpacked to " + z.path + ".",
                   true});
}

}  // namespace

SearchOutcome search_assets(const Paths& paths, const Assets& given, const std::vector<std::string>& roots) {
  SearchOutcome out;
  out.found = given;
  std::vector<SeenFile> seen;
  scan_for_assets(roots, out.found, seen);
  std::vector<std::string> explained;
  // Without a data folder or ZIP support, nothing is unpacked and ZIPs fall through to
  // diagnose_file. The loop keeps iterating once both parts are found, but calls unpack_from no
  // more.
  if (!paths.data.empty() && zip_supported()) {
    for (const SeenFile& f : seen)
      if (f.archive && is_zip(f) && (out.found.rom.empty() || out.found.bios.empty()))
        unpack_from(paths, f, out.found, out.seen, explained);
  }
  // Explanations of a path found after all (a later ZIP held it) go.
  out.seen.erase(std::remove_if(out.seen.begin(), out.seen.end(),
                                [&](const SeenNote& n) {
                                  // Unpacked notes always stay. Any other note goes once its part
                                  // has a path.
                                  return !n.unpacked && !(n.bios ? out.found.bios : out.found.rom).empty();
                                }),
                 out.seen.end());
  // Non-ZIP archives and unopened ZIPs reach this pass, as do ordinary files.
  for (const SeenFile& f : seen) {
    const std::string& now = f.bios ? out.found.bios : out.found.rom;
    if (!now.empty()) continue;  // found after all (unpacked): nothing to explain
    if (std::find(explained.begin(), explained.end(), f.path) != explained.end()) continue;
    out.seen.push_back({f.path, f.bios, diagnose_file(f.path, f.bios ? FileRole::kBios : FileRole::kRom).message});
  }
  return out;
}

SearchOutcome search_assets(const Paths& paths, const Assets& given) {
  return search_assets(paths, given, default_search_roots());
}

}  // namespace thv::builder
