#pragma once
// Message boxes and the system beep behind one interface, so that windows can be
// driven by tests without a person answering modal boxes.

#include <QString>

#include <optional>

class QMessageBox;
class QWidget;

namespace nolv::gui {

class Dialogs {
public:
    enum class Icon { None, Information, Question, Warning, Critical };
    // YesNoDefaultNo: for a question whose Yes destroys something, No is what Enter
    // (and Escape) answers.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoDefaultNo };

    virtual ~Dialogs() = default;
    virtual void beep() = 0;
    // Shows a modal box; true when the user chose OK or Yes.
    virtual bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons) = 0;

    // Asks for the name of a file to save. `filters` as QFileDialog takes them
    // ("Name (*.ext);;…"); `selectedFilter` holds the filter shown first and receives
    // the one the user chose; the dialog starts in `folder` (empty: the working
    // folder). An empty name: cancelled.
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
                                 QString* selectedFilter);
    // Asks for an existing file to open, starting in `folder`, offering `filters`
    // ("Name (*.ext);;…"; all files when empty). An empty name: cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filters = {});

    // Asks for one line of text, `initial` filled in. nullopt: cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                                           const QString& initial);
    // The same with `options` (settings of the file form) shown under the file list;
    // the widget stays the caller's. Where there is no dialog of its own (a fake
    // that only answers with a name) the options keep what they hold.
    virtual QString saveFileNameWithOptions(QWidget* parent, const QString& caption, const QString& folder,
                                            const QString& filters, QString* selectedFilter, QWidget* options);

    // A plain OK box; the answer does not matter.
    void tell(QWidget* parent, const QString& caption, const QString& text, Icon icon = Icon::None) {
        ask(parent, caption, text, icon, Buttons::Ok);
    }
};

// The real thing: QMessageBox and QApplication::beep().
class QtDialogs final : public Dialogs {
public:
    void beep() override;
    bool ask(QWidget* parent, const QString& caption, const QString& text, Icon icon, Buttons buttons) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filters,
                         QString* selectedFilter) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filters) override;
    std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                                   const QString& initial) override;
    QString saveFileNameWithOptions(QWidget* parent, const QString& caption, const QString& folder,
                                    const QString& filters, QString* selectedFilter, QWidget* options) override;
};

// The width a window needs so that the title bar shows `caption` uncut.
int CaptionWidth(const QString& caption);
// Makes `box` at least as wide as its caption needs; call it after the box is filled.
void FitCaption(QMessageBox& box);

// The program title, the caption of every message box unless stated otherwise.
inline const QString kProgramTitle = QStringLiteral("Nolv Manager");

}  // namespace nolv::gui
