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
// not count. The ways take turns, round after round, and the overhead is the median of
// the rounds' ratios: a machine whose speed drifts moves both sides of a ratio alike.
//
//   build/bin/install_bench           (QUENDEL_BENCH_MB sets the product size, default 24)
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/reading_page.h"
#include "app/setup_app.h"
#include "bench/process_time.h"
#include "common/path.h"
#include "install/copy_page.h"
#include "install/ensure_source_file.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/machine.h"
#include "profile/file_entry.h"
#include "profile/setup_profile.h"
#include "res/resource.h"
#include "tests/support/setup_containers.h"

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
    std::string first = platform::HostToDos(c.set + "/DISK01") + "\\";
    test_support::MakeSetupContainers(m_app, (first + "_QUENDEL.INI").c_str(), first.c_str());
    (new ReadingPage)->Run();  // the page registry owns it
    m_app.m_pDestinations->SetPath(0, "C:\\VARNOK");
    m_app.m_pDestinations->ResolveDestinations();
    m_app.ApplySetupType(kSetupTypical);
  }
  ~Installation() {
    DeleteAllPages();
    test_support::FreeSetupContainers(m_app);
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

// The copy page in this process, into a fresh product folder. Returns its processor
// seconds, or -1 when it did not install every file.
double TimeCopyPage(const Corpus& c) {
  std::error_code ignored;
  fs::remove_all(c.dir + "/machine/drive_c/VARNOK", ignored);
  FileEntry::s_pfnLocateSource = &LocateSourceFile;
  double seconds;
  {
    Installation installation(c);
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    const double start = ProcessSeconds();
    bool ok = installation.Run();
    seconds = ok ? ProcessSeconds() - start : -1;
  }
  FileEntry::s_pfnLocateSource = nullptr;
  return seconds;
}

// A child process into a fresh `target` directory.
double TimeChild(const std::string& target, bool makeTarget, const std::vector<std::string>& args,
                 const std::string& cwd = "") {
  std::error_code ignored;
  fs::remove_all(target, ignored);
  if (makeTarget) fs::create_directories(target);
  return RunChild(args, cwd);
}

// The four ways of putting the set on the machine, each as one timed run.
struct Way {
  const char* name;
  double (*run)(const Corpus&);
  std::vector<double> seconds;
};

Way g_ways[] = {
    {"copy page", &TimeCopyPage, {}},
    // The whole program from diskette 1 in batch mode: start-up, the pages, the copy,
    // the registry and the shortcuts, into the same machine each time.
    {"whole program /B",
     [](const Corpus& c) {
       return TimeChild(c.dir + "/machine/drive_c/VARNOK", false, {"./_QUENDEL.EXE", "/B"}, c.set + "/DISK01");
     },
     {}},
    {"quendel-arc extract",
     [](const Corpus& c) {
       return TimeChild(c.dir + "/extracted", true,
                        {c.bin + "/quendel-arc", "extract", "-C", c.dir + "/extracted", c.set + "/DISK01/VARNOK.A01"});
     },
     {}},
    {"cp -r",
     [](const Corpus& c) {
       return TimeChild(c.dir + "/copied", false, {"cp", "-r", "--preserve=timestamps", c.files, c.dir + "/copied"});
     },
     {}},
};
constexpr size_t kCopyPage = 0, kProgram = 1, kExtract = 2;

// One iteration is a round: every way once, in an order that turns each round, so that
// the ways share the machine's state (page cache, writeback, other load) and compare
// pair by pair. Data written by one way is flushed before the next one starts.
void InstallRound(benchmark::State& state) {
  Corpus& c = GetCorpus();
  size_t round = 0;
  for (auto _ : state) {
    double total = 0;
    for (size_t i = 0; i < std::size(g_ways); ++i) {
      Way& way = g_ways[(round + i) % std::size(g_ways)];
      sync();
      double seconds = way.run(c);
      if (seconds < 0) {
        state.SkipWithError((std::string(way.name) + " failed").c_str());
        return;
      }
      way.seconds.push_back(seconds);
      total += seconds;
    }
    state.SetIterationTime(total);
    ++round;
  }
  state.SetBytesProcessed(state.iterations() * std::size(g_ways) * c.size);
}

BENCHMARK(InstallRound)->Unit(benchmark::kMillisecond)->MinTime(6.0)->UseManualTime();

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The overhead of `way` over the bare extraction: the median of the rounds' ratios, with
// the smallest and largest.
void PrintOverhead(const char* label, const Way& way) {
  const Way& base = g_ways[kExtract];
  std::vector<double> ratios;
  for (size_t i = 0; i < way.seconds.size() && i < base.seconds.size(); ++i)
    ratios.push_back(way.seconds[i] / base.seconds[i] - 1.0);
  if (ratios.empty()) return;
  std::printf("overhead of the %s over quendel-arc extract: median %.1f%% (min %.1f%%, max %.1f%%, %zu rounds)\n",
              label, Median(ratios) * 100, *std::min_element(ratios.begin(), ratios.end()) * 100,
              *std::max_element(ratios.begin(), ratios.end()) * 100, ratios.size());
}

void PrintSummary() {
  const double mb = GetCorpus().size / 1e6;
  std::printf("\n%.1f MB of product files; processor time per installation, median of the rounds:\n", mb);
  for (const Way& way : g_ways) {
    if (way.seconds.empty()) return;
    const double median = Median(way.seconds);
    std::printf("  %-20s %8.1f ms  %7.1f MB/s\n", way.name, median * 1e3, mb / median);
  }
  PrintOverhead("copy page", g_ways[kCopyPage]);
  PrintOverhead("whole program", g_ways[kProgram]);
  std::printf("(target: under 25%%)\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  Corpus& c = GetCorpus();
  platform::Machine::Reset();
  std::error_code ignored;
  fs::remove_all(c.dir, ignored);
  return 0;
}
