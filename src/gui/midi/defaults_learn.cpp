#include "gui/midi/defaults_learn.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/tables/catalogue.hpp"
#include "gui/kit/dialogs.hpp"
#include "gui/kit/widget_util.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/setting/setting_window.hpp"

namespace nolv::gui {

namespace es = effect_setting;

namespace {

QString Caption() { return QCoreApplication::translate("DefaultsLearn", "音源の既定値を読み込む"); }

}  // namespace

DefaultsLearn::DefaultsLearn(SettingWindow& window, MidiLink& link, Dialogs& dialogs, std::uint8_t deviceId,
                             midi::ReaderTiming timing)
    : QProgressDialog(&window),
      window_(window),
      link_(link),
      linkAlive_(&link),
      dialogs_(dialogs),
      deviceId_(deviceId),
      learner_(deviceId, [this, timing] {
          midi::DefaultsLearner::Options options;
          options.timing = timing;
          // Only kept here: a modal progress dialog lets events through while it updates.
          options.progress = [this](const midi::DefaultsLearner::Progress& p) { progress_ = p; };
          return options;
      }()) {
    setObjectName(QStringLiteral("frmLearnDefaults"));
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setAutoReset(false);
    setAutoClose(false);
    setMinimumDuration(0);
    auto* cancel = new QPushButton(tr("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdLearnCancel"));
    setCancelButton(cancel);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &DefaultsLearn::tick);
    connect(this, &QProgressDialog::canceled, this, &DefaultsLearn::onCancel);
}

DefaultsLearn::~DefaultsLearn() {
    stopJudging();
    if (!ended_) emit ended();
}

void DefaultsLearn::start() {
    // One reading at a time: the one under way goes on.
    if (link_.judging()) {
        ended_ = true;
        emit ended();
        deleteLater();
        return;
    }
    const bool out = link_.isOpen(), in = link_.inputOpen();
    if (!out || !in) {
        const QString what =
            !out ? tr("MIDI 出力先 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 出力先…」で音源の入力を選んでください。")
                 : tr("MIDI 入力元 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」で音源の出力を選んでください。");
        ended_ = true;
        emit ended();
        dialogs_.tell(&window_, Caption(), what, Dialogs::Icon::Warning);
        deleteLater();
        return;
    }
    link_.setJudge([this](const midi::Incoming& m) { return judge(m); });
    judging_ = true;
    setRange(0, static_cast<int>(learner_.total()));
    setLabelText(tr("音源の今の設定を読んでいます…"));
    show();
    tick();
}

void DefaultsLearn::stopJudging() {
    if (std::exchange(judging_, false) && linkAlive_) link_.setJudge({});
}

QString DefaultsLearn::judge(const midi::Incoming& message) {
    const midi::Verdict verdict = learner_.offer(message.bytes, message.at);
    switch (verdict.kind) {
    case midi::Verdict::Kind::Other: return {};
    case midi::Verdict::Kind::Used:
        // The next request may go as soon as the gap allows.
        timer_.start(0);
        return tr("既定値の読み込みの返答");
    case midi::Verdict::Kind::Rejected:
        return tr("既定値の読み込みには使いません: %1").arg(QString::fromStdString(verdict.reason));
    }
    return {};
}

void DefaultsLearn::tick() {
    if (ended_) return;
    if (!link_.isOpen() || !link_.inputOpen()) return giveUp(tr("読み込みの途中で MIDI ﾎﾟｰﾄ が使えなくなりました。"));
    const auto now = midi::DefaultsLearner::Clock::now();
    const midi::DefaultsLearner::Step step = learner_.step(now);
    if (step.send) link_.send({*step.send});
    if (step.finished) return finish();
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(step.wake - now);
    timer_.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
    // Last: a modal progress dialog lets events through while it updates.
    if (!learner_.cancelled()) showProgress();
}

void DefaultsLearn::showProgress() {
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
    if (ended_) return;
    ended_ = true;
    timer_.stop();
    stopJudging();
    hide();
    const QString back = learner_.setBack() ? tr("音源は元どおりに戻しました。") : tr("音源には何も送っていません。");
    const QString kept = tr("保存されている既定値はそのままです。");
    if (learner_.cancelled()) {
        emit ended();
        dialogs_.tell(&window_, Caption(),
                      tr("既定値の読み込みを取り消しました。") + QLatin1Char('\n') + kept + QLatin1Char('\n') + back,
                      Dialogs::Icon::Information);
    } else if (!learner_.succeeded()) {
        emit ended();
        dialogs_.tell(&window_, Caption(),
                      tr("既定値を読み込めませんでした: %1").arg(QString::fromStdString(learner_.failure())) +
                          QLatin1Char('\n') + kept + QLatin1Char('\n') + back,
                      Dialogs::Icon::Warning);
    } else {
        const std::filesystem::path path = es::DefaultsPath(deviceId_);
        const std::string error =
            path.empty() ? std::string("no data folder") : es::SaveDefaults(path, learner_.defaults(), deviceId_);
        const QString shownPath = QDir::toNativeSeparators(QFile::decodeName(path.c_str()));
        if (!error.empty()) {
            emit ended();
            dialogs_.tell(
                &window_, Caption(),
                tr("既定値を「%1」に保存できませんでした。\n%2").arg(shownPath, QString::fromLocal8Bit(error.c_str())) +
                    QLatin1Char('\n') + back,
                Dialogs::Icon::Warning);
        } else {
            window_.setDefaults(learner_.defaults());
            emit ended();
            dialogs_.tell(&window_, Caption(),
                          tr("%1 種類の ﾀｲﾌﾟ の既定値を読み込み、「%2」に保存しました。")
                                  .arg(learner_.defaults().types().size())
                                  .arg(shownPath) +
                              QLatin1Char('\n') + back,
                          Dialogs::Icon::Information);
        }
    }
    deleteLater();
}

void DefaultsLearn::giveUp(const QString& why) {
    if (ended_) return;
    ended_ = true;
    timer_.stop();
    learner_.cancel();
    stopJudging();
    hide();
    emit ended();
    dialogs_.tell(&window_, Caption(),
                  why + QLatin1Char('\n') + tr("保存されている既定値はそのままです。音源を元に戻せませんでした。"),
                  Dialogs::Icon::Warning);
    deleteLater();
}

// Cancel: nothing more is learned, but the module is still set back before the end.
void DefaultsLearn::onCancel() {
    if (ended_) return;
    learner_.cancel();
    timer_.start(0);
}

}  // namespace nolv::gui
