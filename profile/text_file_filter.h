// TextFileFilter: rewrites a text file line by line through a filter.
//
// The file is copied into a fresh temporary file in the same directory; each line passes
// through FilterLine, which may insert text (WriteText) or ask to stop. At the end the copy
// takes the file's place, but only when something was written and nothing asked to stop;
// otherwise the temporary file is deleted and the file stays as it was.
#pragma once

#include "platform/framework/framework.h"

class TextFileFilter {
 public:
  TextFileFilter();
  // Closes and deletes input and output.
  virtual ~TextFileFilter();

  // Looks at the current line; returns true when it is to be copied.
  virtual BOOL FilterLine() = 0;
  // Copies the file through the filter and puts the copy in place (see the class comment).
  // Delete and rename failures at the end are not reported; a write error throws the
  // framework's file exception.
  virtual void Run();
  // Reads the next line, or the next 511 characters of a longer one, into the current line.
  // False at the end of the input (the current line keeps the last line read) or when the
  // input is not open.
  virtual BOOL ReadLine();
  // Writes the current line to the output unchanged.
  virtual void WriteLine();
  // Writes the text to the output and marks the copy modified.
  virtual void WriteText(const char* text);
  virtual void BeforeRun();
  virtual void AtEnd();
  // Sets the backup file to the file's own path: the old file is deleted, no backup stays.
  virtual void MakeBackupName();

  // Prepares the copy of the file at `path`: the output is created on a fresh temporary name
  // in the same directory (the framework's file exception leaves here when it cannot be);
  // the input is the file opened for reading, or none when the file does not exist, so that
  // the copy starts from nothing. A file that exists but cannot be read throws its file
  // exception (the temporary file is removed), rather than being replaced by a copy of
  // nothing.
  void Open(const char* path);

 protected:
  CString m_strFile;
  CString m_strTempFile;
  CString m_strBackupFile;
  CStdioFile* m_pInput;
  CStdioFile* m_pOutput;
  CString m_strLine;
  BOOL m_bRunning;
  BOOL m_bDone;
  BOOL m_bStop;
  BOOL m_bModified;

 private:
  TextFileFilter(const TextFileFilter&) = delete;
  TextFileFilter& operator=(const TextFileFilter&) = delete;
};
