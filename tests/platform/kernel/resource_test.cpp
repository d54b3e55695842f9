// Resource loading: strings and templates of the program's own compiled resources,
// lookups by ordinal, "#id" and name, the documented errors, and damaged images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "res/resource.h"
#include "tests/support/temp_machine.h"
#include "tests/tools/rc/dialog_reader.h"
#include "tools/rc/res_file.h"

namespace {

// Loads a string of the program's own resources into max bytes prefilled with 'x'; the return
// value must equal the length up to the terminator.
std::string LoadString(UINT id, int max = 1024) {
  std::vector<char> buffer(static_cast<size_t>(max), 'x');
  int n = LoadStringA(nullptr, id, buffer.data(), max);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer.data())));
  return buffer.data();
}

// Texts are compared byte for byte, with all their line breaks and blanks.
TEST(ProgramStrings, TextsAreExact) {
  TempMachine machine;
  struct Case {
    UINT id;
    const char* text;
  } cases[] = {
      {IDS_CONFIRM_EXIT, "VARNOK  installation not complete. Do you really want to exit Setup?"},
      {IDS_APP_TITLE, "VARNOK Setup"},
      {IDS_TITLE, "VARNOK Setup"},
      {IDS_STATUS_FAILED, "Install failed."},
      {IDS_PROGRAM_FILE, "vozuduvi.exe"},
      {IDS_ERR_SETUP_FILES_TEXT,
       "The _QUENDEL.INI file is missing or damaged. Possible causes:\r\n\r\n- damaged diskette 1\r\n"
       "- possible diskette alignment or hardware problem\r\n- insufficient disk space"},
      {IDS_ERR_BAD_PATH_TEXT, "The path specfied for accessing a file is invalid. "},
      {IDS_ERR_HARDWARE_TEXT,
       "There was a hardware error accessing your file system. Possible causes\r:\n- incompatible driver "
       "versions\n- power surge\r\n- hardware failure\r\n\r\nYou may want to shut down your computer and try "
       "again."},
      {IDS_ERR_ZLIB_BUFFER, "Archive file damaged (buffer error)."},
  };
  for (const Case& c : cases) EXPECT_EQ(LoadString(c.id), c.text) << c.id;
}

TEST(ProgramStrings, MissingIdGivesZeroAndEmptyText) {
  TempMachine machine;
  // Ids with no string; IDS_TITLE plus 0x10000 must not be found as IDS_TITLE.
  for (UINT id : {3u, 8u, 57347u, 0x10000u + IDS_TITLE}) {
    char buffer[16] = "unchanged";
    SetLastError(0);
    EXPECT_EQ(LoadStringA(nullptr, id, buffer, sizeof buffer), 0) << id;
    // A missing id clears the buffer to an empty string and leaves a nonzero last error.
    EXPECT_STREQ(buffer, "") << id;
    EXPECT_NE(GetLastError(), 0u) << id;
  }
}

TEST(ProgramStrings, CutToTheBuffer) {
  TempMachine machine;
  // With max 7 there is room for six characters and the terminator.
  EXPECT_EQ(LoadString(IDS_GROUP_NAME, 7), "VARNOK");     // exactly fits
  EXPECT_EQ(LoadString(IDS_CONFIRM_EXIT, 7), "VARNOK");   // cut to max - 1
  // max 1 leaves room only for the terminator.
  EXPECT_EQ(LoadString(IDS_CONFIRM_EXIT, 1), "");
  char buffer[4] = "abc";
  SetLastError(0);
  // With max 0 the buffer is not written at all, and the call reports ERROR_INVALID_PARAMETER.
  EXPECT_EQ(LoadStringA(nullptr, IDS_TITLE, buffer, 0), 0);
  EXPECT_STREQ(buffer, "abc");  // nothing written
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A null buffer also gives 0.
  EXPECT_EQ(LoadStringA(nullptr, IDS_TITLE, nullptr, 10), 0);
}

// ---- The program's dialog templates -------------------------------------------------------

rc::Bytes ProgramTemplate(int id) {
  // A missing template gives an empty vector, which callers check with empty().
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), RT_DIALOG);
  if (found == nullptr) return {};
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return rc::Bytes(bytes, bytes + SizeofResource(nullptr, found));
}

constexpr uint32_t kPageStyle = 0x90C80080;   // WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
// It differs from kPageStyle only by 0x10000000, the visible bit named kVisible below.
constexpr uint32_t kModalStyle = 0x80C80080;  // the same, shown by the dialog box itself
constexpr uint32_t kDsSetFont = 0x40;

TEST(ProgramDialogs, TemplatesCarryTheControlsTheProgramUses) {
  TempMachine machine;
  struct Case {
    int id;
    int16_t cx, cy;
    const char16_t* caption;
    uint32_t style;  // without DS_SETFONT and DS_CENTER
    std::vector<uint32_t> control_ids;
  } cases[] = {
      {IDD_BUTTON_BAR, 280, 26, u"", 0x50000400, {1020, 1027, 2, 9}},
      {IDD_WELCOME, 280, 128, nullptr, kPageStyle, {1036, 1037, 1038, 1039, 1040, 1041}},
      {IDD_DESTINATION, 280, 128, u"Select Directory", kPageStyle, {1001, 4}},
      {IDD_PROGRAM_GROUP, 280, 128, u"Select Program Item Group", kPageStyle, {1004, 1005, 1006, 1007}},
      {IDD_COPY, 280, 154, u"VARNOK Setup", kPageStyle, {2, 1008, 1009, 1010}},
      {IDD_INSERT_DISK, 280, 154, u"Insert Diskette", kModalStyle, {1, 2, 1026, 119, 123, 1033, 1001, 3, 5, 6}},
      {IDD_READING, 250, 45, u"VARNOK Setup", kPageStyle, {}},
      {IDD_FINISH, 280, 154, u"VARNOK Setup", kPageStyle, {1019, 1}},
      {IDD_INCOMPLETE, 280, 154, u"VARNOK Setup", kPageStyle, {1026, 1}},
      {IDD_SETUP_TYPE, 280, 128, u"VARNOK Setup", kPageStyle, {1019, 1020, 1021}},
      {IDD_COMPONENTS, 280, 128, u"VARNOK Setup", kPageStyle, {1018, 1032}},
      {IDD_CHANGE_FOLDER, 280, 154, u"Change Folder", kModalStyle,
       {1, 2, 1002, 1034, 1121, 1137, 1088, 1152, 1120, 1089, 1136, 1040}},
      {IDD_DISK_SPACE, 250, 118, u"Insufficient Disk Space", kModalStyle, {1, 2, 1040, 1041, 1042}},
      {IDD_CONDITIONS, 280, 154, u"Install Conditions", kPageStyle, {1000, 1029, 1}},
      {IDD_ERROR, 280, 154, u"Warning", kModalStyle, {1, 2, 998, 119, 141, 142, 140, 144, 123, 152}},
      {IDD_REGISTERING, 250, 45, u"VARNOK Setup", kPageStyle, {}},
      {IDD_RESTART, 280, 154, u"VARNOK", kPageStyle, {1035, 1036}},
      {IDD_PAGE_MEASURE, 280, 154, u"", 0x80000000, {}},
  };
  // Each template must parse without reading past its end and must end exactly at its last byte.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    rc::Bytes bytes = ProgramTemplate(c.id);
    ASSERT_FALSE(bytes.empty());
    rc_test::ParsedDialog d = rc_test::ReadDialog(bytes);
    EXPECT_FALSE(d.overrun);
    EXPECT_EQ(d.end, bytes.size());
    EXPECT_EQ(d.cx, c.cx);
    EXPECT_EQ(d.cy, c.cy);
    // A null caption skips the check; the welcome caption is checked in its own test.
    if (c.caption) {
      EXPECT_EQ(d.caption, c.caption);
    }
    // DS_SETFONT and the 0x800 bit are masked off before the style is compared.
    EXPECT_EQ(d.style & ~(kDsSetFont | 0x800u), c.style);
    EXPECT_EQ(d.typeface, u"MS Sans Serif");
    EXPECT_EQ(d.point_size, 8);
    // Every listed id must be present; other controls may exist as well.
    for (uint32_t id : c.control_ids) {
      EXPECT_TRUE(std::any_of(d.items.begin(), d.items.end(), [&](const auto& item) { return item.id == id; }))
          << "control " << id;
    }
  }
}

// The Insert Diskette dialog opens collapsed to the area above its marker 123; its
// More button must be there to show, so that the location field can be reached.
TEST(ProgramDialogs, InsertDiskCanBeExpanded) {
  TempMachine machine;
  rc_test::ParsedDialog d = rc_test::ReadDialog(ProgramTemplate(IDD_INSERT_DISK));
  const rc_test::ParsedItem* more = nullptr;
  const rc_test::ParsedItem* marker = nullptr;
  const rc_test::ParsedItem* location = nullptr;
  // IDC_MORE, IDC_COLLAPSE_MARKER and IDC_LOCATION are found by scanning all items.
  for (const auto& item : d.items) {
    if (item.id == IDC_MORE) more = &item;
    if (item.id == IDC_COLLAPSE_MARKER) marker = &item;
    if (item.id == IDC_LOCATION) location = &item;
  }
  ASSERT_TRUE(more && marker && location);
  constexpr uint32_t kVisible = 0x10000000;
  // Bottom edges are compared: More must end within the marker's area, and the location field must
  // start below it.
  EXPECT_TRUE(more->style & kVisible);
  EXPECT_FALSE(marker->style & kVisible);
  EXPECT_LE(more->y + more->cy, marker->y + marker->cy);  // inside the collapsed area
  EXPECT_GE(location->y, marker->y + marker->cy);         // below it
}

// The welcome caption is the product name and a slogan.
TEST(ProgramDialogs, WelcomeCaptionNamesTheProduct) {
  TempMachine machine;
  rc::Bytes bytes = ProgramTemplate(IDD_WELCOME);
  // rfind at position 0 is a prefix test.
  EXPECT_EQ(rc_test::ReadDialog(bytes).caption.rfind(u"VARNOK ", 0), 0u);
}

// ---- The program's bitmaps and icons ----------------------------------------------------

rc::Bytes ProgramResource(LPCSTR name, LPCSTR type) {
  // The same lookup as ProgramTemplate, for any resource type and name.
  HRSRC found = FindResourceA(nullptr, name, type);
  if (found == nullptr) return {};
  const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return rc::Bytes(bytes, bytes + SizeofResource(nullptr, found));
}

// The fields of a BITMAPINFOHEADER the program relies on, and the RGB of a pixel.
struct Dib {
  int32_t width = 0, height = 0;
  uint16_t bit_count = 0;
  bool ok = false;
  rc::Bytes bytes;

  // The header must start with biSize 40; width and height follow, the planes word is skipped,
  // then the bit count; ok is set only if no read ran past the data.
  explicit Dib(rc::Bytes data) : bytes(std::move(data)) {
    rc_test::Reader r(bytes);
    if (r.Dword() != 40) return;
    width = static_cast<int32_t>(r.Dword());
    height = static_cast<int32_t>(r.Dword());
    r.Word();
    bit_count = r.Word();
    ok = !r.overrun();
  }
  // A 4-bit pixel of a bottom-up image with a 16-entry palette, as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const {
    // Rows are padded to whole 32-bit words: width 340 gives (1360 + 31) / 32 * 4 = 172 bytes,
    // width 17 gives 12.
    size_t stride = static_cast<size_t>((width * 4 + 31) / 32 * 4);
    // Pixels follow the 40-byte header and a 64-byte palette of 16 four-byte entries; rows are
    // stored bottom-up, so row y is at height - 1 - y, and two pixels share each byte.
    size_t at = 40 + 64 + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x / 2);
    // An even x is the high nibble.
    int index = x % 2 == 0 ? bytes[at] >> 4 : bytes[at] & 15;
    const uint8_t* quad = &bytes[40 + 4 * index];
    // Palette entries are stored blue, green, red, so byte 2 is red.
    return (quad[2] << 16) | (quad[1] << 8) | quad[0];
  }
};

TEST(ProgramArtwork, BitmapsHaveTheirSizesIn16Colours) {
  TempMachine machine;
  struct Case {
    LPCSTR name;
    int32_t width, height;
  } cases[] = {
      {MAKEINTRESOURCEA(IDB_LOGO), 340, 96},        {MAKEINTRESOURCEA(IDB_PRODUCT), 175, 132},
      {MAKEINTRESOURCEA(IDB_FINISH), 128, 48},      {MAKEINTRESOURCEA(IDB_HUB_FRAME_1), 17, 17},
      {MAKEINTRESOURCEA(IDB_HUB_FRAME_2), 17, 17},  {MAKEINTRESOURCEA(IDB_HUB_FRAME_3), 17, 17},
      {MAKEINTRESOURCEA(IDB_HUB_FRAME_4), 17, 17},  {"MINIMUMU", 40, 40}, {"MINIMUMD", 40, 40},
      {"TYPICALU", 40, 40}, {"TYPICALD", 40, 40},   {"CUSTOMU", 40, 40},  {"CUSTOMD", 40, 40},
  };
  for (const Case& c : cases) {
    Dib dib(ProgramResource(c.name, RT_BITMAP));
    ASSERT_TRUE(dib.ok) << (IS_INTRESOURCE(c.name) ? std::to_string(LOWORD(c.name)) : c.name);
    EXPECT_EQ(dib.width, c.width);
    EXPECT_EQ(dib.height, c.height);
    EXPECT_EQ(dib.bit_count, 4);
    // The data holds exactly header, palette and padded rows: 340 by 96 gives 40 + 64 + 172 * 96 =
    // 16616 bytes.
    EXPECT_EQ(dib.bytes.size(), 40u + 64 + static_cast<size_t>((c.width * 4 + 31) / 32 * 4 * c.height));
  }
  // IDB_HUB_NONE must have no bitmap.
  EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCEA(IDB_HUB_NONE), RT_BITMAP), nullptr);
}

TEST(ProgramArtwork, LogoLetteringOnTheTransparentColour) {
  TempMachine machine;
  Dib logo(ProgramResource(MAKEINTRESOURCEA(IDB_LOGO), RT_BITMAP));
  ASSERT_TRUE(logo.ok);
  // 0x008000 fills the background, and each corner must have it.
  const uint32_t transparent = 0x008000;
  // opaque counts pixels other than the background; of 340 * 96 = 32640 it must lie strictly
  // between 6528 and 26112.
  int opaque = 0;
  for (int y = 0; y < logo.height; ++y)
    for (int x = 0; x < logo.width; ++x) opaque += logo.Pixel(x, y) != transparent;
  for (auto [x, y] : {std::pair{0, 0}, {339, 0}, {0, 95}, {339, 95}}) EXPECT_EQ(logo.Pixel(x, y), transparent);
  EXPECT_GT(opaque, logo.width * logo.height / 5);  // there is lettering
  EXPECT_LT(opaque, logo.width * logo.height * 4 / 5);
}

TEST(ProgramArtwork, HubFramesDiffer) {
  TempMachine machine;
  std::vector<rc::Bytes> frames;
  for (int id = IDB_HUB_FRAME_1; id <= IDB_HUB_FRAME_4; ++id)
    frames.push_back(ProgramResource(MAKEINTRESOURCEA(id), RT_BITMAP));
  // Every pair is compared, so no two of the four frames may be byte-identical.
  for (size_t i = 0; i < frames.size(); ++i)
    for (size_t j = i + 1; j < frames.size(); ++j) EXPECT_NE(frames[i], frames[j]) << i << " " << j;
}

TEST(ProgramArtwork, IconsAre32By32In16ColoursWithMasks) {
  TempMachine machine;
  for (int id : {IDI_MAIN, 130, 131, 132, 133, 134, 135, 136, 137, IDI_PRODUCT}) {
    SCOPED_TRACE(id);
    rc::Bytes group = ProgramResource(MAKEINTRESOURCEA(id), RT_GROUP_ICON);
    rc_test::Reader r(group);
    // The group header must hold reserved 0, type 1 and exactly one entry; the ASSERT stops before
    // reading an entry that is not there.
    EXPECT_EQ(r.Word(), 0);
    EXPECT_EQ(r.Word(), 1);
    ASSERT_EQ(r.Word(), 1);
    // The entry: 32 by 32, 16 colours, a reserved byte, one plane, 4 bits, then the image size and
    // the RT_ICON id.
    EXPECT_EQ(r.Byte(), 32);
    EXPECT_EQ(r.Byte(), 32);
    EXPECT_EQ(r.Byte(), 16);
    r.Byte();
    EXPECT_EQ(r.Word(), 1);
    EXPECT_EQ(r.Word(), 4);
    uint32_t size = r.Dword();
    uint16_t image_id = r.Word();
    ASSERT_FALSE(r.overrun());
    // The image is found by the id from the group entry, and its size must match the entry's size.
    Dib image(ProgramResource(MAKEINTRESOURCEA(image_id), RT_ICON));
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.bytes.size(), size);
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 64);  // colour pixels and AND mask
    // 40 + 64 + 512 + 128 = 744: 16 bytes per colour row and 4 bytes per mask row, 32 rows each.
    ASSERT_EQ(size, 40u + 64 + 16 * 32 + 4 * 32);
    // The mask leaves some pixels clear and covers others.
    int clear = 0;
    // clear counts the set bits of the last 128 bytes, the mask rows, out of 1024.
    for (size_t k = size - 128; k < size; ++k)
      for (int bit = 0; bit < 8; ++bit) clear += (image.bytes[k] >> bit) & 1;
    EXPECT_GT(clear, 0);
    EXPECT_LT(clear, 32 * 32);
  }
}

// ---- A module of our own ----------------------------------------------------------------

const HMODULE kModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7A0000));

// Builds one compiled resource from its type, name and bytes.
rc::CompiledResource Make(rc::NameOrId type, rc::NameOrId name, rc::Bytes data) {
  rc::CompiledResource r;
  r.type = std::move(type);
  r.name = std::move(name);
  r.data = std::move(data);
  return r;
}

// A resource image of four entries, written by rc::WriteResFile: a named bitmap, bitmap 125,
// ordinal 1 of the named type CUSTOM, and an empty dialog 102.
rc::Bytes SampleImage() {
  std::vector<rc::CompiledResource> resources;
  resources.push_back(Make(rc::NameOrId::Ordinal(rc::kRtBitmap), rc::NameOrId::Named(u"MINIMUMU"), {1, 2, 3}));
  resources.push_back(Make(rc::NameOrId::Ordinal(rc::kRtBitmap), rc::NameOrId::Ordinal(125), {4, 5, 6, 7, 8}));
  resources.push_back(Make(rc::NameOrId::Named(u"CUSTOM"), rc::NameOrId::Ordinal(1), {9}));
  resources.push_back(Make(rc::NameOrId::Ordinal(rc::kRtDialog), rc::NameOrId::Ordinal(102), {}));
  return rc::WriteResFile(resources);
}

class OwnModule : public ::testing::Test {
 protected:
  // Each test gets a fresh image; TearDown unregisters kModule so that no registration carries
  // into the next test.
  void SetUp() override { image_ = SampleImage(); }
  void TearDown() override { platform::UnregisterModuleResources(kModule); }
  rc::Bytes image_;
  TempMachine machine_;
};

TEST_F(OwnModule, FindsByOrdinalHashAndName) {
  ASSERT_TRUE(platform::RegisterModuleResources(kModule, image_.data(), image_.size()));
  struct Case {
    LPCSTR name;
    LPCSTR type;
    std::vector<uint8_t> data;
  } cases[] = {
      {"MINIMUMU", RT_BITMAP, {1, 2, 3}},
      {"minimumU", RT_BITMAP, {1, 2, 3}},  // names compare without regard to case
      {MAKEINTRESOURCEA(125), RT_BITMAP, {4, 5, 6, 7, 8}},
      {"#125", RT_BITMAP, {4, 5, 6, 7, 8}},
      {"#125", "#2", {4, 5, 6, 7, 8}},
      {MAKEINTRESOURCEA(1), "custom", {9}},
      {MAKEINTRESOURCEA(102), RT_DIALOG, {}},
  };
  // "#125" reads as ordinal 125, and "#2" as type 2, which is RT_BITMAP; "custom" matches the
  // named type CUSTOM; the empty dialog is found with size 0.
  for (const Case& c : cases) {
    HRSRC found = FindResourceA(kModule, c.name, c.type);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(kModule, found);
    ASSERT_NE(loaded, nullptr);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(loaded));
    ASSERT_EQ(SizeofResource(kModule, found), c.data.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + c.data.size()), c.data);
    // FreeResource returns FALSE for each loaded resource here.
    EXPECT_FALSE(FreeResource(loaded));
  }
}

TEST_F(OwnModule, ErrorsSayWhatIsMissing) {
  ASSERT_TRUE(platform::RegisterModuleResources(kModule, image_.data(), image_.size()));
  const HMODULE other = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7B0000));
  struct Case {
    HMODULE module;
    LPCSTR name;
    LPCSTR type;
    DWORD error;
  } cases[] = {
      {kModule, MAKEINTRESOURCEA(126), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {kModule, "MINIMUMD", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
      {kModule, "#12x", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},  // not an ordinal: a name
      {kModule, MAKEINTRESOURCEA(125), RT_ICON, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {kModule, MAKEINTRESOURCEA(1), "OTHER", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {other, MAKEINTRESOURCEA(125), RT_BITMAP, ERROR_RESOURCE_DATA_NOT_FOUND},
  };
  // Each error names the level that is missing: a name within the type, a type within the module,
  // or any registered resources for the module; "#12x" is not all digits, so it is taken as a
  // name.
  for (const Case& c : cases) {
    SetLastError(0);
    EXPECT_EQ(FindResourceA(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A null resource handle loads nothing and has size 0.
  EXPECT_EQ(LoadResource(kModule, nullptr), nullptr);
  EXPECT_EQ(SizeofResource(kModule, nullptr), 0u);
}

TEST_F(OwnModule, LaterRegistrationsAddButDoNotReplace) {
  ASSERT_TRUE(platform::RegisterModuleResources(kModule, image_.data(), image_.size()));
  std::vector<rc::CompiledResource> more;
  more.push_back(Make(rc::NameOrId::Ordinal(rc::kRtBitmap), rc::NameOrId::Ordinal(125), {0xEE}));
  more.push_back(Make(rc::NameOrId::Ordinal(rc::kRtBitmap), rc::NameOrId::Ordinal(126), {0xDD}));
  rc::Bytes second = rc::WriteResFile(more);
  ASSERT_TRUE(platform::RegisterModuleResources(kModule, second.data(), second.size()));
  // Bitmap 125 keeps the 5 bytes from the first image, while 126 is new with 1 byte.
  EXPECT_EQ(SizeofResource(kModule, FindResourceA(kModule, "#125", RT_BITMAP)), 5u);
  EXPECT_EQ(SizeofResource(kModule, FindResourceA(kModule, "#126", RT_BITMAP)), 1u);
}

TEST_F(OwnModule, DamagedImagesRegisterNothing) {
  // Writes v in little-endian order at offset at.
  auto put32 = [](rc::Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // The image: a 32-byte leading entry, then the header of "MINIMUMU" at offset 32:
  // sizes, the type ordinal, the name from offset 44 up to the fixed fields at 64.
  struct Case {
    const char* what;
    std::function<void(rc::Bytes&)> damage;
  } cases[] = {
      {"empty", [](rc::Bytes& b) { b.clear(); }},
      {"cut inside the leading entry", [](rc::Bytes& b) { b.resize(20); }},
      {"cut inside a header", [](rc::Bytes& b) { b.resize(50); }},
      {"cut inside the last entry", [](rc::Bytes& b) { b.resize(b.size() - 6); }},
      {"no leading empty entry", [](rc::Bytes& b) { b.erase(b.begin(), b.begin() + 32); }},
      {"data size past the end", [&](rc::Bytes& b) { put32(b, 32, 0x7FFFFFF0); }},
      {"header size too small", [&](rc::Bytes& b) { put32(b, 36, 12); }},
      {"header size past the end", [&](rc::Bytes& b) { put32(b, 36, 0xFFFFFFF0); }},
      {"name without terminator", [](rc::Bytes& b) {
         for (size_t i = 44; i < 64; ++i) b[i] = 'A';
       }},
  };
  for (const Case& c : cases) {
    // Each case damages its own copy of the intact image.
    rc::Bytes damaged = image_;
    c.damage(damaged);
    EXPECT_FALSE(platform::RegisterModuleResources(kModule, damaged.data(), damaged.size())) << c.what;
    SetLastError(0);
    // Bitmap 125 lies after the first entry and before the last one, yet is missing in every case,
    // so a damaged image must register none of its entries and the module is left with no
    // resources at all.
    EXPECT_EQ(FindResourceA(kModule, "#125", RT_BITMAP), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND)) << c.what;
  }
}

}  // namespace
