/*
 * Runs zlib over the base class's Read and Write through two fixed buffers. Each Encode or Decode
 * first ends any stream left open, then initialises a fresh z_stream. It fills input when zlib has
 * used it all, and flushes output when zlib has filled it. m_state records which zlib end function
 * is still owed if an operation throws.
 */
#include "archive/deflate_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "archive/check_status.h"

DeflateCodec::DeflateCodec(int level)
    : m_pStream(new z_stream),
      m_pInput(new BYTE[kBufferSize]),
      m_nInputSize(kBufferSize),
      m_pOutput(new BYTE[kBufferSize]),
      m_nOutputSize(kBufferSize),
      m_nLevel(level),
      m_state(kIdle) {
  // A zeroed stream is in place before any zlib call.
  std::memset(m_pStream, 0, sizeof *m_pStream);
}

DeflateCodec::~DeflateCodec() {
  EndStream();
  delete m_pStream;
  delete[] m_pInput;
  delete[] m_pOutput;
}

void DeflateCodec::EndStream() {
  // A stream is left open here only when an operation threw before its own end call; the
  // destructor and each new operation end it.
  if (m_state == kInflating) inflateEnd(m_pStream);
  if (m_state == kDeflating) deflateEnd(m_pStream);
  m_state = kIdle;
}

void DeflateCodec::Decode(DWORD storedSize, DWORD size) {
  EndStream();
  z_stream& z = *m_pStream;
  std::memset(&z, 0, sizeof z);
  z.opaque = this;
  CheckStatus(inflateInit2(&z, 15));
  m_state = kInflating;
  z.next_in = m_pInput;
  z.avail_in = 0;
  z.next_out = m_pOutput;
  z.avail_out = m_nOutputSize;
  // With a size of 0 the loop never runs, nothing is read, and an empty write follows.
  while (z.total_out != size) {
    if (z.avail_in == 0) {
      // Once all stored bytes are consumed, the read asks for 0 bytes. inflate then makes no
      // progress, and the buffer error becomes CZLibException cause 4.
      uLong left = storedSize > z.total_in ? storedSize - z.total_in : 0;
      UINT n = static_cast<UINT>(std::min<uLong>(left, m_nInputSize));
      z.next_in = m_pInput;
      z.avail_in = Read(m_pInput, n);
    }
    if (z.avail_out == 0) {
      Write(m_pOutput, m_nOutputSize);
      z.next_out = m_pOutput;
      z.avail_out = m_nOutputSize;
    }
    // Offer no more room than the entry has bytes left, so that a stream longer than
    // its header says stops at the uncompressed size.
    uInt room = z.avail_out;
    uInt offered = static_cast<uInt>(std::min<uLong>(room, size - z.total_out));
    z.avail_out = offered;
    int r = inflate(&z, Z_NO_FLUSH);
    // Puts back the room that was held back. Example: room 4096 with 100 bytes left in the entry;
    // 100 are offered and produced, so avail_out becomes 3996.
    z.avail_out = room - (offered - z.avail_out);
    if (r == Z_STREAM_END) break;
    CheckStatus(r);
  }
  Write(m_pOutput, m_nOutputSize - z.avail_out);
  // The state is made idle before inflateEnd, so a throw from CheckStatus does not lead EndStream
  // to end the stream a second time.
  m_state = kIdle;
  CheckStatus(inflateEnd(&z));
}

void DeflateCodec::Encode() {
  EndStream();
  z_stream& z = *m_pStream;
  std::memset(&z, 0, sizeof z);
  z.opaque = this;
  CheckStatus(deflateInit2(&z, m_nLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY));
  m_state = kDeflating;
  z.next_in = m_pInput;
  z.avail_in = 0;
  z.next_out = m_pOutput;
  z.avail_out = m_nOutputSize;
  BOOL more = TRUE;
  for (;;) {
    if (z.avail_in == 0 && more) {
      UINT got = Read(m_pInput, m_nInputSize);
      // Once the source returns 0 bytes no further reads are made, and deflate switches to
      // Z_FINISH.
      if (got == 0) more = FALSE;
      z.next_in = m_pInput;
      z.avail_in = got;
    }
    if (z.avail_out == 0) {
      Write(m_pOutput, m_nOutputSize);
      z.next_out = m_pOutput;
      z.avail_out = m_nOutputSize;
    }
    int r = deflate(&z, more ? Z_NO_FLUSH : Z_FINISH);
    CheckStatus(r);
    // The loop ends only after input has run out, when finishing reached stream end or left room
    // in the output buffer; a full buffer goes round once more to be flushed.
    if (!more && (r == Z_STREAM_END || z.avail_out != 0)) break;
  }
  Write(m_pOutput, m_nOutputSize - z.avail_out);
  m_state = kIdle;
  CheckStatus(deflateEnd(&z));
}
