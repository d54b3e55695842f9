// libFuzzer target for the archive reader: the input is an archive's volumes one after
// another (each volume starts with "mflh"), written out as f.a01, f.a02, ... on a machine
// of its own and read back as quendel-arc test reads it. Anything but one of the
// framework's exceptions (a crash, a leak, a hang, undefined behaviour) is a finding.
//
// Build and run: see fuzz/CMakeLists.txt.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/volume_reader.h"
#include "errors/exceptions.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/machine.h"

namespace {

std::string g_dir;
size_t g_written = 0;  // volume files left by the last input

void Cleanup() {
  std::error_code ignored;
  std::filesystem::remove_all(g_dir, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/quendel-fuzz-XXXXXX";
  if (!mkdtemp(pattern)) abort();
  g_dir = pattern;
  setenv("QUENDEL_MACHINE", (g_dir + "/machine").c_str(), 1);
  platform::Machine::Reset();
  atexit(Cleanup);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> volumes;
  for (size_t at = 0; at < input.size();) {
    size_t next = input.find("mflh", at + 1);
    if (next == std::string::npos || volumes.size() == 8) next = input.size();
    volumes.push_back(input.substr(at, next - at));
    at = next;
  }
  if (volumes.empty()) volumes.push_back("");
  for (size_t k = 0; k < std::max(volumes.size(), g_written); ++k) {
    std::string path = g_dir + "/f.a0" + std::to_string(k + 1);
    if (k < volumes.size()) {
      std::ofstream(path, std::ios::binary) << volumes[k];
    } else {
      unlink(path.c_str());
    }
  }
  g_written = volumes.size();

  VolumeReader reader;
  ArchiveEntry entry(reader);
  try {
    reader.OpenArchive(platform::HostToDos(g_dir + "/f.a01").c_str());
    while (reader.NextEntry(entry, FALSE)) {
      try {
        reader.Test(entry);
      } catch (CMultiFileException* e) {
        e->Delete();
      } catch (CZLibException* e) {
        e->Delete();
      }
    }
  } catch (CException* e) {
    e->Delete();
  }
  return 0;
}
