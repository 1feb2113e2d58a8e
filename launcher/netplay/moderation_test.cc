/*
 * Drives the moderation list through its C functions against a real temporary folder. Each fixture
 * test writes a file (or none), loads it, then checks the list through count and get, and checks
 * the saved bytes by reading the file back. The list lives in static storage shared by the whole
 * process, and every load empties it first, so tests never see each other's entries. Set saves at
 * once, so the file can be checked straight after a set. The one test that needs a process that
 * never loaded runs in a child through EXPECT_EXIT.
 */
#include "tesselui/moderation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "netplay/moderation_internal.h"
#include "testing/test_util.h"

namespace {

using thv::testing::read_file;
using thv::testing::TempDir;
using thv::testing::write_file;

// A byte-for-byte copy of the header the saver writes first; the exact-file checks below append
// section text to it.
const std::string kHeader =
    "# Players you have chosen not to hear from, or not to meet.\n#\n# The key on the left is an opaque account "
    "id from the lobby server.\n# The name on the right is only a LABEL, so this file is readable --\n# it is "
    "never matched on, and it is whatever the player was last\n# called. Renaming does not escape this list, and "
    "nobody inherits an\n# entry by taking a name.\n#\n#   [ignored]  their chat is hidden\n#   [blocked]  "
    "hidden everywhere, and the matchmaker is asked not to\n#              pair you\n#\n# Written by the "
    "launcher; safe to edit by hand while it is closed.\n";

// A readable copy of one list entry; the defaulted == lets whole vectors of entries be compared
// with EXPECT_EQ.
struct Entry {
  std::string id, label;
  int level;
  bool operator==(const Entry&) const = default;
};

// Reads the list in storage order. The buffers of 64 and 80 are larger than the stored limits of
// 39 and 63 characters plus NUL, so get never cuts here. The level starts at -1, so a level that
// get failed to set would show.
std::vector<Entry> entries() {
  std::vector<Entry> v;
  for (int i = 0; i < recomp_moderation_count(); ++i) {
    char id[64], label[80];
    int level = -1;
    EXPECT_EQ(recomp_moderation_get(i, id, sizeof id, label, sizeof label, &level), 1);
    v.push_back({id, label, level});
  }
  return v;
}

// Lets gtest print entries in failure messages.
std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "{" << e.id << "," << e.label << "," << e.level << "}";
}

// Each test starts from a fresh folder with the given file (or none).
struct Moderation : ::testing::Test {
  TempDir dir;
  std::string file() const { return dir / "moderation.ini"; }
  // Without content the folder is loaded as it stands, either missing the file or holding what
  // earlier set calls saved.
  void load(const std::string* content = nullptr) {
    if (content) write_file(file(), *content);
    recomp_moderation_load(dir.path().c_str());
  }
};

// Pins the header's length, so an edit to either copy of its text shows here as well as in the
// exact-byte tests.
TEST_F(Moderation, HeaderIs561Bytes) { EXPECT_EQ(kHeader.size(), 561u); }

// Sections come out ignored first, then blocked, whatever the order of the set calls. Each
// non-empty section follows a blank line. A null label and an empty one both give "id = " with a
// trailing blank, which the reader trims away again.
TEST_F(Moderation, SavesExactBytes) {
  load();
  ASSERT_EQ(recomp_moderation_save(), 0);
  EXPECT_EQ(read_file(file()), kHeader);  // an empty list is the header alone

  recomp_moderation_set("b-1", "Brute", 2);
  EXPECT_EQ(read_file(file()), kHeader + "\n[blocked]\nb-1 = Brute\n");
  recomp_moderation_set("i-1", "Chatty", 1);
  recomp_moderation_set("b-2", "", 2);
  recomp_moderation_set("i-2", nullptr, 1);
  EXPECT_EQ(read_file(file()), kHeader + "\n[ignored]\ni-1 = Chatty\ni-2 = \n\n[blocked]\nb-1 = Brute\nb-2 = \n");
}

// The "longest line kept" case has "k = " (4 characters) plus 507 v's, which is exactly
// kModerationLineMax of 511, so it is read and the label is cut to 63. The over-long case is
// skipped whole, so its "x = y" tail never becomes an entry. In the cut-label case, 62 L's plus "
// \tM" are cut to 62 L's and a space, and the space is then trimmed. The NUL cases give explicit
// lengths of 17 and 15 so that the std::string keeps the NUL. Duplicates stay because the parser
// does not look ids up.
TEST_F(Moderation, LoadTable) {
  const std::string id40(40, 'x'), id39(39, 'y');
  struct Case {
    const char* what;
    std::string file;
    std::vector<Entry> want;
  } cases[] = {
      {"both sections", "[ignored]\na = A\n[blocked]\nb = B\n", {{"a", "A", 1}, {"b", "B", 2}}},
      {"trimming and CRLF", "  [blocked]\r\n\t id9 \t=  Some Name  \r\n", {{"id9", "Some Name", 2}}},
      {"comments and blank lines", "# x\n[ignored]\n; y\n\n  # z\nq = Q\n", {{"q", "Q", 1}}},
      {"section names are case-sensitive", "[Ignored]\na = A\n[BLOCKED]\nb = B\n", {}},
      {"nothing may follow the bracket", "[ignored] x\na = A\n[blocked]\nb = B\n", {{"b", "B", 2}}},
      {"lines before any section", "a = A\n[ignored]\nb = B\n", {{"b", "B", 1}}},
      {"no = gives an empty label", "[blocked]\nlonely\n", {{"lonely", "", 2}}},
      {"split at the first =", "[ignored]\nk = a = b\n", {{"k", "a = b", 1}}},
      {"empty id skipped", "[ignored]\n = nobody\nz = Z\n", {{"z", "Z", 1}}},
      {"id of 40 characters skipped", "[ignored]\n" + id40 + " = L\n" + id39 + " = M\n", {{id39, "M", 1}}},
      {"label cut to 63", "[ignored]\nk = " + std::string(70, 'L') + "\n", {{"k", std::string(63, 'L'), 1}}},
      {"a cut label loses blanks at its end",
       "[ignored]\nk = " + std::string(62, 'L') + " \tM\n",
       {{"k", std::string(62, 'L'), 1}}},
      {"duplicates are kept", "[ignored]\nd = 1\n[blocked]\nd = 2\n", {{"d", "1", 1}, {"d", "2", 2}}},
      {"over-long line skipped whole", "[ignored]\nk = " + std::string(600, 'v') + " x = y\nw = W\n", {{"w", "W", 1}}},
      {"longest line kept", "[ignored]\nk = " + std::string(507, 'v') + "\n", {{"k", std::string(63, 'v'), 1}}},
      {"no final line feed", "[blocked]\nlast = L", {{"last", "L", 2}}},
      {"a NUL ends the label", std::string("[blocked]\nn = ab \0cd\n", 17), {{"n", "ab", 2}}},
      {"a NUL in the id skips the line", std::string("[blocked]\nn\0m = x\n", 15), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Writes the case's file and then loads it, which empties the list left by the previous case.
    load(&c.file);
    EXPECT_EQ(entries(), c.want);
  }
}

// Inputs the fuzz target found: what one save writes must read back and save
// to the same bytes.
TEST_F(Moderation, SavedFileReadsBackUnchanged) {
  // The first input gets an explicit length of 77 because it holds NULs; the second is an ordinary
  // C string.
  const std::string inputs[] = {
      // A label of blanks and NULs kept a trailing blank that the next load trimmed.
      std::string("# c\n[ignored]\n  a0 == \x00\x00\x00\x00\x00\x00\x02hAlike \r\nb\r\nb0d]\n= \x00\x00\x00\x00"
                  "Cab\r\nb2d]\n= \x00\x00\x00\x00"
                  "Ca9l = \xC0\n",
                  77),
      // A label cut at 63 characters ended in a tab.
      std::string("[blocked]\n\ti-\x01x = la\x7F"
                  "b;;;;;e;;;;;;;;  a\x7F"
                  "be;;;;;;[;;;;;@;;;;;;;;;;;;;;;;;;;2;;;;l\t/"),
  };
  // The first save normalises the input. Loading that output and saving again must give the same
  // bytes.
  for (const auto& in : inputs) {
    load(&in);
    ASSERT_EQ(recomp_moderation_save(), 0);
    const std::string first = read_file(file());
    load();
    ASSERT_EQ(recomp_moderation_save(), 0);
    EXPECT_EQ(read_file(file()), first);
  }
}

// Load empties the list even when the file is missing, and loading alone never creates the file.
TEST_F(Moderation, LoadEmptiesAndMissingFileGivesEmptyList) {
  load();
  recomp_moderation_set("a", "A", 1);
  std::filesystem::remove(file());
  load();
  EXPECT_EQ(recomp_moderation_count(), 0);
  EXPECT_FALSE(std::filesystem::exists(file()));
}

// A null or empty folder means ".", so the test moves into its own folder first and moves back at
// the end.
TEST_F(Moderation, NullOrEmptyFolderMeansCurrentFolder) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  write_file(file(), "[blocked]\nhere = H\n");
  recomp_moderation_load(nullptr);
  EXPECT_EQ(recomp_moderation_level("here"), 2);
  recomp_moderation_load("");
  EXPECT_EQ(recomp_moderation_level("here"), 2);
  recomp_moderation_set("new", "N", 1);
  EXPECT_NE(read_file(file()).find("new = N"), std::string::npos);
  ASSERT_EQ(chdir(old), 0);
}

// Of the 600 lines, id0 to id511 fill the list and the parser stops there. A new id is then
// refused, but an id already in the list can still change level.
TEST_F(Moderation, StopsAt512Entries) {
  std::string f = "[ignored]\n";
  for (int i = 0; i < 600; ++i) f += "id" + std::to_string(i) + " = x\n";
  load(&f);
  EXPECT_EQ(recomp_moderation_count(), 512);
  EXPECT_EQ(recomp_moderation_level("id511"), 1);
  EXPECT_EQ(recomp_moderation_level("id512"), 0);
  recomp_moderation_set("extra", "E", 2);  // refused: the list is full
  EXPECT_EQ(recomp_moderation_count(), 512);
  EXPECT_EQ(recomp_moderation_level("extra"), 0);
  recomp_moderation_set("id5", "", 2);  // changes still work
  EXPECT_EQ(recomp_moderation_is_blocked("id5"), 1);
}

// Set on an existing id changes it in place; a new id is appended.
TEST_F(Moderation, SetChangesAndRemoves) {
  load();
  recomp_moderation_set("p1", "One", 1);
  recomp_moderation_set("p2", "Two", 1);
  recomp_moderation_set("p3", "Three", 2);
  // Level 2 on an ignored id: blocked, label kept when the new one is empty.
  recomp_moderation_set("p1", "", 2);
  EXPECT_EQ(entries()[0], (Entry{"p1", "One", 2}));
  EXPECT_EQ(recomp_moderation_is_ignored("p1"), 1);
  EXPECT_EQ(recomp_moderation_is_blocked("p1"), 1);
  EXPECT_EQ(read_file(file()), kHeader + "\n[ignored]\np2 = Two\n\n[blocked]\np1 = One\np3 = Three\n");
  recomp_moderation_set("p2", "Renamed", 1);
  EXPECT_EQ(entries()[1], (Entry{"p2", "Renamed", 1}));
  // Removing the first of three moves the last into its place.
  recomp_moderation_set("p1", "", 0);
  // Removal copies the last entry into the freed slot: p1, p2, p3 becomes p3, p2.
  EXPECT_EQ(entries(), (std::vector<Entry>{{"p3", "Three", 2}, {"p2", "Renamed", 1}}));
  recomp_moderation_set("nobody", "N", 0);  // nothing to remove
  EXPECT_EQ(recomp_moderation_count(), 2);
  EXPECT_EQ(recomp_moderation_level("nobody"), 0);
  EXPECT_EQ(recomp_moderation_level(nullptr), 0);
  EXPECT_EQ(recomp_moderation_level(""), 0);
  recomp_moderation_set(nullptr, "x", 1);
  recomp_moderation_set("", "x", 1);
  EXPECT_EQ(recomp_moderation_count(), 2);
  // Saved at once: a fresh load sees the same list.
  load();
  // After a reload the order is the file's order: the [ignored] section (p2) comes before
  // [blocked] (p3).
  EXPECT_EQ(entries(), (std::vector<Entry>{{"p2", "Renamed", 1}, {"p3", "Three", 2}}));
}

// Only the first 39 characters are kept, and lookup compares at most 39, so both the cut form and
// the full 40-character id match the stored entry.
TEST_F(Moderation, LongIdsAreCutAndLabelsCut) {
  load();
  const std::string id40 = std::string(39, 'a') + "b";
  recomp_moderation_set(id40.c_str(), std::string(80, 'n').c_str(), 1);
  EXPECT_EQ(entries(), (std::vector<Entry>{{std::string(39, 'a'), std::string(63, 'n'), 1}}));
  EXPECT_EQ(recomp_moderation_level(std::string(39, 'a').c_str()), 1);
  // The long id is looked up as it is stored: it can be found, changed and
  // removed, and setting it again adds no second entry.
  EXPECT_EQ(recomp_moderation_level(id40.c_str()), 1);
  // A 40-character id whose first 39 characters differ from the stored one, so it becomes a second
  // entry; the second set finds it and adds nothing.
  const std::string sha1 = "356a192b7913b04c54574d18c28d46e6395428ab";
  ASSERT_EQ(sha1.size(), 40u);
  for (int i = 0; i < 2; ++i) recomp_moderation_set(sha1.c_str(), "S", 2);
  EXPECT_EQ(recomp_moderation_count(), 2);
  EXPECT_EQ(recomp_moderation_is_blocked(sha1.c_str()), 1);
  // The cut 39-character id round-trips through the file, so the 40-character lookup still matches
  // after reload.
  load();
  EXPECT_EQ(recomp_moderation_is_blocked(sha1.c_str()), 1);
  recomp_moderation_set(sha1.c_str(), "", 0);
  recomp_moderation_set(id40.c_str(), "", 0);
  EXPECT_EQ(recomp_moderation_count(), 0);
  EXPECT_EQ(recomp_moderation_is_blocked(sha1.c_str()), 0);
}

TEST_F(Moderation, RemoteTextCannotForgeLines) {
  load();
  // A label with line breaks would otherwise write an entry of its own.
  recomp_moderation_set("good", "Evil\n[blocked]\nvictim = x", 1);
  recomp_moderation_set("padded-label", "  Bob\t\n", 1);
  // Ids the file cannot hold are kept for this session only: the block
  // holds until the launcher closes, and no line of the file is forged.
  const char* const unwritable[] = {"bad\nid", "a=b", "[blocked]", " padded", "#c", ";c"};
  for (const char* id : unwritable) recomp_moderation_set(id, "L", 2);
  std::vector<Entry> session = {{"good", "Evil [blocked] victim = x", 1}, {"padded-label", "Bob", 1}};
  for (const char* id : unwritable) session.push_back({id, "L", 2});
  EXPECT_EQ(entries(), session);
  for (const char* id : unwritable) EXPECT_EQ(recomp_moderation_is_blocked(id), 1) << id;
  char list[128];
  // The comma expression fills list first and then hands it to EXPECT_STREQ. The session-only ids
  // still appear, joined with ";".
  EXPECT_STREQ((recomp_moderation_blocked_list(list, sizeof list), list), "bad\nid;a=b;[blocked]; padded;#c;;c");
  recomp_moderation_set("#c", "", 0);
  EXPECT_EQ(recomp_moderation_level("#c"), 0);
  // Only the two ids that can round-trip reach the file, and the removed "#c" is gone from memory
  // as well.
  EXPECT_EQ(read_file(file()),
            kHeader + "\n[ignored]\ngood = Evil [blocked] victim = x\npadded-label = Bob\n");
  load();
  EXPECT_EQ(entries(), (std::vector<Entry>{{"good", "Evil [blocked] victim = x", 1}, {"padded-label", "Bob", 1}}));
}

// Get copies with cutting to the given size: a size of 4 gives "abc" and a size of 3 gives "La".
TEST_F(Moderation, GetTruncatesAndChecksIndex) {
  load();
  recomp_moderation_set("abcdef", "Label", 2);
  char id[4] = "zzz", label[3] = "zz";
  int level = 0;
  EXPECT_EQ(recomp_moderation_get(0, id, sizeof id, label, sizeof label, &level), 1);
  EXPECT_STREQ(id, "abc");
  EXPECT_STREQ(label, "La");
  EXPECT_EQ(level, 2);
  // Null pointers are skipped. The test expects a label buffer of size 0 to be left as it was.
  EXPECT_EQ(recomp_moderation_get(0, nullptr, 10, id, 0, nullptr), 1);
  EXPECT_STREQ(id, "abc");
  // Index 1 equals the count, so it is out of range, as is -1.
  EXPECT_EQ(recomp_moderation_get(1, id, sizeof id, label, sizeof label, &level), 0);
  EXPECT_EQ(recomp_moderation_get(-1, id, sizeof id, label, sizeof label, &level), 0);
}

TEST_F(Moderation, BlockedList) {
  load();
  char buf[32] = "junk";
  // With no blocked entries the result is 0 and the buffer is emptied.
  EXPECT_EQ(recomp_moderation_blocked_list(buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "");
  recomp_moderation_set("abcde", "", 2);
  recomp_moderation_set("ignored", "", 1);
  recomp_moderation_set("fghijkl", "", 2);
  struct Case {
    size_t size;
    const char* text;
  } cases[] = {
      {32, "abcde;fghijkl"}, {14, "abcde;fghijkl"}, {13, "abcde"}, {8, "abcde"}, {6, "abcde"}, {5, ""}, {1, ""}};
  for (const auto& c : cases) {
    // Filling with 'Q' makes a missing NUL show up.
    std::memset(buf, 'Q', sizeof buf);
    EXPECT_EQ(recomp_moderation_blocked_list(buf, c.size), 13u) << c.size;
    EXPECT_STREQ(buf, c.text) << c.size;
  }
  EXPECT_EQ(recomp_moderation_blocked_list(nullptr, 100), 13u);
  buf[0] = 'Q';
  // A size of 0 writes nothing, not even the NUL, but still reports the total.
  EXPECT_EQ(recomp_moderation_blocked_list(buf, 0), 13u);
  EXPECT_EQ(buf[0], 'Q');
}

#ifndef _WIN32  // no file size limit there to fill the disk with
TEST_F(Moderation, FailedSaveKeepsOldFileAndList) {
  const std::string old = kHeader + "\n[ignored]\nkeep = K\n";
  // The old file's contents are kept for comparison after the failed write.
  load(&old);
  {
    // The disk fills up while the new list is written (set saves at once).
    thv::testing::ScopedFileSizeLimit full(16);
    // The 16-byte limit is below the header's size alone, so both this set's save and the explicit
    // save fail.
    recomp_moderation_set("new", "N", 2);
    EXPECT_EQ(recomp_moderation_save(), -1);
  }
  // The failed write leaves the old file whole, and the in-memory entry stays.
  EXPECT_EQ(read_file(file()), old);
  EXPECT_EQ(recomp_moderation_level("new"), 2);
  // Once the limit is gone, the same list saves.
  EXPECT_EQ(recomp_moderation_save(), 0);
  // Nothing but the file itself is left in the folder.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"moderation.ini"});
}
#endif

// The folder does not exist, so the save fails and no folder is created.
TEST_F(Moderation, UnwritableFolderFails) {
  recomp_moderation_load((dir / "missing/sub").c_str());
  EXPECT_EQ(recomp_moderation_save(), -1);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Save before any load returns -1 and set saves nothing. Exit code 3 marks a failed chdir, 1 a
// failed check.
TEST(ModerationFresh, SaveBeforeLoadFailsAndWritesNothing) {
  // Needs a process that never loaded: run it in a child.
  TempDir dir;
  EXPECT_EXIT(
      {
        if (chdir(dir.path().c_str()) != 0) std::exit(3);
        const int r = recomp_moderation_save();
        recomp_moderation_set("x", "y", 1);
        std::exit(r == -1 && !std::filesystem::exists("moderation.ini") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The list in a folder named outside any code page.
TEST(Utf8PathsModeration, ModerationList) {
  thv::testing::Utf8Folder dir;
  recomp_moderation_load(dir.path.c_str());
  // "Zoë" is UTF-8 text, written to the file as it is.
  recomp_moderation_set("acct-1", "Zoë", 2);  // saved at once
  EXPECT_EQ(recomp_moderation_save(), 0);
  EXPECT_NE(read_file(dir.path + "/moderation.ini").find("acct-1 = Zoë\n"), std::string::npos);
  // Empties the list but keeps the path, so the next load must read from the file.
  tesselui::moderation_clear();
  recomp_moderation_load(dir.path.c_str());  // read back from the file
  EXPECT_EQ(recomp_moderation_level("acct-1"), 2);
  // Points the list at another folder, so later saves in this process no longer write into
  // dir.path.
  recomp_moderation_load(dir.tmp.path().c_str());
}

}  // namespace
