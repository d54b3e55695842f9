// Method 2: the stored data is the file's bytes.
#pragma once

#include "archive/codec_stream.h"

class StoredCodec : public CodecStream {
 public:
  enum { kBufferSize = 0x4000 };

  StoredCodec();
  ~StoredCodec() override;

  // Copies the source to the sink until the source delivers nothing.
  void Encode() override;
  // Copies exactly `storedSize` bytes (`size` is not used); a source that runs dry first
  // throws CFileException endOfFile with OS error -1.
  void Decode(DWORD storedSize, DWORD size) override;

 private:
  BYTE* m_pBuffer;
};
