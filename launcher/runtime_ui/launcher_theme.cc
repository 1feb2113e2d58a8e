// The nine launcher looks, the one colour table of the launcher window and
// both overlay renderers. Sizes and four status colours are shared; each
// variant has its own thirteen surface, control and text colours.
#include "tesselui/launcher_theme.h"

namespace {

// One value per theme variant; variant_for maps each to its table below.
enum class Family { kDefault, kPs, kGba, kGbc, kGb, kGe, kNds, kN64, kNes };

// Letters compare without regard to case, digits exactly.
Family family_of(const char* code) {
  // Only ASCII lower-case letters are shifted; digits and every other byte pass unchanged.
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  // A null name gets the default look, the same as an empty or unknown one.
  if (!code) return Family::kDefault;
  const char a = upper(code[0]);
  // The second and third characters are read only when the one before is non-zero, so a name such
  // as "P" or "" is never read past its terminator.
  const char b = a ? upper(code[1]) : 0;
  const char c = b ? upper(code[2]) : 0;
  if (a == 'P' && b == 'S') return Family::kPs;
  // PS, GE and GB need only two letters, so "PSX" and "Genesis" match. After GB, a third A or C
  // selects GBA or GBC. Anything else, including the end of the string, "X" or "-", selects GB, so
  // "gb-color" is GB.
  if (a == 'G' && b == 'B') return c == 'A' ? Family::kGba : c == 'C' ? Family::kGbc : Family::kGb;
  if (a == 'G' && b == 'E') return Family::kGe;
  // NDS, N64 and NES need all three characters. "ND", "N6" and "N65" fall through to the default.
  if (a == 'N' && b == 'D' && c == 'S') return Family::kNds;
  if (a == 'N' && b == '6' && c == '4') return Family::kN64;
  if (a == 'N' && b == 'E' && c == 'S') return Family::kNes;
  return Family::kDefault;
}

// Channels as floats in 0..1; opaque adds the alpha.
struct Rgb {
  float r, g, b;
};

// The per-variant colours, in the order of the record's first fields.
struct Variant {
  Rgb bg, bg_alt, surface, surface_hover, control, control_hover, border, primary, primary_dim, on_primary, accent,
      text, text_dim;
  // Copied as is to the theme; 1 only for kDefault, kGe and kNes, 0 for the other six.
  int32_t scanlines;
};

// The tests identify a variant by its primary colour, so each table's primary must stay distinct
// from the other eight. Accent may repeat: kGbc and kGb use kDefault's accent.
constexpr Variant kDefault{{0.039f, 0.051f, 0.086f}, {0.071f, 0.09f, 0.145f},  {0.078f, 0.102f, 0.157f},
                           {0.125f, 0.165f, 0.243f}, {0.106f, 0.137f, 0.208f}, {0.145f, 0.188f, 0.278f},
                           {0.169f, 0.208f, 0.314f}, {0.604f, 0.361f, 1.0f},   {0.431f, 0.247f, 0.812f},
                           {1.0f, 1.0f, 1.0f},       {0.604f, 0.361f, 1.0f},   {0.925f, 0.933f, 0.965f},
                           {0.529f, 0.565f, 0.659f}, 1};
constexpr Variant kPs{{0.039f, 0.047f, 0.078f}, {0.063f, 0.078f, 0.122f}, {0.071f, 0.094f, 0.149f},
                      {0.11f, 0.153f, 0.251f},  {0.086f, 0.114f, 0.18f},  {0.129f, 0.176f, 0.271f},
                      {0.157f, 0.196f, 0.282f}, {0.18f, 0.49f, 1.0f},     {0.102f, 0.353f, 0.839f},
                      {1.0f, 1.0f, 1.0f},       {0.18f, 0.49f, 1.0f},     {0.91f, 0.925f, 0.961f},
                      {0.494f, 0.541f, 0.639f}, 0};
constexpr Variant kGba{{0.047f, 0.043f, 0.09f},  {0.082f, 0.075f, 0.145f}, {0.094f, 0.086f, 0.165f},
                       {0.145f, 0.133f, 0.247f}, {0.118f, 0.11f, 0.2f},    {0.161f, 0.149f, 0.271f},
                       {0.204f, 0.188f, 0.325f}, {0.463f, 0.427f, 0.945f}, {0.325f, 0.29f, 0.741f},
                       {1.0f, 1.0f, 1.0f},       {0.463f, 0.427f, 0.945f}, {0.922f, 0.918f, 0.957f},
                       {0.525f, 0.51f, 0.647f},  0};
constexpr Variant kGbc{{0.055f, 0.039f, 0.063f}, {0.09f, 0.063f, 0.102f},  {0.102f, 0.071f, 0.114f},
                       {0.157f, 0.106f, 0.176f}, {0.129f, 0.09f, 0.145f},  {0.18f, 0.125f, 0.204f},
                       {0.235f, 0.161f, 0.263f}, {0.859f, 0.239f, 0.616f}, {0.643f, 0.157f, 0.451f},
                       {1.0f, 1.0f, 1.0f},       {0.604f, 0.361f, 1.0f},   {0.937f, 0.918f, 0.945f},
                       {0.596f, 0.541f, 0.62f},  0};
// kGb's on_primary is the same colour as its own bg, unlike the white used by most variants.
constexpr Variant kGb{{0.043f, 0.055f, 0.031f}, {0.071f, 0.09f, 0.051f},   {0.082f, 0.102f, 0.059f},
                      {0.122f, 0.153f, 0.086f}, {0.098f, 0.125f, 0.071f},  {0.141f, 0.176f, 0.098f},
                      {0.18f, 0.22f, 0.125f},   {0.545f, 0.675f, 0.059f},  {0.376f, 0.51f, 0.098f},
                      {0.043f, 0.055f, 0.031f}, {0.604f, 0.361f, 1.0f},    {0.914f, 0.929f, 0.878f},
                      {0.545f, 0.573f, 0.475f}, 0};
constexpr Variant kGe{{0.035f, 0.047f, 0.075f}, {0.059f, 0.082f, 0.129f}, {0.067f, 0.094f, 0.149f},
                      {0.106f, 0.153f, 0.235f}, {0.082f, 0.114f, 0.176f}, {0.122f, 0.173f, 0.263f},
                      {0.149f, 0.204f, 0.298f}, {0.09f, 0.635f, 0.902f},  {0.055f, 0.451f, 0.702f},
                      {1.0f, 1.0f, 1.0f},       {0.09f, 0.635f, 0.902f},  {0.914f, 0.929f, 0.961f},
                      {0.498f, 0.545f, 0.643f}, 1};
constexpr Variant kNds{{0.035f, 0.043f, 0.055f}, {0.059f, 0.071f, 0.086f}, {0.075f, 0.086f, 0.102f},
                       {0.114f, 0.133f, 0.157f}, {0.094f, 0.11f, 0.129f},  {0.133f, 0.165f, 0.192f},
                       {0.204f, 0.235f, 0.267f}, {0.078f, 0.788f, 0.886f}, {0.047f, 0.553f, 0.667f},
                       {0.02f, 0.043f, 0.055f},  {0.329f, 0.573f, 0.929f}, {0.925f, 0.941f, 0.957f},
                       {0.557f, 0.596f, 0.639f}, 0};
constexpr Variant kN64{{0.075f, 0.078f, 0.086f}, {0.106f, 0.11f, 0.122f},  {0.098f, 0.102f, 0.114f},
                       {0.145f, 0.153f, 0.169f}, {0.125f, 0.129f, 0.145f}, {0.176f, 0.184f, 0.204f},
                       {0.204f, 0.212f, 0.235f}, {0.878f, 0.227f, 0.184f}, {0.686f, 0.145f, 0.114f},
                       {1.0f, 1.0f, 1.0f},       {0.204f, 0.451f, 0.878f}, {0.929f, 0.933f, 0.945f},
                       {0.541f, 0.557f, 0.596f}, 0};
constexpr Variant kNes{{0.051f, 0.055f, 0.063f}, {0.086f, 0.094f, 0.106f}, {0.098f, 0.106f, 0.118f},
                       {0.149f, 0.161f, 0.18f},  {0.125f, 0.137f, 0.153f}, {0.173f, 0.188f, 0.212f},
                       {0.2f, 0.216f, 0.239f},   {0.898f, 0.196f, 0.153f}, {0.659f, 0.118f, 0.09f},
                       {1.0f, 1.0f, 1.0f},       {0.898f, 0.196f, 0.153f}, {0.925f, 0.925f, 0.933f},
                       {0.541f, 0.557f, 0.588f}, 1};

// Returns a reference to one of the namespace-scope constants, valid for the whole program.
const Variant& variant_for(const char* name) {
  switch (family_of(name)) {
    case Family::kPs: return kPs;
    case Family::kGba: return kGba;
    case Family::kGbc: return kGbc;
    case Family::kGb: return kGb;
    case Family::kGe: return kGe;
    case Family::kNds: return kNds;
    case Family::kN64: return kN64;
    case Family::kNes: return kNes;
    // kDefault breaks out to the shared return below.
    case Family::kDefault: break;
  }
  return kDefault;
}

// Every per-variant colour comes out with alpha 1.
LauncherThemeColor opaque(const Rgb& c) { return {c.r, c.g, c.b, 1.0f}; }

}  // namespace

// Builds the whole theme in a local value-initialised record, then copies it to out in one
// assignment. Every field of *out is written, whatever it held before. Returns out.
extern "C" LauncherTheme* launcher_theme_by_name(LauncherTheme* out, const char* name) {
  // With no destination nothing is built and null is returned.
  if (!out) return nullptr;
  const Variant& v = variant_for(name);
  LauncherTheme t{};
  t.bg = opaque(v.bg);
  t.bg_alt = opaque(v.bg_alt);
  t.surface = opaque(v.surface);
  t.surface_hover = opaque(v.surface_hover);
  t.control = opaque(v.control);
  t.control_hover = opaque(v.control_hover);
  t.border = opaque(v.border);
  t.primary = opaque(v.primary);
  t.primary_dim = opaque(v.primary_dim);
  t.on_primary = opaque(v.on_primary);
  t.accent = opaque(v.accent);
  t.text = opaque(v.text);
  t.text_dim = opaque(v.text_dim);
  // The four status colours and all sizes below are the same for every variant; only the thirteen
  // colours above and scanlines vary.
  t.ok = {0.275f, 0.89f, 0.608f, 1.0f};
  t.warn = {0.961f, 0.698f, 0.235f, 1.0f};
  t.focus = {0.22f, 0.882f, 0.902f, 1.0f};
  // The only colour with alpha below 1.
  t.shadow = {0.0f, 0.0f, 0.0f, 0.18f};
  t.space_xs = 4.0f;
  t.space_s = 8.0f;
  t.space_m = 16.0f;
  t.space_l = 24.0f;
  t.frame_rounding = 6.0f;
  t.window_rounding = 14.0f;
  t.row_height = 44.0f;
  t.font_size = 18.0f;
  t.aux_size_large = 34.0f;
  t.aux_size_small = 13.0f;
  t.focus_thickness = 2.5f;
  // The one non-colour field that comes from the variant.
  t.scanlines = v.scanlines;
  *out = t;
  return out;
}
