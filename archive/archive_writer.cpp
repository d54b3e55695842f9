/*
 * Builds multi-volume archives in three steps. Compress encodes every added file once, in order,
 * into one spool file and fills in each member's entry header. Plan splits the logical stream of
 * entry headers plus stored data into volumes and records where each entry's header starts. Write
 * copies that stream out of the spool volume by volume into temporary files, and only renames them
 * once all of them have been written. m_members, m_starts and m_volumes must come from the same
 * Compress and Plan before Write.
 */
#include "archive/archive_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "archive/archive_reader.h"
#include "archive/deflate_codec.h"
#include "archive/scratch_file.h"
#include "archive/stored_codec.h"
#include "archive/volume_name.h"
#include "archive/volume_plan.h"
#include "platform/windows.h"

namespace {

// The reader's counters stop at 2^31 - 1 bytes, for the data of one entry and for all
// the data read through one reader.
const uint64_t kMostData = 0x7FFFFFFF;
const WORD kFileAttributeBits = 0x27;

}  // namespace

ArchiveWriter::ArchiveWriter() = default;

ArchiveWriter::~ArchiveWriter() { RemoveTemporaries(); }

// Each volume's temp name is emptied once it has been renamed, so the files under final names are
// not removed here.
void ArchiveWriter::RemoveTemporaries() {
  for (Volume& volume : m_volumes) {
    RemoveFile(volume.temp);
    volume.temp.Empty();
  }
  RemoveFile(m_strSpool);
  m_strSpool.Empty();
}

void ArchiveWriter::AddFile(LPCSTR source, LPCSTR name, SHORT destination, LPCSTR text,
                            Method method) {
  Member member;
  member.source = source;
  member.name = name ? CString(name) : FileNamePart(source);
  member.text = text ? text : "";
  member.destination = destination;
  member.method = method;
  m_members.push_back(std::move(member));
}

uint64_t ArchiveWriter::GetTotalSize() const {
  uint64_t total = 0;
  for (const Member& member : m_members) total += member.entry ? member.entry->GetSize() : 0;
  return total;
}

BOOL ArchiveWriter::Compress(LPCSTR path) {
  RemoveTemporaries();
  m_volumes.clear();
  m_strPath = path;
  // Names are all checked before any spooling, so an over-long name fails without encoding
  // anything.
  for (const Member& member : m_members) {
    if (member.name.GetLength() >= ArchiveEntry::kNameSize) {
      m_strError = "entry name longer than 259 characters: " + member.name;
      return FALSE;
    }
  }
  m_strSpool = FreeNameBeside(m_strPath, "spool");
  MultiFile spool;
  spool.Create(m_strSpool, TRUE);
  uint64_t total = 0;
  for (Member& member : m_members) {
    CompressMember(member, spool);
    if (member.entry->GetSize() >= kMostData) {
      m_strError = "file larger than 2 GB: " + member.source;
      return FALSE;
    }
    total += member.entry->GetStoredSize();
    // This limit applies to the sum of stored sizes, since the reader counts all data read through
    // one reader.
    if (total >= kMostData) {
      m_strError = "archive data larger than 2 GB";
      return FALSE;
    }
  }
  spool.Close();
  return TRUE;
}

void ArchiveWriter::CompressMember(Member& member, MultiFile& spool) {
  member.entry = std::make_unique<ArchiveEntry>();
  ArchiveEntry& entry = *member.entry;
  CFileStatus status;
  if (!CFile::GetStatus(member.source, status)) {
    AfxThrowFileException(CFileException::fileNotFound, -1, member.source);
  }
  // The spool offset where this member's encoded data begins; the stored size is the bytes written
  // since then.
  const DWORD start = static_cast<DWORD>(spool.m_nBytesWritten);
  auto encode = [&](CodecStream& codec) {
    MultiFile source;
    source.OpenRead(member.source, TRUE);
    codec.Compress(&source, &spool);
    entry.SetSize(static_cast<DWORD>(source.m_nBytesRead));
    entry.SetCrc(source.m_checksum.GetValue());
    entry.SetStoredSize(static_cast<DWORD>(spool.m_nBytesWritten) - start);
  };
  // An empty file is always stored, whatever method was asked for.
  BOOL stored = member.method == methodStored || status.m_size == 0;
  if (!stored) {
    DeflateCodec codec(member.method == methodBest ? DeflateCodec::kBestLevel
                                                   : DeflateCodec::kDefaultLevel);
    encode(codec);
    if (entry.GetStoredSize() >= entry.GetSize()) {
      // Deflate did not help: take the file as it is.
      spool.Seek(-static_cast<LONG>(entry.GetStoredSize()), CFile::current);
      spool.SetLength(spool.GetPosition());
      spool.m_nBytesWritten = static_cast<LONG>(start);
      stored = TRUE;
    }
  }
  if (stored) {
    StoredCodec codec;
    encode(codec);
  }
  entry.SetMethod(stored ? ArchiveEntry::kMethodStored : ArchiveEntry::kMethodDeflate);
  entry.SetMethodParameter(0);
  entry.SetName(member.name);
  entry.SetText(member.text);
  entry.SetDestination(member.destination);
  entry.SetAttributes(static_cast<WORD>(status.m_attribute & kFileAttributeBits));
  time_t t = status.m_mtime.GetTime();
  // Modification times outside the 32-bit unsigned range are clamped to 0 or 0xFFFFFFFF.
  entry.SetTime(static_cast<DWORD>(std::clamp<time_t>(t, 0, 0xFFFFFFFF)));
}

BOOL ArchiveWriter::Plan(DWORD firstSize, DWORD size) {
  std::vector<uint32_t> storedSizes;
  for (const Member& member : m_members) storedSizes.push_back(member.entry->GetStoredSize());
  VolumePlan plan;
  std::string error;
  if (!PlanVolumes(storedSizes, firstSize, size, &plan, &error)) {
    m_strError = error.c_str();
    return FALSE;
  }
  std::vector<Volume> volumes;
  uint64_t from = 0;
  CString directory = DirectoryPart(m_strPath);
  CString name = FileNamePart(m_strPath);
  // plan.ends holds cumulative logical offsets where each volume's data ends.
  for (size_t k = 0; k < plan.ends.size(); ++k) {
    if (k > 0) {
      name = NextVolumeName(name);
      // Once the incremented last character is not a volume-name character, the names have run out
      // for this many volumes.
      if (!IsVolumeNameCharacter(static_cast<BYTE>(name[name.GetLength() - 1]))) {
        m_strError.Format("the archive needs %d volumes, more than its name \"%s\" can count",
                          static_cast<int>(plan.ends.size()),
                          static_cast<LPCSTR>(FileNamePart(m_strPath)));
        return FALSE;
      }
    }
    Volume volume;
    volume.path = directory + name;
    // Each volume also holds the archive header. Example: ends {1000, 2500} give volumes of 1008
    // and 1508 bytes.
    volume.size = static_cast<DWORD>(ArchiveReader::kArchiveHeaderSize + plan.ends[k] - from);
    volumes.push_back(volume);
    from = plan.ends[k];
  }
  m_volumes = std::move(volumes);
  // m_starts gets one more element than there are entries; its last value is the end of the
  // logical stream. Example: stored sizes 100 and 50 with header size H give {0, H+100, 2H+150}.
  m_starts.assign(1, 0);
  for (size_t i = 0; i < m_members.size(); ++i) {
    ArchiveEntry& entry = *m_members[i].entry;
    // The continuation flag is set before Write copies the headers.
    entry.SetContinuation(plan.continues[i] ? 1 : 0);
    m_starts.push_back(m_starts.back() + ArchiveEntry::kHeaderSize + entry.GetStoredSize());
  }
  return TRUE;
}

void ArchiveWriter::Write() {
  NamedFile spool;
  spool.OpenRead(m_strSpool, TRUE);
  std::vector<BYTE> buffer(0x10000);
  size_t entry = 0;
  uint64_t from = 0;
  // `entry` and the spool position carry over from one volume to the next, because each volume
  // continues the logical stream where the one before stopped.
  for (Volume& volume : m_volumes) {
    volume.temp = FreeNameBeside(volume.path, "part");
    uint64_t to = from + volume.size - ArchiveReader::kArchiveHeaderSize;
    WriteVolume(volume, from, to, spool, entry, buffer);
    from = to;
  }
  spool.Close();
  // Renaming starts only after every volume has been written, so a failed write leaves no new file
  // under a volume's name.
  for (Volume& volume : m_volumes) {
    if (!MoveFileExA(volume.temp, volume.path, MOVEFILE_REPLACE_EXISTING)) {
      CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), volume.path);
    }
    volume.temp.Empty();
  }
  RemoveTemporaries();
}

void ArchiveWriter::WriteVolume(const Volume& volume, uint64_t from, uint64_t to,
                                NamedFile& spool, size_t& entry, std::vector<BYTE>& buffer) {
  NamedFile out;
  out.Create(volume.temp, TRUE);
  static const BYTE kArchiveHeader[ArchiveReader::kArchiveHeaderSize] = {'m', 'f', 'l', 'h'};
  out.Write(kArchiveHeader, sizeof kArchiveHeader);
  for (uint64_t at = from; at < to;) {
    while (m_starts[entry + 1] <= at) ++entry;
    uint64_t offset = at - m_starts[entry];
    if (offset < ArchiveEntry::kHeaderSize) {
      // A header can be split across volumes. Example: the header starts 100 bytes before `to`;
      // this volume gets its first 100 bytes, and the next volume resumes at offset 100.
      UINT n = static_cast<UINT>(std::min<uint64_t>(ArchiveEntry::kHeaderSize, to - m_starts[entry]) - offset);
      out.Write(m_members[entry].entry->GetHeader() + offset, n);
      at += n;
    } else {
      uint64_t end = std::min(to, m_starts[entry + 1]);
      UINT n = static_cast<UINT>(std::min<uint64_t>(end - at, buffer.size()));
      // Spool data is read in order, because the stored data of the entries follows the same order
      // as the logical stream.
      spool.ReadExact(buffer.data(), n);
      out.Write(buffer.data(), n);
      at += n;
    }
  }
  out.Close();
}
