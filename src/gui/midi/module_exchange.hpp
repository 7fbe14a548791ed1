#pragma once
// What reading the module and learning its defaults share: a progress dialog
// with a Cancel button over the whole-setting window that asks the module through
// the chosen MIDI ports, one request after another on a timer, and judges what
// arrives meanwhile (the MIDI monitor shows each verdict). One runs at a time; it
// deletes itself when done and says `ended` once.

#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

#include <cstddef>

#include "midi/module_reader.hpp"
#include "midi/port_system.hpp"

namespace nolv::gui {

class Dialogs;
class MidiLink;
class SettingWindow;

class ModuleExchange : public QProgressDialog {
    Q_OBJECT
public:
    ~ModuleExchange() override;

    // Says why it cannot start (a port not open), or shows the progress and starts.
    void start();

signals:
    // It ended: done, cancelled or given up.
    void ended();

protected:
    using Clock = midi::ModuleReader::Clock;

    ModuleExchange(SettingWindow& window, MidiLink& link, Dialogs& dialogs, QString caption, const QString& objectName,
                   const QString& cancelName);

    // The work itself.
    virtual std::size_t total() const = 0;
    virtual midi::ModuleReader::Step step(Clock::time_point now) = 0;
    virtual midi::Verdict offer(gs::ByteView message, Clock::time_point at) = 0;
    // The monitor's words for a reply used, and for one that is not.
    virtual QString usedText() const = 0;
    virtual QString notUsedText(const QString& reason) const = 0;
    virtual QString firstLabel() const = 0;
    // After each step, unless it just finished.
    virtual void showProgress() = 0;
    // Every step taken.
    virtual void finish() = 0;
    // A port went away on the way.
    virtual void giveUp(const QString& why) = 0;
    // The Cancel button.
    virtual void cancelled() = 0;

    // Ends it: no more steps, nothing more judged. False when it had ended already.
    bool end();
    bool hasEnded() const { return ended_; }
    SettingWindow& settingWindow() const { return window_; }
    // The next step now (a reply came, or Cancel was pressed).
    void stepNow() { timer_.start(0); }
    // Says `text` in a box over the window after `ended`, and goes.
    void tellAndGo(const QString& text, bool warning);

private:
    void tick();
    QString judge(const midi::Incoming& message);
    void stopJudging();

    SettingWindow& window_;
    MidiLink& link_;
    // The link may go first when the main window closes during the exchange.
    QPointer<MidiLink> linkAlive_;
    Dialogs& dialogs_;
    QString caption_;
    QTimer timer_;
    bool ended_ = false;
    bool judging_ = false;  // this exchange judges what arrives
};

}  // namespace nolv::gui
