/*
 * Reads an archive's volumes as one byte stream. It walks the entries and decodes each entry's
 * data through a codec, into the entry itself as output file or into a sink that only keeps a
 * checksum. NextEntry records where an entry's data starts and how long it is. GetDataLeft counts
 * down from that, so SkipEntry can read through whatever a codec or caller left before the next
 * header is read. Failures on the way between entries are recorded by Fail and thrown again by
 * CheckFailed, until OpenArchive clears them.
 */
#include "archive/archive_reader.h"

#include <cstring>
#include <memory>

#include "archive/deflate_codec.h"
#include "archive/stored_codec.h"
#include "errors/exceptions.h"

namespace {

// The sink of a test: keeps the checksum and count of what it is given, and drops it.
class ChecksumSink : public CFile {
 public:
  void Write(const void* buffer, UINT count) override { m_checksum.Update(buffer, count); }
  DWORD GetValue() const { return m_checksum.GetValue(); }

 private:
  ArchiveCrc m_checksum;
};

}  // namespace

// Makes a codec and an entry current for one decode, and undoes it however it ends.
class ArchiveReader::Extraction {
 public:
  // The reader holds the codec for the whole decode so that Abort can reach it; the destructor
  // deletes it, so the codec is freed even when Decompress or SkipEntry throws.
  Extraction(ArchiveReader& reader, ArchiveEntry& entry, CodecStream* codec)
      : m_reader(reader) {
    m_reader.m_pCodec = codec;
    m_reader.m_pCurrentEntry = &entry;
    m_reader.m_bExtracting = TRUE;
  }
  ~Extraction() {
    m_reader.m_bExtracting = FALSE;
    m_reader.m_pCurrentEntry = nullptr;
    delete m_reader.m_pCodec;
    m_reader.m_pCodec = nullptr;
  }

 private:
  ArchiveReader& m_reader;
};

ArchiveReader::ArchiveReader()
    : m_pCodec(nullptr),
      m_pCurrentEntry(nullptr),
      m_nFirstEntry(0),
      m_bExtracting(FALSE),
      m_dwDataStart(0),
      m_dwDataSize(0),
      m_failure(kNone),
      m_nFailureCause(0) {
  // MultiFile::Read cuts every read at multiples of this size and calls OnBoundary there.
  m_nBoundarySize = kBoundarySize;
}

ArchiveReader::~ArchiveReader() { delete m_pCodec; }

void ArchiveReader::Abort() {
  if (m_pCodec) m_pCodec->Abort();
}

void ArchiveReader::OnBoundary() {}

ArchiveEntry* ArchiveReader::NewEntry() { return new ArchiveEntry(*this); }

CodecStream* ArchiveReader::CreateCodec(DWORD method, DWORD) {
  switch (method) {
    case ArchiveEntry::kMethodStored:
      return new StoredCodec;
    case ArchiveEntry::kMethodDeflate:
      return new DeflateCodec;
    default:
      return nullptr;
  }
}

void ArchiveReader::OpenArchive(LPCSTR path) {
  // Clearing the failure first is what lets a new OpenArchive start afresh after a reader has
  // failed.
  m_failure = kNone;
  OpenRead(path, TRUE);
  // ReadHeader returns the header size, so the first entry starts right after the volume header.
  m_nFirstEntry = static_cast<LONG>(ReadHeader());
  // With no data size, GetDataLeft is 0 and the first NextEntry has nothing to read through.
  m_dwDataSize = 0;
}

UINT ArchiveReader::ReadHeader() {
  BYTE header[kArchiveHeaderSize];
  // RawRead takes no part in the limit, the boundary callbacks, the checksum or OnEnd.
  if (RawRead(header, kArchiveHeaderSize) < kArchiveHeaderSize) {
    AfxThrowFileException(CFileException::endOfFile, -1);
  }
  if (std::memcmp(header, "mflh", 4) != 0) throw new CMultiFileException(2);
  return kArchiveHeaderSize;
}

// A fresh exception of the recorded kind and cause is thrown on each call, so the same failure
// comes back every time.
void ArchiveReader::CheckFailed() const {
  if (m_failure == kArchive) throw new CMultiFileException(m_nFailureCause);
  if (m_failure == kFile) AfxThrowFileException(m_nFailureCause, -1, m_strPath);
}

void ArchiveReader::Fail(CException* e) {
  if (e->IsKindOf(RUNTIME_CLASS(CMultiFileException))) {
    m_failure = kArchive;
    m_nFailureCause = static_cast<CMultiFileException*>(e)->m_cause;
  } else {
    m_failure = kFile;
    // Exceptions that are neither archive nor file exceptions are recorded as a generic file
    // failure.
    m_nFailureCause = e->IsKindOf(RUNTIME_CLASS(CFileException))
                          ? static_cast<CFileException*>(e)->m_cause
                          : static_cast<int>(CFileException::generic);
  }
}

BOOL ArchiveReader::NextEntry(ArchiveEntry& entry, BOOL seek) {
  CheckFailed();
  // A next-header offset of 0 marks an entry not yet used, so reading starts at the first entry.
  if (entry.m_nNextHeader == 0) entry.m_nNextHeader = m_nFirstEntry;
  UINT n = 0;
  try {
    if (seek) {
      // The next-header offset counts bytes across all volumes; m_nReadAtOpen is taken off it
      // before the absolute seek.
      Seek(AddCount(entry.m_nNextHeader, static_cast<UINT>(-m_nReadAtOpen)), CFile::begin);
      m_dwDataSize = 0;
    } else {
      SkipEntry(entry);
    }
    n = entry.ReadHeader(*this);
  } catch (CUserException*) {
    // A cancel is passed on without Fail, so the reader can still go on afterwards.
    throw;  // a cancel is no damage
  } catch (CException* e) {
    Fail(e);
    throw;
  }
  // At the end of the archive the entry's next-header offset is left unchanged.
  if (n == 0) return FALSE;
  // Example: a header at offset 8 that read n bytes, with 300 stored bytes, gives 8 + n + 300 as
  // the next header's offset.
  entry.m_nNextHeader = AddCount(entry.m_nNextHeader, n + entry.GetStoredSize());
  m_dwDataStart = static_cast<DWORD>(m_nBytesRead);
  m_dwDataSize = entry.GetStoredSize();
  return TRUE;
}

DWORD ArchiveReader::GetDataLeft() const {
  // Example: data start 1000 and size 300; after 1100 bytes read, 100 are used and 200 are left.
  // Once 300 or more are used, 0 is left.
  DWORD used = static_cast<DWORD>(m_nBytesRead) - m_dwDataStart;
  return used < m_dwDataSize ? m_dwDataSize - used : 0;
}

void ArchiveReader::SkipEntry(ArchiveEntry& entry) {
  if (GetDataLeft() == 0) return;
  ArchiveEntry* previous = m_pCurrentEntry;
  // The entry is made current while its data is read through, and the previous one is put back
  // when the function ends, even when it throws.
  m_pCurrentEntry = &entry;
  struct Restore {
    ArchiveReader& reader;
    ArchiveEntry* entry;
    ~Restore() { reader.m_pCurrentEntry = entry; }
  } restore{*this, previous};
  BYTE buffer[kBoundarySize];
  for (DWORD left; (left = GetDataLeft()) > 0;) {
    UINT n = left < sizeof buffer ? left : sizeof buffer;
    // A short read means the archive ended inside the entry's data.
    if (Read(buffer, n) < n) AfxThrowFileException(CFileException::endOfFile, -1);
  }
}

BOOL ArchiveReader::Decode(ArchiveEntry& entry, CFile* sink) {
  CodecStream* codec = CreateCodec(entry.GetMethod(), entry.GetMethodParameter());
  // An unknown method throws before Extraction, so no codec is ever set on the reader.
  if (!codec) throw new CMultiFileException(1);
  Extraction extraction(*this, entry, codec);
  codec->Decompress(this, sink, entry.GetStoredSize(), entry.GetSize());
  // This reads through what the codec left unread while the codec is still current, before
  // Extraction deletes it.
  SkipEntry(entry);
  return codec->IsAborted();
}

void ArchiveReader::Extract(ArchiveEntry& entry) {
  CheckFailed();
  // The output file is created before decoding, so an unknown method leaves it empty.
  entry.Create();
  BOOL aborted = Decode(entry, &entry);
  // Close and the time and attributes come before the abort and checksum checks, so the file is
  // complete even when those checks throw.
  entry.Close();
  entry.ApplyTimeAndAttributes();
  if (aborted) AfxThrowUserException();
  // A stored checksum of 0 skips the comparison.
  if (entry.GetCrc() != 0 && entry.GetCrc() != entry.m_checksum.GetValue()) {
    throw new CMultiFileException(5);
  }
}

DWORD ArchiveReader::Test(ArchiveEntry& entry) {
  CheckFailed();
  ChecksumSink sink;
  BOOL aborted = Decode(entry, &sink);
  if (aborted) AfxThrowUserException();
  if (entry.GetCrc() != 0 && entry.GetCrc() != sink.GetValue()) {
    throw new CMultiFileException(5);
  }
  return sink.GetValue();
}
