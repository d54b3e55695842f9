// FindFirstFileA, FindNextFileA and FindClose. A search reads the whole directory when
// it starts (in name order, "." and ".." first in a subdirectory), so that changes made
// while the program walks the results do not disturb it.
#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file_rules.h"
#include "platform/kernel/host_file.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/wildcard.h"

using platform::Fail;

namespace {

// The results are gathered once, in FindFirstFileA. next is the index FindNextFileA returns next;
// it starts at 1 because entry 0 went out with FindFirstFileA.
class Search : public platform::KernelObject {
 public:
  // Returning false makes CloseHandle refuse search handles; only FindClose removes them.
  bool ClosedByCloseHandle() const override { return false; }
  std::vector<WIN32_FIND_DATAA> results;
  size_t next = 0;
};

bool MakeFindData(const std::string& host, const std::string& dos_name, WIN32_FIND_DATAA* data) {
  struct stat st;
  // An entry whose DOS name, with its zero, would not fit cFileName is skipped, as is one that
  // vanishes before stat; neither fails the search.
  if (dos_name.size() >= MAX_PATH || stat(host.c_str(), &st) != 0) return false;
  memset(data, 0, sizeof *data);
  data->dwFileAttributes = platform::AttributesOf(host, st);
  // The creation time is filled from the modification time.
  data->ftCreationTime = platform::FileTimeFromHost(st.st_mtim);
  data->ftLastAccessTime = platform::FileTimeFromHost(st.st_atim);
  data->ftLastWriteTime = platform::FileTimeFromHost(st.st_mtim);
  // Directories report size 0, the value memset left.
  if (!S_ISDIR(st.st_mode)) {
    uint64_t size = static_cast<uint64_t>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
  }
  memcpy(data->cFileName, dos_name.c_str(), dos_name.size() + 1);
  return true;
}

}  // namespace

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  if (!lpFileName || !lpFindFileData) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  // The pattern is the last component as given: trailing dots matter in "*.".
  std::string raw = lpFileName;
  size_t cut = raw.find_last_of("\\/");
  // With no slash, "C:name" is split after the colon, so the pattern is "name" and the folder is
  // "C:".
  if (cut == std::string::npos) cut = (raw.size() >= 2 && raw[1] == ':') ? 1 : std::string::npos;
  std::string pattern = cut == std::string::npos ? raw : raw.substr(cut + 1);
  // The folder keeps its trailing separator. For example, "C:\dir\*.txt" gives the folder
  // "C:\dir\" and the pattern "*.txt"; with no separator at all, the folder is ".".
  std::string folder_given = cut == std::string::npos ? "." : raw.substr(0, cut + 1);
  // A bare "C:" becomes "C:.", so it resolves to that drive's current directory and not to its
  // root.
  if (folder_given.size() == 2 && folder_given[1] == ':') folder_given += '.';
  // A pattern ending in a backslash (a directory or a root) names no file.
  if (pattern.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  std::string full;
  if (DWORD err = platform::FullDosPath(lpFileName, &full)) return Fail(err, INVALID_HANDLE_VALUE);
  std::string folder;
  if (DWORD err = platform::FullDosPath(folder_given.c_str(), &folder))
    return Fail(err, INVALID_HANDLE_VALUE);
  // After this the folder always ends in a backslash, so a root is exactly three characters, such
  // as "C:\". The root test below relies on that.
  if (folder.back() != '\\') folder += '\\';
  // A pattern with wildcards is still refused if it holds any of <>:"|. Without wildcards, any
  // forbidden character refuses it.
  if (platform::HasForbiddenCharacters(pattern) && !platform::HasWildcards(pattern))
    return Fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);
  if (platform::HasWildcards(pattern) &&
      pattern.find_first_of("<>:\"|") != std::string::npos)
    return Fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);
  std::string dir_host;
  if (DWORD err = platform::DosToHost(folder.c_str(), &dir_host)) return Fail(err, INVALID_HANDLE_VALUE);
  struct stat st;
  if (stat(dir_host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);

  auto search = std::make_unique<Search>();
  if (!platform::HasWildcards(pattern)) {
    // A full path ending in a backslash names a directory, not a file.
    if (full.back() == '\\') return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::string host;
    WIN32_FIND_DATAA data;
    // An exact name gives at most one result, reported under the host's spelling of the name. If
    // the lookup fails, results stay empty and ERROR_FILE_NOT_FOUND follows below.
    if (platform::DosToHost(full.c_str(), &host) == 0 &&
        MakeFindData(host, platform::HostNameToDos(host.substr(host.rfind('/') + 1)), &data))
      search->results.push_back(data);
  } else {
    // "." and ".." exist in every directory but a root.
    bool root = folder.size() == 3;
    std::vector<std::pair<std::string, std::string>> names;  // DOS name, host name
    if (!root) {
      names.push_back({".", "."});
      names.push_back({"..", ".."});
    }
    if (DIR* d = opendir(dir_host.c_str())) {
      std::vector<std::pair<std::string, std::string>> entries;
      while (dirent* entry = readdir(d)) {
        std::string name = entry->d_name;
        // The host's own "." and ".." are dropped; only the ones added above appear, and only
        // outside a root.
        if (name == "." || name == "..") continue;
        entries.push_back({platform::HostNameToDos(name), name});
      }
      closedir(d);
      // Entries are ordered by AnsiCompare of their DOS names, with the host names breaking ties.
      // Two host names that map to the same DOS name still come out in a fixed order.
      std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        int c = platform::AnsiCompare(a.first, b.first, true);
        return c != 0 ? c < 0 : a.second < b.second;
      });
      names.insert(names.end(), entries.begin(), entries.end());
    }
    for (const auto& [dos_name, host_name] : names) {
      // Patterns are matched against the DOS name, not the host name.
      if (!platform::MatchesPattern(pattern, dos_name)) continue;
      WIN32_FIND_DATAA data;
      // ".." is the folder's host parent; any other name is joined onto the folder.
      std::string host = host_name == "." ? dir_host
                         : host_name == ".." ? platform::HostParent(dir_host)
                                             : platform::JoinHost(dir_host, host_name);
      if (MakeFindData(host, dos_name, &data)) search->results.push_back(data);
    }
  }
  // When nothing matches, no handle is created and the unique_ptr frees the search.
  if (search->results.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  *lpFindFileData = search->results[0];
  search->next = 1;
  SetLastError(ERROR_SUCCESS);
  return platform::AddHandle(std::move(search));
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  Search* search = platform::LookupHandleAs<Search>(hFindFile);
  // LookupHandleAs has already set ERROR_INVALID_HANDLE.
  if (!search) return FALSE;
  // Once the end is reached, every later call keeps returning ERROR_NO_MORE_FILES.
  if (search->next >= search->results.size()) return Fail(ERROR_NO_MORE_FILES, FALSE);
  *lpFindFileData = search->results[search->next++];
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
  // Only search handles are accepted; any other handle gets ERROR_INVALID_HANDLE and stays open.
  if (!platform::LookupHandleAs<Search>(hFindFile)) return FALSE;
  platform::RemoveHandle(hFindFile);
  return TRUE;
}
