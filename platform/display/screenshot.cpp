/*
 * Encodes an array of 0x00RRGGBB pixels as an RGB PNG through libpng's simplified write API. The
 * pixels are first repacked into three bytes each. The image is written to hostPath plus
 * ".partial", and only a complete, flushed and closed file is renamed onto hostPath. Every failure
 * removes the temporary file and reports the path with a reason.
 */
#include "platform/display/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

bool WriteRgbPng(const std::string& hostPath, int width, int height,
                 const std::vector<uint32_t>& pixels, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
    return fail("empty picture");
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Example: 0x00123456 becomes the bytes 0x12, 0x34, 0x56; the top byte is dropped.
    rgb[3 * i] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(pixels[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;

  std::string temp = hostPath + ".partial";
  FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) return fail(hostPath + ": " + std::strerror(errno));
  bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
  // The libpng message is copied before png_image_free releases the image.
  std::string pngMessage = written ? "" : image.message;
  png_image_free(&image);
  // The fflush error is kept first, so a later fclose failure does not replace it.
  int flushError = std::fflush(file) != 0 ? errno : 0;
  if (std::fclose(file) != 0 && !flushError) flushError = errno;
  if (!written || flushError) {
    std::remove(temp.c_str());
    return fail(hostPath + ": " + (written ? std::strerror(flushError) : pngMessage));
  }
  if (std::rename(temp.c_str(), hostPath.c_str()) != 0) {
    int e = errno;
    std::remove(temp.c_str());
    return fail(hostPath + ": " + std::strerror(e));
  }
  return true;
}

}  // namespace platform
