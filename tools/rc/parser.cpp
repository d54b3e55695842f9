/*
 * Turns the lexer's tokens into compiled resources. ParseScript reads one statement at a time,
 * dispatching on the type keyword after a resource name, and each statement method reads its
 * options and body and passes the result to Add, which refuses duplicates. Numbers are full
 * expressions whose names must be built-in symbols, because defined names were already replaced by
 * the lexer. String tables are gathered in strings_ and become resources only in TakeResources,
 * after parsing. Bitmap and icon statements find their files through the lexer and record them in
 * data_files_.
 */
#include "tools/rc/parser.h"

#include <cctype>

#include "tools/rc/codepage.h"
#include "tools/rc/expression.h"
#include "tools/rc/image_files.h"
#include "tools/rc/symbols.h"

namespace rc {

namespace {

constexpr uint32_t kWsPopup = 0x80000000;
constexpr uint32_t kWsChild = 0x40000000;
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsSysMenu = 0x00080000;
constexpr uint32_t kWsGroup = 0x00020000;
constexpr uint32_t kWsTabStop = 0x00010000;

// The statement forms of the predefined controls and the styles each starts from
// (WS_CHILD | WS_VISIBLE are added to all).
enum class Form { Text, NoText, Icon };
struct ControlKind {
  const char* keyword;
  uint16_t window_class;
  uint32_t style;
  Form form;
  // Style bits that hold a number rather than flags: one named replaces the default.
  uint32_t number_bits = 0;
};
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", kClassStatic, 0x0 /*SS_LEFT*/ | kWsGroup, Form::Text},
    {"RTEXT", kClassStatic, 0x2 /*SS_RIGHT*/ | kWsGroup, Form::Text},
    {"CTEXT", kClassStatic, 0x1 /*SS_CENTER*/ | kWsGroup, Form::Text},
    {"ICON", kClassStatic, 0x3 /*SS_ICON*/, Form::Icon},
    {"PUSHBUTTON", kClassButton, 0x0 /*BS_PUSHBUTTON*/ | kWsTabStop, Form::Text},
    {"DEFPUSHBUTTON", kClassButton, 0x1 /*BS_DEFPUSHBUTTON*/ | kWsTabStop, Form::Text},
    {"CHECKBOX", kClassButton, 0x2 /*BS_CHECKBOX*/ | kWsTabStop, Form::Text},
    {"AUTOCHECKBOX", kClassButton, 0x3 /*BS_AUTOCHECKBOX*/ | kWsTabStop, Form::Text},
    {"RADIOBUTTON", kClassButton, 0x4 /*BS_RADIOBUTTON*/ | kWsTabStop, Form::Text},
    {"AUTORADIOBUTTON", kClassButton, 0x9 /*BS_AUTORADIOBUTTON*/ | kWsTabStop, Form::Text},
    {"GROUPBOX", kClassButton, 0x7 /*BS_GROUPBOX*/, Form::Text},
    {"EDITTEXT", kClassEdit, 0x0 /*ES_LEFT*/ | kWsBorder | kWsTabStop, Form::NoText},
    {"LISTBOX", kClassListBox, 0x1 /*LBS_NOTIFY*/ | kWsBorder, Form::NoText},
    {"COMBOBOX", kClassComboBox, 0x1 /*CBS_SIMPLE*/ | kWsTabStop, Form::NoText, 0x3 /*CBS_SIMPLE..CBS_DROPDOWNLIST*/},
    {"SCROLLBAR", kClassScrollBar, 0x0 /*SBS_HORZ*/, Form::NoText},
};

// Resource names are kept in upper case; lookups ignore case.
std::u16string UpperName(const std::u16string& s) {
  // Only ASCII letters are raised: "Main" becomes "MAIN", while other letters are left as written.
  std::u16string out = s;
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::string DescribeName(const NameOrId& n) {
  if (n.kind == NameOrId::Kind::Ordinal) return std::to_string(n.ordinal);
  return "\"" + Utf16ToUtf8(n.name) + "\"";
}

// The callback for names in numeric expressions: only built-in symbols resolve, and any other name
// throws.
int64_t ResolveSymbol(const Token& t) {
  uint32_t value;
  if (LookupBuiltinSymbol(t.text, &value)) return value;
  throw Error(t.where, "undefined name '" + t.text + "'");
}

}  // namespace

// ---- Token helpers ------------------------------------------------------------------

Token Parser::Expect(const char* punct) {
  // Consumes the token even when it does not match; the error reports what was found.
  Token t = lex_.Next();
  if (!t.IsPunct(punct))
    throw Error(t.where, std::string("expected '") + punct + "' but found " + Describe(t));
  return t;
}

bool Parser::AcceptPunct(const char* punct) {
  if (!lex_.Peek().IsPunct(punct)) return false;
  lex_.Next();
  return true;
}

// Braces and BEGIN/END are interchangeable, and a block opened with one may be closed with the
// other.
bool Parser::AtBegin() { return lex_.Peek().IsKeyword("BEGIN") || lex_.Peek().IsPunct("{"); }

// Reaching the end of input inside a block throws here, so a while (!AtEnd()) loop cannot spin on
// the repeated End token.
bool Parser::AtEnd() {
  const Token& t = lex_.Peek();
  if (t.kind == Token::Kind::End) throw Error(t.where, "expected END before the end of the file");
  return t.IsKeyword("END") || t.IsPunct("}");
}

void Parser::ExpectBegin() {
  if (!AtBegin()) throw Error(lex_.Peek().where, "expected BEGIN but found " + Describe(lex_.Peek()));
  lex_.Next();
}

// ---- Values ---------------------------------------------------------------------------

int64_t Parser::Number() { return ParseExpression(lex_, ResolveSymbol); }

// The range is checked on the full 64-bit result and reported at the expression's first token.
int64_t Parser::NumberIn(int64_t low, int64_t high, const char* what, const char* fault) {
  Location where = lex_.Peek().where;
  int64_t v = Number();
  if (v < low || v > high) throw Error(where, std::string(what) + " " + std::to_string(v) + " " + fault);
  return v;
}

uint32_t Parser::Dword() {
  // Signed and unsigned spellings are both accepted: -1 is stored as 0xFFFFFFFF.
  return static_cast<uint32_t>(NumberIn(-2147483648LL, 0xFFFFFFFFLL, "value", "does not fit in 32 bits"));
}

uint16_t Parser::Word(const char* what) {
  // -1 becomes 0xFFFF, 65535 stays 65535, and 65536 throws.
  return static_cast<uint16_t>(NumberIn(-32768, 0xFFFF, what, "does not fit in 16 bits"));
}

int16_t Parser::Coordinate(const char* what) {
  // Signed 16 bits only: 32768 throws.
  return static_cast<int16_t>(NumberIn(-32768, 32767, what, "is out of range"));
}

// A style list: terms joined by '|', each optionally preceded by NOT, applied left to
// right to `base` (a term sets its bits, a NOT term clears them).
uint32_t Parser::Style(uint32_t base) {
  uint32_t style = base;
  do {
    bool clear = false;
    if (lex_.Peek().IsKeyword("NOT")) {
      lex_.Next();
      clear = true;
    }
    Location where = lex_.Peek().where;
    // Each term is parsed above the precedence of '|', leaving the '|' to this loop so that NOT
    // can follow it. Example: base 0x50000000 with "0x1 | NOT 0x10000000" gives 0x50000001, then
    // 0x40000001.
    int64_t term = ParseExpression(lex_, ResolveSymbol, kPrecBitOr + 1);
    if (term < -2147483648LL || term > 0xFFFFFFFFLL) throw Error(where, "style does not fit in 32 bits");
    uint32_t bits = static_cast<uint32_t>(term);
    style = clear ? style & ~bits : style | bits;
  } while (AcceptPunct("|"));
  return style;
}

uint16_t Parser::Language() {
  uint16_t primary = Word("language");
  Expect(",");
  uint16_t sub = Word("sublanguage");
  // The primary language goes in the low 10 bits and the sublanguage above it: 9, 1 gives (1 <<
  // 10) | 9 = 0x409. Primary bits above the tenth are dropped.
  return static_cast<uint16_t>((sub << 10) | (primary & 0x3FF));
}

std::u16string Parser::String(const char* what) {
  Token t = lex_.Next();
  if (t.kind != Token::Kind::String)
    throw Error(t.where, std::string("expected ") + what + " but found " + Describe(t));
  return t.string;
}

// A string or a bare identifier is a name, stored in upper case; anything else is a number
// expression from 1 to 65535. A name given a #define arrives here already replaced by its value,
// so it becomes an ordinal.
NameOrId Parser::ResourceName() {
  const Token& t = lex_.Peek();
  if (t.kind == Token::Kind::String || t.kind == Token::Kind::Identifier) {
    Token name = lex_.Next();
    std::u16string text = name.kind == Token::Kind::String ? name.string : Widen(name.text);
    if (text.empty()) throw Error(name.where, "empty resource name");
    return NameOrId::Named(UpperName(text));
  }
  return NameOrId::Ordinal(static_cast<uint16_t>(NumberIn(1, 0xFFFF, "resource id", "is out of range (1 to 65535)")));
}

// Unlike ResourceName, a quoted string keeps its case, a bare identifier is a name only if it is
// not a built-in symbol, and a number may be 0 or negative as Word allows.
NameOrId Parser::TextOrOrdinal() {
  const Token& t = lex_.Peek();
  if (t.kind == Token::Kind::String) return NameOrId::Named(lex_.Next().string);
  if (t.kind == Token::Kind::Identifier) {
    uint32_t unused;
    if (!LookupBuiltinSymbol(t.text, &unused)) return NameOrId::Named(UpperName(Widen(lex_.Next().text)));
  }
  return NameOrId::Ordinal(Word("resource id"));
}

// Reads any run of memory keywords, each setting or clearing one flag of `flags`; the first other
// token ends the run and is left unread. Example: from moveable and pure, "FIXED DISCARDABLE"
// clears moveable and sets discardable.
uint16_t Parser::MemoryOptions(uint16_t flags) {
  for (;;) {
    const Token& t = lex_.Peek();
    if (t.IsKeyword("MOVEABLE")) flags |= kMemMoveable;
    else if (t.IsKeyword("FIXED")) flags &= ~kMemMoveable;
    else if (t.IsKeyword("PURE") || t.IsKeyword("SHARED")) flags |= kMemPure;
    else if (t.IsKeyword("IMPURE") || t.IsKeyword("NONSHARED")) flags &= ~kMemPure;
    else if (t.IsKeyword("PRELOAD")) flags |= kMemPreload;
    else if (t.IsKeyword("LOADONCALL")) flags &= ~kMemPreload;
    else if (t.IsKeyword("DISCARDABLE")) flags |= kMemDiscardable;
    else return flags;
    lex_.Next();
  }
}

// The name is looked up like a quoted #include, relative to the file holding the name token; each
// path found is recorded in data_files_, once per statement that names it.
std::string Parser::FindDataFile(const char* kind) {
  Token t = lex_.Next();
  if (t.kind != Token::Kind::String)
    throw Error(t.where, std::string("expected the ") + kind + " file name but found " + Describe(t));
  std::string name = Utf16ToUtf8(t.string);
  std::string path = lex_.FindFile(name, t.where);
  if (path.empty()) throw Error(t.where, std::string("cannot find ") + kind + " file '" + name + "'");
  data_files_.push_back(path);
  return path;
}

// ---- Statements ---------------------------------------------------------------------

void Parser::ParseScript() {
  // LANGUAGE sets the default for all later statements, and STRINGTABLE has no name; every other
  // statement starts with a resource name followed by its type keyword.
  for (;;) {
    const Token& t = lex_.Peek();
    if (t.kind == Token::Kind::End) break;
    if (t.IsKeyword("LANGUAGE")) {
      lex_.Next();
      language_ = Language();
      continue;
    }
    if (t.IsKeyword("STRINGTABLE")) {
      lex_.Next();
      StringTableStatement();
      continue;
    }
    Location where = t.where;
    NameOrId name = ResourceName();
    Token type = lex_.Next();
    if (type.IsKeyword("DIALOG"))
      DialogStatement(name, false, where);
    else if (type.IsKeyword("DIALOGEX"))
      DialogStatement(name, true, where);
    else if (type.IsKeyword("BITMAP"))
      BitmapStatement(name, where);
    else if (type.IsKeyword("ICON"))
      IconStatement(name, where);
    else if (type.IsKeyword("VERSIONINFO"))
      VersionStatement(name, where);
    else if (type.kind == Token::Kind::End)
      throw Error(type.where, "expected a resource type after " + DescribeName(name));
    else
      throw Error(type.where, "unknown resource type " + Describe(type));
  }
}

void Parser::StringTableStatement() {
  // CHARACTERISTICS and VERSION are read and dropped, and a LANGUAGE here applies only to this
  // table's strings.
  uint16_t flags = MemoryOptions(kMemMoveable | kMemPure | kMemDiscardable);
  uint16_t language = language_;
  for (;;) {
    if (lex_.Peek().IsKeyword("LANGUAGE")) {
      lex_.Next();
      language = Language();
    } else if (lex_.Peek().IsKeyword("CHARACTERISTICS") || lex_.Peek().IsKeyword("VERSION")) {
      lex_.Next();
      Dword();
    } else {
      break;
    }
  }
  ExpectBegin();
  while (!AtEnd()) {
    Location where = lex_.Peek().where;
    int64_t id = NumberIn(0, 0xFFFF, "string id", "is out of range (0 to 65535)");
    // The comma between id and text is optional.
    AcceptPunct(",");
    std::u16string text = String("a string");
    strings_.Add(static_cast<uint16_t>(id), language, std::move(text), flags, where);
  }
  // Consumes the END or '}' that AtEnd stopped on.
  lex_.Next();
}

void Parser::DialogStatement(const NameOrId& name, bool extended, const Location& where) {
  CompiledResource r;
  r.type = NameOrId::Ordinal(kRtDialog);
  r.name = name;
  r.where = where;
  // Memory options must come right after the DIALOG keyword, before the rectangle; the other
  // options follow it.
  r.memory_flags = MemoryOptions(kMemMoveable | kMemPure | kMemDiscardable);
  r.language = language_;

  Dialog d;
  d.extended = extended;
  d.x = Coordinate("x");
  Expect(",");
  d.y = Coordinate("y");
  Expect(",");
  d.cx = Coordinate("width");
  Expect(",");
  d.cy = Coordinate("height");
  if (extended && AcceptPunct(",")) d.help_id = Dword();

  // Without a STYLE statement a dialog is a pop-up with border and system menu.
  uint32_t style = kWsPopup | kWsBorder | kWsSysMenu;
  bool has_caption = false;
  // Options may come in any order and repeat, with a later one replacing an earlier. STYLE starts
  // from 0, so it replaces the default pop-up style rather than adding to it.
  while (!AtBegin()) {
    Token option = lex_.Next();
    if (option.IsKeyword("STYLE")) {
      style = Style(0);
    } else if (option.IsKeyword("EXSTYLE")) {
      d.ex_style = Style(0);
    } else if (option.IsKeyword("CAPTION")) {
      d.caption = String("a caption");
      has_caption = true;
    } else if (option.IsKeyword("FONT")) {
      d.has_font = true;
      d.point_size = Word("point size");
      Expect(",");
      d.typeface = String("a typeface name");
      if (AcceptPunct(",")) {
        if (!extended) throw Error(option.where, "font weight, italic and charset need DIALOGEX");
        d.weight = Word("font weight");
        if (AcceptPunct(",")) d.italic = static_cast<uint8_t>(Word("italic flag"));
        if (AcceptPunct(",")) d.charset = static_cast<uint8_t>(Word("charset"));
      }
    } else if (option.IsKeyword("CLASS")) {
      d.window_class = TextOrOrdinal();
    } else if (option.IsKeyword("MENU")) {
      d.menu = ResourceName();
    } else if (option.IsKeyword("LANGUAGE")) {
      r.language = Language();
    } else if (option.IsKeyword("CHARACTERISTICS")) {
      r.characteristics = Dword();
    } else if (option.IsKeyword("VERSION")) {
      r.version = Dword();
    } else {
      throw Error(option.where, "expected a dialog option or BEGIN but found " + Describe(option));
    }
  }
  // A caption needs a title bar; a font is announced by DS_SETFONT.
  if (has_caption) style |= kWsCaption;
  // These bits are added after all options, so a STYLE list cannot drop them: the default
  // 0x80880000 with a CAPTION becomes 0x80C80000.
  if (d.has_font) style |= kDsSetFont;
  d.style = style;

  ExpectBegin();
  while (!AtEnd()) Control(d);
  lex_.Next();
  // The control count must fit in 16 bits.
  if (d.items.size() > 0xFFFF) throw Error(where, "too many controls");
  r.data = SerializeDialog(d);
  Add(std::move(r));
}

// Every control starts from WS_CHILD | WS_VISIBLE. The generic CONTROL form gives text, id, class
// and a full style list in that order, and its trailing part takes only an extended style and, in
// DIALOGEX, a help id. The keyword forms take their class and starting style from kControlKinds
// and may add a style list after the rectangle.
void Parser::Control(Dialog& d) {
  Token keyword = lex_.Next();
  DialogItem item;
  uint32_t base = kWsChild | kWsVisible;
  // 32-bit ids in the extended layout, 16-bit ones otherwise.
  auto control_id = [&]() -> uint32_t {
    // For example, a control id of 70000 throws in a plain DIALOG but is kept in DIALOGEX.
    if (d.extended)
      return static_cast<uint32_t>(NumberIn(-2147483648LL, 0xFFFFFFFFLL, "control id", "does not fit in 32 bits"));
    return Word("control id");
  };
  auto rectangle = [&]() {
    item.x = Coordinate("x");
    Expect(",");
    item.y = Coordinate("y");
    Expect(",");
    item.cx = Coordinate("width");
    Expect(",");
    item.cy = Coordinate("height");
  };
  // The trailing parts are optional but positional: an extended style can only be given after a
  // style.
  auto trailing_styles = [&](bool style_allowed) {
    if (style_allowed && AcceptPunct(",")) item.style = Style(item.style);
    if (AcceptPunct(",")) item.ex_style = Style(0);
    if (d.extended && AcceptPunct(",")) item.help_id = Dword();
  };

  if (keyword.IsKeyword("CONTROL")) {
    item.text = TextOrOrdinal();
    Expect(",");
    item.id = control_id();
    Expect(",");
    Token cls = lex_.Next();
    std::u16string class_name;
    if (cls.kind == Token::Kind::String)
      class_name = cls.string;
    else if (cls.kind == Token::Kind::Identifier)
      class_name = Widen(cls.text);
    else
      throw Error(cls.where, "expected a window class name but found " + Describe(cls));
    if (class_name.empty()) throw Error(cls.where, "empty window class name");
    // A class that PredefinedClass maps to a nonzero value is stored by ordinal; any other text is
    // stored as a name, as written.
    uint16_t predefined = PredefinedClass(class_name);
    item.window_class = predefined ? NameOrId::Ordinal(predefined) : NameOrId::Named(class_name);
    Expect(",");
    // No default beyond child and visible is added here, so a style of 0 gives 0x50000000.
    item.style = Style(base);
    Expect(",");
    rectangle();
    trailing_styles(false);
    d.items.push_back(std::move(item));
    return;
  }

  const ControlKind* kind = nullptr;
  for (const ControlKind& k : kControlKinds)
    if (keyword.IsKeyword(k.keyword)) kind = &k;
  if (kind == nullptr) {
    if (keyword.kind == Token::Kind::End) throw Error(keyword.where, "expected END before the end of the file");
    throw Error(keyword.where, "unknown control " + Describe(keyword));
  }
  item.window_class = NameOrId::Ordinal(kind->window_class);
  // Number bits are left out of the starting style so that a style list naming any of them is not
  // mixed with the default value.
  item.style = base | (kind->style & ~kind->number_bits);
  switch (kind->form) {
    case Form::Text:
      item.text = NameOrId::Named(String("the control text"));
      Expect(",");
      item.id = control_id();
      Expect(",");
      rectangle();
      trailing_styles(true);
      break;
    case Form::NoText:
      item.id = control_id();
      Expect(",");
      rectangle();
      trailing_styles(true);
      break;
    case Form::Icon:
      item.text = TextOrOrdinal();
      Expect(",");
      item.id = control_id();
      Expect(",");
      item.x = Coordinate("x");
      Expect(",");
      item.y = Coordinate("y");
      if (AcceptPunct(",")) {  // the size is optional: an icon sizes itself
        // Trailing styles are only read after an explicit size.
        item.cx = Coordinate("width");
        Expect(",");
        item.cy = Coordinate("height");
        trailing_styles(true);
      }
      break;
  }
  // Example: COMBOBOX starts without its default 0x1; if the style list sets 0x3, the low bits are
  // nonzero and kept, otherwise 0x1 is put back.
  if ((item.style & kind->number_bits) == 0) item.style |= kind->style & kind->number_bits;
  d.items.push_back(std::move(item));
}

void Parser::BitmapStatement(const NameOrId& name, const Location& where) {
  CompiledResource r;
  r.type = NameOrId::Ordinal(kRtBitmap);
  r.name = name;
  r.where = where;
  r.language = language_;
  // Bitmaps default to moveable and pure, without discardable.
  r.memory_flags = MemoryOptions(kMemMoveable | kMemPure);
  // Errors in the file's contents point at the file name token rather than at the statement.
  Location file_at = lex_.Peek().where;
  std::string path = FindDataFile("bitmap");
  r.data = ReadBitmapFile(path, file_at);
  Add(std::move(r));
}

void Parser::IconStatement(const NameOrId& name, const Location& where) {
  CompiledResource group;
  group.name = name;
  group.where = where;
  group.language = language_;
  group.memory_flags = MemoryOptions(kMemMoveable | kMemPure | kMemDiscardable);
  // While the file is read, the group carries the file name's location so that errors in the icon
  // file point there; afterwards each resulting resource takes the statement's location for later
  // duplicate reports.
  group.where = lex_.Peek().where;
  std::string path = FindDataFile("icon");
  std::vector<CompiledResource> parts;
  // next_icon_id_ is shared by all ICON statements, so image ordinals do not repeat across icon
  // files.
  ReadIconFile(path, group, &next_icon_id_, &parts);
  for (CompiledResource& part : parts) {
    part.where = where;
    Add(std::move(part));
  }
}

void Parser::VersionStatement(const NameOrId& name, const Location& where) {
  CompiledResource r;
  r.type = NameOrId::Ordinal(kRtVersion);
  r.name = name;
  r.where = where;
  r.language = language_;
  r.memory_flags = MemoryOptions(kMemMoveable | kMemPure);

  VersionInfo info;
  while (!AtBegin()) {
    Token field = lex_.Next();
    if (field.IsKeyword("FILEVERSION") || field.IsKeyword("PRODUCTVERSION")) {
      // Up to four parts, each fitting 16 bits, with missing ones 0: "1,2,3,4" gives 0x00010002
      // and 0x00030004, and "1,2" gives 0x00010002 and 0.
      uint16_t parts[4] = {0, 0, 0, 0};
      int n = 0;
      do {
        if (n == 4) throw Error(field.where, "a version has at most four parts");
        parts[n++] = Word("version part");
      } while (AcceptPunct(","));
      uint32_t ms = (static_cast<uint32_t>(parts[0]) << 16) | parts[1];
      uint32_t ls = (static_cast<uint32_t>(parts[2]) << 16) | parts[3];
      if (field.IsKeyword("FILEVERSION")) {
        info.file_version_ms = ms;
        info.file_version_ls = ls;
      } else {
        info.product_version_ms = ms;
        info.product_version_ls = ls;
      }
    } else if (field.IsKeyword("FILEFLAGSMASK")) {
      info.file_flags_mask = Dword();
    } else if (field.IsKeyword("FILEFLAGS")) {
      info.file_flags = Dword();
    } else if (field.IsKeyword("FILEOS")) {
      info.file_os = Dword();
    } else if (field.IsKeyword("FILETYPE")) {
      info.file_type = Dword();
    } else if (field.IsKeyword("FILESUBTYPE")) {
      info.file_subtype = Dword();
    } else {
      throw Error(field.where, "expected a version field or BEGIN but found " + Describe(field));
    }
  }
  ExpectBegin();
  VersionBlockBody(&info.children);
  r.data = SerializeVersionInfo(info, where);
  Add(std::move(r));
}

// The contents of a BEGIN ... END of the version record, END included.
void Parser::VersionBlockBody(std::vector<VersionNode>* children) {
  // Blocks nest by recursion, with each call consuming its own END.
  while (!AtEnd()) {
    Token keyword = lex_.Next();
    VersionNode node;
    if (keyword.IsKeyword("BLOCK")) {
      node.is_block = true;
      node.key = String("a block name");
      ExpectBegin();
      VersionBlockBody(&node.children);
    } else if (keyword.IsKeyword("VALUE")) {
      node.key = String("a value name");
      bool has_numbers = false;
      ByteWriter binary;
      // Values follow the name after commas, as in VALUE "x", 1, 2L. Strings are concatenated, and
      // each number is written as a word, or as a dword when its token carries an L suffix. A
      // value holding both kinds throws.
      while (AcceptPunct(",")) {
        const Token& t = lex_.Peek();
        if (t.kind == Token::Kind::String) {
          node.is_text = true;
          node.text += lex_.Next().string;
        } else {
          has_numbers = true;
          // is_long is read from the peeked token before Dword consumes it, so only a suffix on
          // the expression's first token counts.
          bool dword = t.is_long;
          uint32_t v = Dword();
          if (dword)
            binary.Dword(v);
          else
            binary.Word(static_cast<uint16_t>(v));
        }
        if (node.is_text && has_numbers) throw Error(keyword.where, "VALUE mixes strings and numbers");
      }
      // Scripts often spell the terminator out ("1.0\0"); it is written once.
      while (!node.text.empty() && node.text.back() == u'\0') node.text.pop_back();
      node.binary = binary.Take();
    } else {
      throw Error(keyword.where, "expected BLOCK, VALUE or END but found " + Describe(keyword));
    }
    children->push_back(std::move(node));
  }
  lex_.Next();
}

void Parser::Add(CompiledResource r) {
  for (const CompiledResource& other : resources_) {
    // Two resources clash only when type, name and language all match, so the same name in another
    // language is allowed; the error names the place of the earlier definition.
    if (other.type == r.type && other.name == r.name && other.language == r.language)
      throw Error(r.where, "resource " + DescribeName(r.name) + " of this type is already defined at " +
                               other.where.file + ":" + std::to_string(other.where.line));
  }
  resources_.push_back(std::move(r));
}

std::vector<CompiledResource> Parser::TakeResources() {
  // Strings are appended to resources_ only here, after every statement, so they come last in the
  // returned list.
  strings_.Emit(&resources_);
  return std::move(resources_);
}

}  // namespace rc
