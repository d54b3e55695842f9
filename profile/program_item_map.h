#pragma once

#include "platform/framework/framework.h"

// One item of the program group: a shortcut to an installed program.
class ProgramItem {
 public:
  CString m_strName;          // key of the "targets" line, as written
  LONG m_nIconIndex = 0;      // field 0
  CString m_strTitle;         // field 3
  CString m_strArguments;     // field 4
  BOOL m_bMinimized = 0;      // field 2
  CString m_strWorkingDir;    // field 5, relative to destination 0
  CString m_strTarget;        // field 6 at load; the installed path of the matching file
};

// The program items by lower-cased program file name.
class ProgramItemMap : public CMapStringToPtr {
 public:
  ~ProgramItemMap() override;
  // Reads section "targets"; an absent section gives no items.
  void Load(const char* scriptPath);
  // The item whose key names this file (compared without regard to case), or null.
  ProgramItem* Lookup(const char* fileName) const;
  // Creates every item that has a target as a shortcut in the program group (the
  // application's group name), in the map's order, pumping messages after each. An item's
  // working directory is joined to destination 0's path; every link's own working
  // directory is the bin folder path. Items whose link cannot be saved are passed over.
  // (Part of the shortcut writer, system/program_items.cpp.)
  void CreateItems();
};
