// The system colour emoji backend: DirectWrite lays the text out in
// "Segoe UI Emoji", Direct2D draws it with colour fonts into a WIC bitmap.
#include <windows.h>
// After windows.h: COM and the graphics interfaces.
#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "os/wide.h"
#include "emoji/emoji_font.h"
#include "emoji/emoji_internal.h"
#include "tesselui/emoji.h"

namespace tesselui {
namespace {

template <typename T>
struct Com {
  T* p = nullptr;
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    // Copying is deleted so that exactly one wrapper calls Release on the pointer it holds; out()
    // gives the address of p to the factory calls that fill it.
    if (p) p->Release();
  }
  T** out() { return &p; }
  T* operator->() const { return p; }
};

// Created once on first use and kept for the life of the process.
struct Factories {
  IDWriteFactory* dwrite = nullptr;
  ID2D1Factory* d2d = nullptr;
  IWICImagingFactory* wic = nullptr;
  bool ok = false;
};

// The lambda runs once, as a function-local static initialiser, so each later call returns the
// same result, including a failed one: ok stays false and nothing is retried. Factories created
// before a failing step are kept in the struct and never released.
const Factories& factories() {
  static const Factories f = [] {
    Factories r;
    // The multithreaded apartment; a thread already in another mode keeps it.
    const HRESULT co = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // RPC_E_CHANGED_MODE means the thread was already set up for another apartment; that is
    // accepted, so the factories can still be created on such a thread.
    if (FAILED(co) && co != RPC_E_CHANGED_MODE) return r;
    if (FAILED(::DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                     reinterpret_cast<IUnknown**>(&r.dwrite))))
      return r;
    if (FAILED(::D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), nullptr,
                                   reinterpret_cast<void**>(&r.d2d))))
      return r;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&r.wic))))
      return r;
    r.ok = true;
    return r;
  }();
  return f;
}

}  // namespace

int system_render(const char* text, size_t length, int pixel_size, RecompEmojiImage* out) {
  // On any failure the function returns 0 and leaves out untouched; on success it fills all three
  // fields of out and returns 1.
  if (!text || length == 0 || pixel_size <= 0 || !out) return 0;
  const Factories& f = factories();
  if (!f.ok) return 0;
  const std::wstring wtext = widen(std::string_view(text, length));

  Com<IDWriteTextFormat> format;
  // The font size is the pixel size divided by 1.33; for example, 32 gives about 24.06.
  const float points = static_cast<float>(pixel_size) / 1.33f;
  if (FAILED(f.dwrite->CreateTextFormat(L"Segoe UI Emoji", nullptr, DWRITE_FONT_WEIGHT_NORMAL,
                                        DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, points, L"en-us",
                                        format.out())))
    return 0;
  Com<IDWriteTextLayout> layout;
  // The 4096 by 4096 layout box is large enough that short emoji text is laid out on one line
  // without wrapping.
  if (FAILED(f.dwrite->CreateTextLayout(wtext.c_str(), static_cast<UINT32>(wtext.size()), format.p, 4096.0f,
                                        4096.0f, layout.out())))
    return 0;
  DWRITE_TEXT_METRICS m;
  if (FAILED(layout->GetMetrics(&m))) return 0;
  const int w = static_cast<int>(std::ceil(m.widthIncludingTrailingWhitespace));
  const int h = static_cast<int>(std::ceil(m.height));
  // Empty layouts and images larger than 1024 pixels on either side are rejected before any bitmap
  // is made.
  if (w < 1 || w > 1024 || h < 1 || h > 1024) return 0;

  Com<IWICBitmap> bitmap;
  if (FAILED(f.wic->CreateBitmap(static_cast<UINT>(w), static_cast<UINT>(h), GUID_WICPixelFormat32bppPBGRA,
                                 WICBitmapCacheOnLoad, bitmap.out())))
    return 0;
  // At 96 DPI one drawing unit is one bitmap pixel. The premultiplied B8G8R8A8 format matches the
  // WIC bitmap's 32bppPBGRA.
  const D2D1_RENDER_TARGET_PROPERTIES props = {
      D2D1_RENDER_TARGET_TYPE_DEFAULT, {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED}, 96.0f, 96.0f,
      D2D1_RENDER_TARGET_USAGE_NONE, D2D1_FEATURE_LEVEL_DEFAULT};
  Com<ID2D1RenderTarget> target;
  if (FAILED(f.d2d->CreateWicBitmapRenderTarget(bitmap.p, &props, target.out()))) return 0;
  Com<ID2D1SolidColorBrush> brush;
  // With ENABLE_COLOR_FONT, colour glyph layers draw in their own colours; the black brush is used
  // for anything drawn without colour.
  const D2D1_COLOR_F black = {0.0f, 0.0f, 0.0f, 1.0f};
  if (FAILED(target->CreateSolidColorBrush(&black, nullptr, brush.out()))) return 0;
  target->BeginDraw();
  const D2D1_COLOR_F clear = {0.0f, 0.0f, 0.0f, 0.0f};
  // The transparent clear leaves alpha 0 wherever no glyph covers a pixel.
  target->Clear(&clear);
  target->DrawTextLayout(D2D1::Point2F(0.0f, 0.0f), layout.p, brush.p, D2D1_DRAW_TEXT_OPTIONS_ENABLE_COLOR_FONT);
  if (FAILED(target->EndDraw(nullptr, nullptr))) return 0;

  const size_t stride = static_cast<size_t>(w) * 4;
  // Once the conversion succeeds, this buffer becomes out->pixels and is owned by the caller.
  uint8_t* pixels = static_cast<uint8_t*>(std::malloc(stride * static_cast<size_t>(h)));
  if (!pixels) return 0;
  if (FAILED(bitmap->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(stride) * h, pixels))) {
    std::free(pixels);
    return 0;
  }
  // Premultiplied BGRA to straight RGBA.
  for (size_t i = 0; i < stride * static_cast<size_t>(h); i += 4) {
    // Each pixel is un-premultiplied and swapped from BGRA to RGBA. For example, a=128 and c=64
    // give 64*255/128 = 127. Alpha 0 and alpha 255 keep their channels as they are, and the result
    // is clamped at 255.
    const unsigned b = pixels[i], g = pixels[i + 1], r = pixels[i + 2], a = pixels[i + 3];
    auto straight = [a](unsigned c) -> uint8_t {
      if (a == 0 || a == 255) return static_cast<uint8_t>(c);
      const unsigned v = c * 255 / a;
      return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    pixels[i] = straight(r);
    pixels[i + 1] = straight(g);
    pixels[i + 2] = straight(b);
    pixels[i + 3] = static_cast<uint8_t>(a);
  }
  out->width = w;
  out->height = h;
  out->pixels = pixels;
  return 1;
}

// The tests expect this name when the backend is available.
const char* const kSystemBackendName = "directwrite";

// DirectWrite finds "Segoe UI Emoji" itself.
void set_emoji_font_file(const char*) {}

}  // namespace tesselui
