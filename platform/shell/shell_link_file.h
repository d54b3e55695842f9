// The shell link file format (.lnk) as published: a 76-byte header carrying the shell
// link class id, the link flags, the target's attributes, times and size, the icon index,
// the show command and the hot key; then, as the flags say, a LinkInfo (the target's
// volume: drive type, serial number and label; and its local base path), the string data
// (name, relative path, working directory, arguments, icon location), and the extra data
// blocks ended by a terminal block.
//
// We write no ID list and no extra data blocks; strings in Unicode (UTF-16LE) with the
// IsUnicode flag; the LinkInfo with its ANSI local base path (code page 1252). The reader
// takes both string forms, skips an ID list and the extra data blocks, and refuses
// anything inconsistent (a size running past the end, a wrong header, a wrong class id).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace platform {

// Link flags of the header.
constexpr DWORD kLinkHasTargetIdList = 0x00000001;
constexpr DWORD kLinkHasLinkInfo = 0x00000002;
constexpr DWORD kLinkHasName = 0x00000004;
constexpr DWORD kLinkHasRelativePath = 0x00000008;
constexpr DWORD kLinkHasWorkingDir = 0x00000010;
constexpr DWORD kLinkHasArguments = 0x00000020;
constexpr DWORD kLinkHasIconLocation = 0x00000040;
constexpr DWORD kLinkIsUnicode = 0x00000080;

// What a link file holds. Texts are ANSI (code page 1252).
struct ShellLinkData {
  DWORD flags = 0;             // as read; Encode works the flags out itself
  DWORD fileAttributes = 0;    // of the target, when it was known
  FILETIME creationTime{};
  FILETIME accessTime{};
  FILETIME writeTime{};
  DWORD fileSize = 0;
  int32_t iconIndex = 0;
  DWORD showCommand = 1;       // SW_SHOWNORMAL
  WORD hotKey = 0;
  // LinkInfo: present when target is not empty.
  std::string target;          // local base path followed by the common path suffix
  DWORD driveType = 0;
  DWORD driveSerial = 0;
  std::string volumeLabel;
  // String data: each written when not empty.
  std::string name;            // the description
  std::string relativePath;
  std::string workingDirectory;
  std::string arguments;
  std::string iconLocation;
};

// The file's bytes.
std::vector<BYTE> EncodeShellLink(const ShellLinkData& link);

// Reads a link file's bytes. Returns true with *link filled, or false with the reason in
// *error (when given) and *link unchanged.
bool DecodeShellLink(const BYTE* bytes, size_t size, ShellLinkData* link, std::string* error = nullptr);

}  // namespace platform
