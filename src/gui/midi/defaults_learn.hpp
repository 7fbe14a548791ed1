#pragma once
// "音源の既定値を読み込む": every insertion type's defaults learned from the
// module through the chosen MIDI ports (midi::DefaultsLearner), with a progress
// bar naming the type being learned and a Cancel button over the whole-setting
// window. Learned whole, the defaults are kept in the user's data folder and the
// window marks them at once; cancelled, or with a module that stops answering,
// the file stays as it was. Either way the module is set back as it was read
// first.

#include <cstdint>

#include "gui/midi/module_exchange.hpp"
#include "midi/defaults_learner.hpp"

namespace nolv::gui {

class DefaultsLearn : public ModuleExchange {
    Q_OBJECT
public:
    // Learns for `window` once started; deletes itself when done.
    DefaultsLearn(SettingWindow& window, MidiLink& link, Dialogs& dialogs, std::uint8_t deviceId,
                  midi::ReaderTiming timing);

private:
    std::size_t total() const override { return learner_.total(); }
    midi::ModuleReader::Step step(Clock::time_point now) override { return learner_.step(now); }
    midi::Verdict offer(gs::ByteView message, Clock::time_point at) override { return learner_.offer(message, at); }
    QString usedText() const override;
    QString notUsedText(const QString& reason) const override;
    QString firstLabel() const override;
    void showProgress() override;
    void finish() override;
    void giveUp(const QString& why) override;
    void cancelled() override;

    std::uint8_t deviceId_;
    midi::DefaultsLearner::Progress progress_;
    midi::DefaultsLearner learner_;
};

}  // namespace nolv::gui
