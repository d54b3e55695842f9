/*
 * Keeps the machine's framebuffer and system palette and pushes them to a display backend. The
 * single Screen lives in a function-local pointer that Instance fills on first use and Reset
 * clears. Construction reads the screen settings, paints the empty desktop, and only then opens
 * the backend. Present repaints the whole framebuffer with the desktop colour, composes each layer
 * over it in the order given, and shows the result. PixelRgb and SaveScreenshot read that
 * last-composed picture back as RGB.
 */
#include "platform/display/screen.h"

#include <algorithm>
#include <cstring>

#include "platform/display/display_backend.h"
#include "platform/display/screen_settings.h"
#include "platform/display/screenshot.h"
#include "platform/display/system_palette.h"

namespace platform {

// bits is 8 or 32 as ReadScreenSettings gives it; framebuffer has that depth, and backend stays
// null until the constructor creates it.
struct Screen::Impl {
  int width = 0, height = 0, bits = 8;
  Surface framebuffer;
  std::vector<PaletteColor> palette;
  std::unique_ptr<DisplayBackend> backend;
};

namespace {

std::unique_ptr<Screen>& Current() {
  static std::unique_ptr<Screen> screen;
  return screen;
}

// Copies `src` (any depth) into the framebuffer at x,y, clipped to it.
void Compose(Surface& fb, const std::vector<PaletteColor>& palette, const Surface& src, int x, int y) {
  // Clipping: a 100-wide layer at x = -30 on an 800-wide screen fills screen columns 0..69 from
  // source columns 30..99.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(fb.width, x + src.width), y1 = std::min(fb.height, y + src.height);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    const uint8_t* s = src.Row(row - y);
    uint8_t* d = fb.Row(row);
    // The same depth needs no conversion, only a copy of the clipped span of the row.
    if (src.bitsPerPixel == fb.bitsPerPixel) {
      int bytes = fb.bitsPerPixel / 8;
      std::memcpy(d + x0 * bytes, s + (x0 - x) * bytes, static_cast<size_t>(x1 - x0) * bytes);
      continue;
    }
    for (int col = x0; col < x1; ++col) {
      int sx = col - x;
      uint32_t rgb;
      if (src.bitsPerPixel == 1) {
        // 1-bit sources are read most significant bit first: source column 10 is bit 0x20 of byte
        // 1, and a set bit is white.
        rgb = (s[sx >> 3] & (0x80 >> (sx & 7))) ? 0xFFFFFF : 0;
      } else if (src.bitsPerPixel == 8) {
        rgb = RgbOf(palette[s[sx]]);
      } else {
        std::memcpy(&rgb, s + 4 * sx, 4);
      }
      if (fb.bitsPerPixel == 32) {
        std::memcpy(d + 4 * col, &rgb, 4);
      } else {
        // A layer of another depth on a 256-colour screen: nearest in-use entry.
        d[col] = NearestUsableEntry(palette, int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
      }
    }
  }
}

}  // namespace

Screen& Screen::Instance() {
  auto& screen = Current();
  if (!screen) screen.reset(new Screen());
  return *screen;
}

void Screen::Reset() { Current().reset(); }

Screen::Screen() : impl_(std::make_unique<Impl>()) {
  ScreenSettings settings = ReadScreenSettings();
  impl_->width = settings.width;
  impl_->height = settings.height;
  impl_->bits = settings.bits;
  impl_->framebuffer.Resize(settings.width, settings.height, settings.bits);
  impl_->palette = DefaultSystemPalette();
  // Runs before the backend exists, so Present only fills the framebuffer with the desktop colour;
  // the new backend then shows that picture.
  Present({});
  impl_->backend = CreateDisplayBackend(settings.width, settings.height);
  impl_->backend->Show(impl_->framebuffer, impl_->palette);
}

Screen::~Screen() = default;

int Screen::Width() const { return impl_->width; }
int Screen::Height() const { return impl_->height; }
int Screen::BitsPerPixel() const { return impl_->bits; }
// With no backend the screen counts as headless.
bool Screen::IsHeadless() const { return !impl_->backend || impl_->backend->IsHeadless(); }

std::vector<PaletteColor>& Screen::SystemPalette() { return impl_->palette; }

void Screen::PaletteChanged() {
  // A 32-bit framebuffer holds colours, not palette indices, so only an 8-bit screen needs to be
  // shown again.
  if (impl_->backend && impl_->bits == 8) impl_->backend->Show(impl_->framebuffer, impl_->palette);
}

void Screen::Present(const std::vector<ScreenLayer>& layers) {
  Surface& fb = impl_->framebuffer;
  if (fb.bitsPerPixel == 8) {
    std::fill(fb.pixels.begin(), fb.pixels.end(), kDesktopIndex);
  } else {
    uint32_t* p = reinterpret_cast<uint32_t*>(fb.pixels.data());
    std::fill(p, p + static_cast<size_t>(fb.width) * fb.height, kDesktopRgb);
  }
  for (const ScreenLayer& layer : layers)
    if (layer.surface) Compose(fb, impl_->palette, *layer.surface, layer.x, layer.y);
  if (impl_->backend) impl_->backend->Show(fb, impl_->palette);
}

const Surface& Screen::Framebuffer() const { return impl_->framebuffer; }

uint32_t Screen::PixelRgb(int x, int y) const {
  const Surface& fb = impl_->framebuffer;
  // Coordinates outside the framebuffer give black rather than reading past it.
  if (x < 0 || y < 0 || x >= fb.width || y >= fb.height) return 0;
  if (fb.bitsPerPixel == 8) {
    return RgbOf(impl_->palette[fb.Row(y)[x]]);
  }
  uint32_t v;
  std::memcpy(&v, fb.Row(y) + 4 * x, 4);
  // Clears the top byte so the result is always 0x00RRGGBB.
  return v & 0xFFFFFF;
}

bool Screen::SaveScreenshot(const std::string& hostPath, std::string* error) const {
  const Surface& fb = impl_->framebuffer;
  std::vector<uint32_t> rgb(static_cast<size_t>(fb.width) * fb.height);
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) rgb[static_cast<size_t>(y) * fb.width + x] = PixelRgb(x, y);
  return WriteRgbPng(hostPath, fb.width, fb.height, rgb, error);
}

bool Screen::PollEvent(InputEvent* event, int timeoutMs) {
  return impl_->backend && impl_->backend->PollEvent(event, timeoutMs);
}

}  // namespace platform
