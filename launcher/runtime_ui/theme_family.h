// The look family a platform code chooses, shared by the software
// renderer's palettes and the launcher themes. Letters compare without
// regard to case, digits exactly.
#pragma once

namespace tesselui {

enum class ThemeFamily { kDefault, kPs, kGba, kGbc, kGb, kGe, kNds, kN64, kNes };

inline ThemeFamily theme_family(const char* code) {
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  if (!code) return ThemeFamily::kDefault;
  const char a = upper(code[0]);
  const char b = a ? upper(code[1]) : 0;
  const char c = b ? upper(code[2]) : 0;
  if (a == 'P' && b == 'S') return ThemeFamily::kPs;
  if (a == 'G' && b == 'B') return c == 'A' ? ThemeFamily::kGba : c == 'C' ? ThemeFamily::kGbc : ThemeFamily::kGb;
  if (a == 'G' && b == 'E') return ThemeFamily::kGe;
  if (a == 'N' && b == 'D' && c == 'S') return ThemeFamily::kNds;
  if (a == 'N' && b == '6' && c == '4') return ThemeFamily::kN64;
  if (a == 'N' && b == 'E' && c == 'S') return ThemeFamily::kNes;
  return ThemeFamily::kDefault;
}

}  // namespace tesselui
