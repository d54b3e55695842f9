/*
 * Adds one key=value line to one section of an INI-format file through TextFileFilter. FilterLine
 * follows the section headers, inserts the line before the header after the wanted section, and
 * stops the run when the exact line is already there, which discards the copy; otherwise AtEnd
 * appends the line.
 */
#include "profile/profile_key_writer.h"

ProfileKeyWriter::ProfileKeyWriter(const char* path) { m_strFile = path; }

BOOL ProfileKeyWriter::SetKey(const char* section, const char* key, const char* value) {
  m_strSection = section;
  m_strKey = key;
  m_strValue = value;
  m_strKeyLine.Format("%s=%s\n", key, value);
  Open(m_strFile);
  Run();
  return 1;
}

BOOL ProfileKeyWriter::FilterLine() {
  // Taken before the line is looked at, so the header that ends the wanted section still counts as
  // inside it.
  const BOOL inSection = m_strSection.CompareNoCase(m_strCurrentSection) == 0;
  CString trimmed = m_strLine;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  if (!trimmed.IsEmpty() && trimmed[0] == '[') {
    if (!inSection) {
      // Drops the first and last characters: "[rename]" (8 long) gives Mid(1, 6), which is
      // "rename".
      m_strCurrentSection = trimmed.Mid(1, trimmed.GetLength() - 2);
    } else {
      // The wanted section ends here without the line: it goes in before this header.
      WriteText(m_strKeyLine);
      m_bDone = TRUE;
    }
  } else if (inSection) {
    const int equals = m_strLine.Find('=');
    if (equals >= 0) {
      CString lineKey = m_strLine.Left(equals);
      lineKey.TrimLeft();
      CString lineValue = m_strLine.Mid(equals + 1);
      // Also trims the line break that ReadLine leaves on the line.
      lineValue.TrimRight();
      if (lineKey.CompareNoCase(m_strKey) == 0 && lineValue.CompareNoCase(m_strValue) == 0) m_bStop = TRUE;
    }
  }
  return TRUE;
}

void ProfileKeyWriter::AtEnd() {
  if (m_bDone) return;
  // A last line without its line break would otherwise run on into what is appended.
  if (!m_strLine.IsEmpty() && m_strLine[m_strLine.GetLength() - 1] != '\n') WriteText("\n");
  if (m_strSection.CompareNoCase(m_strCurrentSection) != 0) {
    CString header;
    header.Format("[%s]\n", static_cast<LPCSTR>(m_strSection));
    WriteText(header);
  }
  WriteText(m_strKeyLine);
}
