// zlib status codes turned into the program's exceptions.
#pragma once

// Returns for 0 (ok) and 1 (stream end). Throws:
//   -1 (file error)    the CFileException for the C runtime's errno (none when errno is 0)
//   -2 (stream error)  CZLibException cause 2
//   -3 (data error)    CZLibException cause 3
//   -4 (memory error)  CMemoryException
//   -5 (buffer error)  CZLibException cause 4
//   anything else      CZLibException cause 1
void CheckStatus(int code);
