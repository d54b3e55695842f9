/*
 * Implements CString as a single owned heap buffer whose text is always followed by a zero byte,
 * with the used length and the allocated capacity kept apart. Every edit funnels through a few
 * private primitives: Reserve grows the buffer while keeping the text, Assign replaces the whole
 * text, and Splice replaces a range. Append, Insert, Delete and trimming are built on Splice. The
 * public search, comparison and case functions work on the zero-terminated view from c_str(). A
 * string that has never allocated reads as "" through c_str(), so every reader works before any
 * write.
 */
#include "platform/framework/cstring.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/framework/exceptions.h"
#include "platform/framework/format.h"
#include "platform/framework/module.h"
#include "platform/kernel/kernel.h"
#if __has_include("platform/kernel/resource.h")
#include "platform/kernel/resource.h"
#else
// Declared here only when the resource header is absent, so LoadString below can still call it.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
#endif

namespace {

// Matches the same six characters as the C locale's isspace, without depending on the current
// locale or on the sign of char.
bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// A NULL text counts as length 0, so callers can pass NULL wherever a text is taken.
int LengthOf(LPCSTR lpsz) { return lpsz == nullptr ? 0 : static_cast<int>(std::strlen(lpsz)); }

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

// ---- Storage ------------------------------------------------------------------------

void CString::Reserve(int nLength) {
  if (nLength < 0) AfxThrowInvalidArgException();
  // Never shrinks: a request that already fits keeps the buffer and its capacity.
  if (m_pchData != nullptr && nLength <= m_nAllocLength) return;
  // Grow geometrically so that repeated appends stay linear.
  int nAlloc = nLength;
  // Example: with 80 allocated, a request for 100 grows to 120, but a request for 200 gets exactly
  // 200.
  if (m_nAllocLength > 0 && nAlloc < m_nAllocLength + m_nAllocLength / 2 &&
      m_nAllocLength < 0x3FFFFFFF)
    nAlloc = m_nAllocLength + m_nAllocLength / 2;
  if (nAlloc == INT32_MAX) AfxThrowMemoryException();
  std::unique_ptr<char[]> data;
  // The extra byte holds the terminating zero; the old text and its length are carried over before
  // the old buffer is released by the move.
  platform::GuardAllocation([&] { data.reset(new char[static_cast<size_t>(nAlloc) + 1]); });
  if (m_nDataLength > 0) std::memcpy(data.get(), m_pchData.get(), static_cast<size_t>(m_nDataLength));
  data[m_nDataLength] = '\0';
  m_pchData = std::move(data);
  m_nAllocLength = nAlloc;
}

void CString::SetLength(int nLength) {
  m_nDataLength = nLength;
  // Writes the terminator at the new end; callers must already have reserved room for nLength
  // characters.
  if (m_pchData != nullptr) m_pchData[nLength] = '\0';
}

void CString::Assign(const char* pch, int nLength) {
  if (nLength <= 0) {
    SetLength(0);
    return;
  }
  // A source inside the current text already fits, so it is moved to the front without
  // reallocating; reallocating first would free the bytes being copied.
  if (m_pchData != nullptr && pch >= m_pchData.get() && pch <= m_pchData.get() + m_nDataLength) {
    // The source lies inside this string.
    std::memmove(m_pchData.get(), pch, static_cast<size_t>(nLength));
    SetLength(nLength);
    return;
  }
  Reserve(nLength);
  std::memcpy(m_pchData.get(), pch, static_cast<size_t>(nLength));
  SetLength(nLength);
}

void CString::Append(const char* pch, int nLength) {
  Splice(m_nDataLength, 0, pch, nLength);
}

// Example: "abcdef" with Splice(2, 1, "XY", 2) moves the tail "def" from position 3 to 4, then
// copies "XY" to 2, giving "abXYdef". Callers pass an in-range nIndex and nCount.
void CString::Splice(int nIndex, int nCount, const char* pch, int nInsert) {
  if (nInsert < 0) nInsert = 0;
  if (static_cast<int64_t>(m_nDataLength) - nCount + nInsert > INT32_MAX - 1)
    AfxThrowMemoryException();
  int nNewLength = m_nDataLength - nCount + nInsert;
  // The inserted text may lie inside this string: take a copy before moving anything.
  std::string copy;
  // Reserve may free the current buffer, and the memmove below may shift the source, so text taken
  // from anywhere in the allocation is copied first.
  if (nInsert > 0 && m_pchData != nullptr && pch >= m_pchData.get() &&
      pch <= m_pchData.get() + m_nAllocLength) {
    platform::GuardAllocation([&] { copy.assign(pch, static_cast<size_t>(nInsert)); });
    pch = copy.data();
  }
  Reserve(nNewLength);
  char* data = m_pchData.get();
  std::memmove(data + nIndex + nInsert, data + nIndex + nCount,
               static_cast<size_t>(m_nDataLength - nIndex - nCount));
  // Delete passes a NULL pch with nInsert 0, so this copy is skipped.
  if (nInsert > 0) std::memcpy(data + nIndex, pch, static_cast<size_t>(nInsert));
  SetLength(nNewLength);
}

// ---- Construction and assignment ----------------------------------------------------

CString::CString() = default;

CString::CString(const CString& stringSrc) { Assign(stringSrc.c_str(), stringSrc.m_nDataLength); }

// Leaves the source with a NULL buffer and zero lengths, so it reads as an empty string and can be
// reused.
CString::CString(CString&& stringSrc) noexcept
    : m_pchData(std::move(stringSrc.m_pchData)),
      m_nDataLength(stringSrc.m_nDataLength),
      m_nAllocLength(stringSrc.m_nAllocLength) {
  stringSrc.m_nDataLength = 0;
  stringSrc.m_nAllocLength = 0;
}

CString::CString(LPCSTR lpsz) {
  // IS_INTRESOURCE is true for a pointer value below 0x10000, which is treated as a string table
  // id rather than an address.
  if (lpsz != nullptr && IS_INTRESOURCE(lpsz)) {
    LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(lpsz)));
    return;
  }
  Assign(lpsz, LengthOf(lpsz));
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(LPCSTR lpch, int nLength) {
  if (lpch == nullptr) nLength = 0;
  Assign(lpch, nLength);
}

CString::CString(char ch, int nRepeat) {
  // A zero or negative count leaves the string empty without allocating.
  if (nRepeat <= 0) return;
  Reserve(nRepeat);
  std::memset(m_pchData.get(), static_cast<unsigned char>(ch), static_cast<size_t>(nRepeat));
  SetLength(nRepeat);
}

CString::~CString() = default;

// Unlike SetLength(0), this releases the buffer, so the capacity drops to 0.
void CString::Empty() {
  m_pchData.reset();
  m_nDataLength = 0;
  m_nAllocLength = 0;
}

CString& CString::operator=(const CString& stringSrc) {
  if (this != &stringSrc) Assign(stringSrc.c_str(), stringSrc.m_nDataLength);
  return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept {
  if (this != &stringSrc) {
    m_pchData = std::move(stringSrc.m_pchData);
    m_nDataLength = stringSrc.m_nDataLength;
    m_nAllocLength = stringSrc.m_nAllocLength;
    stringSrc.m_nDataLength = 0;
    stringSrc.m_nAllocLength = 0;
  }
  return *this;
}

CString& CString::operator=(LPCSTR lpsz) {
  Assign(lpsz, LengthOf(lpsz));
  return *this;
}

CString& CString::operator=(const unsigned char* psz) {
  return *this = reinterpret_cast<LPCSTR>(psz);
}

CString& CString::operator=(char ch) {
  // The char is copied through its address as a one-byte text.
  Assign(&ch, 1);
  return *this;
}

CString& CString::operator+=(const CString& string) {
  Append(string.c_str(), string.m_nDataLength);
  return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
  Append(lpsz, LengthOf(lpsz));
  return *this;
}

CString& CString::operator+=(char ch) {
  Append(&ch, 1);
  return *this;
}

CString operator+(const CString& string1, const CString& string2) {
  CString s(string1);
  s += string2;
  return s;
}

CString operator+(const CString& string, LPCSTR lpsz) {
  CString s(string);
  s += lpsz;
  return s;
}

CString operator+(LPCSTR lpsz, const CString& string) {
  CString s(lpsz, LengthOf(lpsz));
  s += string;
  return s;
}

CString operator+(const CString& string, char ch) {
  CString s(string);
  s += ch;
  return s;
}

CString operator+(char ch, const CString& string) {
  // Uses the repeat constructor with its default count of 1.
  CString s(ch);
  s += string;
  return s;
}

// ---- Characters ---------------------------------------------------------------------

char CString::GetAt(int nIndex) const {
  // GetLength() itself is allowed and yields the terminating zero.
  if (nIndex < 0 || nIndex > m_nDataLength) AfxThrowInvalidArgException();
  return c_str()[nIndex];
}

void CString::SetAt(int nIndex, char ch) {
  if (nIndex < 0 || nIndex >= m_nDataLength) AfxThrowInvalidArgException();
  m_pchData[nIndex] = ch;
}

// ---- Comparison ---------------------------------------------------------------------

int CString::Compare(LPCSTR lpsz) const { return std::strcmp(c_str(), lpsz ? lpsz : ""); }

// A NULL argument compares as the empty string here, in Compare and in Collate.
int CString::CompareNoCase(LPCSTR lpsz) const { return lstrcmpiA(c_str(), lpsz ? lpsz : ""); }

int CString::Collate(LPCSTR lpsz) const { return lstrcmpA(c_str(), lpsz ? lpsz : ""); }

bool operator==(const CString& s1, const CString& s2) { return s1.Compare(s2.c_str()) == 0; }
bool operator==(const CString& s1, LPCSTR s2) { return s1.Compare(s2) == 0; }

std::strong_ordering operator<=>(const CString& s1, const CString& s2) {
  return s1.Compare(s2.c_str()) <=> 0;
}
std::strong_ordering operator<=>(const CString& s1, LPCSTR s2) { return s1.Compare(s2) <=> 0; }

// ---- Extraction ---------------------------------------------------------------------

CString CString::Mid(int nFirst) const { return Mid(nFirst, m_nDataLength); }

CString CString::Mid(int nFirst, int nCount) const {
  nFirst = Clamp(nFirst, 0, m_nDataLength);
  // Example: "hello" with Mid(3, 10) clamps the count to 2 and returns "lo"; Mid(nFirst) passes
  // the whole length and relies on this clamp.
  nCount = Clamp(nCount, 0, m_nDataLength - nFirst);
  return CString(c_str() + nFirst, nCount);
}

CString CString::Left(int nCount) const {
  return CString(c_str(), Clamp(nCount, 0, m_nDataLength));
}

CString CString::Right(int nCount) const {
  nCount = Clamp(nCount, 0, m_nDataLength);
  // Example: "hello" with Right(3) starts at 5 - 3 = 2 and returns "llo".
  return CString(c_str() + m_nDataLength - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const {
  return Left(static_cast<int>(std::strspn(c_str(), lpszCharSet ? lpszCharSet : "")));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const {
  return Left(static_cast<int>(std::strcspn(c_str(), lpszCharSet ? lpszCharSet : "")));
}

// ---- Case and order -----------------------------------------------------------------

void CString::MakeUpper() {
  // The length test ensures the buffer exists; CharUpperA works up to the first zero byte, so text
  // after an embedded zero is left unchanged.
  if (m_nDataLength > 0) CharUpperA(m_pchData.get());
}

void CString::MakeLower() {
  if (m_nDataLength > 0) CharLowerA(m_pchData.get());
}

void CString::MakeReverse() {
  // Swaps from both ends toward the middle, so a string of length 0 or 1 is left alone.
  for (int i = 0, j = m_nDataLength - 1; i < j; ++i, --j) std::swap(m_pchData[i], m_pchData[j]);
}

// ---- Trimming -----------------------------------------------------------------------

template <class Trimmed>
void CString::TrimRightWhile(Trimmed trimmed) {
  int n = m_nDataLength;
  while (n > 0 && trimmed(m_pchData[n - 1])) --n;
  // SetLength keeps the buffer, so trimming never reallocates.
  SetLength(n);
}

template <class Trimmed>
void CString::TrimLeftWhile(Trimmed trimmed) {
  int n = 0;
  while (n < m_nDataLength && trimmed(m_pchData[n])) ++n;
  // Removes the leading run in one Delete, which shifts the rest of the text once.
  Delete(0, n);
}

namespace {
// A character of the target set (the terminating zero is never one).
auto InSet(LPCSTR lpszTargets) {
  // strchr also finds the set's own terminator when asked for '\0', so zero is excluded
  // explicitly.
  return [lpszTargets](char ch) { return ch != '\0' && std::strchr(lpszTargets, ch) != nullptr; };
}
}  // namespace

void CString::TrimRight() { TrimRightWhile(IsBlank); }
void CString::TrimRight(char chTarget) { TrimRightWhile([chTarget](char ch) { return ch == chTarget; }); }
void CString::TrimRight(LPCSTR lpszTargets) {
  if (lpszTargets != nullptr) TrimRightWhile(InSet(lpszTargets));
}
void CString::TrimLeft() { TrimLeftWhile(IsBlank); }
void CString::TrimLeft(char chTarget) { TrimLeftWhile([chTarget](char ch) { return ch == chTarget; }); }
void CString::TrimLeft(LPCSTR lpszTargets) {
  if (lpszTargets != nullptr) TrimLeftWhile(InSet(lpszTargets));
}

// ---- Editing ------------------------------------------------------------------------

int CString::Replace(char chOld, char chNew) {
  // Returns 0 when the two characters are equal, although occurrences may exist.
  if (chOld == chNew) return 0;
  int count = 0;
  for (int i = 0; i < m_nDataLength; ++i) {
    if (m_pchData[i] == chOld) {
      m_pchData[i] = chNew;
      ++count;
    }
  }
  return count;
}

// Example: "a,b,c" with Replace(",", "--") builds "a--b--c" and returns 2.
int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
  int nOld = LengthOf(lpszOld);
  // With no match the text is left untouched and no new text is assigned.
  if (nOld == 0 || m_nDataLength == 0) return 0;
  int nNew = LengthOf(lpszNew);
  std::string result;
  int count = 0;
  platform::GuardAllocation([&] {
    const char* data = c_str();
    const char* end = data + m_nDataLength;
    const char* p = data;
    // Searches by memory so that text after an embedded zero is still seen.
    while (p < end) {
      const char* hit = static_cast<const char*>(
          memmem(p, static_cast<size_t>(end - p), lpszOld, static_cast<size_t>(nOld)));
      if (hit == nullptr) break;
      result.append(p, static_cast<size_t>(hit - p));
      result.append(lpszNew ? lpszNew : "", static_cast<size_t>(nNew));
      // Continues after the match, so matches never overlap: "aaa" with old text "aa" counts one
      // replacement.
      p = hit + nOld;
      ++count;
    }
    if (count > 0) result.append(p, static_cast<size_t>(end - p));
  });
  if (count == 0) return 0;
  if (result.size() > static_cast<size_t>(INT32_MAX - 1)) AfxThrowMemoryException();
  Assign(result.data(), static_cast<int>(result.size()));
  return count;
}

// Compacts in place with a separate write index. Example: "banana" with Remove('a') keeps "bnn"
// and returns 3.
int CString::Remove(char chRemove) {
  int out = 0;
  for (int i = 0; i < m_nDataLength; ++i) {
    if (m_pchData[i] != chRemove) m_pchData[out++] = m_pchData[i];
  }
  int count = m_nDataLength - out;
  SetLength(out);
  return count;
}

int CString::Insert(int nIndex, char ch) {
  // An out-of-range position is clamped, so inserting past the end appends.
  Splice(Clamp(nIndex, 0, m_nDataLength), 0, &ch, 1);
  return m_nDataLength;
}

int CString::Insert(int nIndex, LPCSTR pstr) {
  Splice(Clamp(nIndex, 0, m_nDataLength), 0, pstr, LengthOf(pstr));
  return m_nDataLength;
}

int CString::Delete(int nIndex, int nCount) {
  nIndex = Clamp(nIndex, 0, m_nDataLength);
  nCount = Clamp(nCount, 0, m_nDataLength - nIndex);
  if (nCount > 0) Splice(nIndex, nCount, nullptr, 0);
  return m_nDataLength;
}

// ---- Searching ----------------------------------------------------------------------

int CString::Find(char ch) const { return Find(ch, 0); }

int CString::Find(char ch, int nStart) const {
  if (nStart < 0) nStart = 0;
  // A start at or past the end finds nothing. strchr stops at the first zero byte, so text after
  // an embedded zero is not searched.
  if (nStart >= m_nDataLength) return -1;
  const char* p = std::strchr(c_str() + nStart, ch);
  return p == nullptr ? -1 : static_cast<int>(p - c_str());
}

int CString::Find(LPCSTR lpszSub) const { return Find(lpszSub, 0); }

int CString::Find(LPCSTR lpszSub, int nStart) const {
  if (lpszSub == nullptr) return -1;
  if (nStart < 0) nStart = 0;
  // A start equal to the length is allowed, so an empty substring is found at the end.
  if (nStart > m_nDataLength) return -1;
  const char* p = std::strstr(c_str() + nStart, lpszSub);
  return p == nullptr ? -1 : static_cast<int>(p - c_str());
}

int CString::ReverseFind(char ch) const {
  // strrchr finds the last occurrence only up to the first zero byte.
  const char* p = std::strrchr(c_str(), ch);
  return p == nullptr ? -1 : static_cast<int>(p - c_str());
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
  if (lpszCharSet == nullptr) return -1;
  const char* p = std::strpbrk(c_str(), lpszCharSet);
  return p == nullptr ? -1 : static_cast<int>(p - c_str());
}

// ---- Formatting and resources -------------------------------------------------------

void CString::Format(LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  // FormatV may throw, so va_end must also run on that path before the exception continues.
  try {
    FormatV(lpszFormat, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
  std::string text;
  // Formats into a std::string first, so a failure leaves this string unchanged.
  platform::GuardAllocation([&] { platform::AppendFormatV(text, lpszFormat, argList); });
  if (text.size() > static_cast<size_t>(INT32_MAX - 1)) AfxThrowMemoryException();
  Assign(text.data(), static_cast<int>(text.size()));
}

// Tries buffers of 256, 512 and so on up to 65536 characters, 9 attempts in all.
BOOL CString::LoadString(UINT nID) {
  // LoadStringA cuts a string to the buffer: grow until the string fits with room to spare.
  for (int size = 256; size <= 0x10000; size *= 2) {
    LPSTR buffer = GetBuffer(size);
    // GetBuffer made room for size characters plus the zero, so size + 1 is passed as the
    // capacity.
    int n = LoadStringA(AfxGetResourceHandle(), nID, buffer, size + 1);
    if (n < 0) n = 0;
    // A result equal to size may have been cut short, so only a shorter result is accepted.
    if (n < size) {
      ReleaseBuffer(n);
      return n > 0;
    }
    ReleaseBuffer(0);
  }
  return FALSE;
}

// ---- Buffer access ------------------------------------------------------------------

LPSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength < 0) AfxThrowInvalidArgException();
  // Never asks for less than the current length, so the existing text stays in the buffer.
  Reserve(nMinBufLength > m_nDataLength ? nMinBufLength : m_nDataLength);
  return m_pchData.get();
}

void CString::ReleaseBuffer(int nNewLength) {
  if (m_pchData == nullptr) {
    m_nDataLength = 0;
    return;
  }
  if (nNewLength < 0)
    nNewLength = static_cast<int>(strnlen(m_pchData.get(), static_cast<size_t>(m_nAllocLength)));
  SetLength(Clamp(nNewLength, 0, m_nAllocLength));
}

LPSTR CString::GetBufferSetLength(int nNewLength) {
  if (nNewLength < 0) AfxThrowInvalidArgException();
  GetBuffer(nNewLength);
  if (nNewLength > m_nDataLength)
    std::memset(m_pchData.get() + m_nDataLength, 0, static_cast<size_t>(nNewLength - m_nDataLength));
  SetLength(nNewLength);
  return m_pchData.get();
}

void CString::FreeExtra() {
  if (m_nDataLength == 0) {
    Empty();
    return;
  }
  if (m_nAllocLength == m_nDataLength) return;
  // A fresh string reserves exactly its length, so moving the copy in drops the spare capacity.
  CString copy(c_str(), m_nDataLength);
  *this = std::move(copy);
}
