#include "cli/cli.hpp"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return nolv::cli::Run(args, std::cout, std::cerr);
}
