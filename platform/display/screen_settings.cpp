#include "platform/display/screen_settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#if __has_include("platform/kernel/machine.h")
#include "platform/kernel/machine.h"
#define QUENDEL_HAVE_MACHINE 1
#endif

namespace platform {

#ifdef QUENDEL_HAVE_MACHINE

ScreenSettings ReadScreenSettings() {
  ScreenSettings s;
  const Machine& machine = Machine::Current();
  if (machine.ScreenWidth() >= 64 && machine.ScreenWidth() <= 8192) s.width = machine.ScreenWidth();
  if (machine.ScreenHeight() >= 64 && machine.ScreenHeight() <= 8192) s.height = machine.ScreenHeight();
  // Palette screens of fewer colours are shown with 256; deeper ones as true colour.
  s.bits = machine.ScreenBits() > 8 ? 32 : 8;
  return s;
}

#else

namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool EqualNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && !b[i];
}

std::string MachineIniPath() {
  if (const char* dir = std::getenv("QUENDEL_MACHINE"); dir && *dir)
    return std::string(dir) + "/machine.ini";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.quendel/machine.ini";
  return {};
}

std::optional<int> ParseInt(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (*end || v < 0 || v > 100000) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace


ScreenSettings ReadScreenSettings() {
  ScreenSettings s;
  std::ifstream in(MachineIniPath());
  std::string line;
  bool inScreen = false;
  while (in && std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      inScreen = line.back() == ']' && EqualNoCase(Trim(line.substr(1, line.size() - 2)), "screen");
      continue;
    }
    size_t eq = line.find('=');
    if (!inScreen || eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    std::optional<int> value = ParseInt(Trim(line.substr(eq + 1)));
    if (!value) continue;
    if (EqualNoCase(key, "width") && *value >= 64 && *value <= 8192) s.width = *value;
    if (EqualNoCase(key, "height") && *value >= 64 && *value <= 8192) s.height = *value;
    if (EqualNoCase(key, "bits") && *value > 0) s.bits = *value > 8 ? 32 : 8;
  }
  return s;
}

#endif

}  // namespace platform
