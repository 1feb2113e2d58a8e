// The build log: one line per write, flushed at once. A log that could not
// be opened swallows every write, so logging never fails a build.
#pragma once

#include <fstream>
#include <string>

namespace thv::builder {

class Log {
 public:
  Log() = default;
  // Opens path for appending (or emptied first when truncate is set).
  explicit Log(const std::string& path, bool truncate = false);
  bool good() const { return out_.good(); }
  void line(const std::string& text);

 private:
  std::ofstream out_;
};

}  // namespace thv::builder
