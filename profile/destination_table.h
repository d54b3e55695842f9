#pragma once

#include "platform/framework/framework.h"

class DestinationTable;

// One installation directory.
class Destination {
 public:
  SHORT m_nNumber = 0;
  CString m_strName;     // field 0: sub-directory name, or destination 0's default text
  SHORT m_nParent = -1;  // field 1: -1 = none
  DestinationTable* m_pOwner = nullptr;
  CString m_strPath;     // empty until set or derived
};

// The destinations by number. Holds the built-in -2 (Windows directory), -3 (System
// directory) and -4 (temporary directory) from its construction on.
class DestinationTable : public CMapWordToPtr {
 public:
  DestinationTable();
  ~DestinationTable() override;

  // Reads section "destinations" of the script. Throws CInstallProfileException cause 0
  // when the section has no keys (absent, empty, or no script at all).
  void Load(const char* scriptPath);

  // Find the destination, creating it when absent (name empty, parent -1, path empty).
  void SetNameAndParent(SHORT number, const char* name, SHORT parent);
  void SetPath(SHORT number, const char* path);
  // The destination with this number, or null.
  Destination* Find(SHORT number) const;
  // Path and name of an existing destination; empty for an unknown number.
  CString GetPath(SHORT number) const;
  CString GetName(SHORT number) const;

  // Derives every missing path from its parent's, in at most as many passes as there are
  // destinations. Throws CInstallProfileException cause 1 when some cannot be derived (a
  // missing parent, a chain ending without a path, a cycle). A path once set or derived
  // is never derived again.
  void ResolveDestinations();

 private:
  Destination* FindOrCreate(SHORT number);
};
