#pragma once
// The program's help: the HTML document "NOLV_M" shown in a small viewer window with
// a contents page and a search field.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

#include "core/settings/schema.hpp"
#include "gui/kit/session.hpp"

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace nolv::gui {

// Folder of the help document in the interface language: beside the program in the
// build tree (<program dir>/help/NOLV_M), else the installed place
// (<program dir>/../share/nolv-manager/help/NOLV_M), unless one was set; the
// English pages are in its folder "en", of the same names and shape.
QString HelpDocumentFolder();
QString HelpDocumentFolder(settings::Language language);
// Uses `folder` (the Japanese pages' folder) instead of looking for the document;
// empty goes back to looking.
void SetHelpDocumentFolder(const QString& folder);

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* owner);

    // Opens the contents page. A missing document is reported in the viewer itself.
    void showContents();
    // Opens a page of the document ("setting.html", "setting.html#keys"); the contents
    // (or the report of a missing document) when it is not there.
    void showPage(const QString& page);
    // Opens the search with an empty key and the field focused.
    void showSearch();
    // Lists the pages holding `key` (all pages for an empty key).
    void search(const QString& key);
    // Shows the window (the always-on-top rule with the start-up flag on its first
    // showing) and raises it.
    void bringUp(std::int16_t foreViewFlag = 0);

    bool documentFound() const { return found_; }
    QString folder() const { return folder_; }
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchField() const { return searchField_; }
    QListWidget* results() const { return results_; }

protected:
    // Down in the search field moves into the results.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QString file;
        QString foldedTitle;  // title and text in NFKC, for the search
        QString title;
        QString foldedText;
    };
    void load();
    void openResult();

    QString folder_;
    bool found_ = false;
    bool placed_ = false;
    QList<Page> pages_;
    QTextBrowser* browser_;
    QLineEdit* searchField_;
    QListWidget* results_;
};

// The owner's viewer (created on first use), opened at the contents or at the search.
HelpViewer* ShowHelpContents(QWidget* owner, const Session& session = Session{});
HelpViewer* ShowHelpSearch(QWidget* owner, const Session& session = Session{});
// The owner's viewer opened at a page of the document (HelpViewer::showPage).
HelpViewer* ShowHelpPage(QWidget* owner, const QString& page, const Session& session = Session{});

}  // namespace nolv::gui
