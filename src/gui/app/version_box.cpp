#include "app/version_box.hpp"

#include "app/dialogs.hpp"

namespace nolv::gui {

QString MakerName() { return QStringLiteral(NOLV_MAKER_NAME); }

QString MakerUrl() { return QStringLiteral(NOLV_MAKER_URL); }

QString VersionText() {
    return QStringLiteral("Nolv Manager Ver. 3.8.3\n\n") + MakerName() + QLatin1Char('\n') + MakerUrl();
}

void ShowVersionBox(QWidget* owner, Dialogs& dialogs) {
    dialogs.ask(owner, QStringLiteral("ﾊﾞｰｼﾞｮﾝ 情報"), VersionText(), Dialogs::Icon::Information,
                Dialogs::Buttons::Ok);
}

}  // namespace nolv::gui
