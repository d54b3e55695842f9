// The statements of a resource script: LANGUAGE, STRINGTABLE, DIALOG, DIALOGEX,
// BITMAP, ICON and VERSIONINFO, turned into compiled resources.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/compiled_resource.h"
#include "tools/rc/dialog.h"
#include "tools/rc/lexer.h"
#include "tools/rc/string_table.h"
#include "tools/rc/version_info.h"

namespace rc {

class Parser {
 public:
  explicit Parser(Lexer& lexer) : lex_(lexer) {}

  // Reads the whole script. Throws Error at the first fault: a syntax error, an
  // undefined name, a value out of its field's range, a resource or string id defined
  // twice, an unreadable or malformed bitmap or icon file.
  void ParseScript();

  // The resources in script order (string tables last), icon images before their group.
  std::vector<CompiledResource> TakeResources();
  // Bitmap and icon files the script named.
  const std::vector<std::string>& data_files() const { return data_files_; }

 private:
  Token Expect(const char* punct);
  bool AcceptPunct(const char* punct);
  bool AtBegin();
  bool AtEnd();
  void ExpectBegin();

  int64_t Number();
  // A number within [low, high]; otherwise throws Error "<what> <value> <fault>".
  int64_t NumberIn(int64_t low, int64_t high, const char* what, const char* fault);
  uint32_t Dword();
  uint16_t Word(const char* what);
  int16_t Coordinate(const char* what);
  uint32_t Style(uint32_t base);
  uint16_t Language();
  std::u16string String(const char* what);
  NameOrId ResourceName();
  NameOrId TextOrOrdinal();
  uint16_t MemoryOptions(uint16_t flags);
  std::string FindDataFile(const char* kind);

  void StringTableStatement();
  void DialogStatement(const NameOrId& name, bool extended, const Location& where);
  void Control(Dialog& dialog);
  void BitmapStatement(const NameOrId& name, const Location& where);
  void IconStatement(const NameOrId& name, const Location& where);
  void VersionStatement(const NameOrId& name, const Location& where);
  void VersionBlockBody(std::vector<VersionNode>* children);
  void Add(CompiledResource r);

  Lexer& lex_;
  uint16_t language_ = kDefaultLanguage;
  uint16_t next_icon_id_ = 1;
  std::vector<CompiledResource> resources_;
  StringTable strings_;
  std::vector<std::string> data_files_;
};

}  // namespace rc
