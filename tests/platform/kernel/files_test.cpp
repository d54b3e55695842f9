// Files on the machine: handles, sharing, read-only, in use, full disks, moving.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/kernel/file_ops.h"
#include "platform/kernel/kernel.h"
#include "tests/support/host_files.h"
#include "tests/support/temp_machine.h"

using test_support::HostExists;
using test_support::ListHost;
using test_support::ReadHost;
using test_support::WriteHost;

namespace {

// Share defaults to 0, so the handle admits no other opens. No security attributes or template are
// passed.
HANDLE Open(const char* path, DWORD access, DWORD disposition, DWORD share = 0) {
  return CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reports success only when the whole string went out in one call, so a write that is refused or
// short counts as a failure.
bool Write(HANDLE h, const std::string& data) {
  DWORD written = 0;
  BOOL ok = WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
  return ok && written == data.size();
}

// Free bytes are sectors per cluster times bytes per sector times free clusters. A failed call
// yields ~0, which cannot match any expected count.
uint64_t FreeBytes(const char* root) {
  DWORD spc = 0, bps = 0, free = 0, total = 0;
  if (!GetDiskFreeSpaceA(root, &spc, &bps, &free, &total)) return ~0ull;
  return uint64_t{spc} * bps * free;
}

class Files : public testing::Test {
 protected:
  // Builds the host path behind a C: name, so tests can seed and inspect files directly on the
  // host.
  std::string C(const std::string& relative) { return temp_.HostPath("drive_c/" + relative); }
  TempMachine temp_;
};

}  // namespace

// A null content_after means the file must not exist after the open. An existing file opened with
// CREATE_ALWAYS succeeds, reports ERROR_ALREADY_EXISTS and is emptied.
TEST_F(Files, CreateDispositions) {
  struct Case {
    bool exists;
    DWORD disposition;
    bool opens;
    DWORD error;
    const char* content_after;
  } cases[] = {
      {false, CREATE_NEW, true, 0, ""},
      {true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {false, CREATE_ALWAYS, true, 0, ""},
      {true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {true, OPEN_EXISTING, true, 0, "old"},
      {false, OPEN_ALWAYS, true, 0, ""},
      {true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {true, TRUNCATE_EXISTING, true, 0, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(C("F.TXT"));
    if (c.exists) WriteHost(C("F.TXT"), "old");
    // A non-zero sentinel proves that every call sets the last error, including 0 on success.
    SetLastError(12345);
    HANDLE h = Open("C:\\F.TXT", GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.disposition << " " << c.exists;
    EXPECT_EQ(GetLastError(), c.error) << c.disposition << " " << c.exists;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    EXPECT_EQ(HostExists(C("F.TXT")), c.content_after != nullptr);
    if (c.content_after) {
      EXPECT_EQ(ReadHost(C("F.TXT")), c.content_after);
    }
  }
  // A missing parent directory gives ERROR_PATH_NOT_FOUND. Opening a directory as a file gives
  // ERROR_ACCESS_DENIED.
  EXPECT_EQ(Open("C:\\NODIR\\F.TXT", GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open("C:\\WINDOWS", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Open("C:\\a|b", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST_F(Files, ReadWriteSeekAndSize) {
  HANDLE h = Open("C:\\DATA.BIN", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(Write(h, "Hello, machine"));
  // "Hello, machine" is 14 bytes. Seeking to 7 leaves exactly "machine" for the read.
  EXPECT_EQ(GetFileSize(h, nullptr), 14u);
  EXPECT_EQ(SetFilePointer(h, 7, nullptr, FILE_BEGIN), 7u);
  char buffer[32] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(std::string(buffer, read), "machine");
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
  EXPECT_EQ(read, 0u);  // at the end: success, nothing read

  // From the end of 14 bytes, -3 gives 11. Moving 20 back from 11 would reach -9, so that seek
  // fails with ERROR_NEGATIVE_SEEK.
  EXPECT_EQ(SetFilePointer(h, -3, nullptr, FILE_END), 11u);
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  LONG high = 0;
  EXPECT_EQ(SetFilePointer(h, 5, &high, FILE_BEGIN), 5u);
  EXPECT_EQ(high, 0);
  // Truncates at the pointer, 5, so the host file holds "Hello" after the close.
  ASSERT_TRUE(SetEndOfFile(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 5u);
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(ReadHost(C("DATA.BIN")), "Hello");

  // The handle is gone; a second close and any use fail cleanly.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ReadFile(h, buffer, 1, &read, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // A handle value that was never opened is also rejected.
  EXPECT_EQ(GetFileSize(reinterpret_cast<HANDLE>(0x1234), nullptr), INVALID_FILE_SIZE);
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
}

TEST_F(Files, AccessIsChecked) {
  WriteHost(C("R.TXT"), "data");
  HANDLE r = Open("C:\\R.TXT", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  ASSERT_NE(r, INVALID_HANDLE_VALUE);
  // written is preset to 1 to show that a refused write resets it to 0.
  DWORD written = 1;
  EXPECT_FALSE(WriteFile(r, "x", 1, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(written, 0u);
  EXPECT_FALSE(SetEndOfFile(r));
  CloseHandle(r);
  // A write-only handle must refuse reads. The host contents are still "data" after both attempts.
  HANDLE w = Open("C:\\R.TXT", GENERIC_WRITE, OPEN_EXISTING);
  char c;
  DWORD read;
  EXPECT_FALSE(ReadFile(w, &c, 1, &read, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(w);
  EXPECT_EQ(ReadHost(C("R.TXT")), "data");
}

TEST_F(Files, ShareModes) {
  struct Case {
    // The second open fails either when it asks for access the first does not share, or when it
    // denies access the first already holds. An example is the row where the first handle writes
    // and the second shares only reading.
    DWORD first_access, first_share, second_access, second_share;
    bool second_opens;
  } cases[] = {
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
      {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
      {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
      {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // 2nd denies write
      {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
      {GENERIC_READ | GENERIC_WRITE, 0, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, false},
  };
  WriteHost(C("S.TXT"), "x");
  for (const Case& c : cases) {
    HANDLE a = Open("C:\\S.TXT", c.first_access, OPEN_EXISTING, c.first_share);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    // The lower-case name shows that sharing is tracked per file, whatever spelling opens it.
    HANDLE b = Open("C:\\s.txt", c.second_access, OPEN_EXISTING, c.second_share);
    EXPECT_EQ(b != INVALID_HANDLE_VALUE, c.second_opens)
        << c.first_access << "/" << c.first_share << " then " << c.second_access << "/" << c.second_share;
    if (b == INVALID_HANDLE_VALUE) EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    else CloseHandle(b);
    CloseHandle(a);
  }
  // An open file cannot be deleted or moved unless it was opened to allow it.
  HANDLE a = Open("C:\\S.TXT", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  // A handle opened without FILE_SHARE_DELETE blocks both delete and move. With that flag, the
  // delete succeeds while the handle is still open.
  EXPECT_FALSE(DeleteFileA("C:\\S.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(MoveFileA("C:\\S.TXT", "C:\\T.TXT"));
  CloseHandle(a);
  a = Open("C:\\S.TXT", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_DELETE);
  EXPECT_TRUE(DeleteFileA("C:\\S.TXT"));
  CloseHandle(a);
}

TEST_F(Files, ReadOnlyFilesRefuseChange) {
  WriteHost(C("RO.TXT"), "keep");
  WriteHost(C("OTHER.TXT"), "other");
  ASSERT_TRUE(SetFileAttributesA("C:\\RO.TXT", FILE_ATTRIBUTE_READONLY));
  struct stat st;
  ASSERT_EQ(stat(C("RO.TXT").c_str(), &st), 0);
  // Setting READONLY clears every host write bit.
  EXPECT_EQ(st.st_mode & 0222, 0u);  // the host's write bits are the attribute
  EXPECT_EQ(GetFileAttributesA("C:\\RO.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));

  struct Case {
    const char* what;
    std::function<BOOL()> attempt;
    DWORD error;
  } cases[] = {
      {"delete", [] { return DeleteFileA("C:\\RO.TXT"); }, ERROR_ACCESS_DENIED},
      {"open for writing", [] {
         HANDLE h = Open("C:\\RO.TXT", GENERIC_WRITE, OPEN_EXISTING);
         return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
       }, ERROR_ACCESS_DENIED},
      {"create always", [] {
         HANDLE h = Open("C:\\RO.TXT", GENERIC_READ, CREATE_ALWAYS);
         return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
       }, ERROR_ACCESS_DENIED},
      {"copy onto", [] { return CopyFileA("C:\\OTHER.TXT", "C:\\RO.TXT", FALSE); }, ERROR_ACCESS_DENIED},
      {"move onto, replacing", [] {
         return platform::MoveFileWithFlags("C:\\OTHER.TXT", "C:\\RO.TXT", MOVEFILE_REPLACE_EXISTING);
       }, ERROR_ACCESS_DENIED},
  };
  // Each attempt must fail with ERROR_ACCESS_DENIED and leave "keep" in place. This covers
  // replacement by copy and by move as well as direct writes.
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.attempt()) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    EXPECT_EQ(ReadHost(C("RO.TXT")), "keep") << c.what;
  }
  // Read-only still allows reading, and clearing the attribute lets the delete through.
  HANDLE h = Open("C:\\RO.TXT", GENERIC_READ, OPEN_EXISTING);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributesA("C:\\RO.TXT", FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesA("C:\\RO.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA("C:\\RO.TXT"));
}

TEST_F(Files, FilesInUseCannotBeDeletedOrReplaced) {
  WriteHost(C("WINDOWS/SYSTEM/SHARED.DLL"), "old dll");
  WriteHost(C("NEW.DLL"), "new dll");
  // The delete below names the file in lower case, so the in-use mark matches regardless of case.
  temp_.SetInUse("C:\\WINDOWS\\SYSTEM\\SHARED.DLL");
  struct Case {
    const char* what;
    std::function<BOOL()> attempt;
  } cases[] = {
      {"delete", [] { return DeleteFileA("c:\\windows\\system\\shared.dll"); }},
      {"open for writing", [] {
         HANDLE h = Open("C:\\WINDOWS\\SYSTEM\\SHARED.DLL", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ);
         return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
       }},
      {"create always", [] {
         HANDLE h = Open("C:\\WINDOWS\\SYSTEM\\SHARED.DLL", GENERIC_READ, CREATE_ALWAYS, FILE_SHARE_READ);
         return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
       }},
      {"truncate", [] {
         HANDLE h = Open("C:\\WINDOWS\\SYSTEM\\SHARED.DLL", GENERIC_WRITE, TRUNCATE_EXISTING, FILE_SHARE_READ);
         return h == INVALID_HANDLE_VALUE ? FALSE : CloseHandle(h);
       }},
      {"copy onto", [] { return CopyFileA("C:\\NEW.DLL", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL", FALSE); }},
      {"move onto, replacing", [] {
         return platform::MoveFileWithFlags("C:\\NEW.DLL", "C:\\WINDOWS\\SYSTEM\\SHARED.DLL",
                                            MOVEFILE_REPLACE_EXISTING);
       }},
      {"move away", [] { return MoveFileA("C:\\WINDOWS\\SYSTEM\\SHARED.DLL", "C:\\OLD.DLL"); }},
  };
  // Every attempt fails with ERROR_SHARING_VIOLATION rather than access denied. Neither the in-use
  // file nor the would-be replacement changes.
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_FALSE(c.attempt()) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << c.what;
    EXPECT_EQ(ReadHost(C("WINDOWS/SYSTEM/SHARED.DLL")), "old dll") << c.what;
    EXPECT_EQ(ReadHost(C("NEW.DLL")), "new dll") << c.what;
  }
  // Reading it is fine, as Windows lets programs read loaded modules.
  HANDLE h = Open("C:\\WINDOWS\\SYSTEM\\SHARED.DLL", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // Copying from the in-use file works. No host entry with ".~" in its name may remain in C's root
  // afterwards.
  EXPECT_TRUE(CopyFileA("C:\\WINDOWS\\SYSTEM\\SHARED.DLL", "C:\\COPY.DLL", TRUE));
  EXPECT_EQ(ListHost(C("")).find(".~"), std::string::npos);
}

TEST_F(Files, DiskFullWritesNothingPastTheLimit) {
  // D holds 10000 bytes, and EXISTING takes 1000 of them, leaving 9000.
  temp_.SetDrive('D', DRIVE_FIXED, "drive_d", 10000);
  WriteHost(temp_.HostPath("drive_d/EXISTING"), std::string(1000, 'e'));
  HANDLE h = Open("D:\\OUT.BIN", GENERIC_WRITE, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  std::string block(4096, 'x');
  EXPECT_TRUE(Write(h, block));
  EXPECT_TRUE(Write(h, block));
  DWORD written = 99;
  // After two blocks, OUT.BIN uses 8192 bytes and 808 remain. The third block is refused whole,
  // writing 0 bytes rather than the 808 that would fit.
  EXPECT_FALSE(WriteFile(h, block.data(), 4096, &written, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(GetFileSize(h, nullptr), 8192u);
  // 1000 + 8192 + 808 = 10000, so even one more byte is refused.
  EXPECT_TRUE(Write(h, std::string(808, 'y')));  // exactly fills the drive
  EXPECT_FALSE(Write(h, "z"));
  // Overwriting inside the file needs no room.
  SetFilePointer(h, 0, nullptr, FILE_BEGIN);
  EXPECT_TRUE(Write(h, "overwrite"));
  // Growing by seeking past the end and truncating is refused too.
  SetFilePointer(h, 20000, nullptr, FILE_BEGIN);
  // Extending to 20000 is refused, so the size stays 8192 + 808 = 9000, as checked after the
  // close.
  EXPECT_FALSE(SetEndOfFile(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  CloseHandle(h);
  EXPECT_EQ(std::filesystem::file_size(temp_.HostPath("drive_d/OUT.BIN")), 9000u);

  // Copies and moves that do not fit leave nothing behind.
  WriteHost(C("BIG.BIN"), std::string(5000, 'b'));
  // 5000 bytes cannot fit when 0 are free. The listing below shows neither the copy nor the move
  // left a partial BIG.BIN on D, and the source stays on C.
  EXPECT_FALSE(CopyFileA("C:\\BIG.BIN", "D:\\BIG.BIN", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_FALSE(MoveFileA("C:\\BIG.BIN", "D:\\BIG.BIN"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(ListHost(temp_.HostPath("drive_d")), "EXISTING;OUT.BIN;");
  EXPECT_EQ(ReadHost(C("BIG.BIN")), std::string(5000, 'b'));

  // Deleting gives the room back.
  EXPECT_EQ(FreeBytes("D:\\"), 0u);
  EXPECT_TRUE(DeleteFileA("D:\\OUT.BIN"));
  EXPECT_EQ(FreeBytes("D:\\"), 8192u);  // 9000 bytes, in whole 4096-byte clusters
  // The 5000 bytes fit into the 9000 now free, and the move removes the source from C.
  EXPECT_TRUE(MoveFileA("C:\\BIG.BIN", "D:\\BIG.BIN"));
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_d/BIG.BIN")), std::string(5000, 'b'));
  EXPECT_FALSE(HostExists(C("BIG.BIN")));
  // Replacing by CREATE_ALWAYS frees the old contents first.
  h = Open("D:\\BIG.BIN", GENERIC_WRITE, CREATE_ALWAYS);
  EXPECT_TRUE(Write(h, std::string(8000, 'n')));
  CloseHandle(h);
}

TEST_F(Files, FreeSpaceFollowsCapacity) {
  struct Case {
    UINT type;
    uint64_t capacity;
    uint64_t used;
    DWORD sectors_per_cluster, free_clusters, total_clusters;
  } cases[] = {
      {DRIVE_FIXED, 1 << 20, 0, 8, 256, 256},
      {DRIVE_FIXED, 1 << 20, 5000, 8, 254, 256},  // 1043576 free bytes
      {DRIVE_REMOVABLE, 1457664, 0, 1, 2847, 2847},
      {DRIVE_REMOVABLE, 1457664, 1000, 1, 2845, 2847},
      {DRIVE_FIXED, 10ull << 30, 0, 8, 524287, 524287},  // capped at 2 GB
  };
  for (const Case& c : cases) {
    // The drive directory is cleared each round so that earlier usage does not carry over.
    std::filesystem::remove_all(temp_.HostPath("drive_e"));
    temp_.SetDrive('E', c.type, "drive_e", c.capacity);
    // The file sits in a subdirectory, so usage includes nested files.
    if (c.used) WriteHost(temp_.HostPath("drive_e/sub/used.bin"), std::string(c.used, 'u'));
    DWORD spc = 0, bps = 0, free = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("E:\\", &spc, &bps, &free, &total));
    EXPECT_EQ(bps, 512u);
    EXPECT_EQ(spc, c.sectors_per_cluster) << c.capacity;
    EXPECT_EQ(free, c.free_clusters) << c.capacity << " " << c.used;
    EXPECT_EQ(total, c.total_clusters) << c.capacity;
  }
  // Drives without a capacity report the host's space, still within 2 GB.
  DWORD spc = 0, bps = 0, free = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &free, &total));
  EXPECT_LE(uint64_t{free} * spc * bps, 0x7FFFFFFFu);
  EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\", &spc, &bps, &free, &total));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DRIVE));
}

TEST_F(Files, MoveFile) {
  temp_.SetDrive('D', DRIVE_FIXED, "drive_d");
  WriteHost(C("A.TXT"), "a");
  WriteHost(C("B.TXT"), "b");
  // A target that differs only in case still counts as existing, and both files are kept.
  EXPECT_FALSE(MoveFileA("C:\\A.TXT", "C:\\b.txt"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ReadHost(C("A.TXT")), "a");
  EXPECT_EQ(ReadHost(C("B.TXT")), "b");

  struct Case {
    const char* from;
    const char* to;
    DWORD error;
  } failures[] = {
      {"C:\\NONE.TXT", "C:\\X.TXT", ERROR_FILE_NOT_FOUND},
      {"C:\\NODIR\\A.TXT", "C:\\X.TXT", ERROR_PATH_NOT_FOUND},
      {"C:\\A.TXT", "C:\\NODIR\\X.TXT", ERROR_PATH_NOT_FOUND},
      {"C:\\A.TXT", "C:\\X|.TXT", ERROR_INVALID_NAME},
      {"C:\\WINDOWS", "D:\\WINDOWS", ERROR_NOT_SAME_DEVICE},
  };
  for (const Case& c : failures) {
    EXPECT_FALSE(MoveFileA(c.from, c.to)) << c.from << " -> " << c.to;
    EXPECT_EQ(GetLastError(), c.error) << c.from << " -> " << c.to;
  }

  // Across drives, with its attributes.
  ASSERT_TRUE(SetFileAttributesA("C:\\A.TXT", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  // The file's attributes travel with it, and they read back under a different-case name on D.
  ASSERT_TRUE(MoveFileA("C:\\A.TXT", "D:\\Moved.txt"));
  EXPECT_FALSE(HostExists(C("A.TXT")));
  EXPECT_EQ(ReadHost(temp_.HostPath("drive_d/Moved.txt")), "a");
  EXPECT_EQ(GetFileAttributesA("D:\\MOVED.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA("C:\\A.TXT"), INVALID_FILE_ATTRIBUTES);

  // Only the case of the name changes.
  ASSERT_TRUE(MoveFileA("C:\\B.TXT", "C:\\b.txt"));
  // C's root now holds only WINDOWS and b.txt: A.TXT went to D and B.TXT was renamed in place.
  EXPECT_EQ(ListHost(C("")), "WINDOWS;b.txt;");

  // Directories move within a drive.
  ASSERT_TRUE(CreateDirectoryA("C:\\OLD", nullptr));
  WriteHost(C("OLD/IN.TXT"), "in");
  // The directory is found by its lower-case name, and its contents move with it.
  ASSERT_TRUE(MoveFileA("C:\\old", "C:\\NEW"));
  EXPECT_EQ(ReadHost(C("NEW/IN.TXT")), "in");

  // Replacing, through the flags MoveFileExA has.
  WriteHost(C("R1"), "1");
  WriteHost(C("R2"), "2");
  EXPECT_TRUE(platform::MoveFileWithFlags("C:\\R1", "C:\\R2", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadHost(C("R2")), "1");
  // With flag 0 a cross-drive move fails, unlike MoveFileA above, which copied the file across
  // drives.
  EXPECT_FALSE(platform::MoveFileWithFlags("C:\\R2", "D:\\R2", 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
}

TEST_F(Files, CopyFile) {
  WriteHost(C("SRC.TXT"), "source");
  ASSERT_TRUE(SetFileAttributesA("C:\\SRC.TXT", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(CopyFileA("C:\\SRC.TXT", "C:\\DST.TXT", TRUE));
  EXPECT_EQ(ReadHost(C("DST.TXT")), "source");
  // The copy keeps the source's attributes and its last-write time.
  EXPECT_EQ(GetFileAttributesA("C:\\DST.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(std::filesystem::last_write_time(C("DST.TXT")), std::filesystem::last_write_time(C("SRC.TXT")));
  WriteHost(C("SRC.TXT"), "changed");
  // With fail_if_exists TRUE, an existing target is refused and keeps the old copy. FALSE
  // overwrites it.
  EXPECT_FALSE(CopyFileA("C:\\SRC.TXT", "C:\\DST.TXT", TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadHost(C("DST.TXT")), "source");
  EXPECT_TRUE(CopyFileA("C:\\SRC.TXT", "C:\\DST.TXT", FALSE));
  EXPECT_EQ(ReadHost(C("DST.TXT")), "changed");
  EXPECT_FALSE(CopyFileA("C:\\NONE.TXT", "C:\\X.TXT", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileA("C:\\SRC.TXT", "C:\\NODIR\\X.TXT", FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The failed copies created no X.TXT.
  EXPECT_EQ(ListHost(C("")), "DST.TXT;SRC.TXT;WINDOWS;");
}

TEST_F(Files, Attributes) {
  WriteHost(C("F.TXT"), "x");
  struct Case {
    DWORD set;
    DWORD get;
  } cases[] = {
      {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
      {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE},
      {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN},
      {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY,
       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY},
      {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetFileAttributesA("C:\\F.TXT", c.set));
    // Attributes are read back through a lower-case name.
    EXPECT_EQ(GetFileAttributesA("c:\\f.txt"), c.get) << c.set;
  }
  SetFileAttributesA("C:\\F.TXT", FILE_ATTRIBUTE_NORMAL);
  // Writing a file sets its archive bit again.
  HANDLE h = Open("C:\\F.TXT", GENERIC_WRITE, OPEN_EXISTING);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesA("C:\\F.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  // A directory reports only FILE_ATTRIBUTE_DIRECTORY.
  EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("C:\\NONE"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA("C:\\NODIR\\NONE"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // Deleting a file forgets its attributes: a new file of that name starts afresh.
  SetFileAttributesA("C:\\F.TXT", FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(DeleteFileA("C:\\F.TXT"));
  // The recreated file carries only ARCHIVE, not the HIDDEN set before the delete.
  h = Open("C:\\F.TXT", GENERIC_WRITE, CREATE_NEW);
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesA("C:\\F.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  // The creating handle can write even though the new file is read-only. ARCHIVE is added to the
  // requested attributes.
  h = CreateFileA("C:\\G.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN, nullptr);
  EXPECT_TRUE(Write(h, "written through a read-only new file"));
  CloseHandle(h);
  EXPECT_EQ(GetFileAttributesA("C:\\G.TXT"),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
}

TEST_F(Files, FileTimes) {
  HANDLE h = Open("C:\\T.TXT", GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
  FILETIME set;  // 1999-12-31 23:59:58 UTC
  // FILETIME counts 100-nanosecond ticks from 1601. The seconds are shifted by the
  // 11644473600-second gap to 1970, multiplied by 10^7, and then split into low and high DWORDs.
  uint64_t ticks = (946684798ull + 11644473600ull) * 10000000ull;
  set.dwLowDateTime = static_cast<DWORD>(ticks);
  set.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &set));
  FILETIME got = {};
  ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &got));
  EXPECT_EQ(got.dwLowDateTime, set.dwLowDateTime);
  EXPECT_EQ(got.dwHighDateTime, set.dwHighDateTime);
  CloseHandle(h);
  struct stat st;
  ASSERT_EQ(stat(C("T.TXT").c_str(), &st), 0);
  // The last-write time lands on the host's mtime as whole Unix seconds.
  EXPECT_EQ(st.st_mtime, 946684798);
}

TEST_F(Files, Directories) {
  EXPECT_TRUE(CreateDirectoryA("C:\\NEW", nullptr));
  // Directory names collide regardless of case, and a missing parent is not created.
  EXPECT_FALSE(CreateDirectoryA("C:\\new", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryA("C:\\A\\B", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  WriteHost(C("NEW/F.TXT"), "x");
  EXPECT_FALSE(RemoveDirectoryA("C:\\NEW"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // RemoveDirectoryA on a file gives ERROR_DIRECTORY, and DeleteFileA on a directory gives
  // ERROR_ACCESS_DENIED.
  EXPECT_FALSE(RemoveDirectoryA("C:\\NEW\\F.TXT"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(DeleteFileA("C:\\NEW"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileA("C:\\NEW\\F.TXT"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\NEW"));
  // Removing an already-removed directory gives ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(RemoveDirectoryA("C:\\NEW"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, DrivesAndWindowsDirectories) {
  temp_.SetDrive('E', DRIVE_CDROM, "cd");
  struct Case {
    const char* root;
    UINT type;
  } cases[] = {
      {"A:\\", DRIVE_REMOVABLE}, {"c:\\", DRIVE_FIXED}, {"C:", DRIVE_FIXED},
      {"E:\\", DRIVE_CDROM},     {"Z:\\", DRIVE_REMOTE}, {"Q:\\", DRIVE_NO_ROOT_DIR},
      {"C:\\WINDOWS\\", DRIVE_NO_ROOT_DIR},
  };
  // "C:" without a separator is accepted. A subdirectory or an unmapped letter reports
  // DRIVE_NO_ROOT_DIR.
  for (const Case& c : cases) EXPECT_EQ(GetDriveTypeA(c.root), c.type) << c.root;
  // Bit n stands for the letter 'A'+n: A=0, C=2, E=4 and Z=25. No other letters are mapped in this
  // test.
  EXPECT_EQ(GetLogicalDrives(), (1u << 0) | (1u << 2) | (1u << 4) | (1u << 25));

  char buffer[MAX_PATH];
  // Lengths exclude the NUL: 10 and 17, and 16 for the temp path, which includes its trailing
  // backslash.
  EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), 10u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS");
  EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 17u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
  EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 16u);
  EXPECT_STREQ(buffer, "C:\\WINDOWS\\TEMP\\");
  char small[5] = "....";
  // "C:\WINDOWS" needs 10 characters plus a NUL. The buffer is left untouched.
  EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), 11u);  // too small: the size needed
  EXPECT_STREQ(small, "....");
  // A trailing backslash is accepted when reading attributes.
  EXPECT_EQ(GetFileAttributesA("C:\\WINDOWS\\TEMP\\"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}
