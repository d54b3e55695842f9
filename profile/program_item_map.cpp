/*
 * Holds the program items of the script's "targets" section, keyed by lower-cased program file
 * name, and owns each item. Load builds one item per key from its "|"-separated fields, and Lookup
 * and the destructor work on the same keys.
 */
#include "profile/program_item_map.h"

#include "platform/windows.h"
#include "profile/profile_entry.h"

namespace {

CString LowerCase(const char* text) {
  CString key = text;
  key.MakeLower();
  return key;
}

}  // namespace

ProgramItemMap::~ProgramItemMap() {
  POSITION pos = GetStartPosition();
  while (pos) {
    CString key;
    void* value;
    GetNextAssoc(pos, key, value);
    delete static_cast<ProgramItem*>(value);
  }
  RemoveAll();
}

ProgramItem* ProgramItemMap::Lookup(const char* fileName) const {
  void* value = nullptr;
  return CMapStringToPtr::Lookup(LowerCase(fileName), value) ? static_cast<ProgramItem*>(value)
                                                            : nullptr;
}

void ProgramItemMap::Load(const char* scriptPath) {
  ProfileKeyList list("targets");
  list.m_strFileName = scriptPath;
  ProfileString entry;
  // Numeric fields keep the previous line's value when a line lacks them.
  SHORT iconIndex = 0, ignored = 0;
  BOOL minimized = 0;
  for (BOOL more = list.First(entry); more; more = list.Next(entry)) {
    entry.Read();
    auto* item = new ProgramItem;
    item->m_strName = entry.m_strKey;
    // For "3|0|1|Notes|-x|doc|notes.exe" the item gets icon 3, minimized 1, title "Notes",
    // arguments "-x", working directory "doc" and target "notes.exe".
    ExtractShort(iconIndex, entry.m_strValue, 0, '|');
    ExtractShort(ignored, entry.m_strValue, 1, '|');
    ExtractBool(minimized, entry.m_strValue, 2, '|');
    item->m_nIconIndex = iconIndex;
    item->m_bMinimized = minimized;
    AfxExtractSubString(item->m_strTitle, entry.m_strValue, 3, '|');
    AfxExtractSubString(item->m_strArguments, entry.m_strValue, 4, '|');
    AfxExtractSubString(item->m_strWorkingDir, entry.m_strValue, 5, '|');
    AfxExtractSubString(item->m_strTarget, entry.m_strValue, 6, '|');
    // A name that repeats an earlier one in another case replaces it. The earlier item is deleted
    // (deleting null when there is none does nothing), and SetAt stores the new one.
    CString key = LowerCase(item->m_strName);
    delete Lookup(key);
    SetAt(key, item);
  }
}
