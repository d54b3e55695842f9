// Helpers for the resource compiler's tests: scripts written into a fresh temporary
// directory, compiled in-process, and a little-endian reader for the bytes that come out.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/rc/compiler.h"

namespace rc_test {

class ScriptDir {
 public:
  ScriptDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/quendel-rc-XXXXXX";
    if (!mkdtemp(pattern.data())) abort();
    dir_ = pattern;
  }
  ~ScriptDir() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScriptDir(const ScriptDir&) = delete;
  ScriptDir& operator=(const ScriptDir&) = delete;

  // Writes `contents` to `name` (relative, subdirectories created) and returns its path.
  std::string Write(const std::string& name, const std::string& contents) const {
    std::string path = dir_ + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << contents;
    return path;
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return Write(name, std::string(bytes.begin(), bytes.end()));
  }
  const std::string& path() const { return dir_; }

 private:
  std::string dir_;
};

// Compiles `script` (written as main.rc) and fails the test on a compile error.
inline rc::CompileResult CompileOk(const ScriptDir& dir, const std::string& script) {
  rc::CompileResult result;
  std::string error;
  bool ok = rc::CompileScript(dir.Write("main.rc", script), {}, &result, &error);
  EXPECT_TRUE(ok) << error;
  return result;
}

// The compile error of `script`, or "" when it compiled.
inline std::string CompileError(const ScriptDir& dir, const std::string& script) {
  rc::CompileResult result;
  std::string error;
  if (rc::CompileScript(dir.Write("main.rc", script), {}, &result, &error)) return "";
  return error;
}

// The data of the resource of `type` and ordinal `id`; fails the test when absent.
inline rc::Bytes Find(const rc::CompileResult& result, uint16_t type, uint16_t id) {
  for (const auto& r : result.resources)
    if (r.type == rc::NameOrId::Ordinal(type) && r.name == rc::NameOrId::Ordinal(id)) return r.data;
  ADD_FAILURE() << "no resource of type " << type << " and id " << id;
  return {};
}

// Reads a byte string field by field, as the documented layouts are read. It keeps a
// reference to the bytes: they must outlive the reader.
class Reader {
 public:
  explicit Reader(const rc::Bytes& bytes, size_t at = 0) : b_(bytes), at_(at) {}
  uint8_t Byte() {
    if (at_ + 1 > b_.size()) return Overrun();
    return b_[at_++];
  }
  uint16_t Word() {
    uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  uint32_t Dword() {
    uint32_t lo = Word();
    return lo | (static_cast<uint32_t>(Word()) << 16);
  }
  std::u16string String() {
    std::u16string s;
    for (char16_t c; (c = Word()) != 0 && !overrun_;) s.push_back(c);
    return s;
  }
  // An ordinal (0xFFFF id) as "#id", a name as itself, an empty field as "".
  std::u16string NameOrOrdinal() {
    uint16_t first = Word();
    if (first == 0xFFFF) {
      std::string n = "#" + std::to_string(Word());
      return std::u16string(n.begin(), n.end());
    }
    std::u16string s;
    for (char16_t c = first; c != 0 && !overrun_; c = Word()) s.push_back(c);
    return s;
  }
  void Align() { at_ = (at_ + 3) & ~size_t{3}; }
  size_t at() const { return at_; }
  void Seek(size_t at) { at_ = at; }
  bool overrun() const { return overrun_; }

 private:
  uint8_t Overrun() {
    overrun_ = true;
    return 0;
  }
  const rc::Bytes& b_;
  size_t at_;
  bool overrun_ = false;
};

}  // namespace rc_test
