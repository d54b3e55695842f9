// CTime: a point in time as seconds since 1970-01-01 00:00 UTC (the C library's time
// value). The broken-down parts and Format use the machine's local time.
#pragma once

#include <cstdint>

#include "platform/framework/cstring.h"
#include "platform/kernel/types.h"

class CTime {
 public:
  static CTime GetCurrentTime();

  CTime() = default;
  CTime(int64_t time) : m_time(time) {}
  // Local time; throws CInvalidArgException* for a date the calendar does not have.
  CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
  // A zero FILETIME (unknown) gives 0.
  CTime(const FILETIME& fileTime);
  // A local time.
  CTime(const SYSTEMTIME& sysTime);

  int64_t GetTime() const { return m_time; }

  // The local-time parts; 0 when the time cannot be broken down.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday

  // Returns FALSE when the time cannot be expressed.
  BOOL GetAsFileTime(FILETIME& fileTime) const;
  BOOL GetAsSystemTime(SYSTEMTIME& sysTime) const;  // local time

  // strftime conversions on the local time.
  CString Format(LPCSTR pFormat) const;

  friend auto operator<=>(const CTime&, const CTime&) = default;

  CTime& operator+=(int64_t seconds) {
    m_time += seconds;
    return *this;
  }
  CTime& operator-=(int64_t seconds) {
    m_time -= seconds;
    return *this;
  }
  friend int64_t operator-(const CTime& a, const CTime& b) { return a.m_time - b.m_time; }

 private:
  BOOL GetLocalParts(SYSTEMTIME& sysTime) const;
  int LocalPart(WORD SYSTEMTIME::*part) const;
  int64_t m_time = 0;
};

namespace platform {
// FILETIME (100-nanosecond units since 1601, UTC) and seconds since 1970.
int64_t FileTimeToUnixTime(const FILETIME& fileTime);
// Returns false for a time before 1601.
bool UnixTimeToFileTime(int64_t time, FILETIME& fileTime);
}  // namespace platform
