/*
 * Tests the kernel layer's time functions. SYSTEMTIME and FILETIME must convert exactly both ways,
 * and impossible dates must be refused. Local time must equal UTC, and Sleep must last at least as
 * long as asked, measured with GetTickCount.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/kernel/kernel.h"

namespace {

// Joins the high and low 32-bit halves into the single 64-bit count of 100-nanosecond ticks since
// 1601 that a FILETIME holds.
uint64_t Ticks(const FILETIME& ft) { return (uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime; }

}  // namespace

// The round trip must also restore the day of week, because the structs are compared byte by byte.
// For the 1999 case: 946684798 seconds since 1970, plus 11644473600 seconds between 1601 and 1970,
// times 10^7 ticks per second.
TEST(Times, SystemTimeAndFileTime) {
  struct Case {
    SYSTEMTIME st;  // year, month, day of week, day, hour, minute, second, ms
    uint64_t ticks;
  } cases[] = {
      {{1601, 1, 1, 1, 0, 0, 0, 0}, 0},
      {{1970, 1, 4, 1, 0, 0, 0, 0}, 116444736000000000ull},
      {{2000, 2, 2, 29, 12, 30, 15, 250}, 125963010152500000ull},
      {{1999, 12, 5, 31, 23, 59, 58, 0}, (946684798ull + 11644473600ull) * 10000000ull},
  };
  for (const Case& c : cases) {
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft)) << c.st.wYear;
    EXPECT_EQ(Ticks(ft), c.ticks) << c.st.wYear;
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
    EXPECT_EQ(memcmp(&back, &c.st, sizeof back), 0) << c.st.wYear << " day of week " << back.wDayOfWeek;
  }
  // Each date has one field out of range: 29 February in 1999 (not a leap year), month 13, 31
  // April, hour 24, and a year before 1601.
  struct Bad {
    SYSTEMTIME st;
  } bad[] = {
      {{1999, 2, 0, 29, 0, 0, 0, 0}},
      {{2000, 13, 0, 1, 0, 0, 0, 0}},
      {{2000, 4, 0, 31, 0, 0, 0, 0}},
      {{2000, 1, 0, 1, 24, 0, 0, 0}},
      {{1600, 1, 0, 1, 0, 0, 0, 0}},
  };
  for (const Bad& b : bad) {
    FILETIME ft;
    EXPECT_FALSE(SystemTimeToFileTime(&b.st, &ft)) << b.st.wYear << "-" << b.st.wMonth << "-" << b.st.wDay;
  }
}

// Both directions of the local conversion must leave the ticks unchanged. The fields GetLocalTime
// reports must match gmtime_r for the current moment.
TEST(Times, LocalTimeIsUtcOnTheMachine) {
  FILETIME utc = {0x12345678, 0x01BF0000};
  FILETIME local;
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
  EXPECT_EQ(Ticks(local), Ticks(utc));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  EXPECT_EQ(Ticks(local), Ticks(utc));

  SYSTEMTIME now;
  GetLocalTime(&now);
  time_t t = time(nullptr);
  struct tm gm;
  gmtime_r(&t, &gm);
  EXPECT_EQ(now.wYear, gm.tm_year + 1900);
  EXPECT_EQ(now.wMonth, gm.tm_mon + 1);
  EXPECT_EQ(now.wDayOfWeek, gm.tm_wday);
}

TEST(Times, SleepWaitsAtLeastItsTime) {
  // The unsigned subtraction gives the right elapsed time even if the tick count wraps between the
  // two reads.
  DWORD before = GetTickCount();
  Sleep(30);
  EXPECT_GE(GetTickCount() - before, 30u);
}
