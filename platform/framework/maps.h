// The framework's maps. All share the hash table of hash_map.h; the constructor's
// argument is the number of associations allocated at a time. String keys compare
// case-sensitively.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/framework/collection_class.h"
#include "platform/framework/cstring.h"
#include "platform/framework/hash_map.h"

namespace platform {

struct WordKey {
  using Key = WORD;
  using KeyArg = WORD;
  // Drops the low four bits, so 0x12 and 0x1F both hash to 1.
  static UINT Hash(WORD key) { return static_cast<UINT>(key) >> 4; }
  static bool Equal(WORD a, WORD b) { return a == b; }
};

struct PtrKey {
  using Key = void*;
  using KeyArg = void*;
  // Drops the low four bits, which aligned pointers tend to share, then truncates to UINT.
  static UINT Hash(void* key) { return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4); }
  static bool Equal(void* a, void* b) { return a == b; }
};

struct StringKey {
  using Key = CString;
  using KeyArg = LPCSTR;
  static UINT Hash(LPCSTR key) {
    UINT nHash = 0;
    // A null key hashes as the empty string, to 0; each character adds to nHash*33, so "ab" gives
    // 97*33+98 = 3299.
    for (const char* p = key ? key : ""; *p != '\0'; ++p)
      nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(*p));
    return nHash;
  }
  // Treats a null b as empty, as Hash does, so null and empty keys match the same entry.
  static bool Equal(const CString& a, LPCSTR b) { return std::strcmp(a, b ? b : "") == 0; }
};

// Adds the value types to the key traits, so HashMap takes one traits type.
template <class KeyTraits, class V, class VArg>
struct MapTraits : KeyTraits {
  using Value = V;
  using ValueArg = VArg;
};

// VArg defaults to V; CMapStringToString takes its values as LPCSTR.
template <class KeyTraits, class V, class VArg = V>
using MapOf = HashMap<MapTraits<KeyTraits, V, VArg>>;

}  // namespace platform

QUENDEL_DECLARE_COLLECTION(CMapWordToPtr, platform::MapOf<platform::WordKey, void*>)
QUENDEL_DECLARE_COLLECTION(CMapWordToOb, platform::MapOf<platform::WordKey, CObject*>)
QUENDEL_DECLARE_COLLECTION(CMapPtrToPtr, platform::MapOf<platform::PtrKey, void*>)
QUENDEL_DECLARE_COLLECTION(CMapStringToPtr, platform::MapOf<platform::StringKey, void*>)
QUENDEL_DECLARE_COLLECTION(CMapStringToOb, platform::MapOf<platform::StringKey, CObject*>)
QUENDEL_DECLARE_COLLECTION(CMapStringToString, platform::MapOf<platform::StringKey, CString, LPCSTR>)
