// quendel-mkpe: writes a minimal PE file carrying a version resource.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/pe/pe_writer.h"

namespace {

const char kUsage[] =
    "usage: quendel-mkpe [options] OUTPUT\n"
    "Writes a minimal PE file (no code, one .rsrc section) with a version resource.\n"
    "  --file-version A.B.C.D      file version (default 1.0.0.0)\n"
    "  --product-version A.B.C.D   product version (default: the file version)\n"
    "  --string KEY=VALUE          a StringFileInfo entry (repeatable), e.g. CompanyName=Telvaro\n"
    "  --exe                       an application instead of a DLL\n"
    "  --pe32plus                  PE32+ (x86-64) headers\n"
    "  --no-version                no version resource at all\n"
    "  --help                      this text\n";

// Returns 2 so main can return it directly: every error in this tool exits with 2.
int Fail(const std::string& message) {
  std::fprintf(stderr, "quendel-mkpe: %s\n", message.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  pe::PeOptions options;
  bool productGiven = false;
  std::string output;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // The lambda consumes the next argument by advancing i. It returns null when the option is the
    // last argument.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--file-version" || arg == "--product-version") {
      const char* v = value();
      if (!v) return Fail(arg + " needs a version such as 4.0.1.0");
      pe::VersionNumber n;
      if (!pe::ParseVersionNumber(v, &n)) return Fail("not a version number: \"" + std::string(v) + "\"");
      if (arg == "--file-version") {
        options.fileVersion = n;
      } else {
        options.productVersion = n;
        productGiven = true;
      }
    } else if (arg == "--string") {
      const char* v = value();
      const char* eq = v ? std::strchr(v, '=') : nullptr;
      // This rejects a missing value, a value without '=', and an empty key. For example, "=x"
      // fails, while "K=" gives an empty value.
      if (!eq || eq == v) return Fail("--string needs KEY=VALUE");
      options.strings.emplace_back(std::string(v, eq), std::string(eq + 1));
    } else if (arg == "--exe") {
      options.dll = false;
    } else if (arg == "--pe32plus") {
      options.pe32plus = true;
    } else if (arg == "--no-version") {
      options.withVersion = false;
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option " + arg + " (see --help)");
    } else if (output.empty()) {
      output = arg;
    } else {
      return Fail("more than one output file given");
    }
  }
  if (output.empty()) return Fail("no output file given (see --help)");
  if (!productGiven) options.productVersion = options.fileVersion;
  if (!pe::WriteFileAtomically(output, pe::BuildPe(options))) {
    // strerror(errno) describes the error left by the last failing system call.
    return Fail("cannot write " + output + ": " + std::strerror(errno));
  }
  return 0;
}
