/*
 * Turns zlib status codes into the program's exceptions, and returns normally only for success,
 * for stream end, and for a file error with errno 0.
 */
#include "archive/check_status.h"

#include <cerrno>

#include "errors/exceptions.h"

void CheckStatus(int code) {
  switch (code) {
    case 0:
    case 1:
      return;
    case -1:
      // A file error with errno 0 returns as if it were success.
      if (errno != 0) CFileException::ThrowErrno(errno);
      return;
    case -2:
      throw new CZLibException(2);
    case -3:
      throw new CZLibException(3);
    case -4:
      AfxThrowMemoryException();
    case -5:
      throw new CZLibException(4);
    default:
      throw new CZLibException(1);
  }
}
