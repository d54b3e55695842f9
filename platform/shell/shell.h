// The shell: the COM stand-in with the shell link object (IShellLinkA, IPersistFile),
// ShellExecuteA, and the machine's Program Manager (a DDE server, see below).
//
// COM here is in-process only: CoCreateInstance knows one class, the shell link. Its
// IPersistFile::Save writes a shell link file in the published binary format (header,
// LinkInfo with the volume and the local base path, Unicode string data), which other
// tools read; Load reads one back.
//
// Machine settings (machine.ini, section [settings]):
//   progman=unavailable    "progman.exe" cannot be started (WinExec fails, file not found)
//   progman=unresponsive   it starts and accepts conversations but never answers a
//                          request: the client's transaction runs into its time-out
//   (absent, or anything else: it starts normally when "progman.exe" is run)
//   open_folder=COMMAND    ShellExecuteA "open" of a folder runs the host command
//                          COMMAND with the folder's host path as its last argument
//                          (through /bin/sh, detached); absent: nothing is run
//
// Program Manager is not running when a program starts. WinExec("progman.exe") starts it:
// it registers the DDE service "PROGMAN" and accepts the topic "PROGMAN". A request for
// the item "Progman" (or "Groups") in CF_TEXT answers the names of its groups, each
// followed by CR LF: the folders of the Start menu's Programs folder (the HKEY_CURRENT_USER
// Shell Folders value "Programs", else the Windows directory's "Start Menu\Programs"),
// sorted without regard to case.
#pragma once

#include "platform/kernel/types.h"
#include "platform/kernel/kernel.h"

// ---- HRESULT (the common ones are in types.h) -------------------------------------------
#ifndef E_UNEXPECTED
#define E_UNEXPECTED ((HRESULT)0x8000FFFFL)
#endif
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#ifndef HRESULT_FROM_WIN32
#define HRESULT_FROM_WIN32(x) \
  ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x)&0x0000FFFF) | (7 << 16) | 0x80000000)))
#endif

// ---- GUIDs (the structure is in types.h) ---------------------------------------------------
typedef CLSID* LPCLSID;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }

extern const IID IID_IUnknown;       // {00000000-0000-0000-C000-000000000046}
extern const IID IID_IPersist;       // {0000010C-0000-0000-C000-000000000046}
extern const IID IID_IPersistFile;   // {0000010B-0000-0000-C000-000000000046}
extern const IID IID_IShellLinkA;    // {000214EE-0000-0000-C000-000000000046}
extern const CLSID CLSID_ShellLink;  // {00021401-0000-0000-C000-000000000046}

// ---- COM ---------------------------------------------------------------------------------
typedef WCHAR OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define STGM_READ 0x00000000L
#define STGM_WRITE 0x00000001L
#define STGM_READWRITE 0x00000002L

struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;  // objects go away through Release
};
typedef IUnknown* LPUNKNOWN;

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* pClassID) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistFile : IPersist {
  // S_OK when changed since the last Save or Load, S_FALSE otherwise.
  virtual HRESULT IsDirty() = 0;
  // Reads a link file: S_OK, or a failure (HRESULT_FROM_WIN32 of the file error, E_FAIL
  // for a file that is not a valid link); the object is unchanged on failure.
  virtual HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
  // Writes the link file (beside, then renamed over the name); a null name saves to the
  // current file. With fRemember the name becomes the current file. S_OK, or
  // HRESULT_FROM_WIN32 of the error (E_INVALIDARG for a null name without current file).
  virtual HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
  virtual HRESULT SaveCompleted(LPCOLESTR pszFileName) = 0;
  // The current file in memory from CoTaskMemAlloc; S_FALSE (and null) when none.
  virtual HRESULT GetCurFile(LPOLESTR* ppszFileName) = 0;

 protected:
  ~IPersistFile() = default;
};
typedef IPersistFile* LPPERSISTFILE;

struct ITEMIDLIST;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

#define SLGP_SHORTPATH 0x0001
#define SLGP_UNCPRIORITY 0x0002
#define SLGP_RAWPATH 0x0004
#define SLR_NO_UI 0x0001
#define SLR_ANY_MATCH 0x0002
#define SLR_UPDATE 0x0004

// The Get* calls copy at most cch - 1 characters and a zero; they return S_OK, or
// E_INVALIDARG for a null buffer or cch < 1. The Set* calls return S_OK, or E_INVALIDARG
// for a null text. The ID-list calls are not provided (E_NOTIMPL).
struct IShellLinkA : IUnknown {
  // S_OK, or S_FALSE when the link has no target (an empty text). pfd, when given,
  // receives the target's find data as last saved or set.
  virtual HRESULT GetPath(LPSTR pszFile, int cch, WIN32_FIND_DATAA* pfd, DWORD fFlags) = 0;
  virtual HRESULT GetIDList(LPITEMIDLIST* ppidl) = 0;
  virtual HRESULT SetIDList(LPCITEMIDLIST pidl) = 0;
  virtual HRESULT GetDescription(LPSTR pszName, int cch) = 0;
  virtual HRESULT SetDescription(LPCSTR pszName) = 0;
  virtual HRESULT GetWorkingDirectory(LPSTR pszDir, int cch) = 0;
  virtual HRESULT SetWorkingDirectory(LPCSTR pszDir) = 0;
  virtual HRESULT GetArguments(LPSTR pszArgs, int cch) = 0;
  virtual HRESULT SetArguments(LPCSTR pszArgs) = 0;
  virtual HRESULT GetHotkey(WORD* pwHotkey) = 0;
  virtual HRESULT SetHotkey(WORD wHotkey) = 0;
  virtual HRESULT GetShowCmd(int* piShowCmd) = 0;
  virtual HRESULT SetShowCmd(int iShowCmd) = 0;
  virtual HRESULT GetIconLocation(LPSTR pszIconPath, int cch, int* piIcon) = 0;
  virtual HRESULT SetIconLocation(LPCSTR pszIconPath, int iIcon) = 0;
  virtual HRESULT SetRelativePath(LPCSTR pszPathRel, DWORD dwReserved) = 0;
  // The target is not searched for: S_OK when it exists, S_FALSE when it does not.
  virtual HRESULT Resolve(HWND hwnd, DWORD fFlags) = 0;
  // The target, made a full path (GetFullPathNameA); an empty text clears it.
  virtual HRESULT SetPath(LPCSTR pszFile) = 0;

 protected:
  ~IShellLinkA() = default;
};
typedef IShellLinkA* LPSHELLLINKA;
#define IShellLink IShellLinkA
#define IID_IShellLink IID_IShellLinkA

// S_OK the first time on the thread, S_FALSE when it already was; each call is matched by
// a CoUninitialize.
HRESULT WINAPI CoInitialize(LPVOID pvReserved);
void WINAPI CoUninitialize();
// The shell link object (CLSID_ShellLink, in-process) asked for riid. S_OK with *ppv;
// otherwise *ppv is null and the result is CO_E_NOTINITIALIZED (no CoInitialize),
// CLASS_E_NOAGGREGATION (an outer object), REGDB_E_CLASSNOTREG (another class or a context
// without CLSCTX_INPROC_SERVER), E_NOINTERFACE or E_POINTER.
HRESULT WINAPI CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                                LPVOID* ppv);
LPVOID WINAPI CoTaskMemAlloc(size_t cb);
void WINAPI CoTaskMemFree(LPVOID pv);

// ---- ShellExecute ------------------------------------------------------------------------
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31

// Verb "open" (or null) and "explore" of a folder: runs the machine's open_folder command
// on it (see above), or nothing; returns a value above 32. "open" of a program file starts
// it as WinExec does, with the parameters. Otherwise a value of 32 or less: SE_ERR_FNF for a
// missing file, SE_ERR_PNF for a bad path, SE_ERR_NOASSOC for a document or another verb,
// SE_ERR_ACCESSDENIED when the command cannot be run.
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);
#define ShellExecute ShellExecuteA

namespace platform {
// Whether the machine's Program Manager is running in this process.
bool ProgramManagerRunning();
}  // namespace platform
