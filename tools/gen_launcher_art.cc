// Draws the launcher window's pictures into a folder: box art, console pad,
// brand mark, ROM verdict marks, memory card (TGA) and the flag sheet (PNG).
// All shapes are drawn here from simple geometry; nothing is copied.
//   thv_gen_launcher_art OUT_DIR
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1 with straight (not premultiplied) alpha; byte() turns them into 8-bit
// values.
struct Rgba {
  float r, g, b, a;
};

// Pixels are stored row by row. at() does no bounds check, so callers index inside the image or go
// through blend.
struct Image {
  int w, h;
  std::vector<Rgba> px;
  Image(int width, int height, Rgba fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
};

// Blends colour c over the pixel with coverage k (0..1).
void blend(Image& im, int x, int y, Rgba c, float k) {
  // Pixels outside the image and zero coverage are skipped, so shapes may reach past the edges.
  if (x < 0 || y < 0 || x >= im.w || y >= im.h || k <= 0) return;
  k = std::min(k, 1.0f) * c.a;
  Rgba& d = im.at(x, y);
  // This is "over" compositing with straight alpha: the colours are weighted by their share of the
  // new alpha, then divided by it. Example: red at k 0.5 over a transparent pixel gives a = 0.5
  // and r = 0.5 / 0.5 = 1, so the result stays pure red at half alpha instead of turning darker.
  const float a = k + d.a * (1 - k);
  // a is 0 when c.a is 0 and the pixel below is transparent; returning here avoids a division by
  // zero.
  if (a <= 0) return;
  d.r = (c.r * k + d.r * d.a * (1 - k)) / a;
  d.g = (c.g * k + d.g * d.a * (1 - k)) / a;
  d.b = (c.b * k + d.b * d.a * (1 - k)) / a;
  d.a = a;
}

// Fills every pixel by a signed distance (negative inside), anti-aliased.
template <typename Sdf>
void fill(Image& im, Rgba c, Sdf sdf) {
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      // The distance is sampled at the pixel centre.
      const float d = sdf(x + 0.5f, y + 0.5f);
      // Coverage ramps over one pixel across the edge: d = -0.5 gives full coverage, d = 0.5 gives
      // none, and d = 0.2 gives 0.3.
      blend(im, x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

// The distance from the centre minus the radius, negative inside.
auto circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// The box is shrunk by r on each side and the distance to it is taken minus r, which rounds the
// corners. Inside, the min(max(qx, qy), 0) term makes the value negative. With r 0 the corners
// stay sharp.
auto rounded(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}
// The point is projected onto the segment with t clamped to 0..1, so the ends are round caps of
// radius half_width.
auto segment(float ax, float ay, float bx, float by, float half_width) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - half_width;
  };
}
// Convex polygon given clockwise in screen space.
auto polygon(std::vector<std::pair<float, float>> pts) {
  // For each edge, (by - ay, ax - bx) is the outward normal when the points run clockwise with y
  // pointing down, and the largest signed distance to any edge line wins. Example: for the square
  // (0,0),(10,0),(10,10),(0,10), the top edge gives (5,5) the value (5·0 + 5·-10)/10 = -5.
  return [pts](float x, float y) {
    float d = -1e9f;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto [ax, ay] = pts[i];
      const auto [bx, by] = pts[(i + 1) % pts.size()];
      const float nx = by - ay, ny = ax - bx, len = std::hypot(nx, ny);
      d = std::max(d, ((x - ax) * nx + (y - ay) * ny) / len);
    }
    return d;
  };
}

// Clamps, then rounds to the nearest step: 0.5 gives lround(127.5) = 128.
uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Uncompressed true-colour TGA, top-left origin; 24 bits drops alpha.
bool write_tga(const std::string& path, const Image& im, int bits) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  uint8_t h[18] = {0};
  h[2] = 2;
  h[12] = static_cast<uint8_t>(im.w & 255);
  h[13] = static_cast<uint8_t>(im.w >> 8);
  h[14] = static_cast<uint8_t>(im.h & 255);
  h[15] = static_cast<uint8_t>(im.h >> 8);
  h[16] = static_cast<uint8_t>(bits);
  h[17] = static_cast<uint8_t>(0x20 | (bits == 32 ? 8 : 0));
  std::vector<uint8_t> data(h, h + 18);
  for (const Rgba& p : im.px) {
    data.push_back(byte(p.b));
    data.push_back(byte(p.g));
    data.push_back(byte(p.r));
    if (bits == 32) data.push_back(byte(p.a));
  }
  // The fclose result counts as well, since buffered bytes are only flushed at close.
  const bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

// Writes 8-bit RGBA with a row stride of w * 4; stbi_write_png returns 0 on failure.
bool write_png(const std::string& path, const Image& im) {
  std::vector<uint8_t> data;
  for (const Rgba& p : im.px) {
    data.push_back(byte(p.r));
    data.push_back(byte(p.g));
    data.push_back(byte(p.b));
    data.push_back(byte(p.a));
  }
  return stbi_write_png(path.c_str(), im.w, im.h, 4, data.data(), im.w * 4) != 0;
}

// Transparent black, the start of every image with see-through parts; blend then takes a colour
// drawn over it unchanged.
constexpr Rgba kClear{0, 0, 0, 0};

// The sky is a vertical gradient, with t going from 0 at the top row to just under 1 at the
// bottom. The moon's "shadow" disc uses the gradient's top colour.
Image box_art() {
  Image im(256, 360, kClear);
  for (int y = 0; y < im.h; ++y) {
    const float t = static_cast<float>(y) / im.h;
    for (int x = 0; x < im.w; ++x) im.at(x, y) = {0.09f + 0.25f * t, 0.07f + 0.08f * t, 0.22f + 0.10f * t, 1};
  }
  fill(im, {1.0f, 0.93f, 0.75f, 1}, circle(184, 92, 34));       // moon
  fill(im, {0.09f, 0.07f, 0.22f, 1}, circle(198, 82, 30));       // its shadow
  for (int i = 0; i < 7; ++i) {                                  // thorn hills
    // Seven triangles, 70 wide and 46 apart, so they overlap; the peak height cycles through 190,
    // 212 and 234. Example: i = 4 gives base x 164 and a peak at (194, 212).
    const float x = -20.0f + i * 46.0f;
    fill(im, {0.05f, 0.16f, 0.12f, 1}, polygon({{x, 300}, {x + 30, 190.0f + (i % 3) * 22}, {x + 70, 300}}));
  }
  fill(im, {0.16f, 0.13f, 0.24f, 1}, rounded(92, 168, 164, 300, 3));   // keep
  // The roof, a triangle over the keep drawn in the same colour.
  fill(im, {0.16f, 0.13f, 0.24f, 1}, polygon({{86, 170}, {128, 120}, {170, 170}}));
  fill(im, {1.0f, 0.8f, 0.35f, 1}, rounded(120, 200, 136, 226, 6));    // lit window
  // The ground reaches past the left, right and bottom edges; blend clips it.
  fill(im, {0.03f, 0.10f, 0.08f, 1}, rounded(-4, 290, 260, 364, 0));  // ground
  fill(im, {0.46f, 0.43f, 0.95f, 1}, rounded(24, 24, 232, 40, 8));    // title band
  // A thinner band at 0.6 alpha under the title band.
  fill(im, {0.46f, 0.43f, 0.95f, 0.6f}, rounded(60, 48, 196, 56, 4));
  return im;
}

// A handheld on a magenta key colour, saved at 24 bits: the launcher keys
// the background out.
Image pad() {
  // The magenta fill is opaque and covers every pixel; the 24-bit save drops the alpha anyway.
  Image im(320, 200, {1, 0, 1, 1});
  const Rgba body{0.36f, 0.33f, 0.62f, 1}, dark{0.14f, 0.13f, 0.2f, 1}, light{0.85f, 0.85f, 0.9f, 1};
  fill(im, body, rounded(8, 28, 312, 192, 44));
  fill(im, dark, rounded(96, 48, 224, 150, 8));                 // screen bezel
  fill(im, {0.55f, 0.75f, 0.55f, 1}, rounded(108, 58, 212, 140, 3));
  // The d-pad is this horizontal bar crossed by the vertical bar on the next line.
  fill(im, dark, rounded(36, 94, 84, 110, 3));                  // d-pad
  fill(im, dark, rounded(52, 78, 68, 126, 3));
  fill(im, dark, circle(266, 92, 12));                          // A
  fill(im, dark, circle(244, 112, 12));                         // B
  fill(im, light, rounded(136, 164, 156, 170, 3));              // select, start
  fill(im, light, rounded(164, 164, 184, 170, 3));
  fill(im, dark, rounded(24, 20, 96, 34, 7));                   // shoulders
  fill(im, dark, rounded(224, 20, 296, 34, 7));
  return im;
}

Image brand_mark() {
  Image im(96, 96, kClear);
  fill(im, {0.46f, 0.43f, 0.95f, 1}, polygon({{48, 4}, {92, 48}, {48, 92}, {4, 48}}));
  fill(im, {0.05f, 0.04f, 0.1f, 1}, polygon({{48, 20}, {76, 48}, {48, 76}, {20, 48}}));
  fill(im, {0.9f, 0.9f, 1.0f, 1}, polygon({{48, 32}, {64, 48}, {48, 64}, {32, 48}}));
  return im;
}

// kind selects the disc colour and the mark: 0 a check, 1 an exclamation mark, 2 a cross, and any
// other value a dash. main writes kinds 0 to 3 under the names ok, warn, bad and none.
Image verdict(int kind) {
  Image im(64, 64, kClear);
  const Rgba colours[] = {{0.275f, 0.89f, 0.608f, 1}, {0.961f, 0.698f, 0.235f, 1}, {0.93f, 0.33f, 0.33f, 1},
                          {0.45f, 0.47f, 0.55f, 1}};
  const Rgba ink{0.05f, 0.05f, 0.08f, 1};
  // A radius of 29 in a 64-pixel box keeps the one-pixel edge ramp inside the image.
  fill(im, colours[kind], circle(32, 32, 29));
  switch (kind) {
    case 0:
      fill(im, ink, segment(18, 33, 28, 43, 4));
      fill(im, ink, segment(28, 43, 46, 22, 4));
      break;
    case 1:
      fill(im, ink, segment(32, 16, 32, 36, 4));
      fill(im, ink, circle(32, 46, 4.5f));
      break;
    case 2:
      fill(im, ink, segment(21, 21, 43, 43, 4));
      fill(im, ink, segment(43, 21, 21, 43, 4));
      break;
    default:
      fill(im, ink, segment(20, 32, 44, 32, 4));
      break;
  }
  return im;
}

Image memcard() {
  Image im(64, 80, kClear);
  // A card outline with its top-right corner cut off, from (46,4) to (58,16).
  fill(im, {0.25f, 0.27f, 0.33f, 1}, polygon({{6, 4}, {46, 4}, {58, 16}, {58, 76}, {6, 76}}));
  fill(im, {0.8f, 0.82f, 0.88f, 1}, rounded(14, 24, 50, 52, 3));
  // Six contacts, each 4 wide and 7 apart, from x 12 to 51.
  for (int i = 0; i < 6; ++i) fill(im, {0.85f, 0.7f, 0.3f, 1}, rounded(12.0f + i * 7, 62, 16.0f + i * 7, 72, 1));
  return im;
}

// A 26 x 26 grid of 24 x 16 cells; a few countries get simple striped flags
// (row: first letter, column: second letter). Empty cells stay transparent.
Image flag_sheet() {
  // A code's first letter picks the row and its second letter the column. Example: "FR" lands at
  // column 17 and row 5, so its cell starts at pixel (408, 80).
  constexpr int cw = 24, ch = 16;
  Image im(26 * cw, 26 * ch, kClear);
  struct Flag {
    const char* code;
    bool vertical;
    Rgba a, b, c;
  };
  const Rgba red{0.8f, 0.1f, 0.15f, 1}, white{1, 1, 1, 1}, blue{0.0f, 0.2f, 0.6f, 1}, black{0, 0, 0, 1},
      gold{1.0f, 0.8f, 0.0f, 1}, green{0.0f, 0.55f, 0.27f, 1}, orange{1.0f, 0.5f, 0.0f, 1};
  const Flag flags[] = {{"FR", true, blue, white, red},   {"IT", true, green, white, red},
                        {"IE", true, green, white, orange}, {"BE", true, black, gold, red},
                        {"DE", false, black, red, gold},  {"NL", false, red, white, blue},
                        {"AT", false, red, white, red},   {"RU", false, white, blue, red},
                        {"HU", false, red, white, green}, {"EE", false, blue, black, white}};
  for (const Flag& f : flags) {
    const int ox = (f.code[1] - 'A') * cw, oy = (f.code[0] - 'A') * ch;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        // Integer division makes three bands. Across 24 columns they are 8 pixels each; down 16
        // rows, y * 3 / 16 gives rows 0–5, 6–10 and 11–15.
        const int band = f.vertical ? x * 3 / cw : y * 3 / ch;
        im.at(ox + x, oy + y) = band == 0 ? f.a : band == 1 ? f.b : f.c;
      }
  }
  // Japan: a red disc on white.
  const int ox = ('P' - 'A') * cw, oy = ('J' - 'A') * ch;
  // The cell is painted opaque white first, so the red disc blends over white rather than over the
  // clear sheet.
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) im.at(ox + x, oy + y) = white;
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      // A disc of radius 4.8 around the cell centre (12, 8), with the same one-pixel edge ramp as
      // fill.
      const float d = std::hypot(x + 0.5f - cw / 2.0f, y + 0.5f - ch / 2.0f) - 4.8f;
      blend(im, ox + x, oy + y, red, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
  return im;
}

}  // namespace

// OUT_DIR must already exist; nothing here creates it. Because && short-circuits, the first failed
// write skips all the writes after it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = write_tga(dir + "/boxart.tga", box_art(), 32) && write_tga(dir + "/pad.tga", pad(), 24) &&
            write_tga(dir + "/brand_mark.tga", brand_mark(), 32) && write_tga(dir + "/memcard.tga", memcard(), 32) &&
            write_png(dir + "/flags.png", flag_sheet());
  // The order of these names matches verdict kinds 0 to 3.
  const char* names[] = {"verdict_ok.tga", "verdict_warn.tga", "verdict_bad.tga", "verdict_none.tga"};
  for (int i = 0; i < 4; ++i) ok = ok && write_tga(dir + "/" + names[i], verdict(i), 32);
  if (!ok) {
    std::fprintf(stderr, "could not write the pictures into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
