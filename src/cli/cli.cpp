#include "cli/cli.hpp"

#include <ostream>

namespace nolv::cli {

int Run(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "usage: nolv-cli\n";
    return 2;
}

}  // namespace nolv::cli
