/*
 * Owns the ComponentGroup objects held as void pointers in the string map. Load allocates one per
 * line of section "groups", and the destructor deletes each one before emptying the map.
 */
#include "profile/component_group_map.h"

#include "profile/profile_entry.h"

ComponentGroupMap::~ComponentGroupMap() {
  POSITION pos = GetStartPosition();
  while (pos) {
    CString key;
    void* value;
    GetNextAssoc(pos, key, value);
    delete static_cast<ComponentGroup*>(value);
  }
  RemoveAll();
}

ComponentGroup* ComponentGroupMap::Find(const char* name) const {
  void* value = nullptr;
  return Lookup(name, value) ? static_cast<ComponentGroup*>(value) : nullptr;
}

void ComponentGroupMap::Load(const char* scriptPath) {
  ProfileKeyList list("groups");
  list.m_strFileName = scriptPath;
  ProfileString entry;
  // Numeric fields keep the previous line's value when a line lacks them.
  BOOL inMinimum = 0, inTypical = 0, inCustom = 0;
  for (BOOL more = list.First(entry); more; more = list.Next(entry)) {
    entry.Read();
    auto* group = new ComponentGroup;
    group->m_strName = entry.m_strKey;
    // A missing title or description field leaves that string empty.
    AfxExtractSubString(group->m_strTitle, entry.m_strValue, 0, '|');
    AfxExtractSubString(group->m_strDescription, entry.m_strValue, 1, '|');
    ExtractBool(inMinimum, entry.m_strValue, 2, '|');
    ExtractBool(inTypical, entry.m_strValue, 3, '|');
    ExtractBool(inCustom, entry.m_strValue, 4, '|');
    group->m_bInMinimum = inMinimum;
    group->m_bInTypical = inTypical;
    group->m_bInCustomList = inCustom;
    // Frees the earlier record of the same key before SetAt overwrites its pointer; for a new key
    // Find gives null and the delete does nothing.
    delete Find(group->m_strName);
    SetAt(group->m_strName, group);
  }
}
