/*
 * Installs one archive entry. PrepareDestination resolves the entry's destination number through
 * the application's destination table, creates the directory and points the output at a unique
 * temporary name. The source's Extract then writes the data there. PutInPlace uses FindExisting
 * and ShouldReplace to move the file into place, drop it, or schedule it for the next restart. A
 * CException thrown during extraction or placement passes through DiscardTemporary before it is
 * rethrown.
 */
#include "install/install_entry.h"

#include "app/setup_app.h"
#include "errors/exceptions.h"
#include "install/file_version_info.h"
#include "profile/file_entry.h"
#include "profile/setup_profile.h"
#include "profile/move_file_at_restart.h"

namespace {

// Temporary names tried in the destination directory before giving up.
const int kTemporaryNameAttempts = 1000;

}  // namespace

InstallEntry::InstallEntry(FileEntry& source) : ArchiveEntry(source), m_pSource(&source) {}

InstallEntry::~InstallEntry() = default;

void InstallEntry::Install() {
  // Destination -1 returns before anything is created, so no directory or temporary file appears
  // for such an entry.
  if (GetDestination() == -1) return;
  PrepareDestination();
  try {
    m_pSource->Extract(*this);
    PutInPlace();
  } catch (CException*) {
    DiscardTemporary();
    throw;
  }
  SetupApp* app = GetSetupApp();
  // The program-item table is looked up with the file name in lowercase.
  if (app->m_pProgramItems) {
    CString name = GetFileNamePart();
    name.MakeLower();
    if (ProgramItem* item = app->m_pProgramItems->Lookup(name)) item->m_strTarget = m_destinationPath.GetPath();
  }
}

void InstallEntry::PrepareDestination() {
  SetupApp* app = GetSetupApp();
  const Destination* destination = app->m_pDestinations ? app->m_pDestinations->Find(GetDestination()) : nullptr;
  // A number the script never defined, or a directory nobody set, is damage in the
  // setup files; following it would put the file wherever the current directory is.
  if (!destination || destination->m_strPath.IsEmpty()) throw new CInstallProfileException(1);

  Path directory;
  directory.SetFolder(destination->m_strPath);
  // The directory is created before a unique name is looked for in it and before extraction opens
  // the output there.
  directory.EnsureDirectory(TRUE);

  m_destinationPath = directory;
  m_destinationPath.SetFileName(GetFileNamePart());
  m_temporaryPath = m_destinationPath;
  // Up to 1000 candidate names are tried; when every one is taken, the directory is reported as
  // full.
  if (!m_temporaryPath.MakeUniqueName(TRUE, kTemporaryNameAttempts)) {
    AfxThrowFileException(CFileException::directoryFull, -1, directory);
  }
  SetOutputPath(m_temporaryPath);
}

BOOL InstallEntry::FindExisting(Path& existing) const {
  SHORT number = GetDestination();
  // For -2 and -3 the Windows directory is checked first, then the System directory, and the first
  // hit is used; m_destinationPath itself is not checked for these two.
  if (number == -2 || number == -3) {
    for (int kind : {Path::kWindowsDirectory, Path::kSystemDirectory}) {
      Path candidate(kind);
      candidate.SetFileName(m_destinationPath.GetFileName());
      if (candidate.Exists()) {
        existing = candidate;
        return TRUE;
      }
    }
    return FALSE;
  }
  existing = m_destinationPath;
  return existing.Exists();
}

void InstallEntry::PutInPlace() {
  Path existing;
  if (FindExisting(existing)) {
    // When the existing copy stays, only the temporary file is deleted and the destination is left
    // untouched.
    if (!ShouldReplace(existing)) {
      m_temporaryPath.Delete(TRUE);
      return;
    }
    // A failed delete leads to the restart path: the rename is scheduled, and the temporary file
    // stays under its own name until then.
    if (!existing.Delete(TRUE)) {
      // In use: the new copy waits under its temporary name until Windows starts again.
      MoveFileAtRestart(m_temporaryPath, existing);
      GetSetupApp()->m_bRestartNeeded = TRUE;
      return;
    }
  }
  // This point is reached when there was no existing copy or it was deleted.
  if (!m_temporaryPath.MoveTo(m_destinationPath)) {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_destinationPath);
  }
}

BOOL InstallEntry::ShouldReplace(const Path& existing) const {
  FileVersionInfo existingVersion;
  FileVersionInfo newVersion;
  BOOL existingHas = existingVersion.Load(existing);
  BOOL newHas = newVersion.Load(m_temporaryPath);
  // Four cases: only the existing file versioned keeps it; only the new one versioned replaces;
  // both versioned replaces only when the new version is strictly greater; neither versioned
  // replaces only when the new file has the later modification time.
  if (existingHas && !newHas) return FALSE;
  if (!existingHas && newHas) return TRUE;
  if (existingHas && newHas) return newVersion.IsNewerThan(existingVersion);
  return m_temporaryPath.ModificationTime() > existing.ModificationTime();
}

void InstallEntry::DiscardTemporary() {
  // The output is closed before the delete is attempted, and Abort raises nothing, so cleanup
  // inside the catch cannot throw over the original exception.
  if (IsOpen()) CStdioFile::Abort();  // closes without raising
  m_temporaryPath.Delete(TRUE);
}
