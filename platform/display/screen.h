// The screen of the machine: its framebuffer, the system palette of a 256-colour
// display, and the backend that shows it (in memory, or in a real desktop window).
//
// Windows do not draw into the framebuffer directly: every visible top-level window
// owns a Surface of the screen's depth, and the screen composes them in z-order
// (bottom first) whenever the window system asks it to present.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/surface.h"
#include "platform/kernel/types.h"

namespace platform {

struct PaletteColor {
  uint8_t red = 0, green = 0, blue = 0, flags = 0;
};

// One top-level window's picture at a screen position.
struct ScreenLayer {
  const Surface* surface = nullptr;
  int x = 0;
  int y = 0;
};

// Input from a real desktop window, handed to the window system.
struct InputEvent {
  enum class Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Char, Close } kind;
  int x = 0, y = 0;       // screen coordinates for mouse events
  int button = 0;         // 1 left, 2 middle, 3 right
  UINT virtualKey = 0;    // VK_* for key events
  char character = 0;     // for Char: code page 1252, including '\r', '\t', '\b' and Esc
  bool alt = false;       // modifier keys held at the time of the event
  bool shift = false;
  bool control = false;
};

class Screen {
 public:
  // The machine's screen, created on first use from machine.ini ([screen] width, height,
  // bits: 8 or 32; default 800x600x8) and QUENDEL_DISPLAY / DISPLAY for the backend.
  static Screen& Instance();
  // Forget the current screen (tests that switch machines).
  static void Reset();

  int Width() const;
  int Height() const;
  int BitsPerPixel() const;  // 8 or 32
  bool IsHeadless() const;

  // The system palette (8-bit screens): 256 entries, the first 10 and last 10 static.
  std::vector<PaletteColor>& SystemPalette();
  // Called when the system palette changed, so the shown picture follows.
  void PaletteChanged();

  // Compose the layers into the framebuffer over the desktop background and show it.
  void Present(const std::vector<ScreenLayer>& layers);
  // The framebuffer as last presented, in the screen's format.
  const Surface& Framebuffer() const;
  // Converts a framebuffer pixel to 0x00RRGGBB (through the system palette on 8 bits).
  uint32_t PixelRgb(int x, int y) const;
  // Writes the framebuffer as a PNG file (host path); false with errno-style reason on failure.
  bool SaveScreenshot(const std::string& hostPath, std::string* error = nullptr) const;

  // Real desktop: pending input events, without blocking; waits up to timeoutMs for one
  // when asked. Headless screens never have events.
  bool PollEvent(InputEvent* event, int timeoutMs);

  ~Screen();

 private:
  Screen();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
