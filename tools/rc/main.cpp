// quendel-rc: compiles a resource script into a 32-bit .RES file and a C++ source that
// registers the resources with the program's module.
//
//   quendel-rc [-I dir]... [-o out.res] [-c out.cpp] [-d out.d] script.rc
//
// -d writes a make-style dependency file naming the script, its includes and the
// bitmap and icon files, so that the build compiles again when any of them changes.
// Exit status 0 on success; 1 with "file:line: message" on standard error when the
// script has an error; 2 for a bad command line or an output that cannot be written.
// Outputs are written beside their final name and renamed into place, so a failed run
// leaves no half-written file behind.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/rc/compiler.h"
#include "tools/rc/res_file.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: quendel-rc [-I dir]... [-o out.res] [-c out.cpp] [-d out.d] script.rc\n");
  return 2;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    out.flush();
    if (!out) {
      out.close();
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// Make-style escaping of a path in a dependency file.
std::string DepPath(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '#') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> include_dirs;
  std::string res_path, cpp_path, dep_path, script;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (arg.size() > 2) {
        *out = arg.substr(2);
        return true;
      }
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg.rfind("-I", 0) == 0) {
      std::string dir;
      ok = value(&dir);
      include_dirs.push_back(dir);
    } else if (arg.rfind("-o", 0) == 0) {
      ok = value(&res_path);
    } else if (arg.rfind("-c", 0) == 0) {
      ok = value(&cpp_path);
    } else if (arg.rfind("-d", 0) == 0) {
      ok = value(&dep_path);
    } else if (!arg.empty() && arg[0] == '-') {
      ok = false;
    } else if (script.empty()) {
      script = arg;
    } else {
      ok = false;
    }
    if (!ok) return Usage();
  }
  if (script.empty()) return Usage();

  rc::CompileResult result;
  std::string error;
  if (!rc::CompileScript(script, include_dirs, &result, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  rc::Bytes res = rc::WriteResFile(result.resources);
  std::string name = script.substr(script.find_last_of('/') + 1);
  if (!res_path.empty() && !WriteFileAtomically(res_path, std::string(res.begin(), res.end()))) {
    std::fprintf(stderr, "quendel-rc: cannot write %s\n", res_path.c_str());
    return 2;
  }
  if (!cpp_path.empty() && !WriteFileAtomically(cpp_path, rc::WriteEmbeddingSource(res, name))) {
    std::fprintf(stderr, "quendel-rc: cannot write %s\n", cpp_path.c_str());
    return 2;
  }
  if (!dep_path.empty()) {
    const std::string& target = !cpp_path.empty() ? cpp_path : res_path;
    std::string deps = DepPath(target) + ":";
    for (const std::string& d : result.dependencies) deps += " \\\n  " + DepPath(d);
    deps += "\n";
    if (!WriteFileAtomically(dep_path, deps)) {
      std::fprintf(stderr, "quendel-rc: cannot write %s\n", dep_path.c_str());
      return 2;
    }
  }
  return 0;
}
