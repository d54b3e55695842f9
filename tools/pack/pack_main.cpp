// quendel-pack: builds a distribution set from a layout file (see LAYOUT.md).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/arc/tool_support.h"
#include "tools/pack/layout.h"
#include "tools/pack/pack_set.h"

namespace {

const char kUsage[] =
    "usage: quendel-pack LAYOUT OUTDIR\n"
    "\n"
    "Builds the diskette directories OUTDIR/DISK01, DISK02, ... from the layout file\n"
    "LAYOUT: the setup program _QUENDEL.EXE and its script _QUENDEL.INI on diskette 1,\n"
    "then the plain files and archive volumes, each diskette filled up to its capacity.\n"
    "The layout's format is described in tools/pack/LAYOUT.md. OUTDIR must not exist or\n"
    "be empty; it is written whole or not at all.\n"
    "\n"
    "Without a 'program' key the setup program is _QUENDEL.EXE beside quendel-pack.\n"
    "Exit status: 0 the set was built, 1 the layout cannot be built, 2 a usage error.\n";

// _QUENDEL.EXE beside this program.
std::string DefaultProgram() {
  std::error_code error;
  // On Linux, reading the /proc/self/exe link gives the running program's path. On any error the
  // default is empty, and BuildSet then builds the set without a setup program unless the layout
  // names one.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return (self.parent_path() / "_QUENDEL.EXE").string();
}

}  // namespace

int main(int argc, char** argv) {
  tool::SetProgramName("quendel-pack");
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help is honoured only as the sole argument. Mixed with other arguments, it falls through to
  // the count check and exits with 2.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() != 2) {
    tool::Error("expected a layout file and an output directory");
    std::fputs(kUsage, stderr);
    return 2;
  }
  pack::Layout layout;
  std::vector<std::string> errors;
  // Every layout problem is printed before giving up, so one run reports all of them.
  if (!pack::LoadLayout(args[0], &layout, &errors)) {
    for (const std::string& e : errors) tool::Error(e);
    return 1;
  }
  // The machine object lives until main returns, so it spans the whole of BuildSet.
  tool::ToolMachine machine;
  return pack::BuildSet(layout, args[1], DefaultProgram());
}
