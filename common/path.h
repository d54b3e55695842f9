// A full DOS/Windows path, taken apart and rebuilt with the C library's split-path and
// make-path rules, with the file-system questions and changes the setup needs.
//
// A directory is held with its file-name part empty, that is ending in a backslash,
// so that SetFileName puts a file below it.
#pragma once

#include "platform/framework/framework.h"
#include "platform/windows.h"

class Path {
 public:
  // Special kinds for the constructor.
  enum Kind {
    kCurrentDirectory = 0,
    kWindowsDirectory = 1,
    kSystemDirectory = 2,
    kProgramDirectory = 3,
    kTempDirectory = 4,
  };

  Path() = default;
  Path(const char* text) : m_strPath(text ? text : "") {}
  Path(const CString& text) : m_strPath(text) {}
  // One of the Kind directories, ending in a backslash; any other kind gives an empty path.
  explicit Path(int kind);

  const CString& GetPath() const { return m_strPath; }
  operator LPCSTR() const { return m_strPath; }
  Path& operator=(const char* text) {
    m_strPath = text ? text : "";
    return *this;
  }

  // ---- Parts ----------------------------------------------------------------------
  CString GetDrive() const;      // letter without colon
  CString GetDirectory() const;  // without drive and trailing backslash ("\" gives "")
  CString GetFolder() const;     // drive, colon and directory: the folder a file lies in
  CString GetFileName() const;   // base name and extension
  CString GetBaseName() const;   // without extension
  CString GetExtension() const;  // without its dot

  // The whole path becomes the running program's module file name (at most 260 chars).
  void SetToModuleFile();
  void SetDrive(const char* letter);
  void SetDirectory(const char* directory);
  // Drive and directory from `folder` (a backslash is appended when missing).
  void SetFolder(const char* folder);
  void SetBaseName(const char* name);
  void SetExtension(const char* ext);
  // The whole file-name part replaced by `name` (base and extension).
  void SetFileName(const char* name);
  // `name` added as a further directory level; an empty name adds nothing.
  void AppendDirectory(const char* name);
  // Removes the last directory level, storing it in *removed when given. False when the
  // directory has no level left to remove.
  BOOL Up(CString* removed = nullptr);
  // The root directory of the path's drive, such as "C:\".
  CString Root() const;

  // ---- File system ----------------------------------------------------------------
  // True when a directory search for the path finds anything.
  BOOL Exists() const;
  // True when a search for "*.*" in the path's folder finds anything.
  BOOL HasEntries() const;
  // True when the folder part can be made the current directory. The previous current
  // directory is restored afterwards, so callers see no side effect.
  BOOL IsDirectory() const;
  // Deletes the file, clearing its read-only attribute first when asked; true on success.
  BOOL Delete(BOOL clearReadOnly) const;
  // Renames (moves) the file to `target`; true on success.
  BOOL MoveTo(const char* target) const;
  // Last-modification time in seconds since 1970; 0 when it cannot be read.
  long ModificationTime() const;
  // Creates the directory (the path without its trailing backslash), and with
  // `recursive` every missing parent first; true when it exists afterwards.
  BOOL CreateDirectory(BOOL recursive) const;
  // CreateDirectory; on failure throws the framework file exception for the C library's
  // current error.
  void EnsureDirectory(BOOL recursive) const;
  // Gives the path a fresh 8-hex-digit base name (extension kept). With `retry`, tries up
  // to `attempts` names until one does not exist: true when one was found, false when all
  // existed (the path keeps the last name tried). Without `retry` the first name is taken.
  BOOL MakeUniqueName(BOOL retry, int attempts);
  // Free bytes and bytes per cluster of the path's drive; 0 when the query fails.
  DWORD FreeBytes() const;
  DWORD ClusterBytes() const;
  UINT DriveType() const;
  BOOL IsRemovable() const;

 private:
  struct Parts;
  Parts Split() const;
  void Rebuild(const Parts& parts);

  CString m_strPath;
};

// The first `length` characters of five pseudo-random values printed as four lower-case
// hexadecimal digits each, the last value drawn printed first.
CString MakeTempName(int length);

// Formats into `out` through a 512-character buffer; longer results are cut, never
// overrun. Returns the length formatted.
int FormatText(CString& out, const char* format, ...);
// Loads the format from the string table and formats it as FormatText does; false (and
// `out` untouched) when the string does not exist.
BOOL FormatResource(CString& out, UINT id, ...);

// True when the platform identifier has the NT bit set.
BOOL IsWindowsNT();
