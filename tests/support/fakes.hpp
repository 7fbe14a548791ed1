#pragma once
// Records every message box and answers it from a script, so windows that ask
// questions can be driven without a person.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "gui/kit/dialogs.hpp"

namespace nolv::test {

class FakeDialogs final : public gui::Dialogs {
public:
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
        Buttons buttons;
    };

    void beep() override { ++beeps; }
    bool ask(QWidget*, const QString& caption, const QString& text, Icon icon, Buttons buttons) override {
        shown.append({caption, text, icon, buttons});
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    // Answers file dialogs from `savePaths` (cancelled when empty), choosing
    // `saveFilter` when it is set, and keeps the folder each one started in.
    QString saveFileName(QWidget*, const QString&, const QString& folder, const QString& filters,
                         QString* selectedFilter) override {
        saveFolders << folder;
        offeredFilters = filters;
        if (selectedFilter && !saveFilter.isEmpty()) *selectedFilter = saveFilter;
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }

    // Answers "open" file dialogs from `openPaths` (cancelled when empty) and keeps the
    // folder each one started in.
    QString openFileName(QWidget*, const QString&, const QString& folder, const QString&) override {
        openFolders << folder;
        return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
    }

    // Answers text questions from `textAnswers` (cancelled when empty or nullopt).
    std::optional<QString> askText(QWidget*, const QString& caption, const QString&, const QString& initial) override {
        askedTexts.append({caption, initial});
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.takeFirst();
    }

    QStringList captions() const {
        QStringList list;
        for (const Shown& box : shown) list << box.caption;
        return list;
    }
    QStringList texts() const {
        QStringList list;
        for (const Shown& box : shown) list << box.text;
        return list;
    }

    int beeps = 0;
    QList<Shown> shown;
    QList<bool> answers;  // answers to the next boxes; OK/Yes when empty
    QStringList savePaths;
    QString saveFilter;
    QString offeredFilters;
    QStringList openPaths;
    QList<std::optional<QString>> textAnswers;
    QList<QPair<QString, QString>> askedTexts;  // caption, text filled in
    QStringList openFolders;
    QStringList saveFolders;
};

}  // namespace nolv::test
