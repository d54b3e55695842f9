// The base of the compression codecs: pulls bytes from a source file and pushes bytes to a
// sink file. It knows nothing of volumes, checksums or progress; an ArchiveReader source
// and an ArchiveEntry sink bring those through their virtual Read and Write.
#pragma once

#include "platform/framework/framework.h"

class CodecStream {
 public:
  CodecStream();
  virtual ~CodecStream();

  // Sets the abort flag; decoding goes on to the end of the entry regardless.
  virtual void Abort();
  // One byte from the source, or -1 at its end.
  virtual int ReadByte();
  // The source's read: returns the bytes delivered.
  virtual UINT Read(void* buffer, UINT count);
  // One byte to the sink.
  virtual void WriteByte(BYTE b);
  // The sink's write.
  virtual void Write(const void* buffer, UINT count);
  // The compress body.
  virtual void Encode() = 0;
  // Encodes everything the source delivers until it returns 0 bytes. Clears the abort
  // flag first; source and sink are set only while it runs. Throws what the body, the
  // source or the sink throws.
  virtual void Compress(CFile* source, CFile* sink);
  // The decompress body.
  virtual void Decode(DWORD storedSize, DWORD size) = 0;
  // Decodes `storedSize` bytes of the source into `size` bytes for the sink. Clears the
  // abort flag first; source and sink are set only while it runs. Throws what the body,
  // the source or the sink throws.
  virtual void Decompress(CFile* source, CFile* sink, DWORD storedSize, DWORD size);

  BOOL IsAborted() const { return m_bAbort != 0; }

 protected:
  CFile* m_pSource;  // borrowed, during one operation
  CFile* m_pSink;    // borrowed, during one operation
  LONG m_bAbort;

 private:
  class Binding;
};
