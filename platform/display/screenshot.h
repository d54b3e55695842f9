// PNG files of the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes width x height pixels of 0x00RRGGBB (row by row, top first) as a 24-bit RGB PNG.
// The file is written beside hostPath and renamed over it, so a failed write leaves no
// partial file under that name. Returns false with the reason in *error on failure.
bool WriteRgbPng(const std::string& hostPath, int width, int height,
                 const std::vector<uint32_t>& pixels, std::string* error);

}  // namespace platform
