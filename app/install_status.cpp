#include "app/install_status.h"

namespace {

// The entry point takes the locale and serial number before the message and status.
typedef BOOL(WINAPI* InstallStatusMifProc)(LPCSTR fileName, LPCSTR manufacturer, LPCSTR product,
                                           LPCSTR version, LPCSTR locale, LPCSTR serialNumber,
                                           LPCSTR message, BOOL status);

}  // namespace

BOOL ReportInstallStatus(LPCSTR fileName, LPCSTR manufacturer, LPCSTR product, LPCSTR version,
                         LPCSTR message, BOOL status, LPCSTR locale, LPCSTR serialNumber) {
  HMODULE library = LoadLibraryA("ismif32.dll");
  if (library == nullptr) return 0;
  // FARPROC stands for any entry point; the library's has this signature.
  auto entry = reinterpret_cast<InstallStatusMifProc>(
      reinterpret_cast<void*>(GetProcAddress(library, "InstallStatusMIF")));
  if (entry == nullptr) {
    FreeLibrary(library);
    return 0;
  }
  BOOL result = entry(fileName, manufacturer, product, version, locale, serialNumber, message, status);
  FreeLibrary(library);
  return result;
}
