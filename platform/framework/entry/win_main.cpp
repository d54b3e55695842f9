// The program's entry point: a Windows program of the framework has no main of its
// own. This one hands the host's arguments to the platform as the command line and
// runs the application object through AfxWinMain.
#include <string>

#include "platform/framework/win_app.h"
#include "platform/kernel/codepage.h"
#include "platform/kernel/machine.h"
#include "platform/kernel/program.h"

int main(int argc, char* argv[]) {
  // The command line Windows would give: the program's name, then the arguments
  // joined by single blanks, in the ANSI code page.
  std::string program = platform::ModuleFileName();
  std::string line = program.find(' ') != std::string::npos ? "\"" + program + "\"" : program;
  for (int i = 1; i < argc; ++i) {
    line += ' ';
    line += platform::Utf8ToAnsi(argv[i]);
  }
  platform::SetCommandLine(line);

  // m_lpCmdLine is what follows the program's name.
  LPSTR arguments = ::GetCommandLineA();
  if (*arguments == '"') {
    ++arguments;
    while (*arguments != '\0' && *arguments != '"') ++arguments;
    if (*arguments == '"') ++arguments;
  } else {
    while (*arguments != '\0' && *arguments != ' ') ++arguments;
  }
  while (*arguments == ' ') ++arguments;
  return AfxWinMain(::GetModuleHandleA(nullptr), nullptr, arguments, SW_SHOWNORMAL);
}
