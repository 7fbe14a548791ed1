#pragma once
// "音源から読み込み": the module's current effect setting read through the
// chosen MIDI ports, with a progress bar and a Cancel button over the whole-
// setting window, which shows the answers once all rows were asked (every
// answered row then counts as set). Rows that went unanswered, and rows answered
// with a value the setting cannot hold, stay untouched and are listed (the
// latter with the reason); replies that cannot be used are shown in the monitor
// and never applied. The requests are never written anywhere.

#include <cstdint>

#include "gui/midi/module_exchange.hpp"
#include "midi/module_reader.hpp"

namespace nolv::gui {

class ModuleRead : public ModuleExchange {
    Q_OBJECT
public:
    // Reads into `window` once started; deletes itself when done.
    ModuleRead(SettingWindow& window, MidiLink& link, Dialogs& dialogs, std::uint8_t deviceId,
               midi::ReaderTiming timing);

    const midi::ModuleReader& reader() const { return reader_; }

    // What the box after a reading says.
    static QString Summary(const midi::ModuleReader& reader);

private:
    std::size_t total() const override { return reader_.total(); }
    midi::ModuleReader::Step step(Clock::time_point now) override { return reader_.step(now); }
    midi::Verdict offer(gs::ByteView message, Clock::time_point at) override { return reader_.offer(message, at); }
    QString usedText() const override;
    QString notUsedText(const QString& reason) const override;
    QString firstLabel() const override;
    void showProgress() override;
    void finish() override;
    void giveUp(const QString& why) override;
    void cancelled() override;

    midi::ModuleReader reader_;
};

}  // namespace nolv::gui
