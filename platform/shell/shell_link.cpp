// The shell link object: IShellLinkA and IPersistFile on one reference-counted object.
// Save records what the target is at that moment (attributes, times, size, volume) and
// writes the file through the kernel, beside the final name first, so that a failed save
// never leaves a broken link under the real name.
#include "platform/shell/shell_link.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/kernel/codepage.h"
#include "platform/kernel/machine.h"
#include "platform/shell/shell_link_file.h"

namespace platform {
namespace {

// ShellLink implements IShellLinkA and IPersistFile on one object whose state is a ShellLinkData.
// The setters edit its fields and mark it dirty, and Load replaces it from a decoded file. Save
// first refreshes the target's recorded attributes, times, size and volume, then encodes the data
// and writes it through WriteBeside. CreateShellLink hands out the object holding a single caller
// reference. CopyOut, used by every getter that returns text, truncates silently to fit cch:
// C:\GAMES with cch 5 yields C:\G plus a terminator and S_OK, while a null buffer or a cch below 1
// gives E_INVALIDARG.
HRESULT CopyOut(const std::string& text, LPSTR out, int cch) {
  if (!out || cch < 1) return E_INVALIDARG;
  size_t n = std::min<size_t>(text.size(), size_t(cch - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return S_OK;
}

// A Unicode file name in the ANSI code page; false when it has no ANSI form.
bool AnsiName(LPCOLESTR wide, std::string* ansi) {
  // The first call measures the converted size including the terminator, since the input length is
  // -1; a name that cannot be converted fails here or in the second call.
  int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  std::vector<char> buffer(size_t(n), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, wide, -1, buffer.data(), n, nullptr, nullptr) != n) return false;
  ansi->assign(buffer.data());
  return true;
}

HRESULT LastErrorResult() {
  DWORD error = GetLastError();
  // A failure that left no last error still yields a failing HRESULT rather than S_OK.
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// Writes `bytes` to `path` through a file beside it. Returns 0 or the Windows error.
DWORD WriteBeside(const std::string& path, const std::vector<BYTE>& bytes) {
  // Writing to path.new and then moving it over path means a failed write or close leaves any
  // existing file at path as it was; the temporary file is deleted on every error.
  std::string temp = path + ".new";
  HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  DWORD written = 0;
  DWORD error = 0;
  if (!WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr)) error = GetLastError();
  else if (written != bytes.size()) error = ERROR_WRITE_FAULT;
  if (!CloseHandle(file) && !error) error = GetLastError();
  if (!error && !MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) error = GetLastError();
  if (error) DeleteFileA(temp.c_str());
  return error;
}

class ShellLink final : public IShellLinkA, public IPersistFile {
 public:
  // IUnknown (both bases share it)
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    // IUnknown answers with the IShellLinkA base, so every query for IUnknown yields the same
    // pointer.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IShellLinkA)) {
      *ppv = static_cast<IShellLinkA*>(this);
    } else if (IsEqualIID(riid, IID_IPersistFile) || IsEqualIID(riid, IID_IPersist)) {
      *ppv = static_cast<IPersistFile*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    // Every successful query adds a reference, which belongs to the caller.
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is read into a local before the possible delete, because members are gone
    // afterwards.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IShellLinkA
  HRESULT GetPath(LPSTR pszFile, int cch, WIN32_FIND_DATAA* pfd, DWORD) override {
    // The path is copied even when it is empty; the S_FALSE below then tells the caller there is
    // no target.
    HRESULT hr = CopyOut(link_.target, pszFile, cch);
    if (FAILED(hr)) return hr;
    if (pfd) {
      *pfd = WIN32_FIND_DATAA{};
      pfd->dwFileAttributes = link_.fileAttributes;
      pfd->ftCreationTime = link_.creationTime;
      pfd->ftLastAccessTime = link_.accessTime;
      pfd->ftLastWriteTime = link_.writeTime;
      pfd->nFileSizeLow = link_.fileSize;
      // cFileName gets only the last path component, so C:\GAMES\RUN.EXE gives RUN.EXE.
      size_t slash = link_.target.find_last_of('\\');
      std::string name = slash == std::string::npos ? link_.target : link_.target.substr(slash + 1);
      CopyOut(name, pfd->cFileName, sizeof pfd->cFileName);
    }
    return link_.target.empty() ? S_FALSE : S_OK;
  }
  HRESULT GetIDList(LPITEMIDLIST* ppidl) override {
    // Links carry no ID list here; the out pointer is still set to null so the caller does not see
    // an uninitialized value.
    if (ppidl) *ppidl = nullptr;
    return E_NOTIMPL;
  }
  HRESULT SetIDList(LPCITEMIDLIST) override { return E_NOTIMPL; }
  HRESULT GetDescription(LPSTR pszName, int cch) override { return CopyOut(link_.name, pszName, cch); }
  HRESULT SetDescription(LPCSTR pszName) override { return Set(&link_.name, pszName); }
  HRESULT GetWorkingDirectory(LPSTR pszDir, int cch) override { return CopyOut(link_.workingDirectory, pszDir, cch); }
  HRESULT SetWorkingDirectory(LPCSTR pszDir) override { return Set(&link_.workingDirectory, pszDir); }
  HRESULT GetArguments(LPSTR pszArgs, int cch) override { return CopyOut(link_.arguments, pszArgs, cch); }
  HRESULT SetArguments(LPCSTR pszArgs) override { return Set(&link_.arguments, pszArgs); }
  HRESULT GetHotkey(WORD* pwHotkey) override {
    if (!pwHotkey) return E_INVALIDARG;
    *pwHotkey = link_.hotKey;
    return S_OK;
  }
  HRESULT SetHotkey(WORD wHotkey) override {
    link_.hotKey = wHotkey;
    dirty_ = true;
    return S_OK;
  }
  HRESULT GetShowCmd(int* piShowCmd) override {
    if (!piShowCmd) return E_INVALIDARG;
    *piShowCmd = int(link_.showCommand);
    return S_OK;
  }
  HRESULT SetShowCmd(int iShowCmd) override {
    link_.showCommand = DWORD(iShowCmd);
    dirty_ = true;
    return S_OK;
  }
  HRESULT GetIconLocation(LPSTR pszIconPath, int cch, int* piIcon) override {
    if (!piIcon) return E_INVALIDARG;
    *piIcon = link_.iconIndex;
    return CopyOut(link_.iconLocation, pszIconPath, cch);
  }
  HRESULT SetIconLocation(LPCSTR pszIconPath, int iIcon) override {
    HRESULT hr = Set(&link_.iconLocation, pszIconPath);
    // The index changes only when the path was accepted, so a null path leaves both values as they
    // were.
    if (SUCCEEDED(hr)) link_.iconIndex = iIcon;
    return hr;
  }
  HRESULT SetRelativePath(LPCSTR pszPathRel, DWORD) override { return Set(&link_.relativePath, pszPathRel); }
  HRESULT Resolve(HWND, DWORD) override {
    if (link_.target.empty()) return S_FALSE;
    // Resolution only checks that the target still exists, giving S_FALSE for a missing or empty
    // target.
    return GetFileAttributesA(link_.target.c_str()) == INVALID_FILE_ATTRIBUTES ? S_FALSE : S_OK;
  }
  HRESULT SetPath(LPCSTR pszFile) override {
    if (!pszFile) return E_INVALIDARG;
    std::string full;
    // An empty string clears the target, which makes Save omit the LinkInfo; otherwise the path is
    // made full, and RecordTarget later takes its first character as the drive letter.
    if (*pszFile) {
      char buffer[MAX_PATH];
      DWORD n = GetFullPathNameA(pszFile, sizeof buffer, buffer, nullptr);
      if (n == 0 || n >= sizeof buffer) return E_INVALIDARG;
      full = buffer;
    }
    link_.target = full;
    // Facts recorded for the previous target are zeroed, and Save records the new target's facts.
    link_.fileAttributes = 0;
    link_.creationTime = link_.accessTime = link_.writeTime = FILETIME{};
    link_.fileSize = 0;
    dirty_ = true;
    return S_OK;
  }

  // IPersistFile
  HRESULT GetClassID(CLSID* pClassID) override {
    if (!pClassID) return E_POINTER;
    *pClassID = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
  HRESULT Load(LPCOLESTR pszFileName, DWORD) override {
    std::string name;
    if (!pszFileName || !AnsiName(pszFileName, &name)) return E_INVALIDARG;
    // The file is opened with shared read access, so other readers may have the link open at the
    // same time.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastErrorResult();
    DWORD size = GetFileSize(file, nullptr);
    constexpr DWORD kLargestLink = 1 << 20;  // far beyond any link; refuses other files early
    // A file over the limit gets an empty buffer and fails before any read; the error value of
    // GetFileSize is also over the limit.
    std::vector<BYTE> bytes(size <= kLargestLink ? size : 0);
    DWORD got = 0;
    BOOL ok = size <= kLargestLink && ReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
    CloseHandle(file);
    ShellLinkData link;
    // On any failure the object keeps its previous link and file name.
    if (!ok || !DecodeShellLink(bytes.data(), bytes.size(), &link)) return E_FAIL;
    link_ = link;
    current_ = name;
    dirty_ = false;
    return S_OK;
  }
  HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) override {
    std::string name = current_;
    // With no name given, Save writes to the file last loaded or remembered; when there is none of
    // those either, it fails.
    if (pszFileName && !AnsiName(pszFileName, &name)) return E_INVALIDARG;
    if (name.empty()) return E_INVALIDARG;
    // Refreshing before encoding makes the file describe the target as it is at save time.
    RecordTarget();
    DWORD error = WriteBeside(name, EncodeShellLink(link_));
    if (error) return HRESULT_FROM_WIN32(error);
    // A save under a new name becomes the current file only when fRemember asks for it; a save to
    // the current file always clears the dirty flag.
    if (fRemember || !pszFileName) {
      current_ = name;
      dirty_ = false;
    }
    return S_OK;
  }
  HRESULT SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT GetCurFile(LPOLESTR* ppszFileName) override {
    if (!ppszFileName) return E_POINTER;
    *ppszFileName = nullptr;
    if (current_.empty()) return S_FALSE;
    // n includes the terminator; the buffer comes from CoTaskMemAlloc, so the caller frees it with
    // CoTaskMemFree.
    int n = MultiByteToWideChar(CP_ACP, 0, current_.c_str(), -1, nullptr, 0);
    auto* wide = static_cast<LPOLESTR>(CoTaskMemAlloc(size_t(n) * sizeof(OLECHAR)));
    if (!wide) return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_ACP, 0, current_.c_str(), -1, wide, n);
    *ppszFileName = wide;
    return S_OK;
  }

 private:
  // Private, so only Release deletes the object, once the count reaches zero.
  ~ShellLink() = default;

  HRESULT Set(std::string* field, LPCSTR text) {
    // A null text is rejected and leaves both the field and the dirty flag unchanged.
    if (!text) return E_INVALIDARG;
    *field = text;
    dirty_ = true;
    return S_OK;
  }

  // The target's attributes, times and size, and its volume, as they are now; a target
  // that does not exist keeps zeros.
  void RecordTarget() {
    // Without a target there is no LinkInfo to fill.
    if (link_.target.empty()) return;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(link_.target.c_str(), &data);
    // A missing target keeps the zeros SetPath left, but the volume below is still recorded from
    // the drive letter.
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      link_.fileAttributes = data.dwFileAttributes;
      link_.creationTime = data.ftCreationTime;
      link_.accessTime = data.ftLastAccessTime;
      link_.writeTime = data.ftLastWriteTime;
      link_.fileSize = data.nFileSizeLow;
    }
    // The drive root, such as C:\, built from the target's first character.
    char root[4] = {link_.target[0], ':', '\\', '\0'};
    link_.driveType = GetDriveTypeA(root);
    link_.driveSerial = VolumeSerialNumber(link_.target[0]);
    const Drive* drive = Machine::Current().FindDrive(link_.target[0]);
    link_.volumeLabel = drive ? drive->label : "";
  }

  // Starts at 1: the reference CreateShellLink holds until it releases it.
  ULONG refs_ = 1;
  ShellLinkData link_;
  // The file name from the last Load or remembered Save; empty until then.
  std::string current_;
  bool dirty_ = false;
};

}  // namespace

HRESULT CreateShellLink(REFIID riid, void** ppv) {
  *ppv = nullptr;
  auto* link = new (std::nothrow) ShellLink;
  if (!link) return E_OUTOFMEMORY;
  HRESULT hr = link->QueryInterface(riid, ppv);
  // Trace: refs_ starts at 1, a successful query makes it 2, and Release leaves 1 for the caller;
  // a failed query leaves 1, and Release then deletes the object.
  link->Release();  // the query's reference is the caller's
  return hr;
}

DWORD VolumeSerialNumber(char driveLetter) {
  const Drive* drive = Machine::Current().FindDrive(driveLetter);
  if (!drive) return 0;
  // The same root directory string always gives the same serial; a letter with no drive gives 0.
  DWORD hash = 2166136261u;  // FNV-1a of the drive's host directory
  for (unsigned char c : drive->root) hash = (hash ^ c) * 16777619u;
  return hash;
}

}  // namespace platform
