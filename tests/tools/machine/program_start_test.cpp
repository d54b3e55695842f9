// Starting programs of the machine: CreateProcessA and WinExec run a host program or script
// found under its DOS name, with the command line's arguments and the current directory given,
// and refuse what the host cannot run with the Windows error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module_search.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"
#include "tools/pe/pe_writer.h"

namespace {

using test_support::HostExists;
using test_support::ReadHost;
using test_support::WriteHost;

constexpr UINT kShow = 5;  // SW_SHOW

// A program that writes its arguments and working directory to `out`.
void WriteProgram(const std::string& host, const std::string& out, mode_t mode = 0755) {
  // The script prints each argument followed by |, then its working directory, into out.part and
  // renames that to out, so the file appears only once complete.
  WriteHost(host, "#!/bin/sh\nfor a in \"$@\"; do printf '%s|' \"$a\"; done > '" + out + ".part'\npwd >> '" + out +
                      ".part'\nmv '" + out + ".part' '" + out + "'\n");
  // Passing 0644 leaves out the run bit, for the refusal tests.
  chmod(host.c_str(), mode);
}

// What the program wrote, once it has run (it runs on its own; give it a few seconds).
std::string WaitFor(const std::string& out) {
  // Polls up to 500 times 10 ms, about five seconds; removing the file afterwards makes the next
  // case wait for its own output.
  for (int i = 0; i < 500 && !HostExists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string text = ReadHost(out);
  unlink(out.c_str());
  return text;
}

TEST(ProgramStart, RunsTheProgramWithItsArgumentsAndDirectory) {
  TempMachine machine;
  const std::string out = machine.HostPath("out.txt");
  // The host path uses lower-case bin while the current directory below is set as BIN, so DOS
  // names reach host files whatever their case.
  WriteProgram(machine.HostPath("drive_c/VARNOK/bin/vozuduvi.exe"), out);
  const std::string c = machine.DriveC();
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\VARNOK\\BIN"));
  struct Case {
    const char* what;
    const char* application;
    const char* commandLine;
    const char* directory;
    // What the script writes: each argument with a trailing |, then the host working directory;
    // with a null directory the program runs in the caller's current directory.
    std::string written;
  } cases[] = {
      {"the finish page's launch", "C:\\VARNOK\\bin\\vozuduvi.exe", "C:\\VARNOK\\bin\\vozuduvi.exe -r", nullptr,
       "-r|" + c + "/VARNOK/bin\n"},
      {"found in the current directory, .EXE added", nullptr, "vozuduvi -u -y", "C:\\WINDOWS",
       "-u|-y|" + c + "/WINDOWS\n"},
      {"quoted program and arguments", nullptr, "\"C:\\varnok\\BIN\\VOZUDUVI.EXE\" \"a b\" c\\\"d \\\\x", "C:\\",
       "a b|c\"d|\\\\x|" + c + "\n"},
      {"code page 1252 argument", nullptr, "vozuduvi.exe caf\xe9", nullptr, "caf\xc3\xa9|" + c + "/VARNOK/bin\n"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    // CreateProcessA takes a writable command line, so a copy held in a std::string is passed
    // rather than the literal.
    std::string line = t.commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    ASSERT_TRUE(CreateProcessA(t.application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, t.directory,
                               &startup, &info))
        << GetLastError();
    EXPECT_GT(info.dwProcessId, 0u);
    // Both handles must close successfully, showing the call handed back real handles.
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    EXPECT_EQ(WaitFor(out), t.written);
  }
  // WinExec reports success with a value above 31; it gives no directory, so the program runs in
  // C:\VARNOK\BIN.
  EXPECT_GT(WinExec("vozuduvi.exe -w", kShow), 31u);
  EXPECT_EQ(WaitFor(out), "-w|" + c + "/VARNOK/bin\n");
}

TEST(ProgramStart, RefusesWhatTheHostCannotRun) {
  TempMachine machine;
  const std::string out = machine.HostPath("out.txt");
  // NORUN.EXE lacks the run bit, REAL.EXE is a PE file that the host cannot run, and GOOD.EXE
  // runs; only the missing-directory cases use GOOD.EXE.
  WriteProgram(machine.HostPath("drive_c/A/NORUN.EXE"), out, 0644);
  pe::PeOptions windowsProgram;
  windowsProgram.dll = false;
  ASSERT_TRUE(pe::WriteFileAtomically(machine.HostPath("drive_c/A/REAL.EXE"), pe::BuildPe(windowsProgram)));
  chmod(machine.HostPath("drive_c/A/REAL.EXE").c_str(), 0755);
  WriteProgram(machine.HostPath("drive_c/A/GOOD.EXE"), out);
  struct Case {
    const char* what;
    const char* commandLine;
    const char* directory;
    DWORD error;
    // WinExec's return for the same command line, which carries its failure as a small number
    // instead of the last error.
    UINT winExec;
  } cases[] = {
      {"missing program", "C:\\A\\NONE.EXE", nullptr, ERROR_FILE_NOT_FOUND, ERROR_FILE_NOT_FOUND},
      {"missing directory", "C:\\NODIR\\GOOD.EXE", nullptr, ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
      {"a Windows program", "C:\\A\\REAL.EXE", nullptr, ERROR_BAD_EXE_FORMAT, 11},
      {"no run bit", "C:\\A\\NORUN.EXE", nullptr, ERROR_ACCESS_DENIED, 0},
      {"missing current directory", "C:\\A\\GOOD.EXE", "C:\\NODIR", ERROR_DIRECTORY, 0},
      {"empty command line", "", nullptr, ERROR_INVALID_PARAMETER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string line = c.commandLine;
    STARTUPINFOA startup{};
    PROCESS_INFORMATION info{};
    SetLastError(0);
    EXPECT_FALSE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, c.directory, &startup,
                                &info));
    EXPECT_EQ(GetLastError(), c.error);
    // WinExec takes no directory, so it is checked only for cases that give none.
    if (!c.directory) {
      EXPECT_EQ(WinExec(c.commandLine, kShow), c.winExec);
    }
  }
  // No case may have started a program, so out never appears.
  EXPECT_FALSE(HostExists(out));
}

// SplitArguments needs no machine; backslashes are literal unless a quote follows, two backslashes
// before a quote give one, a doubled quote inside quotes gives a literal quote, "" gives an empty
// argument and tabs separate like spaces.
TEST(ProgramStart, ArgumentsSplitAsTheCRuntimeSplitsThem) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"", {}},
      {"  -r  ", {"-r"}},
      {"-u -y", {"-u", "-y"}},
      {"\"a b\" c", {"a b", "c"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\\\"x\\\"", {"\"x\""}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"C:\\DIR\\ \\\\server", {"C:\\DIR\\", "\\\\server"}},
      {"\"a \"\"q\"\" b\"", {"a \"q\" b"}},
      {"\"\"", {""}},
      {"tab\tsep", {"tab", "sep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(platform::SplitArguments(c.line), c.args);
  }
}

}  // namespace
