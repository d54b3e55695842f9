// CString: the framework's 8-bit string of the ANSI code page, with value semantics.
//
// A CString built from a zero-terminated text ends at its first zero byte; one built
// from a pointer and a length keeps exactly that many bytes. The text is always
// followed by a zero byte, so the LPCTSTR conversion can be handed to any C function.
//
// Positions are zero-based ints. Operations that take a position or a count clamp it to
// the string (Mid, Left, Right, Insert, Delete, Find with a start); GetAt and SetAt with
// a position outside the text throw CInvalidArgException*. A failed allocation throws
// CMemoryException*.
#pragma once

#include <compare>
#include <cstdarg>
#include <memory>

#include "platform/kernel/types.h"

class CString {
 public:
  CString();
  CString(const CString& stringSrc);
  CString(CString&& stringSrc) noexcept;
  // A NULL text is the empty string; a value below 0x10000 is a string table id
  // (MAKEINTRESOURCE), loaded as LoadString does.
  CString(LPCSTR lpsz);
  CString(const unsigned char* psz);
  CString(LPCSTR lpch, int nLength);
  CString(char ch, int nRepeat = 1);
  ~CString();

  int GetLength() const { return m_nDataLength; }
  BOOL IsEmpty() const { return m_nDataLength == 0; }
  void Empty();

  // GetAt accepts positions 0 to GetLength(); at GetLength() it returns the terminating
  // zero. SetAt accepts 0 to GetLength() - 1.
  char GetAt(int nIndex) const;
  char operator[](int nIndex) const { return GetAt(nIndex); }
  void SetAt(int nIndex, char ch);
  operator LPCSTR() const { return c_str(); }

  CString& operator=(const CString& stringSrc);
  CString& operator=(CString&& stringSrc) noexcept;
  CString& operator=(LPCSTR lpsz);
  CString& operator=(const unsigned char* psz);
  CString& operator=(char ch);

  CString& operator+=(const CString& string);
  CString& operator+=(LPCSTR lpsz);
  CString& operator+=(char ch);

  friend CString operator+(const CString& string1, const CString& string2);
  friend CString operator+(const CString& string, LPCSTR lpsz);
  friend CString operator+(LPCSTR lpsz, const CString& string);
  friend CString operator+(const CString& string, char ch);
  friend CString operator+(char ch, const CString& string);

  // Byte-wise comparison (strcmp): < 0, 0 or > 0.
  int Compare(LPCSTR lpsz) const;
  // Case-insensitive comparison in the ANSI code page (lstrcmpiA).
  int CompareNoCase(LPCSTR lpsz) const;
  // Comparison in the collating order of the ANSI code page (lstrcmpA).
  int Collate(LPCSTR lpsz) const;

  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  // The leading characters that are all in (SpanIncluding) / none in (SpanExcluding) the set.
  CString SpanIncluding(LPCSTR lpszCharSet) const;
  CString SpanExcluding(LPCSTR lpszCharSet) const;

  void MakeUpper();
  void MakeLower();
  void MakeReverse();

  // Without an argument these remove blanks, tabs and line ends; with one, every
  // occurrence of the character or of any character of the set.
  void TrimRight();
  void TrimRight(char chTarget);
  void TrimRight(LPCSTR lpszTargets);
  void TrimLeft();
  void TrimLeft(char chTarget);
  void TrimLeft(LPCSTR lpszTargets);

  // Each returns the number of replacements or removals made. Replace with an empty or
  // NULL old text does nothing; a NULL new text counts as empty.
  int Replace(char chOld, char chNew);
  int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
  int Remove(char chRemove);
  // Insert and Delete return the new length.
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, LPCSTR pstr);
  int Delete(int nIndex, int nCount = 1);

  // Each returns the zero-based position found, or -1.
  int Find(char ch) const;
  int Find(char ch, int nStart) const;
  int Find(LPCSTR lpszSub) const;
  int Find(LPCSTR lpszSub, int nStart) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR lpszCharSet) const;

  // printf-style formatting with the Windows rules: "l" means 32 bits, "I64" and "ll"
  // mean 64 bits, "%s" of NULL prints "(null)".
  void Format(LPCSTR lpszFormat, ...);
  void FormatV(LPCSTR lpszFormat, va_list argList);

  // Loads string nID of the string table from AfxGetResourceHandle(). Returns TRUE when
  // the string exists and is not empty; otherwise the string is left empty.
  BOOL LoadString(UINT nID);

  // Direct access to the buffer, which holds at least nMinBufLength characters plus the
  // terminating zero and starts with the current text. After writing to it, call
  // ReleaseBuffer with the new length, or -1 to take the length up to the first zero.
  LPSTR GetBuffer(int nMinBufLength);
  void ReleaseBuffer(int nNewLength = -1);
  LPSTR GetBufferSetLength(int nNewLength);
  void FreeExtra();

  friend bool operator==(const CString& s1, const CString& s2);
  friend bool operator==(const CString& s1, LPCSTR s2);
  friend std::strong_ordering operator<=>(const CString& s1, const CString& s2);
  friend std::strong_ordering operator<=>(const CString& s1, LPCSTR s2);

 private:
  const char* c_str() const { return m_pchData ? m_pchData.get() : ""; }
  // Makes room for nLength characters plus the zero, keeping the current text.
  void Reserve(int nLength);
  void Assign(const char* pch, int nLength);
  void Append(const char* pch, int nLength);
  // Replaces characters [nIndex, nIndex + nCount) by nInsert characters from pch.
  void Splice(int nIndex, int nCount, const char* pch, int nInsert);
  void SetLength(int nLength);
  // Remove characters from the end (start) while `trimmed` says so.
  template <class Trimmed>
  void TrimRightWhile(Trimmed trimmed);
  template <class Trimmed>
  void TrimLeftWhile(Trimmed trimmed);

  std::unique_ptr<char[]> m_pchData;  // NULL while nothing was ever allocated
  int m_nDataLength = 0;
  int m_nAllocLength = 0;  // characters, not counting the zero
};
