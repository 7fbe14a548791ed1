#pragma once
// The MIDI ports in the main window's status bar: the output port and whether it
// is open, the input port when one is chosen, and, while values are to be
// auditioned but cannot reach the port, that they are not sent. The text is
// shortened to the room there is; the whole of it is the tooltip.

#include <QLabel>

namespace nolv::gui {

class MidiLink;

class LinkStatus : public QLabel {
    Q_OBJECT
public:
    LinkStatus(MidiLink& link, QWidget* parent);

    // The whole text, as the tooltip shows it.
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void fit();

    MidiLink& link_;
    QString full_;
};

}  // namespace nolv::gui
