#pragma once
// "MIDI 出力先": the output ports of both systems (name and system) with "(なし)"
// first. OK applies the selected entry; when the port cannot be opened the
// dialog stays, with the reason in its status line, so another can be chosen.

#include <QDialog>

#include <functional>
#include <optional>

#include "midi/midi_output.hpp"

class QLabel;
class QTreeWidget;

namespace nolv::gui {

class PortChooser : public QDialog {
    Q_OBJECT
public:
    // Applies a choice (nullopt: none); returns the reason it failed, empty on success.
    using Apply = std::function<QString(const std::optional<midi::PortInfo>&)>;

    // `current` is selected when listed; `notice` starts the status line.
    PortChooser(QWidget* parent, Apply apply, const std::optional<midi::PortInfo>& current,
                const QString& notice);

    // The entry's caption for "no port".
    static QString noneCaption();

private:
    void fill(const std::optional<midi::PortInfo>& select);
    void applySelected();
    std::optional<midi::PortInfo> selectedPort() const;

    Apply apply_;
    QString notice_;
    QTreeWidget* list_;
    QLabel* status_;
};

}  // namespace nolv::gui
