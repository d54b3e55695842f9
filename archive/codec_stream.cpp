/*
 * Codec operations run with a source and a sink that are bound only for the length of one Compress
 * or Decompress call. Binding sets both and clears the abort flag on entry, and it clears source
 * and sink on exit even when the body throws. Read and Write forward to the borrowed files.
 */
#include "archive/codec_stream.h"

// Sets source and sink for one operation and clears them however it ends.
class CodecStream::Binding {
 public:
  Binding(CodecStream& codec, CFile* source, CFile* sink) : m_codec(codec) {
    m_codec.m_bAbort = FALSE;
    m_codec.m_pSource = source;
    m_codec.m_pSink = sink;
  }
  ~Binding() {
    m_codec.m_pSource = nullptr;
    m_codec.m_pSink = nullptr;
  }

 private:
  CodecStream& m_codec;
};

CodecStream::CodecStream() : m_pSource(nullptr), m_pSink(nullptr), m_bAbort(FALSE) {}

CodecStream::~CodecStream() = default;

void CodecStream::Abort() { m_bAbort = TRUE; }

int CodecStream::ReadByte() {
  BYTE b;
  // A short read of 0 bytes gives -1, so the byte value 255 stays apart from the end of the
  // source.
  return Read(&b, 1) == 1 ? b : -1;
}

UINT CodecStream::Read(void* buffer, UINT count) { return m_pSource->Read(buffer, count); }

void CodecStream::WriteByte(BYTE b) { Write(&b, 1); }

void CodecStream::Write(const void* buffer, UINT count) { m_pSink->Write(buffer, count); }

void CodecStream::Compress(CFile* source, CFile* sink) {
  Binding binding(*this, source, sink);
  Encode();
}

void CodecStream::Decompress(CFile* source, CFile* sink, DWORD storedSize, DWORD size) {
  Binding binding(*this, source, sink);
  Decode(storedSize, size);
}
