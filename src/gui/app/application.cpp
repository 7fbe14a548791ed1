#include "app/application.hpp"

#include <QApplication>

namespace nolv::gui {

int RunApplication(int argc, char* argv[]) {
    QApplication app(argc, argv);
    return 0;
}

}  // namespace nolv::gui
