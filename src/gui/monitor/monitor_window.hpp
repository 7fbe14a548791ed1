#pragma once
// "MIDI ﾓﾆﾀｰ": every message arriving at the chosen MIDI input, one line each
// with the time, the bytes and what it sets (the decoder's words; invalid ones
// marked), and what a reading of the module made of it. Timing Clock and Active
// Sensing come several times a second: they are counted and shown only when
// asked for. Pause stops taking lines; Clear forgets them; Copy puts the lines
// on the clipboard; the system-exclusive messages kept can be saved as .syx.
// At most a bounded number of lines is kept: the oldest go first, so a flood
// of messages cannot eat memory.

#include <QWidget>

#include <deque>
#include <vector>

#include "core/gs/bytes.hpp"
#include "midi/incoming.hpp"
#include "midi/port_system.hpp"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nolv::gui {

class Dialogs;
class MidiLink;

class MonitorWindow : public QWidget {
    Q_OBJECT
public:
    MonitorWindow(QWidget* owner, MidiLink& link, Dialogs& dialogs);

    static constexpr int kDefaultMaxLines = 20000;
    // The number of lines kept (at least 1); older ones are dropped.
    void setMaxLines(int lines);
    int maxLines() const { return maxLines_; }

    // The lines shown, oldest first.
    int lineCount() const;
    QStringList lines() const;
    // The messages of the lines shown, in the same order.
    const std::deque<gs::Bytes>& kept() const { return kept_; }

    void clear();
    void copyAll();
    void saveSyx();

private:
    void take(const std::vector<midi::Incoming>& messages, const QStringList& notes);
    void refreshStatus();

    MidiLink& link_;
    Dialogs& dialogs_;
    midi::IncomingNamer namer_;
    int maxLines_ = kDefaultMaxLines;
    std::deque<gs::Bytes> kept_;
    qint64 received_ = 0;    // every message that arrived while the window was open
    qint64 heartbeats_ = 0;  // clocks and Active Sensing not shown
    qint64 paused_ = 0;      // messages that came while paused
    qint64 dropped_ = 0;     // lines dropped for the bound

    QPlainTextEdit* view_;
    QPushButton* pause_;
    QCheckBox* heartbeat_;
    QLabel* status_;
};

}  // namespace nolv::gui
