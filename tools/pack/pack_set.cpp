/*
 * Turns a checked Layout into diskette directories DISK01, DISK02, ... under the output directory,
 * built first in a hidden temporary directory beside it and renamed into place at the end.
 * SetBuilder::Run calls its steps in a fixed order: CheckFiles makes one Placed record per group
 * item and sums the sizes, MakeTemp creates the temporary and staging directories,
 * CompressArchives compresses each archive with an ArchiveWriter, PlaceAll assigns diskettes and
 * builds the setup script, and WriteSet puts the files in place. The records in m_items follow the
 * groups' item order, and Script relies on that order to pair them with the layout's items. When a
 * step fails, the destructor deletes the temporary directory.
 */
#include "tools/pack/pack_set.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "archive/volume_name.h"
#include "platform/kernel/codepage.h"
#include "tools/arc/tool_support.h"
#include "tools/pack/progress.h"

namespace pack {

namespace {

namespace fs = std::filesystem;

const char kProgramName[] = "_QUENDEL.EXE";
const char kScriptName[] = "_QUENDEL.INI";
const uint64_t kMostLineSize = 0x7FFFFFFF;  // a file line's size is a signed 32-bit number

// Where one plain file or archive of the layout goes.
struct Placed {
  const LayoutItem* item = nullptr;
  const LayoutArchive* archive = nullptr;
  // Made by CompressArchives for archives only. Its plan of volumes is what Place, UniqueNames and
  // WriteSet read.
  std::unique_ptr<ArchiveWriter> writer;
  uint64_t size = 0;  // bytes installed
  int count = 1;      // files installed
  // For an archive, this is the destination shared by all its files, or 0 when they have more than
  // one.
  short destination = 0;
  int disk = 0;       // the diskette of the file or first volume
  // Equal to disk for a plain file. For an archive, it is the diskette of its last volume.
  int lastDisk = 0;
};

// DISK01 ... DISK99.
std::string DiskName(int disk) {
  // Only the last two decimal digits are kept: disk 7 gives DISK07 and disk 12 gives DISK12.
  return std::string("DISK") + static_cast<char>('0' + disk / 10 % 10) +
         static_cast<char>('0' + disk % 10);
}

class SetBuilder {
 public:
  SetBuilder(const Layout& layout, std::string outdir, std::string defaultProgram)
      : m_layout(layout), m_outdir(std::move(outdir)), m_defaultProgram(std::move(defaultProgram)) {}

  // Removes the temporary directory unless WriteSet has renamed it into place and cleared m_temp,
  // so a failed run leaves none behind.
  ~SetBuilder() {
    if (!m_temp.empty()) {
      std::error_code ignored;
      fs::remove_all(m_temp, ignored);
    }
  }

  int Run() {
    // The steps short-circuit at the first failure. Each step needs the state left by the one
    // before: m_items, then m_temp, then the writers, then the plan.
    if (!CheckFiles() || !MakeTemp() || !CompressArchives() || !PlaceAll()) return 1;
    if (!WriteSet()) return 1;
    return 0;
  }

 private:
  bool Fail(const std::string& message) {
    tool::Error(message);
    return false;
  }

  std::string Where(int line) const { return m_layout.path + ":" + std::to_string(line); }

  // Every file the layout names exists and is a file, and the output place is free.
  bool CheckFiles() {
    bool ok = true;
    // A missing file yields size 0 but clears ok, so checking goes on and every missing file is
    // reported in one run.
    auto need = [&](const std::string& host, int line) {
      std::error_code error;
      if (!fs::is_regular_file(host, error)) {
        tool::Error(Where(line) + ": file not found: " + host);
        ok = false;
        return uint64_t{0};
      }
      return static_cast<uint64_t>(fs::file_size(host, error));
    };
    for (const LayoutGroup& group : m_layout.groups) {
      for (const LayoutItem& item : group.items) {
        auto placed = std::make_unique<Placed>();
        placed->item = &item;
        if (item.archive) {
          // This relies on LoadLayout having checked the archive id; map::at throws if the id is
          // absent.
          placed->archive = &m_layout.archives.at(item.archiveId);
          placed->count = static_cast<int>(placed->archive->files.size());
          std::set<short> destinations;
          for (const LayoutFile& f : placed->archive->files) {
            placed->size += need(f.host, f.line);
            destinations.insert(f.destination);
          }
          // For example, files going to destinations 1 and 1 give 1, while destinations 1 and 2
          // give 0.
          placed->destination = destinations.size() == 1 ? *destinations.begin() : 0;
          if (placed->count > 32767) ok = Fail(Where(item.line) + ": more than 32767 files");
        } else {
          placed->size = need(item.file.host, item.line);
          placed->destination = item.file.destination;
          // A plain file cannot be split, so it must fit on one diskette. Archives may span
          // several volumes.
          if (placed->size > m_layout.capacity) {
            ok = Fail(Where(item.line) + ": " + item.file.host + " (" +
                      std::to_string(placed->size) + " bytes) is larger than a diskette");
          }
        }
        if (placed->size > kMostLineSize) {
          ok = Fail(Where(item.line) + ": more than 2 GB on one line of the setup script");
        }
        // Archives count twice toward the progress total: once when compressed and once when
        // written. Plain files count once, when copied.
        m_total += placed->size * (item.archive ? 2 : 1);
        m_items.push_back(std::move(placed));
      }
    }
    // An explicit empty 'program' key means no setup program at all.
    std::string program = m_layout.programGiven ? m_layout.program : m_defaultProgram;
    std::error_code error;
    if (!program.empty() && fs::is_regular_file(program, error)) {
      m_program = program;
      m_programSize = fs::file_size(program, error);
    } else if (m_layout.programGiven && !program.empty()) {
      ok = Fail(m_layout.path + ": setup program not found: " + program);
    }
    if (fs::exists(m_outdir, error) && !(fs::is_directory(m_outdir, error) && fs::is_empty(m_outdir, error))) {
      ok = Fail(m_outdir + ": exists and is not an empty directory");
    }
    return ok;
  }

  bool MakeTemp() {
    // For example, an output of "out/set/" normalizes to a path whose last part is empty. Its
    // parent ".../out/set" is used, so the pattern becomes ".../out/.set.tmp-XXXXXX", in the same
    // parent directory as the final rename target.
    fs::path out = fs::absolute(m_outdir).lexically_normal();
    if (out.filename().empty()) out = out.parent_path();
    std::string pattern = (out.parent_path() / ("." + out.filename().string() + ".tmp-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return Fail("cannot make a directory beside " + m_outdir);
    m_temp = pattern;
    // mkdtemp makes it private; the set gets what any new directory would.
    mode_t mask = umask(0);
    umask(mask);
    std::error_code ignored;
    fs::permissions(m_temp, static_cast<fs::perms>(0777 & ~mask), ignored);
    m_staging = m_temp + "/staging";
    fs::create_directory(m_staging);
    return true;
  }

  bool CompressArchives() {
    m_progress = std::make_unique<Progress>(m_total);
    for (auto& placed : m_items) {
      if (!placed->archive) continue;
      const LayoutArchive& archive = *placed->archive;
      placed->writer = std::make_unique<ArchiveWriter>();
      for (const LayoutFile& f : archive.files) {
        // An empty DOS path means the host file cannot be reached on the machine. The step stops
        // at the first such file.
        std::string dos = tool::DosPath(f.host);
        if (dos.empty()) return Fail(Where(f.line) + ": not reachable on the machine: " + f.host);
        std::string name = platform::Utf8ToAnsi(f.name);
        std::string text = platform::Utf8ToAnsi(f.text);
        placed->writer->AddFile(dos.c_str(), name.c_str(), f.destination, text.c_str(),
                                archive.method);
      }
      // Advancing by 0 only redraws the bar with the archive's name.
      m_progress->Advance(0, archive.name);
      std::string volume = tool::DosPath(m_staging + "/" + archive.name);
      try {
        if (!placed->writer->Compress(volume.c_str())) {
          return Fail(Where(archive.line) + ": " + std::string(placed->writer->GetError()));
        }
      } catch (CException* e) {
        std::string text = tool::Describe(e);
        e->Delete();
        return Fail(Where(archive.line) + ": " + text);
      }
      m_progress->Advance(placed->size, archive.name);
    }
    return true;
  }

  // Places everything with `scriptSize` bytes kept on diskette 1 for the script.
  bool Place(uint64_t scriptSize) {
    const uint64_t capacity = m_layout.capacity;
    // For example, with capacity 1457664, no reserve, a 100000-byte program and scriptSize 2000,
    // first is 102000 and 1355664 bytes stay free on diskette 1.
    const uint64_t first = std::max(m_layout.reserve, m_programSize) + scriptSize;
    if (first > capacity) {
      return Fail(m_layout.path + ": the setup program and its script (" + std::to_string(first) +
                  " bytes) do not fit diskette 1");
    }
    int disk = 1;
    uint64_t free = capacity - first;
    // Starts an empty diskette. It fails once the count passes the layout's 'disks' limit.
    auto nextDisk = [&](int line) {
      ++disk;
      free = capacity;
      if (disk > m_layout.disks) {
        return Fail(Where(line) + ": the set needs more than " + std::to_string(m_layout.disks) +
                    " diskettes");
      }
      return true;
    };
    for (auto& placed : m_items) {
      const int line = placed->item->line;
      if (!placed->archive) {
        // A plain file that does not fit moves to a fresh diskette. CheckFiles has already made
        // sure it fits on an empty one.
        if (placed->size > free && !nextDisk(line)) return false;
        placed->disk = placed->lastDisk = disk;
        free -= placed->size;
        continue;
      }
      ArchiveWriter& writer = *placed->writer;
      // A volume smaller than its header and an entry header holds nothing useful.
      if (free <= 8 + 346 && !nextDisk(line)) return false;
      // The first volume is planned to fill what is left of the current diskette, and the rest of
      // the volumes get a full capacity each. If planning fails, the archive moves to the next
      // diskette and is planned again. A failure on an empty diskette is the writer's own error,
      // and further diskettes cannot help.
      while (!writer.Plan(static_cast<DWORD>(free), static_cast<DWORD>(capacity))) {
        if (free == capacity) {
          return Fail(Where(placed->archive->line) + ": " + std::string(writer.GetError()));
        }
        if (!nextDisk(line)) return false;
      }
      placed->disk = disk;
      // For example, an archive starting on diskette 3 with 4 volumes ends on diskette 6.
      placed->lastDisk = disk + writer.GetVolumeCount() - 1;
      if (placed->lastDisk > m_layout.disks) {
        return Fail(Where(line) + ": the set needs more than " + std::to_string(m_layout.disks) +
                    " diskettes");
      }
      DWORD last = writer.GetVolumeSize(writer.GetVolumeCount() - 1);
      // With one volume, the space left is what remained on the diskette minus that volume.
      // Otherwise the last volume sits on a fresh diskette, so 1457664 minus a 400000-byte last
      // volume leaves 1057664.
      free = (writer.GetVolumeCount() == 1 ? free : capacity) - last;
      disk = placed->lastDisk;
    }
    m_disks = disk;
    // Volume names come from each placement's plan, so uniqueness is checked again after every
    // placement.
    return UniqueNames();
  }

  // The installer looks for a file in the current source directory before the next
  // diskette's, so a name may stand for one file of the whole set only.
  bool UniqueNames() {
    std::map<std::string, std::string> names;
    auto add = [&](const std::string& name, const std::string& what) {
      // Keys are uppercased in the ANSI code page, so readme.txt and README.TXT clash.
      std::string key = platform::AnsiUpper(platform::Utf8ToAnsi(name));
      auto [it, fresh] = names.emplace(key, what);
      if (!fresh) return Fail("two files named " + name + " in the set: " + it->second + " and " + what);
      return true;
    };
    bool ok = add(kScriptName, "the setup script") && add(kProgramName, "the setup program");
    for (auto& placed : m_items) {
      if (placed->archive) {
        for (int k = 0; k < placed->writer->GetVolumeCount(); ++k) {
          std::string name = static_cast<LPCSTR>(FileNamePart(placed->writer->GetVolumePath(k)));
          // The add call comes before "&& ok", so it runs for every name and every clash is
          // reported.
          ok = add(platform::AnsiToUtf8(name), Where(placed->archive->line)) && ok;
        }
      } else {
        ok = add(placed->item->file.name, Where(placed->item->line)) && ok;
      }
    }
    return ok;
  }

  // Each group item becomes a line name=size|archive|count|disk|destination|, with a negative disk
  // when an archive runs over several diskettes. For example, a 900000-byte archive of 12 files on
  // diskettes 2 and 3, going to destination 1, gives "900000|1|12|-2|1|". Lines end in CRLF, and
  // the whole script is converted to ANSI.
  std::string Script() const {
    std::string s;
    auto section = [&](const std::string& name) { s += (s.empty() ? "[" : "\r\n[") + name + "]\r\n"; };
    auto line = [&](const std::string& key, const std::string& value) { s += key + "=" + value + "\r\n"; };
    section("destinations");
    for (const ScriptLine& l : m_layout.destinations) line(l.key, l.value);
    section("groups");
    for (const LayoutGroup& group : m_layout.groups) line(group.entry.key, group.entry.value);
    // at walks m_items in step with the groups' items. Groups without items add no records, so
    // skipping them keeps both sequences in order.
    size_t at = 0;
    for (const LayoutGroup& group : m_layout.groups) {
      if (group.items.empty()) continue;
      section(group.entry.key);
      for (size_t i = 0; i < group.items.size(); ++i, ++at) {
        const Placed& p = *m_items[at];
        bool runsOn = p.lastDisk > p.disk;
        std::string name = p.archive ? p.archive->name : p.item->file.name;
        line(name, std::to_string(p.size) + "|" + (p.archive ? "1" : "0") + "|" +
                       std::to_string(p.count) + "|" + std::to_string(runsOn ? -p.disk : p.disk) +
                       "|" + std::to_string(p.destination) + "|");
      }
    }
    if (!m_layout.targets.empty()) section("targets");
    for (const ScriptLine& l : m_layout.targets) line(l.key, l.value);
    if (!m_layout.diskettes.empty()) section("diskettes");
    for (const ScriptLine& l : m_layout.diskettes) line(l.key, l.value + "|");
    return platform::Utf8ToAnsi(s);
  }

  // The script's size affects the placement through the space kept on diskette 1, and the
  // placement changes the script's disk numbers. Placement therefore repeats until the script fits
  // its reserve, at most five times. For example, a first pass reserving 0 that yields a 1500-byte
  // script is followed by a pass reserving 1564.
  bool PlaceAll() {
    uint64_t scriptSize = 0;
    for (int attempt = 0;; ++attempt) {
      if (!Place(scriptSize)) return false;
      m_script = Script();
      if (m_script.size() <= scriptSize) return true;
      if (attempt == 4) return Fail("the setup script does not settle in size");
      scriptSize = m_script.size() + 64;
    }
  }

  bool WriteSet() {
    for (int disk = 1; disk <= m_disks; ++disk) fs::create_directory(m_temp + "/" + DiskName(disk));
    auto diskDir = [&](int disk) { return m_temp + "/" + DiskName(disk) + "/"; };
    std::error_code error;
    for (auto& placed : m_items) {
      if (placed->archive) {
        ArchiveWriter& writer = *placed->writer;
        m_progress->Advance(0, placed->archive->name);
        try {
          writer.Write();
        } catch (CException* e) {
          std::string text = tool::Describe(e);
          e->Delete();
          return Fail(Where(placed->archive->line) + ": " + text);
        }
        for (int k = 0; k < writer.GetVolumeCount(); ++k) {
          std::string name = platform::AnsiToUtf8(static_cast<LPCSTR>(FileNamePart(writer.GetVolumePath(k))));
          // Volume k goes to the diskette numbered disk + k: the volumes of an archive starting on
          // diskette 3 go to DISK03, DISK04, and so on.
          fs::rename(m_staging + "/" + name, diskDir(placed->disk + k) + name, error);
          if (error) return Fail("cannot move volume " + name + ": " + error.message());
        }
        m_progress->Advance(placed->size, placed->archive->name);
      } else {
        const LayoutFile& f = placed->item->file;
        m_progress->Advance(0, f.name);
        if (!Copy(f.host, diskDir(placed->disk) + f.name)) return false;
        m_progress->Advance(placed->size, f.name);
      }
    }
    // The program and script are written to diskette 1 into the space Place kept for them.
    if (!m_program.empty() && !Copy(m_program, diskDir(1) + kProgramName)) return false;
    // The script is written in binary mode so its CRLF line ends are kept as they are.
    std::ofstream(diskDir(1) + kScriptName, std::ios::binary) << m_script;
    fs::remove_all(m_staging, error);
    m_progress->Finish();
    if (!CheckSizes()) return false;
    // An existing output directory, already checked to be empty, is removed before the temporary
    // directory takes its name.
    if (fs::exists(m_outdir, error)) fs::remove(m_outdir, error);
    fs::rename(m_temp, m_outdir, error);
    if (error) return Fail("cannot rename the set into place as " + m_outdir + ": " + error.message());
    // Clearing m_temp keeps the destructor from deleting the finished set.
    m_temp.clear();
    Summary();
    return true;
  }

  bool Copy(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    // The copy keeps the source's modification time. A failure to read or set the time is reported
    // as a failed copy.
    if (!error) fs::last_write_time(to, fs::last_write_time(from, error), error);
    if (error) return Fail("cannot copy " + from + ": " + error.message());
    return true;
  }

  // What was written: no diskette over its capacity.
  bool CheckSizes() {
    for (int disk = 1; disk <= m_disks; ++disk) {
      uint64_t used = 0;
      for (auto& item : fs::directory_iterator(m_temp + "/" + DiskName(disk))) used += item.file_size();
      // Diskette 1 counts its whole reserve even when the program is smaller, as Place does. For
      // example, a 200000-byte reserve with a 150000-byte program adds 50000 bytes.
      if (disk == 1 && m_layout.reserve > m_programSize) used += m_layout.reserve - m_programSize;
      if (used > m_layout.capacity) {
        return Fail(DiskName(disk) + " holds " + std::to_string(used) + " bytes, more than " +
                    std::to_string(m_layout.capacity) + " (the files changed while packing?)");
      }
      // Summary reads this list by index disk - 1.
      m_used.push_back(used);
    }
    return true;
  }

  void Summary() const {
    std::printf("%s: %d diskette%s\n", m_outdir.c_str(), m_disks, m_disks == 1 ? "" : "s");
    for (int disk = 1; disk <= m_disks; ++disk) {
      std::printf("  %s  %10llu bytes used of %llu\n", DiskName(disk).c_str(),
                  static_cast<unsigned long long>(m_used[disk - 1]),
                  static_cast<unsigned long long>(m_layout.capacity));
    }
    if (m_program.empty()) std::printf("  (no setup program: %s not included)\n", kProgramName);
  }

  const Layout& m_layout;
  std::string m_outdir;
  std::string m_defaultProgram;
  std::string m_program;
  uint64_t m_programSize = 0;
  std::string m_temp, m_staging;
  std::vector<std::unique_ptr<Placed>> m_items;
  uint64_t m_total = 0;
  std::unique_ptr<Progress> m_progress;
  int m_disks = 0;
  std::string m_script;
  std::vector<uint64_t> m_used;
};

}  // namespace

int BuildSet(const Layout& layout, const std::string& outdir, const std::string& defaultProgram) {
  SetBuilder builder(layout, outdir, defaultProgram);
  return builder.Run();
}

}  // namespace pack
