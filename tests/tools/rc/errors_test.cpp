// Scripts with faults stop the compiler with "file:line: message"; quendel-rc exits
// non-zero and leaves no output behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/tools/rc/script_fixture.h"
#include "tools/rc/compiler.h"

namespace rc_test {
namespace {

// Directory of the malformed scripts in the source tree, ending in a slash so that a script name
// can be appended directly.
const std::string kMalformed = std::string(QUENDEL_SOURCE_DIR) + "/tests/tools/rc/malformed/";

// One expected failure: the script to compile, the file and line the error must start with, and a
// text it must contain.
struct ErrorCase {
  const char* script;
  const char* file;  // where the error is reported, when not the script itself
  // The line number expected in the "file:line: " prefix.
  int line;
  // Matched anywhere in the error, so a fragment such as "string id 5 is already defined at "
  // passes whatever location follows it.
  const char* message;
};

// Each entry becomes one test case, named after the script's name up to its first dot.
const ErrorCase kErrors[] = {
    {"unterminated_string.rc", nullptr, 4, "unterminated string"},
    {"undefined_name.rc", nullptr, 4, "undefined name 'IDC_MISSPELT'"},
    {"duplicate_string.rc", nullptr, 8, "string id 5 is already defined at "},
    {"duplicate_dialog.rc", nullptr, 5, "resource 102 of this type is already defined at "},
    {"missing_end.rc", nullptr, 3, "expected END before the end of the file"},
    {"unknown_control.rc", nullptr, 4, "unknown control 'BUTTONX'"},
    {"unknown_type.rc", nullptr, 4, "unknown resource type 'MENUX'"},
    {"missing_include.rc", nullptr, 2, "cannot find include file 'nothere.h'"},
    {"missing_bitmap.rc", nullptr, 1, "cannot find bitmap file 'nothere.bmp'"},
    {"bad_bitmap.rc", nullptr, 3, "not_a_bitmap.bmp' is not a valid .bmp file"},
    {"bad_icon.rc", nullptr, 1, "truncated.ico' is not a valid .ico file"},
    {"error_in_include.rc", "bad_include.h", 3, "unterminated string"},
    {"unterminated_if.rc", nullptr, 1, "#if without #endif"},
    {"else_without_if.rc", nullptr, 5, "#else without #if"},
    {"function_macro.rc", nullptr, 1, "macro 'MAX' takes arguments"},
    {"coordinate_range.rc", nullptr, 3, "x 40000 is out of range"},
    {"control_id_range.rc", nullptr, 4, "control id 70000 does not fit in 16 bits"},
    {"string_id_range.rc", nullptr, 3, "string id 65536 is out of range"},
    {"bad_escape.rc", nullptr, 3, "unknown escape sequence '\\q'"},
    {"unterminated_comment.rc", nullptr, 3, "unterminated comment"},
    {"font_weight_needs_ex.rc", nullptr, 2, "font weight, italic and charset need DIALOGEX"},
    {"version_mixed_value.rc", nullptr, 5, "VALUE mixes strings and numbers"},
    {"error_directive.rc", nullptr, 1, "#error this script is not finished"},
    {"string_expected.rc", nullptr, 3, "expected a string but found '2'"},
    {"division_by_zero.rc", nullptr, 3, "division by zero"},
    {"missing_comma.rc", nullptr, 3, "expected ',' but found '4'"},
    {"stray_character.rc", nullptr, 3, "unexpected character '@'"},
};

class ScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// The compile must fail, the error must begin with exactly "path:line: ", and the message must
// appear somewhere in it.
TEST_P(ScriptErrorTest, ReportsFileAndLine) {
  const ErrorCase& c = GetParam();
  rc::CompileResult result;
  std::string error;
  // ASSERT ends the case here, so the checks below never run against a script that compiled.
  ASSERT_FALSE(rc::CompileScript(kMalformed + c.script, {}, &result, &error));
  // For error_in_include.rc the prefix is kMalformed + "bad_include.h:3: ", the line of the
  // unclosed string in that header, not a line of the script.
  std::string where = kMalformed + (c.file ? c.file : c.script) + ":" + std::to_string(c.line) + ": ";
  // If the error is shorter than the prefix, substr returns the whole shorter string, so the
  // comparison fails instead of throwing.
  EXPECT_EQ(error.substr(0, where.size()), where) << error;
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// Test names keep only the part before the first '.', so "bad_escape.rc" gives "bad_escape"; the
// stems in kErrors are all different.
INSTANTIATE_TEST_SUITE_P(Malformed, ScriptErrorTest, ::testing::ValuesIn(kErrors), [](const auto& info) {
  std::string name = info.param.script;
  return name.substr(0, name.find('.'));
});

// Runs quendel-rc with `args`; returns its exit status and its standard error.
int RunTool(const ScriptDir& dir, const std::string& args, std::string* err) {
  // Standard error goes to a file inside the fixture's directory, which is removed along with it.
  std::string err_path = dir.path() + "/stderr.txt";
  std::string command = std::string(QUENDEL_BINARY_DIR) + "/bin/quendel-rc " + args + " 2>" + err_path;
  // std::system returns a wait status, which the WIF macros below decode.
  int status = std::system(command.c_str());
  std::ifstream in(err_path);
  std::stringstream text;
  text << in.rdbuf();
  *err = text.str();
  // -1 when the tool did not exit normally, so it can never equal an expected 0, 1 or 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A script error must give status 1, and none of the three outputs or the .tmp files may exist
// afterwards.
TEST(Tool, ErrorStopsWithStatusAndWritesNothing) {
  ScriptDir dir;
  std::string err;
  std::string out = dir.path() + "/out";
  int status = RunTool(dir, "-o " + out + ".res -c " + out + ".cpp -d " + out + ".d " + kMalformed +
                                "unknown_control.rc", &err);
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("unknown_control.rc:4: unknown control 'BUTTONX'"), std::string::npos) << err;
  for (const char* ext : {".res", ".cpp", ".d", ".res.tmp", ".cpp.tmp"})
    EXPECT_FALSE(std::filesystem::exists(out + ext)) << ext;
}

TEST(Tool, WritesResSourceAndDependencies) {
  ScriptDir dir;
  dir.Write("ids.h", "#define IDS_X 3\n");
  // The script includes ids.h by a relative name that sits beside it in the same directory; IDS_X
  // is defined there as 3.
  std::string script = dir.Write("ok.rc", "#include \"ids.h\"\nSTRINGTABLE\nBEGIN\n IDS_X, \"x\"\nEND\n");
  std::string out = dir.path() + "/out";
  std::string err;
  ASSERT_EQ(RunTool(dir, "-o " + out + ".res -c " + out + ".cpp -d " + out + ".d " + script, &err), 0) << err;
  // Only a lower bound on the .res size is checked, not its contents.
  EXPECT_GT(std::filesystem::file_size(out + ".res"), 32u);
  std::ifstream cpp(out + ".cpp");
  std::stringstream source;
  source << cpp.rdbuf();
  EXPECT_NE(source.str().find("platform::RegisterModuleResources(GetModuleHandleA(NULL)"), std::string::npos);
  std::ifstream dep(out + ".d");
  std::stringstream deps;
  deps << dep.rdbuf();
  // rfind at position 0 is a starts-with test: the dependency file must begin with the .cpp path
  // followed by a colon.
  EXPECT_EQ(deps.str().rfind(out + ".cpp:", 0), 0u) << deps.str();
  // The included header must appear in the dependencies under its full path.
  EXPECT_NE(deps.str().find(dir.path() + "/ids.h"), std::string::npos) << deps.str();
}

// Each command line is a usage error with status 2; err is overwritten on every run, so only the
// last run's text is checked for "usage".
TEST(Tool, BadCommandLine) {
  ScriptDir dir;
  std::string err;
  EXPECT_EQ(RunTool(dir, "", &err), 2);
  EXPECT_EQ(RunTool(dir, "-x a.rc", &err), 2);
  EXPECT_EQ(RunTool(dir, "a.rc b.rc", &err), 2);
  EXPECT_NE(err.find("usage"), std::string::npos);
}

}  // namespace
}  // namespace rc_test
