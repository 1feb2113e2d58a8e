// Which characters a window's font atlas must hold. The atlas carries only
// the glyphs of texts the window actually shows; a new character asks for a
// rebuild, which the frame loop does before the next frame.
#pragma once

#include <imgui.h>

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace tesselui {

// Joiners, variation selectors and other characters that take no room:
// never in a set; the atlas gives each an empty glyph of no width, so a text
// holding them (an emoji name drawn as plain text) shows no "?" for them.
inline constexpr ImWchar kInvisibleCharacters[] = {0x200B, 0x200C, 0x200D, 0x200E, 0x200F,
                                                   0x2060, 0xFE0E, 0xFE0F, 0xFEFF};

class GlyphSet {
 public:
  // With launcher_texts, starts with the launcher's own characters (Latin,
  // punctuation, arrows); otherwise with printable ASCII alone.
  explicit GlyphSet(bool launcher_texts = true);
  // Adds the characters of UTF-8 text (null is nothing); true when one was
  // new. Characters beyond U+FFFF are left out: the installed Dear ImGui
  // stores 16-bit characters, and emoji are drawn as pictures instead.
  bool add(const char* text);
  bool add(const char* text, size_t length);
  bool has(uint32_t code_point) const { return code_point < kCount && set_[code_point]; }
  // A character was added since the atlas was last built.
  bool rebuild_due() const { return rebuild_due_; }
  void mark_built() { rebuild_due_ = false; }
  // Any Chinese, Japanese or Korean character (or a full-width form): the
  // CJK font is needed.
  bool needs_cjk() const;
  // Glyph ranges for Dear ImGui: pairs of first and last, ended by 0.
  ImVector<ImWchar> ranges() const;
  size_t size() const { return set_.count(); }

 private:
  static constexpr uint32_t kCount = 0x10000;
  std::bitset<kCount> set_;
  bool rebuild_due_ = false;
};

}  // namespace tesselui
