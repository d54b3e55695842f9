/*
 * Tests CFile and CStdioFile against files on the machine's drives: the text-mode translation
 * between LF and CR LF, reads of any piece size, line reads with and without a maximum, byte
 * positions, open, share and disk-full failures, remove and rename, and status times and
 * attributes. Files are written through the framework and their bytes checked straight from the
 * host through HostPath, which places a C: path under the machine folder named by an environment
 * variable. The framework throws exceptions as pointers, so every catch releases them with Delete.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "expect_exception.h"
#include "test_machine.h"

namespace {

// Runs `body`, expecting it to throw a CFileException* with `cause`; returns the
// exception's OS error and file name for further checks.
template <class F>
std::pair<LONG, std::string> ExpectFileException(F body, int cause, const char* what) {
  try {
    body();
  } catch (CException* e) {
    std::pair<LONG, std::string> details(0, "");
    // The class is checked before the downcast, so any other exception is reported as a failure
    // rather than misread as a file exception.
    CFileException* fe = e->IsKindOf(RUNTIME_CLASS(CFileException))
                             ? static_cast<CFileException*>(e)
                             : nullptr;
    EXPECT_NE(fe, nullptr) << what << ": " << e->GetRuntimeClass()->m_lpszClassName;
    if (fe != nullptr) {
      EXPECT_EQ(fe->m_cause, cause) << what << " (OS error " << fe->m_lOsError << ")";
      details = {fe->m_lOsError, static_cast<LPCSTR>(fe->m_strFileName)};
    }
    // Reached on both branches, so every caught exception is released.
    e->Delete();
    return details;
  }
  // Reached only when body returned without throwing.
  ADD_FAILURE() << what << ": nothing thrown";
  return {0, ""};
}

class FileTest : public ::testing::Test {
 protected:
  // Creating a folder that already exists just fails, so only its absence stops the test.
  void SetUp() override {
    CreateDirectoryA("C:\\FWTEST", nullptr);
    ASSERT_NE(GetFileAttributesA("C:\\FWTEST"), INVALID_FILE_ATTRIBUTES);
  }

  // The host file behind a DOS path on C:, for checking bytes without the framework.
  static std::filesystem::path HostPath(const std::string& underC) {
    std::string relative = underC;
    for (char& ch : relative)
      if (ch == '\\') ch = '/';
    // For example, "FWTEST/TEXT.INI" becomes <machine>/drive_c/FWTEST/TEXT.INI.
    return std::filesystem::path(std::getenv("QUENDEL_MACHINE")) / "drive_c" / relative;
  }
  static std::string HostBytes(const std::string& underC) {
    std::ifstream in(HostPath(underC), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A plain CFile writes the bytes unchanged, so tests control every CR and LF exactly.
  static void MakeFile(const char* dosPath, const std::string& bytes) {
    CFile file(dosPath, CFile::modeCreate | CFile::modeWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
  }
  // CR LF -> LF, every other byte kept: what a text-mode reader must deliver.
  static std::string TextOf(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
      // A CR is dropped only when an LF follows it, so "a\rb\r\n" becomes "a\rb\n" and a trailing
      // CR stays.
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      out.push_back(bytes[i]);
    }
    return out;
  }
};

TEST_F(FileTest, TextModeRoundTrip) {
  {
    // In text mode each LF is written as CR LF, and Write translates just as WriteString does.
    CStdioFile out("C:\\FWTEST\\TEXT.INI", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    out.WriteString("[rename]\n");
    out.WriteString("C:\\A.DLL=C:\\B.TMP\n");
    out.Write("x\ry\n", 4);  // a lone CR is written as it is
    out.WriteString("last");
    out.Close();
  }
  EXPECT_EQ(HostBytes("FWTEST/TEXT.INI"), "[rename]\r\nC:\\A.DLL=C:\\B.TMP\r\nx\ry\r\nlast");

  CStdioFile in("C:\\FWTEST\\TEXT.INI", CFile::modeRead | CFile::typeText);
  std::vector<std::string> lines;
  CString line;
  while (in.ReadString(line)) lines.emplace_back(line, line.GetLength());
  EXPECT_EQ(lines, (std::vector<std::string>{"[rename]", "C:\\A.DLL=C:\\B.TMP", "x\ry", "last"}));
  EXPECT_FALSE(in.ReadString(line));
  // At end of file the string is emptied as well as false being returned.
  EXPECT_TRUE(line.IsEmpty());
  in.Close();  // opened without a share flag, it admits no second opener

  CStdioFile binary("C:\\FWTEST\\TEXT.INI", CFile::modeRead | CFile::typeBinary);
  ASSERT_TRUE(binary.ReadString(line));
  // Only the LF is removed in binary mode; the CR stays in the line.
  EXPECT_EQ(line, "[rename]\r");  // binary mode keeps the CR
}

// A fixed seed makes the bytes the same on every run. The pair at 4095/4096 splits across a buffer
// boundary, and the last byte is a CR with nothing after it.
TEST_F(FileTest, TextReadsMatchTheTranslationForEveryPieceSize) {
  // Random CR / LF / letters, with a CR LF pair straddling the 4096-byte buffer.
  std::mt19937 random(1234);
  std::string bytes;
  for (int i = 0; i < 12000; ++i) bytes.push_back("ab\r\n"[random() % 4]);
  bytes[4095] = '\r';
  bytes[4096] = '\n';
  bytes.back() = '\r';  // a CR at the very end stays
  MakeFile("C:\\FWTEST\\RANDOM.TXT", bytes);

  // The piece sizes lie below, at and above the 4096-byte buffer; 20000 is larger than the whole
  // file. A short read marks the end.
  for (UINT piece : {1u, 3u, 4095u, 4096u, 5000u, 20000u}) {
    for (bool text : {true, false}) {
      CStdioFile in("C:\\FWTEST\\RANDOM.TXT",
                    CFile::modeRead | (text ? CFile::typeText : CFile::typeBinary));
      std::string got;
      std::vector<char> buffer(piece);
      for (;;) {
        UINT n = in.Read(buffer.data(), piece);
        got.append(buffer.data(), n);
        if (n < piece) break;
      }
      EXPECT_EQ(got, text ? TextOf(bytes) : bytes) << "piece " << piece << (text ? " text" : " binary");
      // The position counts file bytes (12000) even though a text read delivers fewer characters.
      EXPECT_EQ(in.GetPosition(), bytes.size()) << "piece " << piece;
      EXPECT_EQ(in.Read(buffer.data(), piece), 0u);
    }
  }
}

// nMax counts the terminator, so each piece holds at most nMax-1 characters. For 1200 x's with
// 512, that gives 511 + 511 + 178, and the LF joins the last piece. The '#' at index nMax catches
// writes past the limit.
TEST_F(FileTest, ReadStringWithAMaximumDeliversLongLinesInPieces) {
  struct Case {
    const char* what;
    std::string bytes;
    UINT nMax;
    std::vector<std::string> pieces;
  };
  const std::string longLine(1200, 'x');
  const Case cases[] = {
      {"long line", "short\n" + longLine + "\nend", 512,
       {"short\n", std::string(511, 'x'), std::string(511, 'x'), std::string(178, 'x') + "\n", "end"}},
      {"CR LF split by the maximum", "ab\r\ncd\r\n", 3, {"ab", "\n", "cd", "\n"}},
      {"one character at a time", "ab\n", 2, {"a", "b", "\n"}},
      {"lone CR", "a\rb\r\n", 512, {"a\rb\n"}},
      {"empty lines", "\r\n\r\n", 512, {"\n", "\n"}},
      {"empty file", "", 512, {}},
  };
  for (const Case& c : cases) {
    MakeFile("C:\\FWTEST\\LINES.TXT", c.bytes);
    CStdioFile in("C:\\FWTEST\\LINES.TXT", CFile::modeRead | CFile::typeText);
    std::vector<std::string> pieces;
    std::vector<char> buffer(c.nMax + 1, '#');
    while (in.ReadString(buffer.data(), c.nMax) != nullptr) {
      // Stops the loop if the reader never reports the end.
      ASSERT_LT(pieces.size(), 100u) << c.what;
      pieces.emplace_back(buffer.data());
      EXPECT_EQ(buffer[c.nMax], '#') << c.what << ": wrote past the maximum";
    }
    EXPECT_EQ(pieces, c.pieces) << c.what;
    // A null return also leaves an empty string in the buffer.
    EXPECT_EQ(buffer[0], '\0') << c.what << ": the end leaves an empty text";
  }
}

TEST_F(FileTest, ReadStringIntoACStringTakesWholeLines) {
  const std::string exact(256, 'e');  // the size of the reader's own pieces
  const std::string longer(600, 'l');
  // 600 bytes span several of the reader's pieces, and the exact-size line ends the file without a
  // newline.
  MakeFile("C:\\FWTEST\\WHOLE.TXT", longer + "\r\n" + exact);
  CStdioFile in("C:\\FWTEST\\WHOLE.TXT", CFile::modeRead);  // text is the default
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(std::string(line), longer);
  ASSERT_TRUE(in.ReadString(line));  // a last line without newline is not lost
  EXPECT_EQ(std::string(line), exact);
  EXPECT_FALSE(in.ReadString(line));
}

TEST_F(FileTest, PositionsAreByteOffsets) {
  MakeFile("C:\\FWTEST\\POS.TXT", "ab\r\ncd\r\nef");
  CStdioFile file("C:\\FWTEST\\POS.TXT", CFile::modeReadWrite | CFile::typeText);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "ab");
  // Position 4 is the raw offset after "ab\r\n", not the three translated characters.
  EXPECT_EQ(file.GetPosition(), 4u);
  file.WriteString("XY");  // goes where reading stopped, not where the buffer ended
  EXPECT_EQ(file.GetPosition(), 6u);
  ASSERT_TRUE(file.ReadString(line));
  // XY overwrote "cd", so reading resumes at the CR LF that follows it, giving an empty line.
  EXPECT_EQ(line, "");
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "ef");
  file.SeekToBegin();
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, "ab");
  // The overwrite left the length at 10.
  EXPECT_EQ(file.GetLength(), 10u);
  file.Close();
  EXPECT_EQ(HostBytes("FWTEST/POS.TXT"), "ab\r\nXY\r\nef");
}

TEST_F(FileTest, BinaryFileInArchivePieces) {
  std::string bytes;
  // i * 7 cut to a char cycles through every byte value, including CR and LF, which binary mode
  // must keep.
  for (int i = 0; i < 10000; ++i) bytes.push_back(static_cast<char>(i * 7));
  MakeFile("C:\\FWTEST\\DATA.BIN", bytes);
  CStdioFile in("C:\\FWTEST\\DATA.BIN", CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
  EXPECT_EQ(in.GetLength(), 10000u);
  std::string got;
  char buffer[4096];
  std::vector<UINT> sizes;
  for (;;) {
    UINT n = in.Read(buffer, sizeof buffer);
    sizes.push_back(n);
    got.append(buffer, n);
    if (n == 0) break;
  }
  // 4096 + 4096 + 1808 = 10000, and the read at the end returns 0.
  EXPECT_EQ(sizes, (std::vector<UINT>{4096, 4096, 1808, 0}));
  EXPECT_EQ(got, bytes);
  // Eight bytes before the end is offset 9992.
  in.Seek(-8, CFile::end);
  EXPECT_EQ(in.Read(buffer, 100), 8u);
  EXPECT_EQ(std::string(buffer, 8), bytes.substr(9992));
}

TEST_F(FileTest, OpenFailuresFillTheException) {
  MakeFile("C:\\FWTEST\\LOCKED.TXT", "r/o");
  ASSERT_TRUE(SetFileAttributesA("C:\\FWTEST\\LOCKED.TXT", FILE_ATTRIBUTE_READONLY));
  struct Case {
    const char* name;
    UINT flags;
    int cause;
    // A listed error must match exactly; a 0 entry still needs a nonzero error, checked below.
    LONG osError;  // 0: any
  };
  const Case cases[] = {
      {"C:\\FWTEST\\MISSING.TXT", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {"C:\\NODIR\\FILE.TXT", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {"C:\\NODIR\\FILE.TXT", CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
       ERROR_PATH_NOT_FOUND},
      {"C:\\FWTEST\\LOCKED.TXT", CFile::modeWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED},
      {"Q:\\UNMAPPED.TXT", CFile::modeRead, CFileException::badPath, 0},
      {"", CFile::modeRead, CFileException::badPath, 0},
  };
  for (const Case& c : cases) {
    CFileException e;
    CFile file;
    EXPECT_FALSE(file.Open(c.name, c.flags, &e)) << c.name;
    EXPECT_EQ(e.m_cause, c.cause) << c.name << " (OS error " << e.m_lOsError << ")";
    if (c.osError != 0) {
      EXPECT_EQ(e.m_lOsError, c.osError) << c.name;
    }
    EXPECT_NE(e.m_lOsError, 0) << c.name;
    EXPECT_STREQ(e.m_strFileName, c.name);
    // A failed Open leaves no handle behind.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_FALSE(file.Open(c.name, c.flags)) << "without an exception object";
  }
  // The constructor reports the same failure by throwing, carrying the OS error and the name.
  auto details = ExpectFileException(
      [] { CStdioFile file("C:\\FWTEST\\MISSING.TXT", CFile::modeRead); },
      CFileException::fileNotFound, "constructor");
  EXPECT_EQ(details.first, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(details.second, "C:\\FWTEST\\MISSING.TXT");
  // Cleared again, because MakeFile opens the file for writing.
  SetFileAttributesA("C:\\FWTEST\\LOCKED.TXT", FILE_ATTRIBUTE_NORMAL);
}

// The second open needs the first's share mode to admit its access, and its own share mode to
// admit the first's access. The last case fails for that second reason. shareCompat refuses others
// here like shareExclusive.
TEST_F(FileTest, ShareFlagsDecideWhoElseMayOpen) {
  MakeFile("C:\\FWTEST\\SHARED.TXT", "s");
  struct Case {
    UINT first;
    UINT second;
    bool secondOpens;
  };
  const UINT read = CFile::modeRead, write = CFile::modeWrite;
  const Case cases[] = {
      {read | CFile::shareCompat, read | CFile::shareDenyNone, false},
      {read | CFile::shareExclusive, read | CFile::shareDenyNone, false},
      {read | CFile::shareDenyNone, read | CFile::shareDenyNone, true},
      {read | CFile::shareDenyNone, write | CFile::shareDenyNone, true},
      {read | CFile::shareDenyWrite, read | CFile::shareDenyNone, true},
      {read | CFile::shareDenyWrite, write | CFile::shareDenyNone, false},
      {write | CFile::shareDenyRead, write | CFile::shareDenyNone, true},
      {write | CFile::shareDenyRead, read | CFile::shareDenyNone, false},
      {read | CFile::shareDenyNone, read | CFile::shareDenyWrite, true},
      {write | CFile::shareDenyNone, read | CFile::shareDenyWrite, false},
  };
  for (const Case& c : cases) {
    // Scoped to the loop body, so it closes before the next case opens.
    CFile first("C:\\FWTEST\\SHARED.TXT", c.first);
    CFile second;
    CFileException e;
    EXPECT_EQ(second.Open("C:\\FWTEST\\SHARED.TXT", c.second, &e) != FALSE, c.secondOpens)
        << std::hex << c.first << " then " << c.second;
    if (!c.secondOpens) {
      EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
      EXPECT_EQ(e.m_lOsError, ERROR_SHARING_VIOLATION);
    }
  }
}

TEST_F(FileTest, ModeCreateTruncatesUnlessNoTruncate) {
  MakeFile("C:\\FWTEST\\KEEP.TXT", "0123456789");
  {
    // modeNoTruncate keeps the 10 existing bytes, and the write appends after SeekToEnd.
    CFile keep("C:\\FWTEST\\KEEP.TXT", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(keep.GetLength(), 10u);
    keep.SeekToEnd();
    keep.Write("AB", 2);
  }
  EXPECT_EQ(HostBytes("FWTEST/KEEP.TXT"), "0123456789AB");
  { CFile truncate("C:\\FWTEST\\KEEP.TXT", CFile::modeCreate | CFile::modeWrite); }
  EXPECT_EQ(HostBytes("FWTEST/KEEP.TXT"), "");
  {
    CFile file("C:\\FWTEST\\KEEP.TXT", CFile::modeReadWrite);
    file.Write("abcdef", 6);
    // Cutting below the position moves the position to the new end, from 6 to 3.
    file.SetLength(3);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetPosition(), 3u);
  }
  EXPECT_EQ(HostBytes("FWTEST/KEEP.TXT"), "abc");
}

TEST_F(FileTest, WriteOnAFullDiskThrowsDiskFull) {
  CreateDirectoryA("D:\\OUT", nullptr);
  CStdioFile file("D:\\OUT\\BIG.DAT", CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
  // The first write fills half of drive D, so the second, 100 bytes more than the other half,
  // cannot fit.
  std::string chunk(framework_test::kDriveDCapacity / 2, 'z');
  file.Write(chunk.data(), static_cast<UINT>(chunk.size()));
  auto details = ExpectFileException(
      [&] { file.Write(chunk.data(), static_cast<UINT>(chunk.size()) + 100); },
      CFileException::diskFull, "second write");
  // The exception names the file being written.
  EXPECT_NE(details.second.find("BIG.DAT"), std::string::npos) << details.second;
}

TEST_F(FileTest, RemoveAndRenameErrors) {
  MakeFile("C:\\FWTEST\\ONE.TXT", "1");
  MakeFile("C:\\FWTEST\\TWO.TXT", "2");
  ExpectFileException([] { CFile::Remove("C:\\FWTEST\\NONE.TXT"); }, CFileException::fileNotFound,
                      "remove missing");
  ExpectFileException([] { CFile::Remove("C:\\INUSE.DLL"); }, CFileException::sharingViolation,
                      "remove in use");
  // Rename refuses to replace an existing file.
  ExpectFileException([] { CFile::Rename("C:\\FWTEST\\ONE.TXT", "C:\\FWTEST\\TWO.TXT"); },
                      CFileException::accessDenied, "rename onto an existing file");
  CFile::Rename("C:\\FWTEST\\ONE.TXT", "C:\\FWTEST\\THREE.TXT");
  EXPECT_EQ(GetFileAttributesA("C:\\FWTEST\\ONE.TXT"), INVALID_FILE_ATTRIBUTES);
  CFile::Remove("C:\\FWTEST\\THREE.TXT");
  EXPECT_EQ(GetFileAttributesA("C:\\FWTEST\\THREE.TXT"), INVALID_FILE_ATTRIBUTES);
}

// Reading a closed file throws invalidFile, while Close and Abort on it do nothing. Duplicate is
// not supported, and seeking before offset 0 throws badSeek.
TEST_F(FileTest, ClosedFilesAndUnsupportedOperations) {
  CFile file;
  char buffer[4];
  ExpectFileException([&] { file.Read(buffer, sizeof buffer); }, CFileException::invalidFile,
                      "read from a closed file");
  file.Close();  // closing a closed file is harmless
  file.Abort();
  MakeFile("C:\\FWTEST\\DUP.TXT", "d");
  CFile open("C:\\FWTEST\\DUP.TXT", CFile::modeRead);
  EXPECT_THROWS_KIND(open.Duplicate(), CNotSupportedException);
  ExpectFileException([&] { open.Seek(-5, CFile::begin); }, CFileException::badSeek,
                      "seek before the start");
}

TEST_F(FileTest, Names) {
  MakeFile("C:\\FWTEST\\NAMES.TXT", "n");
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\FWTEST"));
  // The path is built from the current directory plus the name as given.
  CFile file("names.txt", CFile::modeRead);  // the path keeps the case it was given in
  EXPECT_EQ(std::string(file.GetFileName()), "names.txt");
  EXPECT_EQ(std::string(file.GetFileTitle()), "names");
  EXPECT_EQ(std::string(file.GetFilePath()), "C:\\FWTEST\\names.txt");
  file.Close();
  EXPECT_TRUE(file.GetFilePath().IsEmpty());
  // Restores the current directory for the tests that follow.
  SetCurrentDirectoryA("C:\\");
}

TEST_F(FileTest, StatusTimesAndAttributes) {
  MakeFile("C:\\FWTEST\\STAT.TXT", "12345");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus("C:\\FWTEST\\STAT.TXT", status));
  EXPECT_EQ(status.m_size, 5);
  EXPECT_STREQ(status.m_szFullName, "C:\\FWTEST\\STAT.TXT");
  EXPECT_EQ(status.m_attribute & CFile::readOnly, 0);
  EXPECT_NE(status.m_mtime.GetTime(), 0);

  struct Step {
    int64_t mtime;
    BYTE attribute;
  };
  // Read-only on, time changed while read-only, read-only off with a new time.
  const Step steps[] = {
      {1000000000, CFile::readOnly | CFile::archive},
      {1100000000, CFile::readOnly | CFile::archive},
      {1200000000, CFile::archive},
      {946684800, CFile::hidden},
  };
  // Each step rereads the status, changes only the time and the attributes, and checks both. The
  // 0x3F mask keeps the readOnly, hidden, system, volume, directory and archive bits. The second
  // step shows the time changes even while the file is read-only.
  for (const Step& step : steps) {
    CFileStatus wanted;
    ASSERT_TRUE(CFile::GetStatus("C:\\FWTEST\\STAT.TXT", wanted));
    wanted.m_mtime = CTime(step.mtime);
    wanted.m_attribute = step.attribute;
    CFile::SetStatus("C:\\FWTEST\\STAT.TXT", wanted);
    CFileStatus now;
    ASSERT_TRUE(CFile::GetStatus("C:\\FWTEST\\STAT.TXT", now));
    EXPECT_EQ(now.m_mtime.GetTime(), step.mtime);
    EXPECT_EQ(now.m_attribute & 0x3F, step.attribute) << "attributes after " << step.mtime;
  }

  CFileStatus keepTime;
  ASSERT_TRUE(CFile::GetStatus("C:\\FWTEST\\STAT.TXT", keepTime));
  // A zero time leaves the file's time alone, so it keeps the last step's 946684800 while the
  // attributes are cleared.
  keepTime.m_mtime = CTime();  // 0: the time is left alone
  keepTime.m_attribute = CFile::normal;
  CFile::SetStatus("C:\\FWTEST\\STAT.TXT", keepTime);
  CFileStatus now;
  ASSERT_TRUE(CFile::GetStatus("C:\\FWTEST\\STAT.TXT", now));
  EXPECT_EQ(now.m_mtime.GetTime(), 946684800);
  EXPECT_EQ(now.m_attribute & 0x3F, 0);

  CFile open("C:\\FWTEST\\STAT.TXT", CFile::modeReadWrite);
  open.SeekToEnd();
  open.Write("678", 3);
  CFileStatus mine;
  // An open file's status already reflects the unclosed write: 5 + 3 = 8 bytes.
  ASSERT_TRUE(open.GetStatus(mine));
  EXPECT_EQ(mine.m_size, 8);
  EXPECT_STREQ(mine.m_szFullName, "C:\\FWTEST\\STAT.TXT");

  EXPECT_FALSE(CFile::GetStatus("C:\\FWTEST\\NONE.TXT", status));
  // A wildcard name is refused rather than matched.
  EXPECT_FALSE(CFile::GetStatus("C:\\FWTEST\\*.TXT", status));
  EXPECT_FALSE(CFile::GetStatus("", status));
  ExpectFileException([] { CFile::SetStatus("C:\\FWTEST\\NONE.TXT", CFileStatus()); },
                      CFileException::fileNotFound, "status of a missing file");
}

}  // namespace
