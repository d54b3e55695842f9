// Test data that does not compress and does not repeat: each seed gives bytes of its own.
#pragma once

#include <random>
#include <string>

namespace test_support {

inline std::string Noise(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

}  // namespace test_support
