// Installing a distribution set, beside its two peers: extracting the same archives with
// quendel-arc extract, and copying the unpacked files with cp. The setup adds the
// wizard's work to the extraction (pumping messages, the gauge, the source and destination
// names, temporary names, version checks, moving into place); that overhead should stay
// under 25% of the bare extraction. It is measured twice: the copy page alone, run
// headless in this process as the wizard runs it, and the whole program from diskette 1
// in batch mode (start-up, every page, the registry and the shortcuts included).
//
// The set (at least 20 MB of product files, deflated, on 1.44 MB diskettes) is made once
// by quendel-pack. Each run is timed by the processor time it takes (user and system; for
// the child processes, theirs, start-up included), so that other work on the machine does
// not count.
//
//   build/bin/install_bench           (QUENDEL_BENCH_MB sets the product size, default 24)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/reading_page.h"
#include "app/setup_app.h"
#include "common/path.h"
#include "install/copy_page.h"
#include "install/ensure_source_file.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/machine.h"
#include "profile/file_entry.h"
#include "profile/setup_profile.h"
#include "res/resource.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Corpus {
  std::string dir;       // host directory of everything
  std::string files;     // the product's files, unpacked
  std::string set;       // the distribution set
  uint64_t size = 0;     // bytes of product files
  std::string bin;       // the directory of the tools
};

// A product's file: lines of text for even numbers, a program-like mix of small values
// and repeated runs for odd ones. Both deflate to about a third, neither trivially.
std::string ProductFile(size_t size, unsigned seed) {
  static const char* const lines[] = {
      "VARNOK keeps the files of a small office in order.\r\n",
      "Choose Open from the File menu to open a folder.\r\n",
      "Telvaro (c) 1996. All rights reserved.\r\n",
      "The diskette in drive A: cannot be read.\r\n",
  };
  std::minstd_rand random(seed + 1);
  std::string s;
  s.reserve(size + 64);
  while (s.size() < size) {
    if (seed % 2 == 0) {
      s += lines[random() % 4];
      s += std::to_string(random() % 100000);
    } else if (random() % 8 == 0 && s.size() > 64) {
      s += s.substr(s.size() - 64 + random() % 32, 16);
    } else {
      s += static_cast<char>(random() % 7 == 0 ? random() % 256 : random() % 16);
    }
  }
  s.resize(size);
  return s;
}

// Runs a tool with its output dropped, in directory `cwd` when one is given. Returns the
// child's processor seconds, or -1 when it failed.
double RunChild(std::vector<std::string> args, const std::string& cwd = "") {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid;
  int status = 0;
  struct rusage usage {};
  bool ok = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
            wait4(pid, &status, 0, &usage) >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!ok) return -1;
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double ProcessSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

Corpus& GetCorpus() {
  static Corpus corpus = [] {
    Corpus c;
    char pattern[] = "/tmp/quendel-install-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    c.dir = pattern;
    c.bin = fs::read_symlink("/proc/self/exe").parent_path().string();
    c.files = c.dir + "/product";
    c.set = c.dir + "/set";
    fs::create_directories(c.files);
    const char* mb = getenv("QUENDEL_BENCH_MB");
    const size_t total = (mb ? std::strtoul(mb, nullptr, 10) : 24) << 20;
    const size_t each = 2 << 20;
    std::string layout =
        "[set]\ncapacity = 1457664\nprogram = none\nmethod = deflate\n"
        "[destinations]\n0 = \\VARNOK|-1|\n1 = bin|0|\n"
        "[groups]\nprogram = Program|The program|1|1|1\n"
        "[group program]\narchive = varnok\n"
        "[archive varnok]\nname = VARNOK.A01\n";
    for (unsigned i = 0; i * each < total; ++i) {
      std::string name = "file" + std::to_string(i) + ".dat";
      std::ofstream(c.files + "/" + name, std::ios::binary) << ProductFile(each, i);
      layout += "file = product/" + name + " | 1\n";
      c.size += each;
    }
    std::ofstream(c.dir + "/layout.ini") << layout;
    setenv("QUENDEL_MACHINE", (c.dir + "/machine").c_str(), 1);
    setenv("QUENDEL_DISPLAY", "headless", 1);
    setenv("QUENDEL_TIMEOUT", "3600", 1);
    platform::Machine::Reset();
    platform::Machine::Current();
    if (RunChild({c.bin + "/quendel-pack", c.dir + "/layout.ini", c.set}) < 0) {
      std::fprintf(stderr, "quendel-pack failed\n");
      std::abort();
    }
    // The program on diskette 1, as a set carries it.
    fs::copy_file(c.bin + "/_QUENDEL.EXE", c.set + "/DISK01/_QUENDEL.EXE");
    return c;
  }();
  return corpus;
}

// The setup's state for one installation of the set, as the wizard has it when page 108
// comes: the script loaded, destination 0 chosen, the typical groups selected.
class Installation {
 public:
  explicit Installation(const Corpus& c) {
    m_app.m_bBatch = TRUE;
    m_app.m_pDestinations = new DestinationTable;
    m_app.m_pGroups = new ComponentGroupMap;
    m_app.m_pProgramItems = new ProgramItemMap;
    m_app.m_pFiles = new FileList;
    m_app.m_pDiskettes = new DisketteArray;
    std::string first = platform::HostToDos(c.set + "/DISK01") + "\\";
    m_app.m_pSourceDir = new Path(first.c_str());
    m_app.m_pScriptPath = new Path((first + "_QUENDEL.INI").c_str());
    (new ReadingPage)->Run();  // the page registry owns it
    m_app.m_pDestinations->SetPath(0, "C:\\VARNOK");
    m_app.m_pDestinations->ResolveDestinations();
    m_app.ApplySetupType(kSetupTypical);
  }
  ~Installation() {
    DeleteAllPages();
    delete m_app.m_pDestinations;
    delete m_app.m_pGroups;
    delete m_app.m_pProgramItems;
    delete m_app.m_pFiles;
    delete m_app.m_pDiskettes;
    delete m_app.m_pScriptPath;
    delete m_app.m_pSourceDir;
  }
  // Shows page 108 and runs its step. Returns whether every file was installed.
  bool Run() {
    CopyPage* page = new CopyPage(IDD_REGISTERING);
    if (!page->CreatePageWindow()) return false;
    MSG msg;
    while (PeekMessageA(&msg, page->m_hWnd, WM_WIZARD_STEP, WM_WIZARD_STEP, PM_REMOVE)) {
    }
    return page->Run() == IDD_REGISTERING && m_app.m_bSuccess;
  }

 private:
  SetupApp m_app;
};

void CopyPageInstall(benchmark::State& state) {
  Corpus& c = GetCorpus();
  const std::string target = c.dir + "/machine/drive_c/VARNOK";
  FileEntry::s_pfnLocateSource = &LocateSourceFile;
  for (auto _ : state) {
    std::error_code ignored;
    fs::remove_all(target, ignored);
    Installation installation(c);
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    const double start = ProcessSeconds();
    bool ok = installation.Run();
    state.SetIterationTime(ProcessSeconds() - start);
    if (!ok) state.SkipWithError("the copy page did not install the set");
  }
  FileEntry::s_pfnLocateSource = nullptr;
  state.SetBytesProcessed(state.iterations() * c.size);
}

// Times a child process into a fresh `target` directory, once per iteration.
void TimeChild(benchmark::State& state, const std::string& target, bool makeTarget,
               const std::vector<std::string>& args, const std::string& cwd = "") {
  for (auto _ : state) {
    std::error_code ignored;
    fs::remove_all(target, ignored);
    if (makeTarget) fs::create_directories(target);
    double seconds = RunChild(args, cwd);
    if (seconds < 0) state.SkipWithError((args[0] + " failed").c_str());
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(state.iterations() * GetCorpus().size);
}

// The whole program from diskette 1 in batch mode: start-up, the pages, the copy, the
// registry and the shortcuts, into the same machine each time.
void SetupProgramBatch(benchmark::State& state) {
  Corpus& c = GetCorpus();
  TimeChild(state, c.dir + "/machine/drive_c/VARNOK", false, {"./_QUENDEL.EXE", "/B"}, c.set + "/DISK01");
}

void QuendelArcExtract(benchmark::State& state) {
  Corpus& c = GetCorpus();
  const std::string target = c.dir + "/extracted";
  TimeChild(state, target, true, {c.bin + "/quendel-arc", "extract", "-C", target, c.set + "/DISK01/VARNOK.A01"});
}

void CopyUnpacked(benchmark::State& state) {
  Corpus& c = GetCorpus();
  const std::string target = c.dir + "/copied";
  TimeChild(state, target, false, {"cp", "-r", "--preserve=timestamps", c.files, target});
}

BENCHMARK(CopyPageInstall)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();
BENCHMARK(SetupProgramBatch)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();
BENCHMARK(QuendelArcExtract)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();
BENCHMARK(CopyUnpacked)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

// After the usual table: each way's seconds for the whole set, and the copy page's
// overhead over the bare extraction.
class OverheadReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.iterations == 0) continue;
      for (Way& way : ways_) {
        if (run.benchmark_name().rfind(way.name, 0) == 0) way.seconds = run.real_accumulated_time / run.iterations;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double mb = GetCorpus().size / 1e6;
    for (const Way& way : ways_) {
      if (way.seconds <= 0) return;
      std::printf("%-20s %8.3f s  %6.1f MB/s\n", way.name, way.seconds, mb / way.seconds);
    }
    std::printf("overhead over quendel-arc extract: copy page %.1f%%, whole program %.1f%% (target: under 25%%)\n",
                (ways_[0].seconds / ways_[2].seconds - 1.0) * 100.0, (ways_[1].seconds / ways_[2].seconds - 1.0) * 100.0);
  }

 private:
  struct Way {
    const char* name;
    double seconds;
  };
  Way ways_[4] = {{"CopyPageInstall", 0}, {"SetupProgramBatch", 0}, {"QuendelArcExtract", 0}, {"CopyUnpacked", 0}};
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  OverheadReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Corpus& c = GetCorpus();
  platform::Machine::Reset();
  std::error_code ignored;
  fs::remove_all(c.dir, ignored);
  return 0;
}
