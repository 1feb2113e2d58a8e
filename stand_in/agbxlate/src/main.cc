// agb_xlate (stand-in): translates a GBA ROM or BIOS image into C++ sources.
//
//   agb_xlate --rom ROM   --config CONFIG --out FOLDER
//   agb_xlate --bios BIOS --config CONFIG --out FOLDER
//
// Progress goes to standard output, one line at a time; lines that begin with
// "==>" are the ones a front end shows. Errors go to standard error with exit
// code 1 (2 for a malformed command line).
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "agbx/checksum.h"
#include "config.h"
#include "emit.h"
#include "files.h"

namespace {

namespace fs = std::filesystem;

// Exact sizes the image must have: 33554432 bytes for a ROM and 16384 for a BIOS. Any other size
// is refused before reading.
constexpr std::uintmax_t kRomSize = 32u * 1024 * 1024;
constexpr std::uintmax_t kBiosSize = 16u * 1024;
// Cap passed to read_file, so an oversized configuration is refused before it is read.
constexpr std::uintmax_t kMaxConfigSize = 1024 * 1024;

void say(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  // The caller reads a pipe and shows each line as it comes.
  std::fflush(stdout);
}

// Progress is flushed first so the lines on standard output and standard error keep their order
// when both go to one place. The returned 1 is the exit code run hands back.
int fail(const std::string& message) {
  std::fflush(stdout);
  std::fprintf(stderr, "agb_xlate: %s\n", message.c_str());
  return 1;
}

// Exit code 2 marks a malformed command line; the usage lines follow the problem.
int usage(const std::string& problem) {
  std::fprintf(stderr,
               "agb_xlate: %s\n"
               "usage: agb_xlate --rom ROM --config CONFIG --out FOLDER\n"
               "       agb_xlate --bios BIOS --config CONFIG --out FOLDER\n",
               problem.c_str());
  return 2;
}

std::string in_quotes(const std::string& path) { return "\"" + path + "\""; }

// Printable form of a header field: ASCII letters and digits kept, NULs end it.
std::string header_text(const std::string& image, size_t at, size_t len) {
  std::string out;
  // Stops at at + len or at the end of the image, whichever comes first, and turns bytes outside
  // 0x20..0x7E into '?'. For example, bytes "AB\x01C\0XY" give "AB?C".
  for (size_t i = at; i < at + len && i < image.size(); ++i) {
    const char c = image[i];
    if (c == '\0') break;
    out += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return out;
}

struct Options {
  std::string rom, bios, config, out;
  bool has_rom = false, has_bios = false, has_config = false, has_out = false;
};

// Each option takes the next argument as its value, even one that starts with "--". An unknown
// word, a repeated option or a missing value stops parsing and sets the problem text.
bool parse_options(int argc, char** argv, Options& o, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string* slot = nullptr;
    bool* seen = nullptr;
    if (a == "--rom") slot = &o.rom, seen = &o.has_rom;
    else if (a == "--bios") slot = &o.bios, seen = &o.has_bios;
    else if (a == "--config") slot = &o.config, seen = &o.has_config;
    else if (a == "--out") slot = &o.out, seen = &o.has_out;
    else {
      problem = "unknown argument " + in_quotes(a);
      return false;
    }
    if (*seen) {
      problem = a + " given twice";
      return false;
    }
    if (i + 1 >= argc) {
      problem = a + " needs a value";
      return false;
    }
    *slot = argv[++i];
    *seen = true;
  }
  // Equal flags mean both --rom and --bios were given, or neither.
  if (o.has_rom == o.has_bios) {
    problem = "give exactly one of --rom and --bios";
    return false;
  }
  if (!o.has_config || !o.has_out) {
    problem = !o.has_config ? "--config is required" : "--out is required";
    return false;
  }
  // Only the chosen image path is checked, since the other one was never given.
  if ((o.has_rom ? o.rom : o.bios).empty() || o.config.empty() || o.out.empty()) {
    problem = "paths must not be empty";
    return false;
  }
  return true;
}

// Runs the steps in this order: arguments, configuration, image size and content, header report,
// unit fit, output folder, checksum, emission, writes and stale cleanup. The first failure returns
// 1, or 2 for the command line.
int run(int argc, char** argv) {
  Options opt;
  std::string problem;
  if (!parse_options(argc, argv, opt, problem)) return usage(problem);

  const agbx::ImageKind kind = opt.has_rom ? agbx::ImageKind::kRom : agbx::ImageKind::kBios;
  const std::string& image_path = opt.has_rom ? opt.rom : opt.bios;
  const char* label = opt.has_rom ? "ROM" : "BIOS";
  const std::uintmax_t want = opt.has_rom ? kRomSize : kBiosSize;

  say("agb_xlate 1.0 (stand-in recompiler)");

  // Configuration first: it is small, and a broken one should not cost a read
  // of a 32 MiB image.
  std::string config_text, err;
  if (!agbx::read_file(opt.config, kMaxConfigSize, config_text, err))
    return fail("cannot read config " + in_quotes(opt.config) + ": " + err);
  agbx::XlateConfig config;
  std::vector<std::string> warnings;
  if (!agbx::parse_config(config_text, config, warnings, err))
    return fail("config " + in_quotes(opt.config) + ": " + err);
  for (const auto& w : warnings) say("warning: config " + in_quotes(opt.config) + ": " + w);
  // The configuration names its own image kind, so a ROM config given with --bios, or the reverse,
  // is refused.
  if (config.kind != kind)
    return fail("config " + in_quotes(opt.config) + " is for a " + agbx::kind_name(config.kind) + " image, not a " +
                agbx::kind_name(kind) + " image");

  say(std::string("==> Reading ") + label + " image");
  std::uintmax_t size = 0;
  // The size is checked before any read, so a wrong file of any size costs no read.
  if (!agbx::regular_file_size(image_path, size, err))
    return fail("cannot read " + std::string(label) + " " + in_quotes(image_path) + ": " + err);
  if (size != want)
    return fail(std::string(label) + " " + in_quotes(image_path) + " is " + std::to_string(size) +
                " bytes; expected " + std::to_string(want) + " (" +
                (opt.has_rom ? "32 MiB" : "16 KiB") + ")");
  std::string image;
  // The read is capped at want, and the length is checked again. A successful read with a length
  // other than want means the file shrank after it was measured.
  if (!agbx::read_file(image_path, want, image, err) || image.size() != want)
    return fail("cannot read " + std::string(label) + " " + in_quotes(image_path) + ": " +
                (err.empty() ? "the file changed while it was read" : err));
  const auto* bytes = reinterpret_cast<const unsigned char*>(image.data());

  if (kind == agbx::ImageKind::kRom) {
    // The ROM title is 12 bytes at 0xA0 and the game code 4 bytes at 0xAC. A config with an empty
    // title skips the comparison, and a different title is only a warning.
    const std::string title = header_text(image, 0xA0, 12);
    say("ROM header: title \"" + title + "\", code \"" + header_text(image, 0xAC, 4) + "\"");
    if (!config.title.empty() && title != config.title)
      say("warning: the ROM header title is \"" + title + "\", the config expects \"" + config.title + "\"");
  }

  // Each unit's table must fit in an even share of the image. With 8 units of a 32 MiB ROM a share
  // is 4194304 bytes, so a larger table_bytes is refused.
  if (config.table_bytes > want / config.units)
    return fail("config " + in_quotes(opt.config) + ": " + std::to_string(config.units) + " units of " +
                std::to_string(config.table_bytes) + " bytes do not fit in the image");

  std::error_code ec;
  // An existing folder is accepted. is_directory then tells a real folder from a file of that
  // name.
  fs::create_directories(fs::path(opt.out), ec);
  if (ec || !fs::is_directory(fs::path(opt.out), ec))
    return fail("cannot create output folder " + in_quotes(opt.out) + ": " +
                (ec ? ec.message() : std::string("a file of that name is in the way")));

  say("==> Checksumming image");
  // Checksum of the whole image, passed to the manifest so the game can recompute and compare it.
  const std::uint64_t image_sum = agbx::checksum(bytes, image.size());

  // Every unit and the manifest are built in memory before anything is written, with the manifest
  // last.
  const std::vector<agbx::UnitPlan> plans = agbx::plan_units(config, image.size());
  std::vector<agbx::SourceFile> files;
  for (const auto& p : plans) {
    say("==> Decoding functions (" + std::to_string(p.index + 1) + " / " + std::to_string(plans.size()) + ")");
    files.push_back(agbx::emit_unit(config, p, bytes));
  }
  files.push_back(agbx::emit_manifest(config, plans, image.size(), image_sum));

  size_t written = 0, unchanged = 0;
  std::set<std::string> names;
  // The loop stops at the first failed write with exit 1, and files already written stay. names
  // collects every output so the cleanup below keeps it.
  for (size_t i = 0; i < files.size(); ++i) {
    say("==> Writing sources (" + std::to_string(i + 1) + " of " + std::to_string(files.size()) + ")");
    const std::string path = (fs::path(opt.out) / files[i].name).string();
    switch (agbx::write_if_changed(path, files[i].text, err)) {
      case agbx::WriteResult::kFailed: return fail("cannot write " + in_quotes(path) + ": " + err);
      case agbx::WriteResult::kWritten: ++written; break;
      case agbx::WriteResult::kUnchanged: ++unchanged; break;
    }
    names.insert(files[i].name);
  }

  // A run with fewer units than the last one must not leave old units behind:
  // the game's build compiles every source in the folder.
  std::set<std::string> stale;
  // An iteration error ends the scan quietly. Only regular files named as this recompiler's
  // outputs for this kind, and not produced by this run, are collected; other files stay.
  for (fs::directory_iterator it(fs::path(opt.out), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    if (agbx::is_own_output_name(kind, name) && !names.count(name) && it->is_regular_file(type_ec))
      stale.insert(name);
  }
  size_t removed = 0;
  // Files are removed only after the scan, so the folder does not change while it is being
  // iterated. A failed removal is a warning, not an error.
  for (const auto& name : stale) {
    std::error_code rm;
    if (fs::remove(fs::path(opt.out) / name, rm)) {
      say("removed stale " + name);
      ++removed;
    } else {
      say("warning: cannot remove stale " + name + ": " + rm.message());
    }
  }

  // The removed count appears only when something was removed, e.g. "(3 written, 5 unchanged, 2
  // removed)".
  say("agb_xlate: " + std::to_string(files.size()) + " sources in " + in_quotes(opt.out) + " (" +
      std::to_string(written) + " written, " + std::to_string(unchanged) + " unchanged" +
      (removed ? ", " + std::to_string(removed) + " removed" : std::string()) + ")");
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
