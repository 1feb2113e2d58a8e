// The launcher window's pictures as OpenGL textures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tesselui {

struct LauncherTexture {
  uint32_t id = 0;  // 0: empty (the picture did not load)
  int width = 0;
  int height = 0;
};

// Decodes an image file to RGBA; false when it cannot be read.
bool decode_rgba(const std::string& path, std::vector<uint8_t>* pixels, int* width, int* height);

// Makes every pixel whose red, green and blue each differ by at most
// tolerance from the top-left pixel's fully transparent.
void apply_colour_key(std::vector<uint8_t>& pixels, int width, int height, int tolerance);

// True when the file begins with an 18-byte TGA header of 32 bits a pixel.
bool tga_has_alpha(const std::string& path);

// Loads into a texture (RGBA, linear, clamped edges); empty on failure.
LauncherTexture launcher_texture_load(const std::string& path);
LauncherTexture launcher_texture_load_colorkey(const std::string& path, int tolerance);
void launcher_texture_free(LauncherTexture& t);
// A texture from packed RGBA pixels (emoji pictures); empty on failure.
LauncherTexture launcher_texture_from_rgba(const uint8_t* pixels, int width, int height);

}  // namespace tesselui
