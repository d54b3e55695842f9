/*
 * Map from signed destination numbers to owned Destination records, keyed by the number's 16-bit
 * pattern. The constructor seeds -2, -3 and -4 from the system. Load adds the script's lines with
 * name, parent and a possibly empty path, and ResolveDestinations fills empty paths by walking up
 * to the parents.
 */
#include "profile/destination_table.h"

#include "errors/exceptions.h"
#include "platform/windows.h"
#include "profile/profile_entry.h"

namespace {

// -2 becomes key 0xFFFE; distinct numbers always give distinct keys.
WORD KeyOf(SHORT number) { return static_cast<WORD>(number); }

CString AppendComponent(const CString& parent, const CString& name) {
  if (name.IsEmpty()) return parent;
  CString path = parent;
  if (path.IsEmpty() || path[path.GetLength() - 1] != '\\') path += '\\';
  return path + name;
}

}  // namespace

DestinationTable::DestinationTable() {
  char buffer[MAX_PATH + 1];
  // A failed query leaves the built-in destination with an empty path rather than uninitialised
  // bytes.
  if (!GetWindowsDirectoryA(buffer, sizeof buffer)) buffer[0] = '\0';
  SetPath(-2, buffer);
  if (!GetSystemDirectoryA(buffer, sizeof buffer)) buffer[0] = '\0';
  SetPath(-3, buffer);
  if (!GetTempPathA(sizeof buffer, buffer)) buffer[0] = '\0';
  SetPath(-4, buffer);
}

DestinationTable::~DestinationTable() {
  POSITION pos = GetStartPosition();
  while (pos) {
    WORD key;
    void* value;
    GetNextAssoc(pos, key, value);
    delete static_cast<Destination*>(value);
  }
  RemoveAll();
}

Destination* DestinationTable::Find(SHORT number) const {
  void* value = nullptr;
  return Lookup(KeyOf(number), value) ? static_cast<Destination*>(value) : nullptr;
}

Destination* DestinationTable::FindOrCreate(SHORT number) {
  Destination* destination = Find(number);
  if (!destination) {
    destination = new Destination;
    destination->m_nNumber = number;
    destination->m_pOwner = this;
    SetAt(KeyOf(number), destination);
  }
  return destination;
}

void DestinationTable::SetNameAndParent(SHORT number, const char* name, SHORT parent) {
  Destination* destination = FindOrCreate(number);
  destination->m_strName = name;
  destination->m_nParent = parent;
}

void DestinationTable::SetPath(SHORT number, const char* path) {
  FindOrCreate(number)->m_strPath = path;
}

CString DestinationTable::GetPath(SHORT number) const {
  Destination* destination = Find(number);
  return destination ? destination->m_strPath : CString();
}

CString DestinationTable::GetName(SHORT number) const {
  Destination* destination = Find(number);
  return destination ? destination->m_strName : CString();
}

void DestinationTable::Load(const char* scriptPath) {
  ProfileKeyList list("destinations");
  list.m_strFileName = scriptPath;
  ProfileString entry;
  BOOL more = list.First(entry);
  if (!more) throw new CInstallProfileException(0);
  for (; more; more = list.Next(entry)) {
    entry.Read();
    SHORT number = 0;
    ExtractShort(number, entry.m_strKey, 0, '|');
    CString name, path;
    AfxExtractSubString(name, entry.m_strValue, 0, '|');
    SHORT parent = -1;
    if (!ExtractShort(parent, entry.m_strValue, 1, '|')) parent = -1;
    AfxExtractSubString(path, entry.m_strValue, 2, '|');
    // A repeated number rewrites the name, parent and path of the same record, and an empty path
    // replaces one that was set.
    SetNameAndParent(number, name, parent);
    SetPath(number, path);
  }
}

void DestinationTable::ResolveDestinations() {
  // Each pass resolves at least the next level of every chain without a cycle, so a number of
  // passes equal to the count is enough.
  const int passes = GetCount();
  for (int pass = 0; pass < passes; ++pass) {
    bool allResolved = true;
    POSITION pos = GetStartPosition();
    while (pos) {
      WORD key;
      void* value;
      GetNextAssoc(pos, key, value);
      Destination* destination = static_cast<Destination*>(value);
      // Roots (parent -1) and records that already have a path are skipped; a root with an empty
      // path counts as resolved, but its children fail.
      if (destination->m_nParent == -1 || !destination->m_strPath.IsEmpty()) continue;
      Destination* parent = Find(destination->m_nParent);
      if (!parent || parent->m_strPath.IsEmpty()) {
        allResolved = false;
        continue;
      }
      // A path derived here can serve a child visited later in the same pass, so one pass may
      // resolve several levels.
      destination->m_strPath = AppendComponent(parent->m_strPath, destination->m_strName);
    }
    if (allResolved) return;
  }
  throw new CInstallProfileException(1);
}
