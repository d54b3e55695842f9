/*
 * Moves an ArchiveReader on to the next volume when the entry being read continues past the
 * current one. OnEnd closes the volume, derives the next file name, has FindNextVolume locate it
 * beside the current one or in the next numbered diskette directory, then opens it and reads its
 * archive header before reading resumes.
 */
#include "archive/volume_reader.h"

#include <cstdlib>

#include "archive/volume_name.h"
#include "platform/windows.h"

namespace {

BOOL FileExists(LPCSTR path) {
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

VolumeReader::VolumeReader() : m_nVolume(1) {}

VolumeReader::~VolumeReader() = default;

BOOL VolumeReader::OnEnd() {
  if (IsOpen()) Close();
  // The file is closed even when reading stops here.
  if (!m_pCurrentEntry || m_pCurrentEntry->GetContinuation() == 0) return TRUE;
  CString name = NextVolumeName(FileNamePart(m_strPath));
  CString path;
  // A name whose last character cannot end a file name leaves path empty and is reported as not
  // found.
  if (!name.IsEmpty() && IsVolumeNameCharacter(static_cast<BYTE>(name[name.GetLength() - 1]))) {
    path = FindNextVolume(name);
  }
  if (path.IsEmpty()) {
    AfxThrowFileException(CFileException::fileNotFound, -1, DirectoryPart(m_strPath) + name);
  }
  // OpenRead replaces m_strPath, so the following change derives its name from this volume.
  OpenRead(path, TRUE);
  ReadHeader();
  ++m_nVolume;
  return FALSE;
}

CString VolumeReader::FindNextVolume(const CString& name) {
  CString directory = DirectoryPart(m_strPath);
  if (FileExists(directory + name)) return directory + name;
  // A copied diskette set: ...\DISK01\ -> ...\DISK02\.
  int length = directory.GetLength();
  if (length > 3 && (directory[length - 1] == '\\' || directory[length - 1] == '/')) {
    char digits[3] = {directory[length - 3], directory[length - 2], '\0'};
    int number = std::atoi(digits);
    // The digit checks catch what atoi accepts, such as " 5"; 99 is excluded because 100 needs
    // three digits.
    if (number > 0 && number < 99 && digits[0] >= '0' && digits[0] <= '9' &&
        digits[1] >= '0' && digits[1] <= '9') {
      const char next[3] = {static_cast<char>('0' + (number + 1) / 10),
                            static_cast<char>('0' + (number + 1) % 10), '\0'};
      // "X\DISK01\" with name "b.a02" gives "X\DISK02\b.a02".
      CString sibling = directory.Left(length - 3) + next + directory.Right(1) + name;
      if (FileExists(sibling)) return sibling;
    }
  }
  return CString();
}
