/*
 * Drives CheckStatus with each zlib status code and records which exception family it raises, with
 * Z_ERRNO resolved through errno. Outcome turns the thrown exception into a short string naming
 * its class and causes, so one table can check every code.
 */
#include "archive/check_status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "errors/exceptions.h"

namespace {

// What CheckStatus(code) did, with errno set first.
std::string Outcome(int code, int errnoValue) {
  // errno must be set before the call, because status -1 is judged by it.
  errno = errnoValue;
  try {
    CheckStatus(code);
  } catch (CZLibException* e) {
    std::string s = "zlib " + std::to_string(e->m_cause);
    e->Delete();
    return s;
  } catch (CFileException* e) {
    std::string s = "file " + std::to_string(e->m_cause) + " os " + std::to_string(e->m_lOsError);
    e->Delete();
    return s;
  } catch (CMemoryException* e) {
    e->Delete();
    return "memory";
  } catch (CException* e) {
    e->Delete();
    return "other";
  }
  return "none";
}

TEST(CheckStatusTest, EveryZlibStatus) {
  struct Case {
    int code;
    int errnoValue;
    std::string expected;
  };
  // Unknown codes such as -100 and 7 end like Z_NEED_DICT with cause 1. ENOENT and ENOSPC map to
  // file causes 2 and 13, and errno is kept as the OS error.
  const Case cases[] = {
      {0, 0, "none"},           // Z_OK
      {1, 0, "none"},           // Z_STREAM_END
      {2, 0, "zlib 1"},         // Z_NEED_DICT
      {-1, 0, "none"},          // Z_ERRNO without an error
      {-1, ENOENT, "file 2 os " + std::to_string(ENOENT)},
      {-1, ENOSPC, "file 13 os " + std::to_string(ENOSPC)},
      {-2, 0, "zlib 2"},        // Z_STREAM_ERROR
      {-3, 0, "zlib 3"},        // Z_DATA_ERROR
      {-4, 0, "memory"},        // Z_MEM_ERROR
      {-5, 0, "zlib 4"},        // Z_BUF_ERROR
      {-6, 0, "zlib 1"},        // Z_VERSION_ERROR
      {-100, 0, "zlib 1"},
      {7, 0, "zlib 1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(c.code, c.errnoValue), c.expected) << c.code << " errno " << c.errnoValue;
  }
}

}  // namespace
