/*
 * Runs the lexer and parser over one script and reports the resources plus every file read: first
 * the lexer's opened files, then the parser's data files. Any thrown Error becomes the false
 * return and its message.
 */
#include "tools/rc/compiler.h"

#include "tools/rc/lexer.h"
#include "tools/rc/parser.h"

namespace rc {

bool CompileScript(const std::string& path, const std::vector<std::string>& include_dirs,
                   CompileResult* result, std::string* error) {
  try {
    Lexer lexer(include_dirs);
    lexer.Open(path);
    Parser parser(lexer);
    parser.ParseScript();
    result->resources = parser.TakeResources();
    result->dependencies = lexer.files();
    for (const std::string& f : parser.data_files()) result->dependencies.push_back(f);
    return true;
  } catch (const Error& e) {
    *error = e.what();
    return false;
  }
}

}  // namespace rc
