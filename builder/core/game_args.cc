/*
 * Assembles the game's argument list from the paths and assets. It also quotes single arguments
 * for a Windows command line.
 */
#include "core/game_args.h"

#include <filesystem>

#include "core/game_spec.h"

namespace thv::builder {
namespace fs = std::filesystem;

std::vector<std::string> game_args(const Paths& paths, const Assets& assets, const std::vector<std::string>& extra) {
  const GameSpec& spec = game_spec();
  std::vector<std::string> args = {
      "--bios",      assets.bios,
      "--rom",       assets.rom,
      "--save-path", (u8_path(paths.saves_dir()) / u8_path(spec.save_file)).string(),
      "--state-dir", paths.saves_dir(),
  };
  args.insert(args.end(), extra.begin(), extra.end());
  // The configuration file goes last, after any pass-through arguments, as a bare argument.
  args.push_back((u8_path(paths.work_src()) / u8_path(spec.config_file)).string());
  return args;
}

std::string msvcrt_quote(const std::string& arg) {
  // An argument stays unquoted only when it is non-empty and has no space, tab or quote; an empty
  // one becomes "" so it still counts as an argument.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      out += c;
      ++backslashes;
    } else if (c == '"') {
      // The backslashes before it are doubled, and one more escapes it.
      out.append(backslashes + 1, '\\');
      out += c;
      backslashes = 0;
    } else {
      out += c;
      backslashes = 0;
    }
  }
  out.append(backslashes, '\\');  // so the closing quote is not escaped
  out += '"';
  return out;
}

}  // namespace thv::builder
