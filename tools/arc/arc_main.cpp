// quendel-arc: creates, lists, tests and extracts archives.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/arc/arc_commands.h"
#include "tools/arc/tool_support.h"

namespace {

// Printed to standard output for help and to standard error after a usage error.
const char kUsage[] =
    "usage: quendel-arc create [OPTION]... ARCHIVE [FILE-OPTION]... FILE...\n"
    "       quendel-arc list ARCHIVE\n"
    "       quendel-arc test ARCHIVE\n"
    "       quendel-arc extract [-C DIR] ARCHIVE\n"
    "\n"
    "ARCHIVE is the first volume; further volumes are named after it, lower-cased, with\n"
    "the last character counting up (VARNOK.A01, varnok.a02, ...). They are looked for\n"
    "beside the volume before, or on the next diskette of a set in directories ending in\n"
    "01, 02, ...\n"
    "\n"
    "create options:\n"
    "  --volume-size N        split into volumes of at most N bytes (default: one volume)\n"
    "  --first-volume-size N  the first volume at most N bytes (default: the volume size)\n"
    "file options, for the files named after them until changed:\n"
    "  --method M             stored, deflate (default) or best (deflate, level 9); a\n"
    "                         file that deflate does not make smaller is stored\n"
    "  --dest N               destination number of the entries, -32768..32767\n"
    "                         (default 0; -1: not installed)\n"
    "  --text TEXT            text field of the entries, at most 39 characters\n"
    "  --name NAME            entry name of the next file only (default: its file name)\n"
    "\n"
    "list     shows each entry: volume, name, time (UTC), size, stored size, method,\n"
    "         checksum, destination, attributes (RHSA), continuation flag, text\n"
    "test     decodes every entry and compares its checksum\n"
    "extract  writes every entry into DIR (default: the working directory) under its\n"
    "         file name, with its time and read-only attribute; hidden, system and\n"
    "         archive bits are kept by the machine (see QUENDEL_MACHINE)\n"
    "\n"
    "Files are reached through the machine QUENDEL_MACHINE names; without it, through\n"
    "a private temporary machine. Exit status: 0 all well, 1 a damaged archive or a\n"
    "failed operation, 2 a usage error.\n";

// Reports the problem, prints the usage text to standard error and returns 2, so callers can
// return its result directly.
int Usage(const std::string& problem) {
  tool::Error(problem);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  tool::SetProgramName("quendel-arc");
  // Every argument except the program name.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage("no command given");
  // Help is recognised only in place of the command, and exits with 0.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string command = args[0];
  // The command name is removed, so each command sees only its own arguments.
  args.erase(args.begin());
  // Constructed before any command runs and destroyed when main returns, including after an
  // unknown command.
  tool::ToolMachine machine;
  if (command == "create") return arc::Create(args);
  if (command == "list") return arc::List(args);
  if (command == "test") return arc::Test(args);
  if (command == "extract") return arc::Extract(args);
  return Usage("unknown command '" + command + "'");
}
