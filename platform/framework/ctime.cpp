/*
 * Converts between the Windows FILETIME count and a signed count of seconds since 1970, and
 * implements CTime on top of those two conversions. Construction from calendar parts goes through
 * the SYSTEMTIME constructor, which reads them as local time and converts them to UTC. Every
 * getter runs the reverse path through GetLocalParts, from seconds to UTC FILETIME to local
 * FILETIME to SYSTEMTIME. Format turns those local parts into a C tm and hands it to strftime.
 */
#include "platform/framework/ctime.h"

#include <ctime>

#include "platform/framework/exceptions.h"
#include "platform/kernel/kernel.h"

namespace {
constexpr int64_t kEpochDifference = 11644473600;  // seconds from 1601 to 1970
constexpr int64_t kTicksPerSecond = 10000000;
}  // namespace

int64_t platform::FileTimeToUnixTime(const FILETIME& fileTime) {
  uint64_t ticks = (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
  // Integer division drops the sub-second ticks. Example: 116444736000000000 ticks gives
  // 11644473600 - 11644473600 = 0.
  return static_cast<int64_t>(ticks / kTicksPerSecond) - kEpochDifference;
}

bool platform::UnixTimeToFileTime(int64_t time, FILETIME& fileTime) {
  // The upper bound keeps the multiplication by ten million from overflowing, and the lower bound
  // rejects times before 1601.
  if (time < -kEpochDifference || time > INT64_MAX / kTicksPerSecond - kEpochDifference)
    return false;
  uint64_t ticks = static_cast<uint64_t>(time + kEpochDifference) * kTicksPerSecond;
  fileTime.dwLowDateTime = static_cast<DWORD>(ticks);
  fileTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return true;
}

CTime CTime::GetCurrentTime() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME fileTime;
  // A failed conversion gives time 0.
  if (!SystemTimeToFileTime(&now, &fileTime)) return CTime();
  return CTime(platform::FileTimeToUnixTime(fileTime));
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec) {
  SYSTEMTIME local = {};
  local.wYear = static_cast<WORD>(nYear);
  local.wMonth = static_cast<WORD>(nMonth);
  local.wDay = static_cast<WORD>(nDay);
  local.wHour = static_cast<WORD>(nHour);
  local.wMinute = static_cast<WORD>(nMin);
  local.wSecond = static_cast<WORD>(nSec);
  // Days up to 31 pass for every month here; a day that the month lacks is rejected when the
  // SYSTEMTIME constructor's conversion fails.
  if (nYear < 1601 || nYear > 30827 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 ||
      nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
    AfxThrowInvalidArgException();
  *this = CTime(local);
}

CTime::CTime(const FILETIME& fileTime) {
  // A zero FILETIME leaves m_time at its default of 0.
  if (fileTime.dwLowDateTime != 0 || fileTime.dwHighDateTime != 0)
    m_time = platform::FileTimeToUnixTime(fileTime);
}

CTime::CTime(const SYSTEMTIME& sysTime) {
  FILETIME local, utc;
  if (!SystemTimeToFileTime(&sysTime, &local) || !LocalFileTimeToFileTime(&local, &utc))
    AfxThrowInvalidArgException();
  m_time = platform::FileTimeToUnixTime(utc);
}

BOOL CTime::GetAsFileTime(FILETIME& fileTime) const {
  return platform::UnixTimeToFileTime(m_time, fileTime) ? TRUE : FALSE;
}

BOOL CTime::GetLocalParts(SYSTEMTIME& sysTime) const {
  FILETIME utc, local;
  if (!platform::UnixTimeToFileTime(m_time, utc)) return FALSE;
  if (!FileTimeToLocalFileTime(&utc, &local)) return FALSE;
  // A failure at any of the three steps returns FALSE, which the getters turn into 0.
  return FileTimeToSystemTime(&local, &sysTime);
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& sysTime) const { return GetLocalParts(sysTime); }

int CTime::LocalPart(WORD SYSTEMTIME::*part) const {
  SYSTEMTIME st;
  return GetLocalParts(st) ? st.*part : 0;
}

int CTime::GetYear() const { return LocalPart(&SYSTEMTIME::wYear); }
int CTime::GetMonth() const { return LocalPart(&SYSTEMTIME::wMonth); }
int CTime::GetDay() const { return LocalPart(&SYSTEMTIME::wDay); }
int CTime::GetHour() const { return LocalPart(&SYSTEMTIME::wHour); }
int CTime::GetMinute() const { return LocalPart(&SYSTEMTIME::wMinute); }
int CTime::GetSecond() const { return LocalPart(&SYSTEMTIME::wSecond); }
int CTime::GetDayOfWeek() const {
  SYSTEMTIME st;
  // wDayOfWeek counts from 0 for Sunday, so 1 is added.
  return GetLocalParts(st) ? st.wDayOfWeek + 1 : 0;
}

CString CTime::Format(LPCSTR pFormat) const {
  SYSTEMTIME st;
  if (pFormat == nullptr || !GetLocalParts(st)) return CString();
  std::tm parts = {};
  parts.tm_year = st.wYear - 1900;
  parts.tm_mon = st.wMonth - 1;
  parts.tm_mday = st.wDay;
  parts.tm_hour = st.wHour;
  parts.tm_min = st.wMinute;
  parts.tm_sec = st.wSecond;
  parts.tm_wday = st.wDayOfWeek;
  static const int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
  // Example: 1 March of a leap year gives 59 + 1 - 1 + 1 = 60.
  parts.tm_yday = kDaysBefore[(st.wMonth - 1) % 12] + st.wDay - 1 + (leap && st.wMonth > 2 ? 1 : 0);
  // -1 tells strftime that whether daylight saving applies is unknown.
  parts.tm_isdst = -1;
  char buffer[512];
  // strftime returns 0 when the result does not fit in 512 bytes, which gives an empty string.
  size_t n = std::strftime(buffer, sizeof buffer, pFormat, &parts);
  return CString(buffer, static_cast<int>(n));
}
