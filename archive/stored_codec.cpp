/*
 * Copies between the codec stream's source and sink through one 16 KB heap buffer owned by the
 * object.
 */
#include "archive/stored_codec.h"

#include <algorithm>

StoredCodec::StoredCodec() : m_pBuffer(new BYTE[kBufferSize]) {}

StoredCodec::~StoredCodec() { delete[] m_pBuffer; }

void StoredCodec::Encode() {
  for (;;) {
    UINT n = Read(m_pBuffer, kBufferSize);
    if (n == 0) break;
    Write(m_pBuffer, n);
  }
}

void StoredCodec::Decode(DWORD storedSize, DWORD) {
  DWORD remaining = storedSize;
  while (remaining > 0) {
    UINT n = std::min<DWORD>(remaining, kBufferSize);
    UINT got = Read(m_pBuffer, n);
    // Without this, a truncated source would loop forever.
    if (got == 0) AfxThrowFileException(CFileException::endOfFile, -1);
    Write(m_pBuffer, got);
    // Reduced by what arrived, which may be less than n.
    remaining -= got;
  }
}
