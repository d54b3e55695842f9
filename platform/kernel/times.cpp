// Time. The machine keeps no time zone: local time is UTC, so that file times,
// their local forms and the C library's seconds since 1970 all agree.
#include <errno.h>
#include <time.h>
#include <unistd.h>

#include "platform/kernel/file_rules.h"
#include "platform/kernel/kernel.h"

namespace {

// FILETIME ticks are 100 nanoseconds, ten million to the second.
constexpr uint64_t kTicksPerSecond = 10000000ull;
constexpr int64_t kDaysFrom1601To1970 = 134774;

// Joins the two halves into one 64-bit tick count, the high half on top.
uint64_t Ticks(const FILETIME& ft) {
  return (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(uint64_t ticks) {
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day last; January and February belong to the year
  // before. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  // Rounds down for negative years; an era is 400 years, or 146097 days.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
  // Undoes DaysFromCivil: first eras, then the year of the era, then the day of a March-based
  // year, whose last two months become January and February of the following year.
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// GetSystemTime and GetLocalTime both land here and return the same time.
void Now(LPSYSTEMTIME st) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  FILETIME ft = platform::FileTimeFromHost(ts);
  FileTimeToSystemTime(&ft, st);
}

}  // namespace

void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime) { Now(lpSystemTime); }

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) { Now(lpSystemTime); }

BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime) {
  uint64_t ticks = Ticks(*lpFileTime);
  // Counts with the top bit set are refused, which keeps them within int64_t for the day
  // arithmetic.
  if (ticks >= 0x8000000000000000ull) return platform::Fail(ERROR_INVALID_PARAMETER, FALSE);
  int64_t days = static_cast<int64_t>(ticks / (kTicksPerSecond * 86400)) - kDaysFrom1601To1970;
  uint64_t rest = ticks % (kTicksPerSecond * 86400);
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, &year, &month, &day);
  lpSystemTime->wYear = static_cast<WORD>(year);
  lpSystemTime->wMonth = static_cast<WORD>(month);
  // The day of week below adds 7 because C++ remainders keep the dividend's sign: day 0 gives 4,
  // Thursday, and day -1 gives 3.
  lpSystemTime->wDay = static_cast<WORD>(day);
  // 1601-01-01 was a Monday; day numbers from 1970 are Thursday-based.
  lpSystemTime->wDayOfWeek = static_cast<WORD>(((days % 7) + 7 + 4) % 7);
  lpSystemTime->wHour = static_cast<WORD>(rest / (kTicksPerSecond * 3600));
  lpSystemTime->wMinute = static_cast<WORD>(rest / (kTicksPerSecond * 60) % 60);
  lpSystemTime->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
  lpSystemTime->wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime) {
  const SYSTEMTIME& st = *lpSystemTime;
  static constexpr unsigned kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // wDayOfWeek is neither checked nor used. 1900-02-29 fails because IsLeap(1900) is false, while
  // 2000-02-29 passes.
  bool valid = st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 &&
               st.wDay >= 1 && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 &&
               st.wMilliseconds < 1000;
  if (valid) {
    unsigned limit = kDaysInMonth[st.wMonth - 1] + (st.wMonth == 2 && IsLeap(st.wYear) ? 1 : 0);
    valid = st.wDay <= limit;
  }
  if (!valid) return platform::Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Days are moved back to count from 1601, where tick zero lies.
  int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDaysFrom1601To1970;
  uint64_t seconds = static_cast<uint64_t>(days) * 86400 + st.wHour * 3600u + st.wMinute * 60u + st.wSecond;
  *lpFileTime = FromTicks(seconds * kTicksPerSecond + st.wMilliseconds * 10000ull);
  return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime) {
  *lpLocalFileTime = *lpFileTime;
  return TRUE;
}

BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime) {
  *lpFileTime = *lpLocalFileTime;
  return TRUE;
}

// Milliseconds since the host started, wrapping after 49.7 days as on Windows.
DWORD WINAPI GetTickCount() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The DWORD cast keeps only the low 32 bits of the milliseconds, which is where the wrap comes
  // from.
  return static_cast<DWORD>(static_cast<uint64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

void WINAPI Sleep(DWORD dwMilliseconds) {
  struct timespec ts;
  ts.tv_sec = dwMilliseconds / 1000;
  ts.tv_nsec = static_cast<long>(dwMilliseconds % 1000) * 1000000;
  // After a signal, nanosleep leaves the unslept remainder in ts, so the loop sleeps only what is
  // left; any other error ends the sleep.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}
