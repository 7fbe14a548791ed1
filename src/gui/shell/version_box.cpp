#include "gui/shell/version_box.hpp"

#include "gui/kit/dialogs.hpp"
#include "version/version.hpp"

namespace nolv::gui {

QString MakerName() { return QString::fromUtf8(version::kMakerName); }

QString MakerUrl() { return QString::fromUtf8(version::kMakerUrl); }

QString VersionText() {
    return kProgramTitle + QStringLiteral(" Ver. ") + QString::fromLatin1(version::kShown) +
           QStringLiteral("\n\n") + MakerName() + QLatin1Char('\n') + MakerUrl();
}

void ShowVersionBox(QWidget* owner, Dialogs& dialogs) {
    dialogs.ask(owner, QStringLiteral("ﾊﾞｰｼﾞｮﾝ 情報"), VersionText(), Dialogs::Icon::Information,
                Dialogs::Buttons::Ok);
}

}  // namespace nolv::gui
