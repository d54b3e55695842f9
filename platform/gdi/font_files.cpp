/*
 * Chooses the host TrueType file that draws a logical font. The face name, or failing that the
 * pitch and family bits, sorts the font into sans, serif or monospace, and weight and italic pick
 * the style. Candidate paths under the Liberation directories and then DejaVu are tried in order,
 * and the first existing regular file wins. Results are remembered for each family and style.
 */
#include "platform/gdi/font_files.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <tuple>

namespace platform {
namespace {

enum class Family { Sans, Serif, Mono };

bool FaceIs(const char* face, const char* name) { return strcasecmp(face, name) == 0; }

Family FamilyOf(const LOGFONTA& log) {
  // lfFaceName need not end in a zero when all 32 bytes are used, so the extra byte keeps
  // strcasecmp inside the buffer.
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, log.lfFaceName, LF_FACESIZE);
  for (const char* serif : {"Times New Roman", "Times", "Tms Rmn", "MS Serif", "Roman", "Georgia"})
    if (FaceIs(face, serif)) return Family::Serif;
  for (const char* mono : {"Courier New", "Courier", "Fixedsys", "Terminal", "Lucida Console"})
    if (FaceIs(face, mono)) return Family::Mono;
  // Pitch and family decide only for an empty face name. An unmatched name such as Arial falls
  // through to sans.
  if (!face[0]) {
    if ((log.lfPitchAndFamily & 0x03) == FIXED_PITCH || (log.lfPitchAndFamily & 0xF0) == FF_MODERN) return Family::Mono;
    if ((log.lfPitchAndFamily & 0xF0) == FF_ROMAN) return Family::Serif;
  }
  return Family::Sans;
}

bool Exists(const std::string& path) {
  struct stat st;
  // A directory counts as absent, the same as a missing path.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool FontIsBold(const LOGFONTA& log) {
  char face[LF_FACESIZE + 1] = {};
  std::memcpy(face, log.lfFaceName, LF_FACESIZE);
  return log.lfWeight >= FW_SEMIBOLD || FaceIs(face, "System");
}

namespace {

std::string FindFontFile(Family family, bool bold, bool italic) {
  static const char* const kLiberation[] = {"/usr/share/fonts/truetype/liberation/",
                                            "/usr/share/fonts/truetype/liberation2/"};
  static const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";
  static const char* const kStyles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
  // Bold adds 1 and italic 2, so a bold italic request takes index 3: BoldItalic for Liberation,
  // -BoldOblique for DejaVu.
  const char* style = kStyles[(bold ? 1 : 0) + (italic ? 2 : 0)];
  static const char* const kDejaVuStyles[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
  const char* dejaVuStyle = kDejaVuStyles[(bold ? 1 : 0) + (italic ? 2 : 0)];
  const char* liberation = "LiberationSans-";
  const char* dejaVu = "DejaVuSans";
  switch (family) {
    case Family::Serif: liberation = "LiberationSerif-", dejaVu = "DejaVuSerif"; break;
    case Family::Mono: liberation = "LiberationMono-", dejaVu = "DejaVuSansMono"; break;
    case Family::Sans: break;
  }
  for (const char* dir : kLiberation) {
    std::string path = std::string(dir) + liberation + style + ".ttf";
    if (Exists(path)) return path;
  }
  // The DejaVu fallbacks run from the matching family and style, to sans in that style, to plain
  // sans regular.
  for (const std::string& path : {std::string(kDejaVu) + dejaVu + dejaVuStyle + ".ttf",
                                  std::string(kDejaVu) + "DejaVuSans" + dejaVuStyle + ".ttf",
                                  std::string(kDejaVu) + "DejaVuSans.ttf"})
    if (Exists(path)) return path;
  return "";
}

}  // namespace

std::string FontFileFor(const LOGFONTA& log) {
  // Looked for once for each kind: a program makes fonts all the time.
  static std::map<std::tuple<Family, bool, bool>, std::string> found;
  auto key = std::make_tuple(FamilyOf(log), FontIsBold(log), log.lfItalic != 0);
  auto it = found.find(key);
  // An empty result is stored too, so a missing font is not searched for again.
  if (it == found.end()) it = found.emplace(key, FindFontFile(std::get<0>(key), std::get<1>(key), std::get<2>(key))).first;
  return it->second;
}

}  // namespace platform
