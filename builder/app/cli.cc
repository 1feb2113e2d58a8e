/*
 * Keeps one table of options that both parse_args and help_text read, so the parser and the --help
 * text cannot drift apart. parse_args walks argv from index 1 and looks up each whole argument in
 * the table by exact match. When the entry has a placeholder, it takes the next argument as the
 * value, then sets Options fields by the entry's Id. Arguments not in the table go to passthrough
 * in order. help_text prints a fixed row for running with no arguments, then every row that has a
 * help string, in table order.
 */
#include "app/cli.h"

#include <cstdlib>

namespace thv::builder {
namespace {

// Tags what a table row does; several names can share one tag, as -h, --help and --builder-help
// all map to help.
enum class Id { build, check, scan, rebuild, paths, diagnose, json, rom, bios, shot, shot_frames, shot_building, help };

// Pairs the public CliOption with its internal Id, so cli_options can hand out the option alone.
struct Entry {
  CliOption option;
  Id id;
};

// In the order --help lists them; the unlisted ones last.
constexpr Entry kEntries[] = {
    {{"--build", nullptr, "build without a window"}, Id::build},
    {{"--check", nullptr, "run the pre-flight checks only"}, Id::check},
    {{"--scan", nullptr, "search for the ROM and BIOS and print what was found"}, Id::scan},
    {{"--rebuild", nullptr, "build even if it is already up to date"}, Id::rebuild},
    {{"--paths", nullptr, "print the resolved locations"}, Id::paths},
    {{"--diagnose", "FILE", "say why FILE is not the ROM or BIOS this game needs"}, Id::diagnose},
    {{"--json", nullptr, "--build, --scan, --check: one JSON object per line"}, Id::json},
    {{"--rom", "PATH", "ROM (skips the search)"}, Id::rom},
    {{"--bios", "PATH", "GBA BIOS (skips the search)"}, Id::bios},
    {{"--shot", "PATH", "render the window to a PNG and exit (self-test)"}, Id::shot},
    {{"--shot-frames", "N", "frames to settle before --shot (default 20)"}, Id::shot_frames},
    {{"--shot-building", nullptr, nullptr}, Id::shot_building},
    {{"--builder-help", nullptr, nullptr}, Id::help},
    {{"-h", nullptr, nullptr}, Id::help},
    {{"--help", nullptr, nullptr}, Id::help},
};

// Exact, case-sensitive match on the whole argument: --ROM or --rom=x finds nothing and returns
// null, which sends it to passthrough. Each name appears once in the table.
const Entry* find_entry(const std::string& arg) {
  for (const Entry& e : kEntries) {
    if (arg == e.option.name) return &e;
  }
  return nullptr;
}

// The left column of --help, with its padding.
void append_row(std::string& out, const std::string& left, const char* help) {
  // Pads the left column so the help text starts at column 17 after the two-space indent; a left
  // part of 17 or more characters gets one space. For "--shot-frames N" (15 characters) two spaces
  // follow, and for "(no arguments)" (14) three.
  constexpr size_t kColumn = 17;
  out += "  " + left;
  out.append(left.size() < kColumn ? kColumn - left.size() : 1, ' ');
  out += help;
  out += '\n';
}

}  // namespace

// Copies every row, listed or not, in table order; unlisted rows come out with a null help.
std::vector<CliOption> cli_options() {
  std::vector<CliOption> all;
  for (const Entry& e : kEntries) all.push_back(e.option);
  return all;
}

Options parse_args(int argc, const char* const* argv) {
  Options o;
  // Starts at 1 to skip the program name.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Entry* e = find_entry(a);
    if (!e) {
      // Unknown arguments, empty ones included, keep their relative order.
      o.passthrough.push_back(a);
      continue;
    }
    const char* value = nullptr;
    // A value option takes the next argument whatever it is, even the name of another option, and
    // skips past it; when it is last, value stays null and the cases below leave their value field
    // as it was.
    if (e->option.value && i + 1 < argc) value = argv[++i];
    switch (e->id) {
      case Id::rom:
        if (value) o.assets.rom = value;
        break;
      case Id::bios:
        if (value) o.assets.bios = value;
        break;
      case Id::build:
        // Each of the four modes also raises headless.
        o.build = o.headless = true;
        break;
      case Id::check:
        o.check = o.headless = true;
        break;
      case Id::scan:
        o.scan = o.headless = true;
        break;
      case Id::paths:
        o.paths = o.headless = true;
        break;
      case Id::rebuild:
        o.force = true;
        break;
      case Id::shot:
        // --shot sets force even when no path follows it.
        o.force = true;
        if (value) o.shot_path = value;
        break;
      case Id::shot_frames:
        // An empty value is consumed but changes nothing. atoi reads a leading number and stops at
        // the first non-digit: "12abc" gives 12, while "abc" gives 0, which like any value below 1
        // is raised to 1.
        if (value && *value) {
          const int n = std::atoi(value);
          o.shot_frames = n < 1 ? 1 : n;
        }
        break;
      case Id::shot_building:
        o.shot_building = true;
        break;
      case Id::diagnose:
        if (value) o.diagnose = value;
        break;
      case Id::json:
        o.json = true;
        break;
      case Id::help:
        o.help = true;
        // Returns at once, so every argument after the help flag, known or not, is left unread and
        // passthrough keeps only what came before it.
        return o;
    }
  }
  return o;
}

// Built from kEntries, so a new row with a help string shows up here with no other edit, and a row
// with null help never does.
std::string help_text() {
  std::string out =
      "ThornvaleBuilder - builds the game from your own ROM and BIOS.\n"
      "\n";
  append_row(out, "(no arguments)", "play; build first if needed");
  for (const Entry& e : kEntries) {
    if (!e.option.help) continue;
    std::string left = e.option.name;
    // The placeholder joins the name with one space, as in "--rom PATH", before the padding is
    // measured.
    if (e.option.value) left += std::string(" ") + e.option.value;
    append_row(out, left, e.option.help);
  }
  out +=
      "\n"
      "Any other argument is passed through to the game.\n";
  return out;
}

void print_help(std::FILE* out) {
  // Flushed so the whole text is written out at once, even when out is buffered.
  std::fputs(help_text().c_str(), out);
  std::fflush(out);
}

}  // namespace thv::builder
