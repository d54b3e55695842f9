// ismif32.dll: the status library of a systems-management product. Installers report the
// outcome of an installation through InstallStatusMIF; this library writes the report as a
// MIF file (the DMTF Management Information Format) named after the report, in the Windows
// directory, where the management agent collects it.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"

namespace {

std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '"' || *p == '\\') out.push_back('\\');
    out.push_back(*p);
  }
  return out + "\"";
}

void Attribute(std::string* mif, int id, const char* name, int width, const char* value) {
  char header[160];
  std::snprintf(header, sizeof header,
                "    START ATTRIBUTE\r\n"
                "      NAME = \"%s\"\r\n"
                "      ID = %d\r\n"
                "      ACCESS = READ-ONLY\r\n"
                "      STORAGE = SPECIFIC\r\n"
                "      TYPE = STRING(%d)\r\n",
                name, id, width);
  *mif += header;
  *mif += "      VALUE = " + Quoted(value) + "\r\n";
  *mif += "    END ATTRIBUTE\r\n";
}

std::string Report(const char* file, const char* manufacturer, const char* product, const char* version,
                   const char* locale, const char* serial, const char* message, BOOL status) {
  std::string mif = "// Installation status report " + std::string(file) + ".MIF\r\n";
  mif += "START COMPONENT\r\n";
  mif += "  NAME = \"WORKSTATION\"\r\n";
  mif += "  START GROUP\r\n";
  mif += "    NAME = \"ComponentID\"\r\n";
  mif += "    ID = 1\r\n";
  mif += "    CLASS = \"DMTF|ComponentID|1.0\"\r\n";
  Attribute(&mif, 1, "Manufacturer", 64, manufacturer);
  Attribute(&mif, 2, "Product", 64, product);
  Attribute(&mif, 3, "Version", 64, version);
  Attribute(&mif, 4, "Locale", 16, locale);
  Attribute(&mif, 5, "Serial Number", 64, serial);
  mif += "  END GROUP\r\n";
  mif += "  START GROUP\r\n";
  mif += "    NAME = \"InstallStatus\"\r\n";
  mif += "    ID = 2\r\n";
  mif += "    CLASS = \"MICROSOFT|JOBSTATUS|1.0\"\r\n";
  Attribute(&mif, 1, "Status", 32, status ? "Success" : "Failed");
  Attribute(&mif, 2, "Description", 128, message);
  mif += "  END GROUP\r\n";
  mif += "END COMPONENT\r\n";
  return mif;
}

// Writes the whole text beside the final name, then moves it into place.
BOOL WriteReport(const std::string& path, const std::string& text) {
  const std::string temp = path + ".NEW";
  HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD written = 0;
  BOOL ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr) && written == text.size();
  ok = CloseHandle(file) && ok;
  if (ok && MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return TRUE;
  DeleteFileA(temp.c_str());
  return FALSE;
}

}  // namespace

// Writes <Windows directory>\<lpszMifName>.MIF holding every argument. Returns 1 when the report
// was written; 0 for a missing or unusable name (empty, or with a path in it) or a failed write.
extern "C" BOOL WINAPI InstallStatusMIF(LPCSTR lpszMifName, LPCSTR lpszManufacturer, LPCSTR lpszProduct,
                                        LPCSTR lpszVersion, LPCSTR lpszLocale, LPCSTR lpszSerialNumber,
                                        LPCSTR lpszMessage, BOOL bStatus) {
  if (!lpszMifName || !*lpszMifName || std::strpbrk(lpszMifName, "\\/:")) return 0;
  char windows[MAX_PATH];
  UINT n = GetWindowsDirectoryA(windows, sizeof windows);
  if (n == 0 || n >= sizeof windows) return 0;
  const std::string path = std::string(windows) + "\\" + lpszMifName + ".MIF";
  return WriteReport(path, Report(lpszMifName, lpszManufacturer, lpszProduct, lpszVersion, lpszLocale,
                                  lpszSerialNumber, lpszMessage, bStatus));
}
