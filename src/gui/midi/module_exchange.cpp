#include "gui/midi/module_exchange.hpp"

#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <utility>

#include "gui/kit/dialogs.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/setting/setting_window.hpp"

namespace nolv::gui {

ModuleExchange::ModuleExchange(SettingWindow& window, MidiLink& link, Dialogs& dialogs, QString caption,
                               const QString& objectName, const QString& cancelName)
    : QProgressDialog(&window),
      window_(window),
      link_(link),
      linkAlive_(&link),
      dialogs_(dialogs),
      caption_(std::move(caption)) {
    setObjectName(objectName);
    setWindowTitle(caption_);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setAutoReset(false);
    setAutoClose(false);
    setMinimumDuration(0);
    auto* cancel = new QPushButton(tr("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(cancelName);
    setCancelButton(cancel);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ModuleExchange::tick);
    connect(this, &QProgressDialog::canceled, this, &ModuleExchange::cancelled);
}

ModuleExchange::~ModuleExchange() {
    stopJudging();
    if (!ended_) emit ended();
}

void ModuleExchange::start() {
    // One at a time: the one under way goes on.
    if (link_.judging()) {
        ended_ = true;
        emit ended();
        deleteLater();
        return;
    }
    const bool out = link_.isOpen(), in = link_.inputOpen();
    if (!out || !in) {
        ended_ = true;
        tellAndGo(
            !out ? tr("MIDI 出力先 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 出力先…」で音源の入力を選んでください。")
                 : tr("MIDI 入力元 が開いていません。ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」で音源の出力を選んでください。"),
            true);
        return;
    }
    link_.setJudge([this](const midi::Incoming& m) { return judge(m); });
    judging_ = true;
    setRange(0, static_cast<int>(total()));
    setLabelText(firstLabel());
    show();
    tick();
}

bool ModuleExchange::end() {
    if (ended_) return false;
    ended_ = true;
    timer_.stop();
    stopJudging();
    return true;
}

void ModuleExchange::tellAndGo(const QString& text, bool warning) {
    hide();
    emit ended();
    dialogs_.tell(&window_, caption_, text, warning ? Dialogs::Icon::Warning : Dialogs::Icon::Information);
    deleteLater();
}

void ModuleExchange::stopJudging() {
    if (std::exchange(judging_, false) && linkAlive_) link_.setJudge({});
}

QString ModuleExchange::judge(const midi::Incoming& message) {
    const midi::Verdict verdict = offer(message.bytes, message.at);
    switch (verdict.kind) {
    case midi::Verdict::Kind::Other: return {};
    case midi::Verdict::Kind::Used:
        // The next request may go as soon as the gap allows.
        stepNow();
        return usedText();
    case midi::Verdict::Kind::Rejected: return notUsedText(QString::fromStdString(verdict.reason));
    }
    return {};
}

void ModuleExchange::tick() {
    if (ended_) return;
    if (!link_.isOpen() || !link_.inputOpen()) return giveUp(tr("読み込みの途中で MIDI ﾎﾟｰﾄ が使えなくなりました。"));
    const auto now = Clock::now();
    const midi::ModuleReader::Step next = step(now);
    if (next.send) link_.send({*next.send});
    if (next.finished) return finish();
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next.wake - now);
    timer_.start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count())));
    // Last: a modal progress dialog lets events through while it updates.
    showProgress();
}

}  // namespace nolv::gui
