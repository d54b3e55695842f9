// quendel-machine: creates a machine and shows or changes its state.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/machine/commands.h"

namespace machine_tool {

// Defined in the command source files; declared here so the table can point at them.
int Init(const Args&);
int Set(const Args&);
int Use(const Args&);
int Unuse(const Args&);
int Insert(const Args&);
int InstallStatusLibrary(const Args&);
int RegExport(const Args&);
int Renames(const Args&);
int Reboot(const Args&);
int Status(const Args&);
int Shortcuts(const Args&);

// Built once, on the first call. The table's order is the order of the usage listing, and main
// runs the first entry whose name matches.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"init", "[DIR] [--version 95|nt4]", "create a fresh PC (default Windows 95)",
       "Creates the machine directory DIR (or the chosen machine) as a freshly installed PC:\n"
       "machine.ini, drives A: and C:, the Windows directory and the registry. Fails when the\n"
       "directory is already a machine.",
       Init},
      {"reg", "export [KEY]", "print the registry (or one key and its subkeys) as REGEDIT4",
       "KEY starts with HKEY_LOCAL_MACHINE (HKLM) or HKEY_CURRENT_USER (HKCU), e.g.\n"
       "  quendel-machine reg export 'HKLM\\SOFTWARE\\Telvaro\\VARNOK'\n"
       "The text is what the registry editor writes: CR LF line ends, code page 1252.",
       RegExport},
      {"renames", "", "list the file replacements queued for the next start of Windows",
       "Lists the [rename] lines of WINDOWS\\wininit.ini and the registry's pending file rename\n"
       "operations, in the order the next start carries them out.",
       Renames},
      {"reboot", "", "restart Windows: carry out the queued replacements",
       "Releases every file held in use, carries out wininit.ini's [rename] lines (then renames\n"
       "the file to wininit.bak) and the registry's pending operations (then removes them).\n"
       "Exit status 1 when one of them failed; the others are still carried out.",
       Reboot},
      {"use", "PATH", "hold a file in use (PATH is a DOS path such as C:\\VARNOK\\BIN\\CORE.DLL)",
       "A file held in use cannot be deleted or replaced until it is released or the machine\n"
       "restarts.",
       Use},
      {"unuse", "PATH", "release a file held in use", "", Unuse},
      {"insert", "DRIVE DIR [--label TEXT]", "put a diskette in: map DRIVE (e.g. A:) to the host directory DIR",
       "The drive keeps its type and capacity; a drive that did not exist becomes removable.", Insert},
      {"set", "SECTION KEY VALUE", "set a value of machine.ini",
       "For example \"set settings refuse_restart 1\" makes the machine refuse a restart.", Set},
      {"status", "", "print the last status report (the newest .MIF file of the Windows directory)", "",
       Status},
      {"shortcuts", "", "list the shortcut files (.lnk) of the Start menu's Programs folder",
       "Each link file is followed by its name (description), target, working directory and\n"
       "arguments, or by the reason it cannot be read as a shell link.",
       Shortcuts},
      {"install-status-library", "[FILE]", "put the status library ismif32.dll into WINDOWS\\SYSTEM",
       "FILE defaults to the ismif32.dll beside quendel-machine.", InstallStatusLibrary},
  };
  return commands;
}

int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "quendel-machine: %s\n", message.c_str());
  return status;
}

namespace {

void Usage(FILE* out) {
  std::fputs(
      "usage: quendel-machine [--machine DIR] COMMAND [ARGUMENTS]\n"
      "Works on the machine DIR, else $QUENDEL_MACHINE, else ~/.quendel (created when missing).\n"
      "Commands (\"quendel-machine COMMAND --help\" tells more):\n",
      out);
  // %-24s pads each name to 24 columns so the summaries line up.
  for (const Command& c : Commands()) std::fprintf(out, "  %-24s %s\n", c.name, c.summary);
}

}  // namespace
}  // namespace machine_tool

int main(int argc, char** argv) {
  using namespace machine_tool;
  int i = 1;
  // Options are read only before the command. The first argument not starting with '-' is the
  // command, and everything after it goes to the command unchanged, so a --machine placed after
  // the command becomes a command argument.
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      Usage(stdout);
      return 0;
    }
    if (option == "--machine" && i + 1 < argc) {
      // Made absolute at once, relative to the directory the tool started in.
      setenv("QUENDEL_MACHINE", std::filesystem::absolute(argv[++i]).c_str(), 1);
    } else {
      Usage(stderr);
      return Fail(2, "unknown option " + option);
    }
  }
  // With no command the usage goes to standard error with status 2, as for any other wrong usage.
  if (i >= argc) {
    Usage(stderr);
    return 2;
  }
  const std::string name = argv[i];
  Args args(argv + i + 1, argv + argc);
  for (const Command& c : Commands()) {
    if (name != c.name) continue;
    // --help as the first or last argument shows that command's help instead of running it. For
    // example, "insert A: dir --help" prints insert's usage and exits 0.
    if (!args.empty() && (args.back() == "--help" || args[0] == "--help")) {
      std::printf("usage: quendel-machine %s %s\n%s\n", c.name, c.usage, c.summary);
      // Commands with empty details print only their usage line and summary.
      if (*c.details) std::printf("\n%s\n", c.details);
      return 0;
    }
    return c.run(args);
  }
  Usage(stderr);
  // Reached only when no table entry matched the name.
  return Fail(2, "unknown command " + name);
}
