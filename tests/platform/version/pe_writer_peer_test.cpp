// The PE fixtures are real PE files: a reader that is not ours (Debian's python3-pefile) finds
// the same versions and strings in them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/pe/pe_writer.h"

namespace {

// Debian's interpreter first: the module comes from a Debian package.
std::string Python() { return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

// Captures the command's whole standard output. It returns true only on a normal exit with status
// 0, so a crash or a Python traceback counts as failure.
bool RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[512];
  output->clear();
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char kScript[] = R"(
import sys, pefile
p = pefile.PE(sys.argv[1])
out = []
out.append('magic=%x' % p.OPTIONAL_HEADER.Magic)
if hasattr(p, 'VS_FIXEDFILEINFO'):
    f = p.VS_FIXEDFILEINFO[0]
    out.append('file=%08x.%08x product=%08x.%08x' % (f.FileVersionMS, f.FileVersionLS,
                                                    f.ProductVersionMS, f.ProductVersionLS))
    for info in p.FileInfo[0]:
        if info.Key == b'StringFileInfo':
            for table in info.StringTable:
                for k, v in table.entries.items():
                    out.append('%s=%s' % (k.decode(), v.decode()))
else:
    out.append('no version')
print(';'.join(out))
)";

TEST(PeWriterPeer, PefileReadsWhatWeWrite) {
  std::string ignored;
  // Importing the module is the probe. Without it the test is skipped rather than failed.
  if (!RunCommand(Python() + " -c 'import pefile' 2>/dev/null", &ignored)) GTEST_SKIP() << "python3-pefile is not installed";

  // mkdtemp replaces the XXXXXX in place, so dir holds the real directory name afterwards.
  char dir[] = "/tmp/quendel-pe-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string script = std::string(dir) + "/read.py";
  {
    FILE* f = fopen(script.c_str(), "w");
    ASSERT_TRUE(f);
    fputs(kScript, f);
    fclose(f);
  }
  pe::PeOptions dll;
  dll.fileVersion = {4, 0, 1, 0};
  dll.productVersion = {4, 0, 0, 0};
  dll.strings = {{"CompanyName", "Telvaro"}, {"FileVersion", "4.0.1.0"}};
  pe::PeOptions exe64 = dll;
  exe64.pe32plus = true;
  exe64.dll = false;
  exe64.fileVersion = {65535, 1, 2, 65534};
  exe64.strings = {};
  pe::PeOptions bare = dll;
  bare.withVersion = false;
  struct Case {
    const char* what;
    pe::PeOptions options;
    std::string expected;
  } cases[] = {
      {"PE32 DLL", dll, "magic=10b;file=00040000.00010000 product=00040000.00000000;CompanyName=Telvaro;FileVersion=4.0.1.0"},
      {"PE32+ application", exe64, "magic=20b;file=ffff0001.0002fffe product=00040000.00000000"},
      {"no version resource", bare, "magic=10b;no version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case reuses one file name, and it is unlinked at the end of each pass.
    const std::string file = std::string(dir) + "/fixture.dll";
    ASSERT_TRUE(pe::WriteFileAtomically(file, pe::BuildPe(c.options)));
    std::string output;
    ASSERT_TRUE(RunCommand(Python() + " " + script + " " + file, &output)) << output;
    // Python's print ends with a newline, which the expected strings do not contain.
    if (!output.empty() && output.back() == '\n') output.pop_back();
    EXPECT_EQ(output, c.expected);
    unlink(file.c_str());
  }
  unlink(script.c_str());
  rmdir(dir);
}

}  // namespace
