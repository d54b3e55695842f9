// create: files into a new archive.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "tools/arc/arc_commands.h"
#include "tools/arc/tool_support.h"

namespace arc {

namespace {

// File options in force while parsing; each file takes a copy of them, and name is cleared once a
// file has used it.
struct Options {
  ArchiveWriter::Method method = ArchiveWriter::methodDeflate;
  // Parsed within -32768..32767, so the SHORT cast when the file is added cannot overflow.
  long long destination = 0;
  std::string text;
  std::string name;  // the next file only
  // Stays 0 when --volume-size is not given and is passed to Plan as 0.
  long long volumeSize = 0;
  // -1 means not given, in which case the first volume gets the same limit as the others.
  long long firstVolumeSize = -1;
};

}  // namespace

// Parses the arguments, checks every input, then adds all files, compresses, plans the volumes,
// writes and prints a summary. Returns 2 for a usage error and 1 for any failure.
int Create(const std::vector<std::string>& args) {
  Options options;
  std::string archive;
  // A file and the options that were in force when its name appeared.
  struct File {
    std::string host, name, text;
    long long destination;
    ArchiveWriter::Method method;
  };
  std::vector<File> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Any argument starting with "--" and longer than two characters takes the next argument as
    // its value; a lone "--" counts as an archive or file name.
    if (a.rfind("--", 0) == 0 && a.size() > 2) {
      if (i + 1 >= args.size()) {
        tool::Error(a + " needs a value");
        return 2;
      }
      // The value is consumed even if it looks like an option itself.
      const std::string& value = args[++i];
      bool ok = true;
      if (a == "--method") {
        ok = tool::ParseMethod(value, &options.method);
      } else if (a == "--dest") {
        ok = tool::ParseNumber(value, -32768, 32767, &options.destination);
      } else if (a == "--text") {
        ok = value.size() <= 39;
        options.text = value;
      } else if (a == "--name") {
        ok = !value.empty() && value.size() <= 259;
        options.name = value;
      } else if (a == "--volume-size") {
        // The range 1..0xFFFFFFFF keeps the DWORD casts below exact.
        ok = tool::ParseNumber(value, 1, 0xFFFFFFFFLL, &options.volumeSize);
      } else if (a == "--first-volume-size") {
        ok = tool::ParseNumber(value, 1, 0xFFFFFFFFLL, &options.firstVolumeSize);
      } else {
        tool::Error("unknown option " + a + " (see --help)");
        return 2;
      }
      if (!ok) {
        tool::Error("bad value for " + a + ": '" + value + "'");
        return 2;
      }
    } else if (archive.empty()) {
      archive = a;
    } else {
      // With "--method stored a --method best b", a is stored and b uses best.
      files.push_back({a, options.name, options.text, options.destination, options.method});
      options.name.clear();
    }
  }
  if (archive.empty() || files.empty()) {
    tool::Error("create needs an archive and at least one file (see --help)");
    return 2;
  }
  // A name still pending here was given after the last file.
  if (!options.name.empty()) {
    tool::Error("--name must come before the file it names");
    return 2;
  }
  // Every file is checked before anything is written.
  for (const File& f : files) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path report "not a file" instead of
    // throwing.
    if (!std::filesystem::is_regular_file(f.host, error)) {
      tool::Error(f.host + ": not a file");
      return 1;
    }
  }
  const std::string dosArchive = tool::DosPath(archive);
  if (dosArchive.empty()) {
    tool::Error(archive + ": not reachable on the machine");
    return 1;
  }
  ArchiveWriter writer;
  // A path that cannot be reached ends the command before Compress is called.
  for (const File& f : files) {
    std::string dos = tool::DosPath(f.host);
    if (dos.empty()) {
      tool::Error(f.host + ": not reachable on the machine");
      return 1;
    }
    // A null name is passed when --name was not given for this file.
    writer.AddFile(dos.c_str(), f.name.empty() ? nullptr : f.name.c_str(),
                   static_cast<SHORT>(f.destination), f.text.c_str(), f.method);
  }
  const DWORD size = static_cast<DWORD>(options.volumeSize);
  const DWORD first =
      options.firstVolumeSize < 0 ? size : static_cast<DWORD>(options.firstVolumeSize);
  try {
    // Failures that Compress and Plan return are described by GetError; exceptions from any of the
    // three calls are described by Describe.
    if (!writer.Compress(dosArchive.c_str()) || !writer.Plan(first, size)) {
      tool::Error(archive + ": " + std::string(writer.GetError()));
      return 1;
    }
    writer.Write();
  } catch (CException* e) {
    tool::Error(archive + ": " + tool::Describe(e));
    // Exceptions of this kind are thrown by pointer, and each caught one is released with Delete.
    e->Delete();
    return 1;
  }
  unsigned long long stored = 0;
  // The bytes stored are the sum of the sizes of all volumes.
  for (int k = 0; k < writer.GetVolumeCount(); ++k) stored += writer.GetVolumeSize(k);
  std::printf("%s: %d files, %llu bytes in %d volume%s of %llu bytes in all\n", archive.c_str(),
              writer.GetEntryCount(), static_cast<unsigned long long>(writer.GetTotalSize()),
              writer.GetVolumeCount(), writer.GetVolumeCount() == 1 ? "" : "s", stored);
  return 0;
}

}  // namespace arc
