// The commands of quendel-arc. Each takes the arguments after the command name and
// returns the exit status: 0 all well, 1 a damaged archive or failed operation, 2 a
// usage error (reported with the usage text by the caller's conventions).
#pragma once

#include <string>
#include <vector>

namespace arc {

int Create(const std::vector<std::string>& args);
int List(const std::vector<std::string>& args);
int Test(const std::vector<std::string>& args);
int Extract(const std::vector<std::string>& args);

}  // namespace arc
