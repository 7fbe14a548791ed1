#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace nolv::cli {

// Command-line front end; returns the process exit code.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace nolv::cli
