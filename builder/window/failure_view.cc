/*
 * Reads the end of a build log and assembles what the setup window shows of a failed build.
 * read_log_tail seeks to the last 64 KiB at most, splits that on newlines and keeps only the last
 * lines; failure_view adds the error, the log-path flag and the clipboard text.
 */
#include "window/failure_view.h"

#include <cstdio>
#include <memory>

#include "common/file_io.h"

namespace thv::builder {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

constexpr long kTailBytes = 64 * 1024;

}  // namespace

std::vector<std::string> read_log_tail(const std::string& path, size_t max_lines) {
  std::vector<std::string> lines;
  std::unique_ptr<std::FILE, FileCloser> f(tesselui::open_file_utf8(path.c_str(), "rb"));
  if (!f || max_lines == 0) return lines;
  bool cut = false;  // the first line read may be the end of a longer one
  if (std::fseek(f.get(), 0, SEEK_END) == 0) {
    const long end = std::ftell(f.get());
    // For a 200 KiB log, reading starts 65536 bytes before the end, and the line cut there is
    // dropped.
    cut = end > kTailBytes;
    std::fseek(f.get(), cut ? end - kTailBytes : 0, SEEK_SET);
  }
  std::string text;
  char buf[8192];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f.get())) > 0;) text.append(buf, n);
  size_t at = 0;
  if (cut) at = text.find('\n') == std::string::npos ? text.size() : text.find('\n') + 1;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(at, nl - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = nl + 1;
  }
  if (lines.size() > max_lines) lines.erase(lines.begin(), lines.end() - static_cast<long>(max_lines));
  return lines;
}

FailureView failure_view(const std::string& error, const std::string& log_path, size_t max_lines) {
  FailureView v;
  v.error = error;
  v.show_log_path = error.find(log_path) == std::string::npos;
  v.log_tail = read_log_tail(log_path, max_lines);
  v.clipboard = log_path + "\n" + error;
  return v;
}

}  // namespace thv::builder
