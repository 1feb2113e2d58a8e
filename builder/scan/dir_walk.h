// A depth-first walk of one folder tree in the order the file system lists
// it. Folders that cannot be opened for lack of permission are skipped;
// links to folders are never descended.
#pragma once

#include <cstdint>
#include <string>

namespace thv::builder {

enum class EntryKind { kFolder, kRegularFile, kOther };

struct WalkEntry {
  const std::string& path;  // full path of the entry
  const char* name;         // its last component
  int depth;                // 0 for an entry directly inside the root
  EntryKind kind;           // links followed
  bool size_known;          // regular files only: the size could be read
  uint64_t size;
};

enum class WalkAction { kContinue, kSkipFolder, kStop };

class WalkVisitor {
 public:
  virtual ~WalkVisitor() = default;
  // For a folder, kContinue descends into it (unless it is a link).
  virtual WalkAction visit(const WalkEntry& entry) = 0;
};

enum class WalkResult {
  kDone,       // the whole tree was walked
  kStopped,    // the visitor asked to stop
  kNoRoot,     // the root could not be opened
  kError,      // listing failed part way; the rest of the tree was not walked
};

WalkResult walk_tree(const std::string& root, WalkVisitor& visitor);

}  // namespace thv::builder
