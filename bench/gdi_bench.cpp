// Costs of the drawing the setup does most: the backdrop ramp (one brush per row),
// text, the transparent logo, and presenting a full screen.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/fresh_machine.h"
#include "platform/display/screen.h"
#include "platform/gdi/device.h"
#include "platform/gdi/gdi.h"

namespace {

struct Window {
  platform::Surface surface;
  HDC dc;
  Window(int w, int h) : surface(w, h, platform::Screen::Instance().BitsPerPixel()) {
    dc = platform::CreateSurfaceDC(&surface, POINT{0, 0}, {RECT{0, 0, w, h}}, nullptr);
  }
  ~Window() { platform::DeleteSurfaceDC(dc); }
};

HPALETTE RampPalette() {
  std::vector<uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
  log->palVersion = 0x300;
  log->palNumEntries = 256;
  GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, log->palPalEntry);
  for (int i = 0; i < 236; ++i) log->palPalEntry[20 + i] = PALETTEENTRY{0, 0, static_cast<BYTE>(255 - 255 * i / 236), 0};
  return CreatePalette(log);
}

// The backdrop: 600 rows, each filled with a brush made and deleted for it.
void BM_BackdropRamp(benchmark::State& state) {
  FreshMachine::UseScreen(8);
  bool paletteColours = state.range(0) != 0;
  Window window(800, 600);
  HPALETTE ramp = RampPalette();
  SelectPalette(window.dc, ramp, FALSE);
  RealizePalette(window.dc);
  for (auto _ : state) {
    for (int y = 0; y < 600; ++y) {
      int blue = 255 - y * 255 / 600;
      HBRUSH brush = CreateSolidBrush(paletteColours ? PALETTERGB(0, 0, blue) : RGB(0, 0, blue));
      RECT row{0, y, 800, y + 1};
      FillRect(window.dc, &row, brush);
      DeleteObject(brush);
    }
  }
  state.SetItemsProcessed(state.iterations() * 600);
  SelectPalette(window.dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  DeleteObject(ramp);
}
BENCHMARK(BM_BackdropRamp)->Arg(1)->Arg(0)->ArgName("palette")->Unit(benchmark::kMicrosecond);

// A 40-character line in the dialog font, opaque, as the pages and the gauge draw text.
void BM_TextLine(benchmark::State& state) {
  FreshMachine::UseScreen(static_cast<int>(state.range(0)));
  Window window(400, 40);
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
  HGDIOBJ previous = SelectObject(window.dc, font);
  const char* line = "Setup is copying files to C:\\VARNOK\\BIN";
  int length = static_cast<int>(std::char_traits<char>::length(line));
  RECT box{0, 0, 400, 20};
  for (auto _ : state) ExtTextOutA(window.dc, 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, line, static_cast<UINT>(length), nullptr);
  state.SetItemsProcessed(state.iterations() * length);
  SelectObject(window.dc, previous);
  DeleteObject(font);
}
BENCHMARK(BM_TextLine)->Arg(8)->Arg(32)->ArgName("bits")->Unit(benchmark::kMicrosecond);

// The logo: mask with SRCAND, then the picture with SRCPAINT, 340 x 96 pixels.
void BM_TransparentLogo(benchmark::State& state) {
  FreshMachine::UseScreen(8);
  Window window(800, 600);
  HDC memory = CreateCompatibleDC(nullptr);
  HDC maskDc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateBitmap(340, 96, 1, 8, nullptr);
  HBITMAP mask = CreateBitmap(340, 96, 1, 1, nullptr);
  HGDIOBJ p1 = SelectObject(memory, picture), p2 = SelectObject(maskDc, mask);
  for (auto _ : state) {
    BitBlt(window.dc, 16, 16, 340, 96, maskDc, 0, 0, SRCAND);
    BitBlt(window.dc, 16, 16, 340, 96, memory, 0, 0, SRCPAINT);
  }
  SelectObject(memory, p1);
  SelectObject(maskDc, p2);
  DeleteDC(memory);
  DeleteDC(maskDc);
  DeleteObject(picture);
  DeleteObject(mask);
}
BENCHMARK(BM_TransparentLogo)->Unit(benchmark::kMicrosecond);

// Presenting a full screen: the main window and one page over the desktop.
void BM_PresentFullScreen(benchmark::State& state) {
  FreshMachine::UseScreen(static_cast<int>(state.range(0)));
  platform::Screen& screen = platform::Screen::Instance();
  platform::Surface frame(800, 600, screen.BitsPerPixel()), page(420, 290, screen.BitsPerPixel());
  for (auto _ : state) screen.Present({{&frame, 0, 0}, {&page, 190, 150}});
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_PresentFullScreen)->Arg(8)->Arg(32)->ArgName("bits")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunOnFreshMachine(argc, argv); }
