// What the archive tools share: the machine they reach files through, host paths mapped
// to it, and the family's texts for an exception.
//
// The tools run on the host and take host paths. They read and write files through the
// platform, as the setup program does: on the machine named by QUENDEL_MACHINE when that
// is set, otherwise on a private machine made in a temporary directory and removed when
// the tool ends. A host path is reached through the drive whose directory holds it, or
// else through Z:, the host's root.
#pragma once

#include <string>

#include "archive/archive_writer.h"
#include "platform/framework/framework.h"

namespace tool {

class ToolMachine {
 public:
  ToolMachine();
  ~ToolMachine();
  ToolMachine(const ToolMachine&) = delete;
  ToolMachine& operator=(const ToolMachine&) = delete;

 private:
  std::string m_strPrivate;  // the temporary machine directory, when one was made
};

// The DOS path of a host path (absolute or relative to the working directory); empty
// when the machine cannot reach it.
std::string DosPath(const std::string& host);

// The exception's title and explanation from the family's message tables, one per line
// (carriage returns dropped), with the file and system error a file exception names.
// The exception is not deleted.
std::string Describe(CException* e);

// Parses a whole decimal number within [low, high]; false for anything else.
bool ParseNumber(const std::string& text, long long low, long long high, long long* value);
// "stored", "deflate" or "best"; false for anything else.
bool ParseMethod(const std::string& text, ArchiveWriter::Method* method);

// A program-wide "quendel-arc: " style prefix for messages.
void SetProgramName(const char* name);
// Prints "<program>: <message>" to standard error.
void Error(const std::string& message);

}  // namespace tool
