/*
 * Shared helpers for the archive tools. ToolMachine points QUENDEL_MACHINE at a fresh temporary
 * directory when the variable is unset or empty, and removes that directory again on destruction.
 * DosPath and Describe convert paths and exceptions into text, and ParseNumber and ParseMethod
 * check arguments. Error prefixes every message with the name last given to SetProgramName, so
 * that name should be set before the first message.
 */
#include "tools/arc/tool_support.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "errors/exceptions.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/machine.h"

namespace tool {

namespace {

// Used as the prefix by Error until SetProgramName replaces it.
std::string g_program = "quendel";

std::string WithoutCarriageReturns(const CString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] != '\r') out += text[i];
  }
  return out;
}

}  // namespace

ToolMachine::ToolMachine() {
  const char* machine = getenv("QUENDEL_MACHINE");
  if (!machine || !*machine) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quendel-tool-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the name of the
    // directory it created.
    if (mkdtemp(pattern.data()) == nullptr) {
      Error("cannot make a temporary machine directory in " + pattern);
      exit(2);
    }
    m_strPrivate = pattern;
    // The machine lives in a machine subdirectory of the private directory, so removing the
    // private directory in the destructor removes the machine as well.
    setenv("QUENDEL_MACHINE", (m_strPrivate + "/machine").c_str(), 1);
  }
  platform::Machine::Reset();
}

ToolMachine::~ToolMachine() {
  // Reset runs before the directory is deleted. QUENDEL_MACHINE is unset only when this object set
  // it, so a machine named by the caller's environment is left alone.
  platform::Machine::Reset();
  if (!m_strPrivate.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(m_strPrivate, ignored);
    unsetenv("QUENDEL_MACHINE");
  }
}

std::string DosPath(const std::string& host) {
  std::error_code ignored;
  // Errors from absolute are ignored. lexically_normal drops "." and ".." parts, so "a/../b.txt"
  // in /home/u becomes /home/u/b.txt before mapping.
  std::filesystem::path absolute = std::filesystem::absolute(host, ignored);
  return platform::HostToDos(absolute.lexically_normal().string());
}

std::string Describe(CException* e) {
  int cause = 0;
  LPCSTR className = nullptr;
  LoadExceptionMessages(e, &cause, &className);
  // LoadExceptionMessages fills CXException's static title and text, which are read right after
  // it; carriage returns are dropped so CR LF message text prints as plain lines.
  std::string text = WithoutCarriageReturns(CXException::s_strErrorTitle);
  std::string more = WithoutCarriageReturns(CXException::s_strErrorText);
  if (!more.empty()) text += "\n" + more;
  if (e->IsKindOf(RUNTIME_CLASS(CFileException))) {
    auto* f = static_cast<CFileException*>(e);
    if (!f->m_strFileName.IsEmpty()) text += "\n(file " + std::string(f->m_strFileName) + ")";
  }
  return text;
}

bool ParseNumber(const std::string& text, long long low, long long high, long long* value) {
  // Needed because strtoll on "" returns 0 with end already at the terminator, which would
  // otherwise pass as the number 0.
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // end must reach the terminator, so "12x" fails; errno catches values beyond the long long
  // range.
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  *value = v;
  return true;
}

bool ParseMethod(const std::string& text, ArchiveWriter::Method* method) {
  if (text == "stored") {
    *method = ArchiveWriter::methodStored;
  } else if (text == "deflate") {
    *method = ArchiveWriter::methodDeflate;
  } else if (text == "best") {
    *method = ArchiveWriter::methodBest;
  } else {
    return false;
  }
  return true;
}

void SetProgramName(const char* name) { g_program = name; }

void Error(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", g_program.c_str(), message.c_str());
}

}  // namespace tool
