// The version API over the machine's files.
//
// The buffer GetFileVersionInfoA fills holds the version block as the file stores it (UTF-16
// texts), padded to 32 bits, then an area with every text value converted to the ANSI code
// page: the value at block offset o is found at area offset o / 2, which keeps the converted
// texts apart because each UTF-16 value takes twice its ANSI length.
#include "platform/version/version.h"

#include <cstring>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/version/pe_image.h"
#include "platform/version/version_block.h"

namespace platform {
namespace {

size_t Align4(size_t v) { return (v + 3) & ~size_t(3); }
size_t AnsiArea(size_t blockLength) { return Align4(blockLength); }
size_t BufferSize(size_t blockLength) { return AnsiArea(blockLength) + blockLength / 2 + 4; }

// A file of the machine read through the kernel's handles.
class MachineFile : public ByteSource {
 public:
  explicit MachineFile(LPCSTR name)
      : handle_(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (handle_ != INVALID_HANDLE_VALUE) size_ = GetFileSize(handle_, nullptr);
  }
  ~MachineFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && size_ != INVALID_FILE_SIZE; }
  uint64_t Size() const override { return size_; }
  bool Read(uint64_t offset, void* out, size_t n) const override {
    if (offset > size_ || n > size_ - offset) return false;
    if (SetFilePointer(handle_, LONG(offset), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    DWORD got = 0;
    return ReadFile(handle_, out, DWORD(n), &got, nullptr) && got == n;
  }

 private:
  HANDLE handle_;
  uint64_t size_ = INVALID_FILE_SIZE;
};

// Reads the version block of a file. Returns 0 with *block filled, or the error code.
DWORD LoadVersionBlock(LPCSTR name, std::vector<uint8_t>* block) {
  if (!name) return ERROR_INVALID_PARAMETER;
  MachineFile file(name);
  if (!file.IsOpen()) return GetLastError() ? GetLastError() : ERROR_FILE_NOT_FOUND;
  switch (ReadVersionResource(file, block)) {
    case PeStatus::kNotPe:
      return ERROR_BAD_EXE_FORMAT;
    case PeStatus::kNoVersion:
      return ERROR_RESOURCE_TYPE_NOT_FOUND;
    case PeStatus::kOk:
      break;
  }
  size_t length = VersionRootLength(block->data(), block->size());
  if (length == 0) return ERROR_RESOURCE_TYPE_NOT_FOUND;
  block->resize(length);
  return 0;
}

void ConvertTexts(uint8_t* data, size_t length) {
  uint8_t* area = data + AnsiArea(length);
  std::memset(data + length, 0, BufferSize(length) - length);
  ForEachVersionBlock(data, length, [&](const VersionBlock& b) {
    if (b.type != 1 || b.valueBytes < 2) return;
    const size_t chars = b.valueBytes / 2;
    std::vector<WCHAR> wide(chars);
    for (size_t i = 0; i < chars; ++i) {
      wide[i] = WCHAR(data[b.valueOffset + 2 * i] | data[b.valueOffset + 2 * i + 1] << 8);
    }
    size_t n = 0;
    while (n < chars && wide[n]) ++n;
    if (n) {
      WideCharToMultiByte(CP_ACP, 0, wide.data(), int(n), reinterpret_cast<LPSTR>(area + b.valueOffset / 2),
                          int(n), "?", nullptr);
    }
  });
}

}  // namespace
}  // namespace platform

using platform::VersionBlock;

DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  std::vector<uint8_t> block;
  DWORD error = platform::LoadVersionBlock(lptstrFilename, &block);
  if (error) {
    SetLastError(error);
    return 0;
  }
  return DWORD(platform::BufferSize(block.size()));
}

BOOL WINAPI GetFileVersionInfoA(LPCSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData) {
  std::vector<uint8_t> block;
  DWORD error = lpData ? platform::LoadVersionBlock(lptstrFilename, &block) : ERROR_INVALID_PARAMETER;
  if (!error && dwLen < platform::BufferSize(block.size())) error = ERROR_INSUFFICIENT_BUFFER;
  if (error) {
    SetLastError(error);
    return FALSE;
  }
  auto* data = static_cast<uint8_t*>(lpData);
  std::memcpy(data, block.data(), block.size());
  platform::ConvertTexts(data, block.size());
  return TRUE;
}

BOOL WINAPI VerQueryValueA(LPCVOID pBlock, LPCSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
  auto* data = static_cast<const uint8_t*>(pBlock);
  // The block's own length bounds every read; the caller's buffer holds at least that much.
  const size_t length = data[0] | size_t(data[1]) << 8;
  VersionBlock b;
  if (!platform::FindVersionBlock(data, length, lpSubBlock, &b)) return FALSE;
  const uint8_t* value = data + b.valueOffset;
  UINT size = UINT(b.valueBytes);
  if (b.offset == 0) {
    // The root: a VS_FIXEDFILEINFO with its signature.
    const uint32_t signature = value[0] | uint32_t(value[1]) << 8 | uint32_t(value[2]) << 16 | uint32_t(value[3]) << 24;
    if (b.valueBytes < sizeof(VS_FIXEDFILEINFO) || signature != VS_FFI_SIGNATURE) return FALSE;
    size = sizeof(VS_FIXEDFILEINFO);
  } else if (b.type == 1 && b.valueBytes >= 2) {
    value = data + platform::AnsiArea(length) + b.valueOffset / 2;
    size = UINT(std::strlen(reinterpret_cast<const char*>(value)) + 1);
  }
  *lplpBuffer = const_cast<uint8_t*>(value);
  if (puLen) *puLen = size;
  return TRUE;
}
