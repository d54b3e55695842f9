#pragma once

#include "platform/framework/framework.h"

class ComponentGroupMap;
class FileEntry;

// The file lines in copy order: by diskette number; within one diskette the lines that
// run on into the next diskette last; equal lines in the order they were added.
class FileList : public CPtrList {
 public:
  FileList();
  ~FileList() override;

  // Reads the file section of every group of `groups` (in the map's order).
  void Load(const char* scriptPath, const ComponentGroupMap& groups);
  // Inserts `entry` in copy order; the list owns it from then on.
  void AddSorted(FileEntry* entry);
  // The space estimate of the selected lines (all lines when `all`) for this cluster size.
  LONG RequiredSpace(LONG clusterSize, BOOL all) const;
};
