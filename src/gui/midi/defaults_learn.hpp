#pragma once
// "音源の既定値を読み込む": every insertion type's defaults learned from the
// module through the chosen MIDI ports (midi::DefaultsLearner), with a progress
// bar naming the type being learned and a Cancel button over the whole-setting
// window. Learned whole, the defaults are kept in the user's data folder and the
// window marks them at once; cancelled, or with a module that stops answering,
// the file stays as it was. Either way the module is set back as it was read
// first.

#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <cstdint>

#include "midi/defaults_learner.hpp"
#include "midi/port_system.hpp"

namespace nolv::gui {

class Dialogs;
class MidiLink;
class SettingWindow;

class DefaultsLearn : public QProgressDialog {
    Q_OBJECT
public:
    // Learns for `window` once started; deletes itself when done.
    DefaultsLearn(SettingWindow& window, MidiLink& link, Dialogs& dialogs, std::uint8_t deviceId,
                  midi::ReaderTiming timing);
    ~DefaultsLearn() override;

    // Says why it cannot start (a port not open), or shows the progress and starts.
    void start();

signals:
    // Learning ended: stored, cancelled or given up.
    void ended();

private:
    void tick();
    void showProgress();
    QString judge(const midi::Incoming& message);
    void finish();
    void giveUp(const QString& why);
    void onCancel();
    void stopJudging();

    SettingWindow& window_;
    MidiLink& link_;
    // The link may go first when the main window closes during learning.
    QPointer<MidiLink> linkAlive_;
    Dialogs& dialogs_;
    std::uint8_t deviceId_;
    midi::DefaultsLearner::Progress progress_;
    midi::DefaultsLearner learner_;
    QTimer timer_;
    bool ended_ = false;
    bool judging_ = false;  // this learning judges what arrives
};

}  // namespace nolv::gui
