/*
 * Tests IPS, IPS32 and BPS application through the public entry points, the capped variants,
 * format detection and the dispatcher. The Ips and Bps builders assemble patches byte by byte, and
 * Bps computes its footer with a bitwise reference CRC, so a table case can be a valid patch plus
 * one deliberate defect. Every apply call goes through run(), which also checks that a failed call
 * leaves both output slots untouched. The tables cover record and action kinds, end markers,
 * truncation, growth, offset arithmetic and size caps; further tests flip single bits, compare
 * overlapping copies with a byte-by-byte reference and check the smallest valid patch.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "patch/patch_internal.h"
#include "tesselui/patch.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// Most significant byte first, width bytes; put_be(b, 0x0102, 2) pushes 01 02 and drops any bits
// above width bytes.
void put_be(Bytes& b, uint64_t v, int width) {
  for (int i = width - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Bitwise reference CRC-32, independent of the library's table and CLMUL paths.
uint32_t crc32_ref(const Bytes& b, size_t n) {
  // Reflected polynomial 0xEDB88320, start of all ones and final inversion, the CRC-32 of zlib, so
  // no bytes give 0, as bps_apply_capped expects for an empty target.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    c ^= b[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// Builds IPS and IPS32 patches.
struct Ips {
  int width;
  Bytes b;
  // Width 3 selects the "PATCH" header and "EOF" marker, width 4 "IPS32" and "EEOF", matching
  // ips_apply_capped.
  explicit Ips(int w = 3) : width(w), b(bytes(w == 3 ? "PATCH" : "IPS32")) {}
  Ips& data(uint64_t offset, const std::string& d) {
    put_be(b, offset, width);
    put_be(b, d.size(), 2);
    append(b, bytes(d));
    return *this;
  }
  // A zero size field marks a run record, followed by a two-byte length and the fill byte.
  Ips& run(uint64_t offset, uint16_t length, uint8_t fill) {
    put_be(b, offset, width);
    put_be(b, 0, 2);
    put_be(b, length, 2);
    b.push_back(fill);
    return *this;
  }
  Ips& end() {
    append(b, bytes(width == 3 ? "EOF" : "EEOF"));
    return *this;
  }
  // Appends arbitrary bytes, for tails that no record or marker produces.
  Ips& raw(const Bytes& r) {
    append(b, r);
    return *this;
  }
};

// Same encoding as read_number decodes: 7 bits per byte, high bit on the last byte, minus one
// after each non-final byte, so 128 becomes 00 80.
void put_number(Bytes& b, uint64_t v) {
  for (;;) {
    const uint8_t x = v & 0x7F;
    v >>= 7;
    if (v == 0) {
      b.push_back(0x80 | x);
      return;
    }
    b.push_back(x);
    --v;
  }
}

// Builds BPS patches; finish() appends the footer with correct CRCs unless
// told otherwise.
struct Bps {
  Bytes b = bytes("BPS1");
  // Writes the three header numbers and the metadata bytes; actions follow, and finish() adds the
  // 12-byte footer.
  Bps(uint64_t source_size, uint64_t target_size, const std::string& metadata = "") {
    put_number(b, source_size);
    put_number(b, target_size);
    put_number(b, metadata.size());
    append(b, bytes(metadata));
  }
  Bps& source_read(uint64_t length) { return action(0, length); }
  Bps& target_read(const std::string& d) {
    action(1, d.size());
    append(b, bytes(d));
    return *this;
  }
  Bps& source_copy(uint64_t length, int64_t delta) { return copy(2, length, delta); }
  Bps& target_copy(uint64_t length, int64_t delta) { return copy(3, length, delta); }
  Bps& action(unsigned kind, uint64_t length) {
    // Length minus one above the two kind bits; source_read(4) gives 3 << 2 | 0 = 12, one byte
    // 0x8C.
    put_number(b, (length - 1) << 2 | kind);
    return *this;
  }
  Bps& copy(unsigned kind, uint64_t length, int64_t delta) {
    action(kind, length);
    // Magnitude shifted left with the sign in bit 0, as move_offset reads it: -6 becomes 13, 5
    // becomes 10.
    put_number(b, delta < 0 ? (static_cast<uint64_t>(-delta) << 1 | 1) : static_cast<uint64_t>(delta) << 1);
    return *this;
  }
  Bps& raw(const Bytes& r) {
    append(b, r);
    return *this;
  }
  Bytes finish(const Bytes& source, const Bytes& target) const {
    return finish_with(crc32_ref(source, source.size()), crc32_ref(target, target.size()));
  }
  Bytes finish_with(uint32_t source_crc, uint32_t target_crc) const {
    Bytes p = b;
    for (uint32_t v : {source_crc, target_crc})
      for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(v >> (8 * i)));
    // The patch CRC covers the body and the two CRCs just appended, the same span inputs_match
    // checks.
    const uint32_t pc = crc32_ref(p, p.size());
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(pc >> (8 * i)));
    return p;
  }
};

struct Result {
  bool ok;
  Bytes image;
};

// Runs one apply function; checks that failures leave the result slots alone.
template <typename Fn>
Result run(Fn fn, const Bytes& source, const Bytes& patch) {
  // Known values in both slots show whether a failing call wrote to them.
  uint8_t sentinel = 0;
  uint8_t* out = &sentinel;
  uint64_t out_size = 12345;
  // An empty source is passed as nullptr with size 0, the only null source the apply functions
  // accept; != 0 fits both the bool and the int returning functions.
  const bool ok = fn(source.empty() ? nullptr : source.data(), source.size(), patch.data(), patch.size(), &out,
                     &out_size) != 0;
  Result r{ok, {}};
  if (ok) {
    EXPECT_NE(out, nullptr);
    r.image.assign(out, out + out_size);
    std::free(out);
  } else {
    EXPECT_EQ(out, &sentinel);
    EXPECT_EQ(out_size, 12345u);
  }
  return r;
}

Result ips(const Bytes& source, const Bytes& patch) { return run(ips_apply, source, patch); }
Result bps(const Bytes& source, const Bytes& patch) { return run(bps_apply, source, patch); }

// Expected values: 0 unknown, 1 IPS, 2 IPS32, 3 BPS. "BPS" is under four bytes and "IPS3" too
// short for a five-byte header, so both are unknown.
TEST(PatchDetect, Formats) {
  struct Case {
    std::string patch;
    int format;
  } cases[] = {
      {"BPS1", 3}, {"PATC", 0},      {"BPS", 0},      {"PATCHEOF", 1}, {"IPS32EEOF", 2},
      {"BPS1xyz", 3}, {"patchEOF", 0}, {"IPS3", 0}, {"", 0},
  };
  for (const auto& c : cases) {
    const Bytes b = bytes(c.patch);
    EXPECT_EQ(ips_detect_format(b.data(), b.size()), c.format) << c.patch;
  }
  EXPECT_EQ(ips_detect_format(nullptr, 10), 0);
}

TEST(IpsApply, RecordTable) {
  const Bytes src = bytes("abcdefgh");
  struct Case {
    const char* what;
    Bytes source;
    Bytes patch;
    bool ok;
    std::string image;
  } cases[] = {
      {"header and end only", src, Ips().end().b, true, "abcdefgh"},
      {"data record inside", src, Ips().data(2, "XY").end().b, true, "abXYefgh"},
      {"run record", src, Ips().run(1, 3, '*').end().b, true, "a***efgh"},
      {"records in order, later wins", src, Ips().data(0, "1234").data(2, "zz").end().b, true, "12zzefgh"},
      {"data past the end leaves a zero gap", src, Ips().data(10, "Q").end().b, true,
       std::string("abcdefgh\0\0Q", 11)},
      {"growth straddling the end", src, Ips().data(6, "WXYZ").end().b, true, "abcdefWXYZ"},
      {"empty run past the end lengthens with zeros", src, Ips().run(12, 0, 'x').end().b, true,
       std::string("abcdefgh\0\0\0\0", 12)},
      {"run past the end", src, Ips().run(8, 2, 'r').end().b, true, "abcdefghrr"},
      {"truncation size after EOF is ignored", src, Ips().data(0, "A").end().raw({0, 0, 4}).b, true, "Abcdefgh"},
      {"anything after EOF is ignored", src, Ips().end().raw(bytes("garbage!!")).b, true, "abcdefgh"},
      {"no end marker after a whole record", src, Ips().data(0, "Z").b, true, "Zbcdefgh"},
      {"one stray byte", src, Ips().data(0, "Z").raw({1}).b, true, "Zbcdefgh"},
      {"two stray bytes", src, Ips().data(0, "Z").raw({1, 2}).b, true, "Zbcdefgh"},
      {"an offset without a size", src, Ips().data(0, "Z").raw({0, 0, 1}).b, false, ""},
      {"offset and one size byte", src, Ips().data(0, "Z").raw({0, 0, 1, 0}).b, false, ""},
      {"data cut short", src, Ips().raw({0, 0, 1, 0, 4, 'a', 'b'}).b, false, ""},
      {"run cut short", src, Ips().raw({0, 0, 1, 0, 0, 0, 4}).b, false, ""},
      {"record at the end of the buffer", src, Ips().raw({0, 0, 1, 0, 1}).b, false, ""},
      {"offset equal to the marker ends the patch", src, Ips().data(0x454F46, "x").b, true, "abcdefgh"},
      {"header alone", src, bytes("PATCH"), false, ""},
      {"header and two bytes", src, bytes("PATCHEO"), false, ""},
      {"unknown header", src, bytes("PATCXEOF"), false, ""},
      {"BPS is not IPS", src, bytes("BPS1EOFxxxxxxxxxxxxxxxxxx"), false, ""},
      {"empty source, end only", {}, Ips().end().b, true, ""},
      {"empty source grows", {}, Ips().data(2, "hi").end().b, true, std::string("\0\0hi", 4)},
      {"IPS32 record above 16 MiB", {}, Ips(4).data(0x01000002, "z").end().b, true, ""},
      {"IPS32 end marker", src, Ips(4).data(1, "B").end().raw(bytes("xx")).b, true, "aBcdefgh"},
      {"IPS32 three stray bytes", src, Ips(4).data(1, "B").raw({1, 2, 3}).b, true, "aBcdefgh"},
      {"IPS32 four stray bytes", src, Ips(4).data(1, "B").raw({1, 2, 3, 4}).b, false, ""},
      {"IPS32 header and three bytes", src, bytes("IPS32EEO"), false, ""},
      {"IPS32 uses EEOF, not EOF", src, Ips(4).raw(bytes("EOF")).raw({0}).b, false, ""},
      {"IPS32 record past the size cap", src, Ips(4).data(0x7FFFFFFF, "z").end().b, false, ""},
  };
  // One source of "abcdefgh" for most cases: stray bytes fewer than the width end the loop after a
  // whole record, while exactly width bytes are read as an offset and then fail for the missing
  // size.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = ips(c.source, c.patch);
    EXPECT_EQ(r.ok, c.ok);
    if (!r.ok || !c.ok) continue;
    // This case has an empty expected string, so it checks the size, the last byte and a byte of
    // the zero gap instead of comparing over 16 MiB.
    if (std::string(c.what) == "IPS32 record above 16 MiB") {
      ASSERT_EQ(r.image.size(), 0x01000003u);
      EXPECT_EQ(r.image.back(), 'z');
      EXPECT_EQ(r.image[0x01000001], 0);
      continue;
    }
    EXPECT_EQ(std::string(r.image.begin(), r.image.end()), c.image);
  }
}

// ips_apply_capped gives an empty source a 4096-byte capacity, so success with size 0 still
// returns a non-null buffer the caller must free.
TEST(IpsApply, EmptyResultIsAllocated) {
  const Bytes p = Ips().end().b;
  uint8_t* out = nullptr;
  uint64_t size = 99;
  ASSERT_TRUE(ips_apply(nullptr, 0, p.data(), p.size(), &out, &size));
  EXPECT_NE(out, nullptr);
  EXPECT_EQ(size, 0u);
  std::free(out);
}

// Null output slots, a null source with a nonzero size and a null patch are all refused before out
// is written.
TEST(IpsApply, BadArguments) {
  const Bytes p = Ips().end().b;
  const Bytes src = bytes("abc");
  uint8_t* out = nullptr;
  uint64_t size = 0;
  EXPECT_FALSE(ips_apply(src.data(), 3, p.data(), p.size(), nullptr, &size));
  EXPECT_FALSE(ips_apply(src.data(), 3, p.data(), p.size(), &out, nullptr));
  EXPECT_FALSE(ips_apply(nullptr, 3, p.data(), p.size(), &out, &size));
  EXPECT_FALSE(ips_apply(src.data(), 3, nullptr, p.size(), &out, &size));
  EXPECT_EQ(out, nullptr);
}

// Starting from a 1-byte capacity, 300 runs each past the end force repeated doubling; the last
// ends at 299 * 1000 + 10 = 299010, and the first, filled with 0, overwrites the 'x'.
TEST(IpsApply, ManyRecordsPastTheEndGrowTheImage) {
  Ips p;
  for (int i = 0; i < 300; ++i) p.run(static_cast<uint64_t>(i) * 1000, 10, static_cast<uint8_t>(i));
  const Result r = ips(bytes("x"), p.end().b);
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.image.size(), 299u * 1000 + 10);
  EXPECT_EQ(r.image[0], 0);
  EXPECT_EQ(r.image[10], 0);
  EXPECT_EQ(r.image[299000 + 9], static_cast<uint8_t>(299));
}

TEST(BpsApply, ActionTable) {
  const Bytes src = bytes("0123456789");
  // Copy offsets persist between actions: source_copy(3, 5) reads "567" and leaves the source
  // offset at 8, so source_copy(2, 0) reads "89"; after target_copy(2, 0) the target offset is 2,
  // and -2 brings it back to 0.
  struct Case {
    const char* what;
    Bps patch;
    std::string target;
  } good[] = {
      {"source read", Bps(10, 4).source_read(4), "0123"},
      {"target read", Bps(10, 3).target_read("xyz"), "xyz"},
      {"metadata is skipped", Bps(10, 2, "<meta/>").target_read("ok"), "ok"},
      {"source read after a target read", Bps(10, 6).target_read("ab").source_read(4), "ab2345"},
      {"source copy forward then continuing", Bps(10, 5).source_copy(3, 5).source_copy(2, 0), "56789"},
      {"source copy backwards", Bps(10, 4).source_copy(2, 8).source_copy(2, -6), "8945"},
      {"target copy one behind repeats the last byte", Bps(10, 6).target_read("A").target_copy(5, 0), "AAAAAA"},
      {"overlapping target copy repeats a pattern", Bps(10, 11).target_read("abc").target_copy(8, 0),
       "abcabcabcab"},
      {"target copy with distance", Bps(10, 7).target_read("abcd").target_copy(3, 1), "abcdbcd"},
      {"target offset keeps its value", Bps(10, 6).target_read("ab").target_copy(2, 0).target_copy(2, -2),
       "ababab"},
  };
  for (const auto& c : good) {
    SCOPED_TRACE(c.what);
    // finish() takes the CRCs from the expected target, so a wrong image fails inside bps_apply as
    // well as in the comparison.
    const Result r = bps(src, c.patch.finish(src, bytes(c.target)));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(std::string(r.image.begin(), r.image.end()), c.target);
  }
}

TEST(BpsApply, RejectTable) {
  const Bytes src = bytes("0123456789");
  const Bytes t4 = bytes("0123");
  // Headers the builder cannot express: finished with correct CRCs.
  auto with_header = [&](const Bytes& header) {
    Bps p(0, 0);
    p.b = header;
    return p.finish(src, t4);
  };
  Bytes long_number = bytes("BPS1");
  put_number(long_number, 10);
  // Ten bytes without the high bit exhaust kMaxNumberBytes before the number ends.
  for (int i = 0; i < 10; ++i) long_number.push_back(0);  // never ends
  long_number.push_back(0x80);
  Bytes overflow = bytes("BPS1");
  put_number(overflow, 10);
  // Nine 0x7F bytes and a final 0x81 build a value that does not fit 64 bits, so a checked
  // multiply or add in read_number fails.
  for (int i = 0; i < 9; ++i) overflow.push_back(0x7F);
  overflow.push_back(0x81);
  Bytes metadata_past_end = bytes("BPS1");
  put_number(metadata_past_end, 10);
  put_number(metadata_past_end, 4);
  // Declares 100 metadata bytes while only one byte precedes the footer.
  put_number(metadata_past_end, 100);
  metadata_past_end.push_back('m');
  struct Case {
    const char* what;
    Bytes patch;
  } cases[] = {
      {"source size differs", Bps(11, 4).source_read(4).finish(src, t4)},
      {"wrong source CRC", Bps(10, 4).source_read(4).finish_with(1, crc32_ref(t4, 4))},
      {"wrong target CRC", Bps(10, 4).source_read(4).finish_with(crc32_ref(src, 10), 7)},
      {"actions leave bytes before the footer", Bps(10, 4).source_read(4).raw({0x80}).finish(src, t4)},
      {"actions run into the footer", Bps(10, 8).source_read(4).finish(src, t4)},
      {"action longer than the rest of the target", Bps(10, 4).source_read(5).finish(src, t4)},
      {"source read past the source", Bps(10, 12).source_read(8).source_read(4).finish(src, t4)},
      {"target read past the footer", Bps(10, 30).action(1, 30).finish(src, t4)},
      {"source copy before the start", Bps(10, 4).source_copy(4, -1).finish(src, t4)},
      {"source copy past the source end", Bps(10, 4).source_copy(4, 8).finish(src, t4)},
      {"target copy of unwritten bytes", Bps(10, 4).target_read("a").target_copy(3, 1).finish(src, t4)},
      {"target copy with nothing written", Bps(10, 4).target_copy(4, 0).finish(src, t4)},
      {"copy without its offset", Bps(10, 4).action(2, 4).finish(src, t4)},
      {"metadata past the end", with_header(metadata_past_end)},
      {"target size 2^46", Bps(10, uint64_t{1} << 46).source_read(4).finish(src, t4)},
      {"target size 2^64 - 1", Bps(10, ~uint64_t{0}).source_read(4).finish(src, t4)},
      {"number longer than ten bytes", with_header(long_number)},
      {"number above 64 bits", with_header(overflow)},
      {"too short", bytes("BPS1")},
      {"wrong magic", Bytes{'B', 'P', 'S', '2', 0x8A, 0x84, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"empty target with stray action bytes", Bps(10, 0).raw({0x80}).finish(src, {})},
  };
  // Each case has one defect: a size or CRC mismatch, an action overrunning the target, source or
  // footer, an offset below zero, a copy of unwritten bytes, a target above kMaxPatchedImage, or
  // body bytes left before the footer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(bps(src, c.patch).ok);
  }
}

// Flipping bit 0 of any byte must fail: body bytes and the two input CRCs change what the patch
// CRC covers, the patch CRC bytes no longer match, and the target CRC bytes mismatch after the
// actions.
TEST(BpsApply, EveryChangedByteIsRejected) {
  const Bytes src = bytes("0123456789");
  const Bytes good = Bps(10, 6).target_read("ab").source_read(4).finish(src, bytes("ab2345"));
  ASSERT_TRUE(bps(src, good).ok);
  for (size_t i = 0; i < good.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= 0x01;
    EXPECT_FALSE(bps(src, bad).ok) << "byte " << i;
  }
}

// With target size 0 the action loop never runs, and the patch is valid only if the target CRC is
// 0 and no bytes precede the footer.
TEST(BpsApply, EmptyTarget) {
  const Bytes src = bytes("abc");
  const Result r = bps(src, Bps(3, 0, "meta").finish(src, {}));
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.image.empty());
  // A target CRC other than that of no bytes fails.
  EXPECT_FALSE(bps(src, Bps(3, 0).finish_with(crc32_ref(src, 3), 1)).ok);
  // Smallest patch: an empty source to an empty target.
  const Bytes smallest = Bps(0, 0).finish({}, {});
  // Four magic bytes, three one-byte numbers (0x80 each) and the 12-byte footer make 19, the
  // minimum bps_apply_capped accepts.
  EXPECT_EQ(smallest.size(), 19u);
  EXPECT_TRUE(bps({}, smallest).ok);
}

TEST(BpsApply, BadArguments) {
  const Bytes src = bytes("abc");
  const Bytes p = Bps(3, 0).finish(src, {});
  uint8_t* out = nullptr;
  uint64_t size = 0;
  EXPECT_EQ(bps_apply(src.data(), 3, p.data(), p.size(), nullptr, &size), 0);
  EXPECT_EQ(bps_apply(src.data(), 3, p.data(), p.size(), &out, nullptr), 0);
  EXPECT_EQ(bps_apply(nullptr, 3, p.data(), p.size(), &out, &size), 0);
  EXPECT_EQ(bps_apply(src.data(), 3, nullptr, p.size(), &out, &size), 0);
  // One byte short of that 19-byte minimum.
  EXPECT_EQ(bps_apply(src.data(), 3, p.data(), 18, &out, &size), 0);
  EXPECT_EQ(out, nullptr);
}

// Period 1 takes the memset path; larger periods take the doubling copies, for period 3 chunks of
// 3, 6, 12 and so on. 'A' + i % 53 keeps the bytes of each period distinct up to 53.
TEST(BpsApply, LongOverlappingCopiesMatchByteByByte) {
  // Periods from 1 to 70 against a byte-at-a-time reference.
  const Bytes src = bytes("s");
  for (uint64_t period = 1; period <= 70; ++period) {
    std::string seed;
    for (uint64_t i = 0; i < period; ++i) seed += static_cast<char>('A' + i % 53);
    const uint64_t total = period + 1000;
    std::string expect = seed;
    for (uint64_t i = period; i < total; ++i) expect += expect[i - period];
    const Result r = bps(src, Bps(1, total).target_read(seed).target_copy(1000, 0).finish(src, bytes(expect)));
    ASSERT_TRUE(r.ok) << period;
    EXPECT_EQ(std::string(r.image.begin(), r.image.end()), expect) << period;
  }
}

// rom_patch_apply is expected to pick IPS, IPS32 or BPS by header; an unknown header and a bare
// "BPS1" both fail.
TEST(RomPatchApply, Dispatches) {
  const Bytes src = bytes("0123");
  Result r = run(rom_patch_apply, src, Ips().data(0, "X").end().b);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(std::string(r.image.begin(), r.image.end()), "X123");
  r = run(rom_patch_apply, src, Ips(4).data(1, "Y").end().b);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(std::string(r.image.begin(), r.image.end()), "0Y23");
  r = run(rom_patch_apply, src, Bps(4, 2).source_read(2).finish(src, bytes("01")));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(std::string(r.image.begin(), r.image.end()), "01");
  EXPECT_FALSE(run(rom_patch_apply, src, bytes("UNKNOWNEOF")).ok);
  EXPECT_FALSE(run(rom_patch_apply, src, bytes("BPS1")).ok);
}

// An IPS record of 4 bytes at offset 60 ends at 64, allowed by a cap of 64 and refused by 63; the
// BPS target of 64 bytes behaves the same.
TEST(PatchCap, LimitsGrowthAndTargets) {
  // The cap counts the produced image; an image exactly at the cap is fine.
  const Bytes src;
  const Bytes ips_patch = Ips().data(60, "abcd").end().b;
  uint8_t* out = nullptr;
  uint64_t size = 0;
  EXPECT_TRUE(tesselui::ips_apply_capped(nullptr, 0, ips_patch.data(), ips_patch.size(), &out, &size, 64));
  EXPECT_EQ(size, 64u);
  std::free(out);
  // Reset so the refused call can be told apart from a success that returned a buffer.
  out = nullptr;
  EXPECT_FALSE(tesselui::ips_apply_capped(nullptr, 0, ips_patch.data(), ips_patch.size(), &out, &size, 63));
  const Bytes t = bytes(std::string(64, 'q'));
  const Bytes bps_patch = Bps(0, 64).target_read("q").target_copy(63, 0).finish({}, t);
  EXPECT_EQ(tesselui::bps_apply_capped(nullptr, 0, bps_patch.data(), bps_patch.size(), &out, &size, 64), 1);
  std::free(out);
  EXPECT_EQ(tesselui::bps_apply_capped(nullptr, 0, bps_patch.data(), bps_patch.size(), &out, &size, 63), 0);
}

}  // namespace
