#include "gui/shell/application.hpp"

int main(int argc, char* argv[]) { return nolv::gui::RunApplication(argc, argv); }
