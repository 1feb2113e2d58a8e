// A match negotiated outside the launcher: the game is started with a launch
// record named in RECOMP_NETPLAY_LAUNCH, and the launcher hands it to the
// game's netplay layer without opening a window.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/file_io.h"
#include "entry/window_internal.h"

namespace tesselui {
namespace {

// Records over 4 MiB (4 * 1024 * 1024 bytes) are refused before the text buffer is sized.
constexpr long kMaxRecord = 4L * 1024 * 1024;

// Formats one string into a fixed 1400-byte buffer; snprintf truncates longer output, so an
// over-long message is shortened and still terminated.
std::string format(const char* fmt, const std::string& arg) {
  char buf[1400];
  std::snprintf(buf, sizeof buf, fmt, arg.c_str());
  return buf;
}

// Reads the whole record; false with the reason on failure.
bool read_record(const std::string& path, std::string* text, std::string* why) {
  std::FILE* f = tesselui::open_file_utf8(path.c_str(), "rb");
  if (!f) {
    *why = format("cannot read the launch record %s", path);
    return false;
  }
  // size stays -1 if the seek to the end fails, and that and a failed rewind give the same message
  // as an unopenable file.
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    *why = format("cannot read the launch record %s", path);
    return false;
  }
  // An empty record is refused with the same message as an oversized one.
  if (size == 0 || size > kMaxRecord) {
    std::fclose(f);
    *why = format("the launch record %s is empty or too large", path);
    return false;
  }
  text->resize(static_cast<size_t>(size));
  // A read shorter than the measured size counts as a failure.
  const bool full = std::fread(text->data(), 1, text->size(), f) == text->size();
  std::fclose(f);
  if (!full) {
    *why = format("cannot read the launch record %s", path);
    return false;
  }
  return true;
}

// The status file goes beside the record, at its path plus ".status".
void write_status(const std::string& record_path, bool ok, const std::string& why) {
  write_file_atomic((record_path + ".status").c_str(), handoff_status_json(ok, why));
}

// Copies rom_path, or an empty string when it is null, into the caller's buffer, truncated by
// snprintf; a null or zero-size buffer is left untouched.
void put_rom_path(const char* rom_path, char* out, size_t out_size) {
  if (!out || out_size == 0) return;
  std::snprintf(out, out_size, "%s", rom_path ? rom_path : "");
}

// Runs the steps after the record was named; false with the reason.
bool hand_off(const std::string& path, RecompLauncherCSettings* settings, const RecompLauncherCGame* game,
              const char* rom_path, char* out_rom_path, size_t out_size, RecompLauncherCNetplayMatch* match,
              std::string* why) {
  const RecompLauncherCNetplayCallbacks* np = game ? game->netplay : nullptr;
  // A game without netplay callbacks, or one lacking ingest_launch_record or query_match, cannot
  // take an outside match.
  if (!np || !np->ingest_launch_record || !np->query_match) {
    *why = "this build of the game cannot start a match it did not negotiate itself; update the game";
    return false;
  }
  std::string record;
  if (!read_record(path, &record, why)) return false;
  // err starts zeroed and is terminated again after the call, so it is a string even if the
  // callback fills it without a terminator; an empty err falls back to a fixed message.
  char err[512] = {0};
  if (np->ingest_launch_record(np->user_data, record.c_str(), err, sizeof err) != 0) {
    err[sizeof err - 1] = '\0';
    *why = err[0] ? err : "the game refused the launch record";
    return false;
  }
  // Cleared first, so a query_match that returns true without filling the record leaves valid at 0
  // and fails here.
  std::memset(match, 0, sizeof *match);
  if (!np->query_match(np->user_data, match) || !match->valid) {
    const char* last = np->last_error ? np->last_error(np->user_data) : nullptr;
    *why = std::string("the game could not settle the match") + ((last && *last) ? ": " : "") +
           ((last && *last) ? last : "");
    return false;
  }
  const RecompLauncherCModCallbacks* mods = game->mods;
  // Mods are cleared only after the match is settled. accepted is called, and the session is
  // copied into settings, only once every check has passed.
  if (mods && mods->clear_for_match && !mods->clear_for_match(mods->user_data, rom_path ? rom_path : "")) {
    *why = "the game's mods could not be cleared for the match";
    return false;
  }
  if (np->accepted) np->accepted(np->user_data);
  if (settings) settings->netplay_session = *match;
  put_rom_path(rom_path, out_rom_path, out_size);
  return true;
}

}  // namespace

// One line of JSON. In why, quotes and backslashes are escaped, control bytes become spaces, and
// bytes from 0x80 up pass through. For example, why = bad "x" followed by a newline gives
// {"ok":false,"why":"bad \"x\" "}.
std::string handoff_status_json(bool ok, const std::string& why) {
  if (ok) return "{\"ok\":true}\n";
  std::string out = "{\"ok\":false,\"why\":\"";
  for (const char c : why) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 32) {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += "\"}\n";
  return out;
}

int netplay_hand_off(const char* record_path, RecompLauncherCSettings* settings, const RecompLauncherCGame* game,
                     const char* rom_path, char* out_rom_path, size_t out_size) {
  // The path is cut to 1023 bytes, as run_window cuts the environment value.
  const std::string path = std::string(record_path).substr(0, 1023);
  RecompLauncherCNetplayMatch match;
  std::memset(&match, 0, sizeof match);
  std::string why;
  // A status file is written beside the record on both outcomes; the return is 0 on success and 1
  // on failure.
  if (!hand_off(path, settings, game, rom_path, out_rom_path, out_size, &match, &why)) {
    std::fprintf(stderr, "netplay handoff: %s\n", why.c_str());
    write_status(path, false, why);
    return 1;
  }
  std::fprintf(stderr, "netplay handoff: %s -> session %u, slot %d\n", path.c_str(), match.session,
               static_cast<int>(match.local_slot));
  write_status(path, true, "");
  return 0;
}

}  // namespace tesselui
