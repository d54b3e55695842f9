// Method 4: the stored data is one zlib stream (deflate, 15-bit window).
#pragma once

#include "archive/codec_stream.h"

struct z_stream_s;

class DeflateCodec : public CodecStream {
 public:
  enum { kBufferSize = 4096, kDefaultLevel = -1, kBestLevel = 9 };

  // `level` is the compression level of Encode: -1 the library's default, 9 the best.
  explicit DeflateCodec(int level = kDefaultLevel);
  ~DeflateCodec() override;

  // Compresses the whole source into one zlib stream (method 8, window 15 bits, memory
  // level 8, default strategy). Throws as CheckStatus, the source or the sink.
  void Encode() override;
  // Inflates at most `storedSize` source bytes until the stream ends or `size` bytes have
  // been produced, whichever comes first; never writes more than `size` bytes. A stream
  // cut short by the source throws CZLibException cause 4, damaged data cause 3; other
  // failures as CheckStatus, the source or the sink. An entry of size 0 reads nothing.
  void Decode(DWORD storedSize, DWORD size) override;

 private:
  // Ends a stream left open by an operation that failed.
  void EndStream();

  z_stream_s* m_pStream;
  BYTE* m_pInput;
  UINT m_nInputSize;
  BYTE* m_pOutput;
  UINT m_nOutputSize;
  int m_nLevel;
  enum { kIdle, kInflating, kDeflating } m_state;
};
