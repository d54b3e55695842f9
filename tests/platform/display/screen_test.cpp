// The screen: its size and depth from the machine, composing windows' pictures over the
// desktop, and PNG screenshots.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/display/screen.h"
#include "platform/display/screenshot.h"
#include "tests/platform/gdi/screen_fixture.h"

namespace {

using platform::Screen;
using platform::ScreenLayer;
using platform::Surface;
using quendel_test::TempMachine;

// Reads a PNG back as 0x00RRGGBB pixels; false when it is not a readable PNG.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels) {
  png_image image;
  // libpng's simplified API needs a zeroed png_image with its version set before begin_read.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Asking for RGB makes libpng convert whatever the file stores to three bytes per pixel, so the
  // loop below can pack every triple.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets libpng use packed rows, so the buffer holds rows back to back.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  pixels->clear();
  // Packs each R, G, B triple into 0x00RRGGBB. Pixels come out row by row, so pixel (x, y) is at
  // index y * width + x.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    pixels->push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
  return true;
}

// Depths 8 and 32 are kept, 24 becomes 32, and 4 becomes 8. The size is taken as given. Under
// every new machine, Instance() reports that machine's values, a headless screen and a 256-entry
// palette.
TEST(Screen, SizeAndDepthComeFromTheMachine) {
  struct Case {
    int bits, width, height, expectedBits;
  } cases[] = {{8, 800, 600, 8}, {32, 1024, 768, 32}, {24, 640, 480, 32}, {4, 640, 480, 8}};
  for (const Case& c : cases) {
    TempMachine machine(c.bits, c.width, c.height);
    Screen& screen = Screen::Instance();
    EXPECT_EQ(screen.Width(), c.width);
    EXPECT_EQ(screen.Height(), c.height);
    EXPECT_EQ(screen.BitsPerPixel(), c.expectedBits);
    EXPECT_TRUE(screen.IsHeadless());
    EXPECT_EQ(screen.Framebuffer().width, c.width);
    EXPECT_EQ(screen.Framebuffer().bitsPerPixel, c.expectedBits);
    EXPECT_EQ(screen.SystemPalette().size(), 256u);
  }
}

// lower covers x 10..59 and y 10..49, so (59,49) is white and (60,50) is desktop. upper starts at
// x 185 and would reach 214, so it is clipped at the screen's last column, 199. The null layer is
// passed over. 8-bit surfaces hold palette indices, and 32-bit ones get the rgb value's four bytes
// per pixel.
TEST(Screen, PresentComposesLayersInOrderOverTheDesktop) {
  for (int bits : {8, 32}) {
    TempMachine machine(bits, 200, 100);
    Screen& screen = Screen::Instance();
    // Two pictures of static colours: white (index 255 / 0xFFFFFF) and red (249 / 0xFF0000).
    Surface lower(50, 40, bits), upper(30, 30, bits);
    auto fill = [&](Surface& s, uint8_t index, uint32_t rgb) {
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          if (bits == 8) s.Row(y)[x] = index;
          else std::memcpy(s.Row(y) + 4 * x, &rgb, 4);
        }
    };
    fill(lower, 255, 0xFFFFFF);
    fill(upper, 249, 0xFF0000);
    // The upper one hangs over the right edge of the screen.
    screen.Present({ScreenLayer{&lower, 10, 10}, ScreenLayer{&upper, 185, 20}, ScreenLayer{nullptr, 0, 0}});
    EXPECT_EQ(screen.PixelRgb(0, 0), 0x008080u) << bits << ": the desktop is teal";
    EXPECT_EQ(screen.PixelRgb(10, 10), 0xFFFFFFu) << bits;
    EXPECT_EQ(screen.PixelRgb(59, 49), 0xFFFFFFu) << bits;
    EXPECT_EQ(screen.PixelRgb(60, 50), 0x008080u) << bits;
    EXPECT_EQ(screen.PixelRgb(199, 20), 0xFF0000u) << bits;
    // Now lower is drawn after upper. At (45,35) both overlap and white wins. (65,55) lies only
    // inside upper (x 40..69, y 30..59).
    screen.Present({ScreenLayer{&upper, 40, 30}, ScreenLayer{&lower, 10, 10}});
    EXPECT_EQ(screen.PixelRgb(45, 35), 0xFFFFFFu) << bits << ": the later layer is on top";
    EXPECT_EQ(screen.PixelRgb(65, 55), 0xFF0000u) << bits;
    // An empty list shows the desktop alone, and a point off the screen reads as 0.
    screen.Present({});
    EXPECT_EQ(screen.PixelRgb(25, 25), 0x008080u) << bits << ": presenting again starts afresh";
    EXPECT_EQ(screen.PixelRgb(-1, 5), 0u);
  }
}

// The columns alternate indices 252 and 249. At (5,7) the picture's x is 0, so 252 shows blue; at
// (6,7) it is 1, so 249 shows red. Every pixel of the file must match PixelRgb. No ".partial" file
// is left after success.
TEST(Screenshot, WritesADecodable24BitPngOfTheFramebuffer) {
  TempMachine machine(8, 96, 64);
  Screen& screen = Screen::Instance();
  Surface picture(20, 10, 8);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) picture.Row(y)[x] = static_cast<uint8_t>(x % 2 ? 249 : 252);
  screen.Present({ScreenLayer{&picture, 5, 7}});
  std::string path = machine.Dir() + "/shot.png";
  std::string error;
  ASSERT_TRUE(screen.SaveScreenshot(path, &error)) << error;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadPng(path, &w, &h, &pixels));
  ASSERT_EQ(w, 96);
  ASSERT_EQ(h, 64);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(pixels[static_cast<size_t>(y) * w + x], screen.PixelRgb(x, y)) << x << "," << y;
  EXPECT_EQ(pixels[7 * 96 + 5], 0x0000FFu);
  EXPECT_EQ(pixels[7 * 96 + 6], 0xFF0000u);
  EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

// A missing directory fails with the path in the error. A non-empty directory in place of the
// final name makes the rename fail; the partial file is removed and the directory is left as it
// was. A zero-sized picture is refused and creates no file.
TEST(Screenshot, FailureNamesTheFileAndLeavesNothingBehind) {
  TempMachine machine(32, 64, 64);
  std::string error;
  std::string missing = machine.Dir() + "/no/such/dir/shot.png";
  EXPECT_FALSE(Screen::Instance().SaveScreenshot(missing, &error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
  // A directory in the way of the final name: the picture is written, the rename fails.
  std::string blocked = machine.Dir() + "/blocked.png";
  std::filesystem::create_directories(blocked + "/inside");
  EXPECT_FALSE(Screen::Instance().SaveScreenshot(blocked, &error));
  EXPECT_FALSE(std::filesystem::exists(blocked + ".partial"));
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
  EXPECT_FALSE(platform::WriteRgbPng(machine.Dir() + "/empty.png", 0, 0, {}, &error));
  EXPECT_FALSE(std::filesystem::exists(machine.Dir() + "/empty.png"));
}

}  // namespace
