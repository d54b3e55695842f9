// Reads a shell link file with lnkinfo (Debian package liblnk-utils), a reader written
// by others, so that tests see what another tool makes of the links we write.
#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace test_support {

struct LnkInfo {
  bool ran = false;                            // lnkinfo ran and read the file
  std::string output;                          // everything it printed
  std::map<std::string, std::string> fields;   // "Local path" -> "C:\...", ... (UTF-8)
};

// Runs lnkinfo on a host file. The fields are its "name : value" lines.
inline LnkInfo ReadWithLnkinfo(const std::string& hostPath) {
  LnkInfo info;
  std::string command = "lnkinfo '" + hostPath + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return info;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) info.output += buffer;
  info.ran = pclose(pipe) == 0;
  size_t start = 0;
  while (start < info.output.size()) {
    size_t end = info.output.find('\n', start);
    if (end == std::string::npos) end = info.output.size();
    std::string line = info.output.substr(start, end - start);
    start = end + 1;
    size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    size_t b = line.find_first_not_of('\t');
    size_t e = line.find_last_not_of(" \t", colon - 1);
    if (b == std::string::npos || e == std::string::npos || e < b) continue;
    info.fields[line.substr(b, e - b + 1)] = line.substr(colon + 2);
  }
  return info;
}

}  // namespace test_support
