#include "gui/kit/language.hpp"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace nolv::gui {

bool InstallQtTranslations(QCoreApplication& app, const QLocale& locale) {
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) return false;
    auto* translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

std::optional<QFont> InterfaceFont(const QLocale& locale, const QFont& base) {
    if (locale.language() != QLocale::Japanese) return std::nullopt;
    QFont font(base);
    // Proportional gothics first; the family list falls through to what is installed.
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("VL PGothic"), QStringLiteral("Droid Sans Fallback")});
    font.setStyleHint(QFont::SansSerif);
    font.setFixedPitch(false);
    return font;
}

void ApplyLanguage(QCoreApplication& app) {
    const QLocale locale = QLocale::system();
    InstallQtTranslations(app, locale);
    if (auto font = InterfaceFont(locale, QApplication::font())) QApplication::setFont(*font);
}

}  // namespace nolv::gui
