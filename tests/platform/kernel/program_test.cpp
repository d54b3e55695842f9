// The program's view of itself: version, module, command line, memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "platform/kernel/dos_path.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/program.h"
#include "tests/support/temp_machine.h"

TEST(Program, VersionFollowsTheMachine) {
  struct Case {
    bool nt;
    DWORD build;
    DWORD platform_id;
    DWORD version;
  } cases[] = {
      {false, 0x040003B6, VER_PLATFORM_WIN32_WINDOWS, 0xC0000004},
      {true, 1381, VER_PLATFORM_WIN32_NT, 0x05650004},
  };
  for (const Case& c : cases) {
    TempMachine temp;
    temp.SetNT(c.nt);
    OSVERSIONINFOA info;
    // Filling with 0x55 shows any field the call leaves unset, such as a szCSDVersion that must
    // come back empty.
    memset(&info, 0x55, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, c.build);
    EXPECT_EQ(info.dwPlatformId, c.platform_id);
    EXPECT_STREQ(info.szCSDVersion, "");
    // GetVersion packs the same data: the low byte is major version 4, and on NT the high word
    // 0x0565 is build 1381.
    EXPECT_EQ(GetVersion(), c.version);
    // A size field of 20 is too small for the structure, so the call fails.
    info.dwOSVersionInfoSize = 20;
    EXPECT_FALSE(GetVersionExA(&info));
  }
}

TEST(Program, ModuleFileNameIsTheExecutableInDos) {
  TempMachine temp;
  char exe[4096];
  // The host path of the running test binary, which the module file name must give in DOS form.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string host(exe, static_cast<size_t>(n));
  std::string dir = host.substr(0, host.rfind('/'));
  std::string base = host.substr(host.rfind('/') + 1);

  char name[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, name, sizeof name), 0u);
  EXPECT_EQ(std::string(name), platform::HostToDos(host));
  // With only the default drives, the binary is reached through Z:.
  EXPECT_EQ(std::string(name, 3), "Z:\\");

  // Beside the program, a mapped drive: the program is named through it.
  temp.SetDrive('Y', DRIVE_REMOVABLE, dir);
  // Once Y is rooted at the binary's folder, that deeper drive names the module.
  ASSERT_GT(GetModuleFileNameA(GetModuleHandleA(nullptr), name, sizeof name), 0u);
  EXPECT_EQ(std::string(name), "Y:\\" + base);
  EXPECT_EQ(GetModuleHandleA((base + ".").c_str()), GetModuleHandleA(nullptr));  // no extension
  EXPECT_EQ(GetModuleHandleA(("Y:\\" + base).c_str()), GetModuleHandleA(nullptr));

  platform::SetModuleFileNameOverride("A:\\_QUENDEL.EXE");
  // 15 is the length of the override, without the terminator.
  EXPECT_EQ(GetModuleFileNameA(nullptr, name, sizeof name), 15u);
  EXPECT_STREQ(name, "A:\\_QUENDEL.EXE");
  // Size 6 leaves room for five characters and the terminator.
  EXPECT_EQ(GetModuleFileNameA(nullptr, name, 6), 5u);  // cut, still terminated
  EXPECT_STREQ(name, "A:\\_Q");
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  EXPECT_EQ(GetModuleHandleA("_quendel.exe"), GetModuleHandleA(nullptr));
  EXPECT_EQ(GetModuleHandleA("_QUENDEL"), nullptr);  // that would be _QUENDEL.DLL
  EXPECT_EQ(GetModuleHandleA("OTHER.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // An empty override gives back the real name for later tests.
  platform::SetModuleFileNameOverride("");
}

TEST(Program, CommandLineAndStartupInfo) {
  TempMachine temp;
  // Until the program sets it: the module file name, then the host's arguments.
  std::string line = GetCommandLineA();
  std::string module = platform::ModuleFileName();
  // The default line begins with the module name, which is a Z: path.
  EXPECT_EQ(line.rfind(module, 0), 0u) << line;
  EXPECT_EQ(module.rfind("Z:\\", 0), 0u) << module;
  platform::SetCommandLine("A:\\_QUENDEL.EXE /B /D:C:\\SRC");
  EXPECT_STREQ(GetCommandLineA(), "A:\\_QUENDEL.EXE /B /D:C:\\SRC");
  STARTUPINFOA info;
  memset(&info, 0x55, sizeof info);
  GetStartupInfoA(&info);
  // Despite the 0x55 fill, cb, flags and title all come back set.
  EXPECT_EQ(info.cb, sizeof info);
  EXPECT_EQ(info.dwFlags, 0u);
  EXPECT_EQ(info.lpTitle, nullptr);
}

TEST(Program, GlobalMemory) {
  // GHND memory comes back zero-filled.
  HGLOBAL block = GlobalAlloc(GHND, 100);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 100u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_FALSE(GlobalUnlock(block));  // now unlocked
  EXPECT_EQ(GlobalFree(block), nullptr);
  int not_a_block = 0;
  // On a pointer that is not a block, GlobalSize gives 0 with ERROR_INVALID_HANDLE and GlobalFree
  // hands the pointer back.
  EXPECT_EQ(GlobalSize(&not_a_block), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalFree(&not_a_block), &not_a_block);
}
