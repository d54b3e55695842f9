// quendel-arc test on a large deflate archive, beside plain zlib inflating the same
// streams: the archive path (volume reader, 4 KB codec buffers, the entry checksum) should
// keep at least 0.85 of zlib's throughput.
//
// Both are timed by the processor time they take (user and system; for quendel-arc, the
// child process's, start-up included), so that other work on the machine does not count.
//
//   build/bin/archive_bench              (QUENDEL_BENCH_MB sets the corpus size, default 96)
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_writer.h"
#include "bench/process_time.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/machine.h"

namespace {

namespace fs = std::filesystem;

struct Corpus {
  std::string dir;      // host directory of the machine and the files
  std::string archive;  // host path of the archive
  uint64_t size = 0;    // uncompressed bytes
  std::string tool;     // quendel-arc beside this program
};

// Text-like and code-like data, as a product's files are: both compress, neither trivially.
std::string Sample(size_t size, unsigned seed) {
  static const char* const words[] = {"VARNOK ", "setup ", "the ", "diskette ", "archive ",
                                      "of ", "Telvaro ", "1996 ", "program ", "file ",
                                      "and ", "copy ", "\r\n", "install ", "window "};
  std::mt19937 random(seed);
  std::string s;
  s.reserve(size);
  if (seed % 2) {
    while (s.size() < size) s += words[random() % 15];
  } else {
    std::geometric_distribution<int> small(0.08);
    while (s.size() < size) {
      s += static_cast<char>(std::min(small(random), 255));
      if (random() % 64 == 0) s.append(s, s.size() - std::min<size_t>(s.size(), 40), 12);
    }
  }
  s.resize(size);
  return s;
}

Corpus& GetCorpus() {
  static Corpus corpus = [] {
    Corpus c;
    char pattern[] = "/tmp/quendel-archive-bench-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    c.dir = pattern;
    setenv("QUENDEL_MACHINE", (c.dir + "/machine").c_str(), 1);
    platform::Machine::Reset();
    c.tool = (fs::read_symlink("/proc/self/exe").parent_path() / "quendel-arc").string();
    const char* mb = getenv("QUENDEL_BENCH_MB");
    const size_t total = (mb ? std::strtoul(mb, nullptr, 10) : 96) << 20;
    const size_t each = 2 << 20;
    ArchiveWriter writer;
    for (unsigned i = 0; i * each < total; ++i) {
      std::string path = c.dir + "/file" + std::to_string(i) + ".dat";
      std::ofstream(path, std::ios::binary) << Sample(each, i);
      writer.AddFile(platform::HostToDos(path).c_str(), nullptr, 0, "", ArchiveWriter::methodDeflate);
      c.size += each;
    }
    c.archive = c.dir + "/bench.a01";
    if (!writer.Compress(platform::HostToDos(c.archive).c_str()) || !writer.Plan(0, 0)) std::abort();
    writer.Write();
    return c;
  }();
  return corpus;
}

void QuendelArcTest(benchmark::State& state) {
  Corpus& c = GetCorpus();
  for (auto _ : state) {
    double seconds = RunChild({c.tool, "test", c.archive});
    if (seconds < 0) state.SkipWithError("quendel-arc test failed");
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(state.iterations() * c.size);
}

// The peer: the same file read into memory and each entry's zlib stream inflated by the
// library, into 64 KB of output at a time, with nothing else done.
void ZlibInflate(benchmark::State& state) {
  Corpus& c = GetCorpus();
  std::vector<unsigned char> out(1 << 16);
  for (auto _ : state) {
    const double start = ProcessSeconds();
    std::string bytes;
    {
      int fd = open(c.archive.c_str(), O_RDONLY);
      std::vector<char> chunk(1 << 20);
      for (ssize_t n; (n = read(fd, chunk.data(), chunk.size())) > 0;) bytes.append(chunk.data(), n);
      close(fd);
    }
    uint64_t produced = 0;
    for (size_t at = 8; at + 346 <= bytes.size();) {
      auto u32 = [&](size_t offset) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at + offset, 4);
        return v;
      };
      const uint32_t stored = u32(280), method = u32(292);
      const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data() + at + 346);
      if (method == 4) {
        z_stream z{};
        inflateInit2(&z, 15);
        z.next_in = const_cast<unsigned char*>(data);
        z.avail_in = stored;
        int r;
        do {
          z.next_out = out.data();
          z.avail_out = static_cast<uInt>(out.size());
          r = inflate(&z, Z_NO_FLUSH);
        } while (r == Z_OK);
        produced += z.total_out;
        inflateEnd(&z);
      }
      at += 346 + stored;
    }
    benchmark::DoNotOptimize(produced);
    state.SetIterationTime(ProcessSeconds() - start);
    if (produced != c.size) state.SkipWithError("inflate produced a different size");
  }
  state.SetBytesProcessed(state.iterations() * c.size);
}

BENCHMARK(QuendelArcTest)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseManualTime();

// Prints the ratio of the two throughputs after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto it = run.counters.find("bytes_per_second");
      if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double ours = 0, peer = 0;
    for (auto& [name, rate] : rates_) {
      if (name.find("QuendelArcTest") != std::string::npos) ours = rate;
      if (name.find("ZlibInflate") != std::string::npos) peer = rate;
    }
    if (ours > 0 && peer > 0) {
      std::printf("quendel-arc test: %.0f MB/s, zlib inflate: %.0f MB/s, ratio %.3f (target 0.85)\n",
                  ours / 1e6, peer / 1e6, ours / peer);
    }
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Corpus& c = GetCorpus();
  platform::Machine::Reset();
  std::error_code ignored;
  fs::remove_all(c.dir, ignored);
  return 0;
}
