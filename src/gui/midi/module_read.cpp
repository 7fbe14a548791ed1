#include "gui/midi/module_read.hpp"

#include <QCoreApplication>

#include <algorithm>

#include "gui/setting/setting_window.hpp"

namespace nolv::gui {

namespace {

// Unanswered rows listed by name in the box; the rest are counted.
constexpr std::size_t kListedRows = 20;

QString Caption() { return QCoreApplication::translate("ModuleRead", "音源から読み込み"); }

}  // namespace

ModuleRead::ModuleRead(SettingWindow& window, MidiLink& link, Dialogs& dialogs, std::uint8_t deviceId,
                       midi::ReaderTiming timing)
    : ModuleExchange(window, link, dialogs, Caption(), QStringLiteral("frmReadModule"),
                     QStringLiteral("cmdReadCancel")),
      reader_(deviceId, timing) {}

QString ModuleRead::usedText() const { return tr("読み込みの返答"); }

QString ModuleRead::notUsedText(const QString& reason) const { return tr("読み込みには使いません: %1").arg(reason); }

QString ModuleRead::firstLabel() const { return tr("音源に問い合わせています…"); }

void ModuleRead::showProgress() {
    setLabelText(tr("音源に問い合わせています… %1 / %2").arg(reader_.asked()).arg(reader_.total()));
    setMaximum(static_cast<int>(reader_.total()));
    setValue(static_cast<int>(reader_.asked()));
}

QString ModuleRead::Summary(const midi::ModuleReader& reader) {
    QString text = tr("音源から %1 項目を読み込みました。").arg(reader.replies().size());
    const auto& unanswered = reader.unanswered();
    if (!unanswered.empty()) {
        text += QLatin1Char('\n') + tr("応答のなかった項目 (%1) は未設定です:").arg(unanswered.size());
        for (std::size_t i = 0; i < std::min(unanswered.size(), kListedRows); ++i)
            text += QStringLiteral("\n  ") + QString::fromStdString(unanswered[i]);
        if (unanswered.size() > kListedRows)
            text += QLatin1Char('\n') + tr("  …ほか %1 項目").arg(unanswered.size() - kListedRows);
    }
    const auto& refused = reader.refused();
    if (!refused.empty()) {
        text += QLatin1Char('\n') + tr("設定にできない値が返ってきた項目 (%1) は未設定です:").arg(refused.size());
        for (std::size_t i = 0; i < std::min(refused.size(), kListedRows); ++i)
            text += QStringLiteral("\n  ") + QString::fromStdString(refused[i].row + ": " + refused[i].reason);
        if (refused.size() > kListedRows)
            text += QLatin1Char('\n') + tr("  …ほか %1 項目").arg(refused.size() - kListedRows);
    }
    if (reader.rejectedCount() > 0)
        text += QLatin1Char('\n') +
                tr("使えない返答が %1 件ありました (MIDI ﾓﾆﾀｰ に表示されます)。").arg(reader.rejectedCount());
    return text;
}

void ModuleRead::finish() {
    if (!end()) return;
    hide();
    if (reader_.replies().empty() && reader_.refused().empty())
        return tellAndGo(tr("音源が応答しませんでした。何も変えていません。\n"
                            "MIDI 出力先、MIDI 入力元 と 音源の ﾃﾞﾊﾞｲｽ ID を確かめてください。"),
                         true);
    settingWindow().setSetting(reader_.setting());
    tellAndGo(Summary(reader_), !reader_.unanswered().empty() || !reader_.refused().empty());
}

void ModuleRead::giveUp(const QString& why) {
    if (!end()) return;
    reader_.cancel();
    tellAndGo(why + QLatin1Char('\n') + tr("何も変えていません。"), true);
}

// Cancel: nothing more is asked and nothing is applied.
void ModuleRead::cancelled() {
    if (!end()) return;
    reader_.cancel();
    emit ended();
    deleteLater();
}

}  // namespace nolv::gui
