#pragma once

#include "platform/framework/framework.h"

// One component the user can choose.
class ComponentGroup {
 public:
  CString m_strName;         // key of the "groups" line, also its file section's name
  CString m_strTitle;        // field 0: shown in the component list
  CString m_strDescription;  // field 1: shown under "Description:"
  BOOL m_bSelected = 0;      // the group's files are installed
  BOOL m_bInMinimum = 0;     // field 2
  BOOL m_bInTypical = 0;     // field 3
  BOOL m_bInCustomList = 0;  // field 4: offered on the component page
  BOOL m_bCheckMark = 0;     // the check mark on the component page
};

// The component groups by name (case-sensitive).
class ComponentGroupMap : public CMapStringToPtr {
 public:
  ~ComponentGroupMap() override;
  // Reads section "groups"; an absent section gives no groups. A repeated key replaces
  // the earlier record.
  void Load(const char* scriptPath);
  // The group of this name, or null.
  ComponentGroup* Find(const char* name) const;
};
