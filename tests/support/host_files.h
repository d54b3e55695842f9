// Host-side helpers for tests: write and read files directly on the host, so that a
// test sees what the platform really left on the disk.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline void WriteHost(const std::string& path, const std::string& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

inline std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool HostExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Names in a host directory, sorted, for "nothing left behind" checks.
inline std::string ListHost(const std::string& dir) {
  std::string names;
  std::error_code ec;
  std::vector<std::string> all;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) all.push_back(entry.path().filename());
  std::sort(all.begin(), all.end());
  for (const std::string& name : all) names += name + ";";
  return names;
}

}  // namespace test_support
