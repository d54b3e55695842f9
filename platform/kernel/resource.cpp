/*
 * Keeps, per module handle, a list of resource entries parsed from 32-bit .RES images and answers
 * the Windows resource functions from it. RegisterModuleResources parses an image with
 * ParseResImage, whose headers are read by ReadName with names upper-cased, and appends the
 * entries under the registry mutex. FindResourceA turns the caller's name and type into ResNames
 * with QueryName and scans that module's list in registration order. An HRSRC is a pointer to an
 * entry, and LoadResource hands out a pointer into the registered image itself, so both must
 * outlive every handle; LoadStringA reaches its string block through FindResourceA.
 */
#include "platform/kernel/resource.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"

namespace platform {

namespace {

// A type or a resource name: an ordinal, or a name kept in upper case.
struct ResName {
  // These defaults make a ResName the ordinal 0, which QueryName relies on when it sets only
  // `ordinal`.
  bool is_ordinal = true;
  WORD ordinal = 0;
  std::u16string name;

  // An ordinal never equals a name: QueryName("#5") gives ordinal 5, but QueryName("5") gives the
  // name "5", which does not match it.
  bool operator==(const ResName& o) const {
    return is_ordinal == o.is_ordinal && (is_ordinal ? ordinal == o.ordinal : name == o.name);
  }
};

struct ResourceEntry {
  ResName type;
  ResName name;
  WORD language = 0;
  const BYTE* data = nullptr;
  DWORD size = 0;
};

struct Registry {
  std::mutex mutex;
  // Entries live on the heap so that an HRSRC (a pointer to one) stays valid when more
  // resources are registered.
  std::map<HMODULE, std::vector<std::unique_ptr<ResourceEntry>>> modules;
};

Registry& TheRegistry() {
  // Never destroyed: resources may be looked up by static destructors of the program.
  static Registry* registry = new Registry;
  return *registry;
}

// Both read little-endian: bytes 0x34 0x12 give 0x1234.
WORD Read16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Read32(const BYTE* p) { return static_cast<DWORD>(Read16(p)) | (static_cast<DWORD>(Read16(p + 2)) << 16); }

// Upper case as names are compared: ASCII and the Latin-1 letters.
char16_t Upper(char16_t c) {
  // 0xF7 is skipped because it is not a letter; 0xFF's capital lies outside Latin-1, at 0x178.
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  return c;
}

// Reads an ordinal (0xFFFF, id) or a zero-terminated UTF-16 name from [*at, end).
// Returns false when it runs past `end`.
bool ReadName(const BYTE* base, size_t* at, size_t end, ResName* out) {
  // Returns false before reading past `end`, so a cut header fails instead of being read beyond
  // the image.
  if (end < *at + 2) return false;
  if (Read16(base + *at) == 0xFFFF) {
    if (end < *at + 4) return false;
    out->is_ordinal = true;
    out->ordinal = Read16(base + *at + 2);
    *at += 4;
    return true;
  }
  out->is_ordinal = false;
  out->name.clear();
  // Without a zero WORD before `end`, the name has no terminator and the image counts as damaged.
  for (size_t p = *at; p + 2 <= end; p += 2) {
    char16_t c = Read16(base + p);
    if (c == 0) {
      *at = p + 2;
      return true;
    }
    out->name.push_back(Upper(c));
  }
  return false;
}

size_t AlignDword(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

// Splits a .RES image into its entries. Returns false for a damaged image.
bool ParseResImage(const BYTE* base, size_t size, std::vector<std::unique_ptr<ResourceEntry>>* out) {
  constexpr size_t kFixedTail = 16;  // DataVersion, MemoryFlags, LanguageId, Version, Characteristics
  size_t pos = 0;
  bool seen_leading = false;
  while (pos < size) {
    if (size - pos < 8) return false;
    DWORD data_size = Read32(base + pos);
    DWORD header_size = Read32(base + pos + 4);
    // The minimum is 8 bytes for the two sizes, 4 for two names of one WORD each, and the 16-byte
    // tail.
    if (header_size < 8 + 4 + kFixedTail || header_size > size - pos) return false;
    if (data_size > size - pos - header_size) return false;
    size_t header_end = pos + header_size;
    size_t at = pos + 8;
    ResName type, name;
    // Names are bounded by the start of the tail, so they cannot run into it.
    if (!ReadName(base, &at, header_end - kFixedTail, &type)) return false;
    if (!ReadName(base, &at, header_end - kFixedTail, &name)) return false;
    // The tail starts on a DWORD boundary counted from the entry's start; pos is itself always
    // aligned.
    at = pos + AlignDword(at - pos);
    if (at + kFixedTail > header_end) return false;
    WORD language = Read16(base + at + 6);
    if (!seen_leading) {
      // A 32-bit .RES begins with an empty entry of type 0 and name 0.
      if (!type.is_ordinal || type.ordinal != 0 || data_size != 0) return false;
      seen_leading = true;
    } else if (!(type.is_ordinal && type.ordinal == 0)) {
      auto entry = std::make_unique<ResourceEntry>();
      entry->type = std::move(type);
      entry->name = std::move(name);
      entry->language = language;
      entry->data = base + header_end;
      entry->size = data_size;
      out->push_back(std::move(entry));
    }
    // The next entry starts at the next DWORD boundary, so header_end 32 with 5 data bytes moves
    // pos to 40; min() ends the loop when the image lacks its final padding.
    pos = std::min(size, AlignDword(header_end + data_size));
  }
  // An empty image has no leading entry and is therefore rejected.
  return seen_leading;
}

// A name or type as a caller gives it: MAKEINTRESOURCE(id), "#id" or a string.
ResName QueryName(LPCSTR text) {
  ResName q;
  if (IS_INTRESOURCE(text)) {
    q.ordinal = LOWORD(reinterpret_cast<ULONG_PTR>(text));
    return q;
  }
  // The value <= 0xFFFF test stops the accumulation before it can overflow; "#70000" and "#12a"
  // fall through and become string names.
  if (text[0] == '#' && text[1] != '\0') {
    DWORD value = 0;
    const char* p = text + 1;
    while (*p >= '0' && *p <= '9' && value <= 0xFFFF) value = value * 10 + static_cast<DWORD>(*p++ - '0');
    if (*p == '\0' && value <= 0xFFFF) {
      q.ordinal = static_cast<WORD>(value);
      return q;
    }
  }
  q.is_ordinal = false;
  // With length -1, n counts the terminator, which resize(n - 1) drops; when conversion fails, the
  // name stays empty.
  int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n > 0) {
    std::u16string wide(static_cast<size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    wide.resize(static_cast<size_t>(n - 1));
    for (char16_t& c : wide) c = Upper(c);
    q.name = std::move(wide);
  }
  return q;
}

const ResourceEntry* AsEntry(HRSRC h) { return reinterpret_cast<const ResourceEntry*>(h); }

}  // namespace

bool RegisterModuleResources(HMODULE module, const void* data, size_t size) {
  std::vector<std::unique_ptr<ResourceEntry>> entries;
  // Parsing into a local vector first means a damaged image registers nothing.
  if (data == nullptr || !ParseResImage(static_cast<const BYTE*>(data), size, &entries)) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // New entries go after the earlier ones, and FindResourceA returns the first match, so the first
  // registration wins.
  auto& list = r.modules[module];
  for (auto& e : entries) list.push_back(std::move(e));
  return true;
}

void UnregisterModuleResources(HMODULE module) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // Erasing destroys the entries, so any HRSRC already handed out for this module dangles.
  r.modules.erase(module);
}

}  // namespace platform

using platform::AsEntry;

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (lpName == nullptr || lpType == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // NULL stands for the program's own instance handle, the key under which its resources are
  // registered.
  if (hModule == nullptr) hModule = GetModuleHandleA(nullptr);
  platform::ResName type = platform::QueryName(lpType);
  platform::ResName name = platform::QueryName(lpName);

  platform::Registry& r = platform::TheRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.modules.find(hModule);
  if (it == r.modules.end() || it->second.empty()) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  // Seeing the type at least once selects the error: name not found rather than type not found.
  bool type_found = false;
  for (const auto& entry : it->second) {
    if (!(entry->type == type)) continue;
    type_found = true;
    if (entry->name == name) return reinterpret_cast<HRSRC>(entry.get());
  }
  SetLastError(type_found ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
  (void)hModule;
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The HGLOBAL is the data pointer itself; LockResource simply returns it.
  return const_cast<BYTE*>(AsEntry(hResInfo)->data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  (void)hModule;
  if (hResInfo == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return AsEntry(hResInfo)->size;
}

BOOL WINAPI FreeResource(HGLOBAL hResData) {
  (void)hResData;
  return FALSE;
}

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  lpBuffer[0] = '\0';
  // Ordinals are 16-bit, so larger IDs cannot name a string.
  if (uID > 0xFFFF) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // Block n + 1 holds the strings 16n to 16n + 15, each a WORD count and its characters.
  HRSRC block = FindResourceA(hInstance, MAKEINTRESOURCEA((uID >> 4) + 1), RT_STRING);
  if (block == nullptr) return 0;
  const BYTE* p = AsEntry(block)->data;
  size_t size = AsEntry(block)->size;
  size_t at = 0;
  // The strings are walked in order up to index uID & 15; for uID 37 this is block 3 (37 >> 4 = 2,
  // plus 1), string 5.
  for (UINT i = 0;; ++i) {
    if (at + 2 > size) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // a block cut short
      return 0;
    }
    size_t length = platform::Read16(p + at);
    at += 2;
    // Each count must fit in the block before the walk skips over it.
    if (at + 2 * length > size) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return 0;
    }
    if (i == (uID & 15)) {
      if (length == 0) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
      }
      std::u16string text(length, u'\0');
      for (size_t k = 0; k < length; ++k) text[k] = platform::Read16(p + at + 2 * k);
      int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(length), nullptr, 0, nullptr, nullptr);
      if (n <= 0) return 0;
      std::string ansi(static_cast<size_t>(n), '\0');
      WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(length), ansi.data(), n, nullptr, nullptr);
      // Cuts the string to the buffer: 10 characters into cchBufferMax 4 copies 3 and returns 3.
      int copied = std::min(n, cchBufferMax - 1);
      std::memcpy(lpBuffer, ansi.data(), static_cast<size_t>(copied));
      lpBuffer[copied] = '\0';
      return copied;
    }
    at += 2 * length;
  }
}
