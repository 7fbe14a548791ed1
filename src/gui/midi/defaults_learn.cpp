#include "gui/midi/defaults_learn.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

#include "core/tables/catalogue.hpp"
#include "gui/kit/widget_util.hpp"
#include "gui/setting/setting_window.hpp"

namespace nolv::gui {

namespace es = effect_setting;

namespace {

QString Caption() { return QCoreApplication::translate("DefaultsLearn", "音源の既定値を読み込む"); }

}  // namespace

DefaultsLearn::DefaultsLearn(SettingWindow& window, MidiLink& link, Dialogs& dialogs, std::uint8_t deviceId,
                             midi::ReaderTiming timing)
    : ModuleExchange(window, link, dialogs, Caption(), QStringLiteral("frmLearnDefaults"),
                     QStringLiteral("cmdLearnCancel")),
      deviceId_(deviceId),
      learner_(deviceId, [this, timing] {
          midi::DefaultsLearner::Options options;
          options.timing = timing;
          // Only kept here: a modal progress dialog lets events through while it updates.
          options.progress = [this](const midi::DefaultsLearner::Progress& p) { progress_ = p; };
          return options;
      }()) {
    showProgress();
}

QString DefaultsLearn::usedText() const { return tr("既定値の読み込みの返答"); }

QString DefaultsLearn::notUsedText(const QString& reason) const {
    return tr("既定値の読み込みには使いません: %1").arg(reason);
}

QString DefaultsLearn::firstLabel() const { return tr("音源の今の設定を読んでいます…"); }

void DefaultsLearn::showProgress() {
    if (learner_.cancelled()) return;  // the bar stays where it stopped while the module is set back
    using Phase = midi::DefaultsLearner::Phase;
    const std::size_t total = learner_.total();
    switch (progress_.phase) {
    case Phase::ReadingBefore: setLabelText(tr("音源の今の設定を読んでいます…")); break;
    case Phase::Learning: {
        // Every type is learned in order: the one under way follows those learned.
        const std::size_t at = std::min(progress_.learned + 1, total);
        setLabelText(QStringLiteral("%1/%2 %3")
                         .arg(at)
                         .arg(total)
                         .arg(ToQString(tables::kTypes[std::min<std::size_t>(at, tables::kTypeCount - 1)].text)));
        break;
    }
    case Phase::SettingBack:
    case Phase::Done: setLabelText(tr("音源を元に戻しています…")); break;
    }
    setValue(static_cast<int>(progress_.learned));
}

void DefaultsLearn::finish() {
    if (!end()) return;
    hide();
    const QString back = learner_.setBack() ? tr("音源は元どおりに戻しました。") : tr("音源には何も送っていません。");
    const QString kept = tr("保存されている既定値はそのままです。");
    if (learner_.cancelled())
        return tellAndGo(tr("既定値の読み込みを取り消しました。") + QLatin1Char('\n') + kept + QLatin1Char('\n') + back,
                         false);
    if (!learner_.succeeded())
        return tellAndGo(tr("既定値を読み込めませんでした: %1").arg(QString::fromStdString(learner_.failure())) +
                             QLatin1Char('\n') + kept + QLatin1Char('\n') + back,
                         true);
    const std::filesystem::path path = es::DefaultsPath(deviceId_);
    const std::string error =
        path.empty() ? std::string("no data folder") : es::SaveDefaults(path, learner_.defaults(), deviceId_);
    const QString shownPath = QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
    if (!error.empty())
        return tellAndGo(
            tr("既定値を「%1」に保存できませんでした。\n%2").arg(shownPath, QString::fromLocal8Bit(error.c_str())) +
                QLatin1Char('\n') + back,
            true);
    settingWindow().setDefaults(learner_.defaults());
    tellAndGo(tr("%1 種類の ﾀｲﾌﾟ の既定値を読み込み、「%2」に保存しました。")
                      .arg(learner_.defaults().types().size())
                      .arg(shownPath) +
                  QLatin1Char('\n') + back,
              false);
}

void DefaultsLearn::giveUp(const QString& why) {
    if (!end()) return;
    learner_.cancel();
    tellAndGo(why + QLatin1Char('\n') + tr("保存されている既定値はそのままです。音源を元に戻せませんでした。"), true);
}

// Cancel: nothing more is learned, but the module is still set back before the end.
void DefaultsLearn::cancelled() {
    if (hasEnded()) return;
    learner_.cancel();
    stepNow();
}

}  // namespace nolv::gui
