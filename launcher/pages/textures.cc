/*
 * Turns image files or packed RGBA buffers into OpenGL 2D textures for the launcher. A file is
 * decoded by stb_image into a vector of four bytes per pixel, may be colour-keyed against its
 * top-left pixel, and is then passed to the upload helper, which creates a texture with linear
 * filtering and clamped edges. A failed step yields a LauncherTexture whose id is 0.
 * launcher_texture_free deletes a live texture and resets the struct, and uploads need a current
 * GL context.
 */
#include "pages/textures.h"

#include <GL/gl.h>
#include <stb_image.h>

#include "common/file_io.h"

// Windows' gl.h stops at OpenGL 1.1; the value is the same everywhere.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tesselui {

bool decode_rgba(const std::string& path, std::vector<uint8_t>* pixels, int* width, int* height) {
  int w = 0, h = 0, n = 0;
  // Asking for 4 components makes stb_image return RGBA whatever the file holds; n gets only the
  // file's own count, so the buffer is w*h*4 bytes.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  // The outputs are written only on success; on failure pixels, width and height are left as they
  // were.
  pixels->assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  *width = w;
  *height = h;
  return true;
}

void apply_colour_key(std::vector<uint8_t>& px, int width, int height, int tolerance) {
  // A buffer shorter than w*h*4, empty included, is left alone, so px[0] is never read out of
  // range.
  if (width <= 0 || height <= 0 || px.size() < static_cast<size_t>(width) * height * 4) return;
  const int kr = px[0], kg = px[1], kb = px[2];
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    uint8_t* p = &px[i * 4];
    // Only alpha is cleared. With key (255,0,255) and tolerance 24, pixel (240,10,250) differs by
    // 15, 10 and 5 and becomes transparent.
    if (std::abs(p[0] - kr) <= tolerance && std::abs(p[1] - kg) <= tolerance && std::abs(p[2] - kb) <= tolerance)
      p[3] = 0;
  }
}

bool tga_has_alpha(const std::string& path) {
  std::FILE* f = tesselui::open_file_utf8(path.c_str(), "rb");
  if (!f) return false;
  unsigned char header[18];
  const bool read = std::fread(header, 1, sizeof header, f) == sizeof header;
  std::fclose(f);
  // Byte 16 of the TGA header is the bits per pixel; a short read or a failed open gives false.
  return read && header[16] == 32;
}

namespace {

LauncherTexture upload(const std::vector<uint8_t>& px, int w, int h) {
  LauncherTexture t;
  GLuint id = 0;
  glGenTextures(1, &id);
  // An id of 0 means no texture was made, so the empty texture is returned before anything is
  // bound.
  if (!id) return t;
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  t.id = id;
  t.width = w;
  t.height = h;
  return t;
}

}  // namespace

LauncherTexture launcher_texture_load(const std::string& path) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!decode_rgba(path, &px, &w, &h)) return {};
  return upload(px, w, h);
}

LauncherTexture launcher_texture_load_colorkey(const std::string& path, int tolerance) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!decode_rgba(path, &px, &w, &h)) return {};
  apply_colour_key(px, w, h, tolerance);
  return upload(px, w, h);
}

void launcher_texture_free(LauncherTexture& t) {
  if (t.id) {
    GLuint id = t.id;
    glDeleteTextures(1, &id);
  }
  // Resetting to id 0 makes a second free, or a free of a texture that never loaded, do nothing.
  t = LauncherTexture{};
}

LauncherTexture launcher_texture_from_rgba(const uint8_t* pixels, int width, int height) {
  if (!pixels || width <= 0 || height <= 0) return {};
  // Copies width*height*4 bytes, so the caller must supply at least that many.
  return upload(std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4),
                width, height);
}

}  // namespace tesselui
