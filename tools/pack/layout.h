// The layout file of quendel-pack (see LAYOUT.md): read, checked, and held in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "archive/archive_writer.h"

namespace pack {

// A key = value line copied into the setup script, with where it came from.
struct ScriptLine {
  std::string key;
  std::string value;
  int line = 0;
};

struct LayoutFile {
  std::string host;  // resolved against the layout's directory
  short destination = 0;
  std::string name;  // on the diskette, or the entry name
  std::string text;  // an archive entry's text field
  int line = 0;
};

struct LayoutArchive {
  std::string id;
  std::string name;  // the first volume's file name
  ArchiveWriter::Method method = ArchiveWriter::methodDeflate;
  bool hasMethod = false;
  std::vector<LayoutFile> files;
  int line = 0;
};

// One line of a group's section: a plain file or an archive.
struct LayoutItem {
  bool archive = false;
  LayoutFile file;        // a plain file
  std::string archiveId;  // an archive
  int line = 0;
};

struct LayoutGroup {
  ScriptLine entry;  // name = title|description|minimum|typical|custom
  std::vector<LayoutItem> items;
};

struct Layout {
  std::string path;  // the layout file
  uint64_t capacity = 1457664;
  uint64_t reserve = 0;
  bool programGiven = false;
  std::string program;  // host path; empty with programGiven: none
  ArchiveWriter::Method method = ArchiveWriter::methodDeflate;
  int disks = 99;
  std::vector<ScriptLine> destinations;
  std::vector<ScriptLine> targets;
  std::vector<ScriptLine> diskettes;
  std::vector<LayoutGroup> groups;
  std::map<std::string, LayoutArchive> archives;
};

// Reads and checks the layout file `path`. Returns true, or false with one message per
// problem in `errors` ("FILE:LINE: message").
bool LoadLayout(const std::string& path, Layout* layout, std::vector<std::string>* errors);

}  // namespace pack
