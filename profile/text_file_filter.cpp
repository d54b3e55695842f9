/*
 * Copies a text file line by line into a temporary file beside it, lets a subclass filter each
 * line, and puts the copy in place at the end. Open must run before Run. Run reads, filters and
 * copies, then either deletes the copy or replaces the file with it.
 */
#include "profile/text_file_filter.h"

#include "common/path.h"

namespace {

// ReadString stops one short of the buffer, so lines longer than 511 characters arrive in pieces.
const UINT kLineBuffer = 512;
const int kNameAttempts = 1000;

// Deletes a file, clearing its read-only attribute first; failures are not reported.
void DeleteWritable(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY);
  }
  DeleteFileA(path);
}

}  // namespace

TextFileFilter::TextFileFilter()
    : m_pInput(nullptr), m_pOutput(nullptr), m_bRunning(TRUE), m_bDone(FALSE), m_bStop(FALSE), m_bModified(FALSE) {}

TextFileFilter::~TextFileFilter() {
  delete m_pInput;
  delete m_pOutput;
}

void TextFileFilter::Open(const char* path) {
  m_strFile = path;
  Path temp(path);
  temp.MakeUniqueName(TRUE, kNameAttempts);
  m_strTempFile = temp.GetPath();

  m_pOutput = new CStdioFile(m_strTempFile, CFile::modeCreate | CFile::modeWrite | CFile::typeText);

  CStdioFile* input = new CStdioFile;
  CFileException error;
  if (input->Open(m_strFile, CFile::modeRead | CFile::typeText, &error)) {
    m_pInput = input;
    return;
  }
  delete input;
  // An absent file leaves the input null, so ReadLine returns false at once and only AtEnd writes.
  if (error.m_cause == CFileException::fileNotFound) return;
  // The file is there but cannot be read: copying nothing over it would lose it.
  m_pOutput->Abort();
  delete m_pOutput;
  m_pOutput = nullptr;
  DeleteWritable(m_strTempFile);
  throw new CFileException(error.m_cause, error.m_lOsError, m_strFile);
}

void TextFileFilter::Run() {
  BeforeRun();
  while (m_bRunning && ReadLine()) {
    BOOL copy = m_bDone ? TRUE : FilterLine();
    if (copy) WriteLine();
    if (m_bStop) break;
  }
  AtEnd();
  if (m_pInput) m_pInput->Close();
  if (m_pOutput) m_pOutput->Close();

  if (!m_bModified || m_bStop) {
    DeleteWritable(m_strTempFile);
    return;
  }
  // MoveFileA does not overwrite, so the old file must be gone first. With the base MakeBackupName
  // the backup name is the file itself, so this delete removes it.
  if (!m_strBackupFile.IsEmpty()) {
    DeleteWritable(m_strFile);
  } else {
    MakeBackupName();
    DeleteWritable(m_strBackupFile);
    MoveFileA(m_strFile, m_strBackupFile);
  }
  MoveFileA(m_strTempFile, m_strFile);
}

BOOL TextFileFilter::ReadLine() {
  if (!m_pInput) return FALSE;
  char buffer[kLineBuffer];
  if (!m_pInput->ReadString(buffer, kLineBuffer)) return FALSE;
  m_strLine = buffer;
  return TRUE;
}

// Copying alone never marks the copy modified, so a run that only copies is discarded.
void TextFileFilter::WriteLine() { m_pOutput->WriteString(m_strLine); }

void TextFileFilter::WriteText(const char* text) {
  m_pOutput->WriteString(text);
  m_bModified = TRUE;
}

void TextFileFilter::BeforeRun() {}

void TextFileFilter::AtEnd() {}

void TextFileFilter::MakeBackupName() { m_strBackupFile = m_strFile; }
