/*
 * Owns one Diskette per line of section "diskettes", stored at the index given by its number.
 * SetAtGrow fills skipped indices with null; GetLabel reports these as having no label, and
 * deleting them in the destructor is harmless.
 */
#include "profile/diskette_array.h"

#include "profile/profile_entry.h"

DisketteArray::~DisketteArray() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete static_cast<Diskette*>(GetAt(i));
  RemoveAll();
}

void DisketteArray::Load(const char* scriptPath) {
  ProfileKeyList list("diskettes");
  list.m_strFileName = scriptPath;
  ProfileString entry;
  for (BOOL more = list.First(entry); more; more = list.Next(entry)) {
    entry.Read();
    LONG number = 0;
    ExtractLong(number, entry.m_strKey, 0, '|');
    if (number < 0 || number > kMaxDiskette) continue;
    auto* diskette = new Diskette;
    AfxExtractSubString(diskette->m_strLabel, entry.m_strValue, 0, '|');
    // A repeated number frees the earlier record before its slot is overwritten.
    if (number < GetSize()) delete static_cast<Diskette*>(GetAt(number));
    SetAtGrow(number, diskette);
  }
}

const char* DisketteArray::GetLabel(int number) const {
  if (number < 0 || number >= GetSize()) return nullptr;
  const Diskette* diskette = static_cast<const Diskette*>(GetAt(number));
  return diskette ? static_cast<const char*>(diskette->m_strLabel) : nullptr;
}
