#pragma once
// "MIDI 出力先" and "MIDI 入力元": the ports of both systems (name and system)
// with "(なし)" first, the chosen one selected (listed even while it is not
// there). OK applies the selected entry; when the port cannot be opened the
// dialog stays, with the reason in its status line, so another can be chosen.
// Listing and opening are the MIDI link's, off the window's thread: while one
// is under way OK and 再検索 wait for it, and the window stays usable. Closed,
// it gives the focus back to the control that had it.

#include <QDialog>
#include <QPointer>

#include <optional>

#include "gui/midi/midi_link.hpp"
#include "midi/midi_output.hpp"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace nolv::gui {

class PortChooser : public QDialog {
    Q_OBJECT
public:
    // `link` lists the ports and opens the one chosen; `current` is selected;
    // `notice` starts the status line.
    PortChooser(QWidget* parent, MidiLink& link, const std::optional<midi::PortInfo>& current, const QString& notice,
                PortDirection direction = PortDirection::Output);

    // The entry's caption for "no port".
    static QString noneCaption();

    void done(int result) override;

private:
    void refill(const std::optional<midi::PortInfo>& select);
    void fill(PortDirection direction, const midi::PortListing& listing);
    void applySelected();
    void applied(PortDirection direction, const std::optional<midi::PortInfo>& port, const QString& error);
    void updateButtons();
    std::optional<midi::PortInfo> selectedPort() const;

    MidiLink& link_;
    PortDirection direction_;
    QPointer<QWidget> returnFocus_;  // where the focus was when the chooser opened
    QString notice_;
    QTreeWidget* list_;
    QLabel* status_;
    QPushButton* ok_;
    QPushButton* refresh_;
    std::optional<midi::PortInfo> select_;  // to be selected once listed
    bool listing_ = false;                  // a listing is on its way
    bool applying_ = false;                 // a choice is being opened
};

}  // namespace nolv::gui
