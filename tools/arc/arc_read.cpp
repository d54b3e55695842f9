// list, test and extract: one walk over the entries of an archive, following its volumes.
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "archive/scratch_file.h"
#include "archive/volume_name.h"
#include "archive/volume_reader.h"
#include "errors/exceptions.h"
#include "platform/kernel/dos_path.h"
#include "platform/windows.h"
#include "tools/arc/arc_commands.h"
#include "tools/arc/tool_support.h"

namespace arc {

namespace {

// Converts a DOS path to a host path for messages, or gives back the DOS path itself when the
// conversion returns nonzero.
std::string HostPathOf(const CString& dos) {
  std::string host;
  if (platform::DosToHost(dos, &host) != 0) return std::string(dos);
  return host;
}

// Failures confined to one entry's data, after which the walk can go on at the next
// header: an unknown method, a checksum mismatch, a damaged deflate stream.
bool EntryOnly(CException* e) {
  // zlib exceptions always count as confined to one entry; multi-file exceptions do so only for
  // causes 1 and 5, and any other exception stops the walk.
  if (e->IsKindOf(RUNTIME_CLASS(CZLibException))) return true;
  if (e->IsKindOf(RUNTIME_CLASS(CMultiFileException))) {
    int cause = static_cast<CMultiFileException*>(e)->m_cause;
    return cause == 1 || cause == 5;
  }
  return false;
}

// Walks every entry of the archive `host`, calling `visit` with the reader and the
// entry. Reports each failure naming the volume and the entry; returns 0 when all went
// well, else 1.
int Walk(const std::string& host,
         const std::function<void(VolumeReader&, ArchiveEntry&)>& visit) {
  // An empty DOS path means the archive cannot be reached through the machine.
  const std::string dos = tool::DosPath(host);
  if (dos.empty()) {
    tool::Error(host + ": not reachable on the machine");
    return 1;
  }
  VolumeReader reader;
  // One entry object, tied to the reader, is reused for every header.
  ArchiveEntry entry(reader);
  int failures = 0;
  // Set only while an entry is being visited, so a failure while reading the next header does not
  // name the previous entry.
  bool inEntry = false;
  auto report = [&](CException* e) {
    std::string where = host;
    // The volume is named only past the first volume or when the reader has a path; its path is
    // added only past volume 1.
    if (reader.GetVolume() > 1 || !reader.GetPath().IsEmpty()) {
      where += ", volume " + std::to_string(reader.GetVolume());
      if (reader.GetVolume() > 1) where += " (" + HostPathOf(reader.GetPath()) + ")";
    }
    if (inEntry) where += ", entry " + std::string(entry.GetName());
    tool::Error(where + ": " + tool::Describe(e));
    ++failures;
  };
  try {
    reader.OpenArchive(dos.c_str());
    for (;;) {
      inEntry = false;
      // The walk ends normally when NextEntry finds no further entry.
      if (!reader.NextEntry(entry, FALSE)) break;
      inEntry = true;
      try {
        visit(reader, entry);
      } catch (CException* e) {
        report(e);
        bool goOn = EntryOnly(e);
        e->Delete();
        if (!goOn) break;
      }
    }
  } catch (CException* e) {
    report(e);
    e->Delete();
  }
  // Any single failure makes the status 1, even if later entries were fine.
  return failures ? 1 : 0;
}

bool OneArchive(const std::vector<std::string>& args, const char* command) {
  // Exactly one argument, and it must not begin with '-'.
  if (args.size() == 1 && args[0].rfind("-", 0) != 0) return true;
  tool::Error(std::string(command) + " takes one archive (see --help)");
  return false;
}

// Returns null for an unknown method, which List prints as '?' followed by its number.
const char* MethodName(DWORD method) {
  switch (method) {
    case ArchiveEntry::kMethodStored:
      return "stored";
    case ArchiveEntry::kMethodDeflate:
      return "deflate";
    default:
      return nullptr;
  }
}

// Bits 0x01, 0x02, 0x04 and 0x20 fill the R, H, S and A positions; 0x21 gives "R--A".
std::string Attributes(WORD bits) {
  std::string text = "----";
  if (bits & 0x01) text[0] = 'R';
  if (bits & 0x02) text[1] = 'H';
  if (bits & 0x04) text[2] = 'S';
  if (bits & 0x20) text[3] = 'A';
  return text;
}

// Seconds since the epoch shown in UTC, so 0 gives "1970-01-01 00:00:00"; if conversion or
// formatting fails, the plain number is printed instead.
std::string Time(DWORD seconds) {
  time_t t = static_cast<time_t>(seconds);
  struct tm parts;
  char text[32];
  if (!gmtime_r(&t, &parts) || !strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts)) {
    return std::to_string(seconds);
  }
  return text;
}

}  // namespace

// Prints a header, one line per entry and then the totals; the totals are printed even when the
// walk failed.
int List(const std::vector<std::string>& args) {
  if (!OneArchive(args, "list")) return 2;
  std::printf("%-3s %-20s %-19s %10s %10s %-7s %-8s %6s %-4s %-4s %s\n", "Vol", "Name",
              "Modified (UTC)", "Size", "Stored", "Method", "CRC", "Dest", "Attr", "Cont",
              "Text");
  int count = 0;
  unsigned long long size = 0, stored = 0;
  int status = Walk(args[0], [&](VolumeReader& reader, ArchiveEntry& entry) {
    const char* method = MethodName(entry.GetMethod());
    std::string methodText = method ? method : "?" + std::to_string(entry.GetMethod());
    std::printf("%-3d %-20s %-19s %10lu %10lu %-7s %08X %6d %-4s %-4s %s\n", reader.GetVolume(),
                static_cast<LPCSTR>(entry.GetName()), Time(entry.GetTime()).c_str(),
                static_cast<unsigned long>(entry.GetSize()),
                static_cast<unsigned long>(entry.GetStoredSize()), methodText.c_str(),
                static_cast<unsigned>(entry.GetCrc()), entry.GetDestination(),
                Attributes(entry.GetAttributes()).c_str(), entry.GetContinuation() ? "yes" : "-",
                static_cast<LPCSTR>(entry.GetText()));
    ++count;
    size += entry.GetSize();
    stored += entry.GetStoredSize();
  });
  std::printf("%d entries, %llu bytes, %llu stored\n", count, size, stored);
  return status;
}

// reader.Test decodes each entry and compares its checksum; the summary is printed only when no
// entry failed.
int Test(const std::vector<std::string>& args) {
  if (!OneArchive(args, "test")) return 2;
  int count = 0;
  int status = Walk(args[0], [&](VolumeReader& reader, ArchiveEntry& entry) {
    reader.Test(entry);
    ++count;
  });
  if (status == 0) std::printf("%s: %d entries, all checksums match\n", args[0].c_str(), count);
  return status;
}

// "-C DIR" is accepted anywhere; a trailing "-C" with no value stays in rest and fails OneArchive
// because it begins with '-'.
int Extract(const std::vector<std::string>& args) {
  std::string directory = ".";
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-C" && i + 1 < args.size()) {
      directory = args[++i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (!OneArchive(rest, "extract")) return 2;
  std::string dosDirectory = tool::DosPath(directory);
  // A directory that cannot be reached is reported as "not a directory" as well.
  DWORD attributes = dosDirectory.empty() ? INVALID_FILE_ATTRIBUTES
                                          : GetFileAttributesA(dosDirectory.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    tool::Error(directory + ": not a directory");
    return 1;
  }
  // dosDirectory cannot be empty here, since an empty path has already failed the check above.
  if (dosDirectory.back() != '\\') dosDirectory += '\\';
  int count = 0;
  int status = Walk(rest[0], [&](VolumeReader& reader, ArchiveEntry& entry) {
    // Only the file-name part is used, so any directories in the entry name are dropped; a bad
    // name throws a file exception, which EntryOnly does not accept, so the walk stops.
    CString name = entry.GetFileNamePart();
    if (name.IsEmpty() || name == "." || name == "..") {
      AfxThrowFileException(CFileException::badPath, -1, entry.GetName());
    }
    const CString target = CString(dosDirectory.c_str()) + name;
    // Written beside its name and renamed into place once its checksum matched.
    const CString temp = FreeNameBeside(target, "part");
    entry.SetOutputPath(temp);
    try {
      reader.Extract(entry);
    } catch (CException*) {
      if (entry.IsOpen()) entry.Abort();
      RemoveFile(temp);
      throw;
    }
    // An existing target is replaced; if the rename fails, the temporary file is removed and the
    // OS error is thrown under the target's name.
    if (!MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING)) {
      DWORD error = GetLastError();
      RemoveFile(temp);
      CFileException::ThrowOsError(static_cast<LONG>(error), target);
    }
    ++count;
  });
  // The summary is printed only when every entry was extracted.
  if (status == 0) std::printf("%d entries extracted into %s\n", count, directory.c_str());
  return status;
}

}  // namespace arc
