#include "gui/monitor/monitor_window.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>

#include "core/decode/decode.hpp"
#include "core/io/atomic_file.hpp"
#include "gui/kit/dialogs.hpp"
#include "gui/kit/settings_file.hpp"
#include "gui/kit/widget_util.hpp"
#include "gui/midi/midi_link.hpp"
#include "gui/midi/port_texts.hpp"
#include "midi/file_forms.hpp"

namespace nolv::gui {

namespace {

// The wall-clock time a message arrived at, from its steady-clock time.
QString TimeText(std::chrono::steady_clock::time_point at, const QDateTime& wallNow,
                 std::chrono::steady_clock::time_point steadyNow) {
    const auto ago = std::chrono::duration_cast<std::chrono::milliseconds>(steadyNow - at).count();
    return wallNow.addMSecs(-ago).toString(QStringLiteral("HH:mm:ss.zzz"));
}

bool IsSysex(const gs::Bytes& m) { return m.size() >= 2 && m.front() == 0xF0 && m.back() == 0xF7; }

}  // namespace

MonitorWindow::MonitorWindow(QWidget* owner, MidiLink& link, Dialogs& dialogs)
    : QWidget(owner, Qt::Window),
      link_(link),
      dialogs_(dialogs),
      view_(Named(new QPlainTextEdit(this), "txtMonitor")),
      pause_(Named(new QPushButton(tr("一時停止（&P）"), this), "cmdPause")),
      heartbeat_(Named(new QCheckBox(tr("ｸﾛｯｸ と Active Sensing も表示（&A）"), this), "chkHeartbeat")),
      status_(Named(new QLabel(this), "lblMonitorStatus")) {
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(tr("MIDI ﾓﾆﾀｰ"));
    setAttribute(Qt::WA_DeleteOnClose);

    view_->setReadOnly(true);
    view_->setAccessibleName(tr("受信したﾒｯｾｰｼﾞ"));
    view_->setUndoRedoEnabled(false);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setMaximumBlockCount(maxLines_);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    pause_->setCheckable(true);
    auto* clearButton = Named(new QPushButton(tr("ｸﾘｱ（&C）"), this), "cmdClear");
    auto* copyButton = Named(new QPushButton(tr("ｺﾋﾟｰ（&Y）"), this), "cmdCopy");
    auto* saveButton = Named(new QPushButton(tr("保存 (.syx)（&S）…"), this), "cmdSaveSyx");
    auto* closeButton = Named(new QPushButton(tr("閉じる（&O）"), this), "cmdClose");
    status_->setTextFormat(Qt::PlainText);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pause_);
    buttons->addWidget(clearButton);
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_, 1);
    layout->addWidget(heartbeat_);
    layout->addWidget(status_);
    layout->addLayout(buttons);

    connect(&link_, &MidiLink::received, this, &MonitorWindow::take);
    connect(&link_, &MidiLink::stateChanged, this, &MonitorWindow::refreshStatus);
    connect(pause_, &QPushButton::toggled, this, &MonitorWindow::refreshStatus);
    connect(clearButton, &QPushButton::clicked, this, &MonitorWindow::clear);
    connect(copyButton, &QPushButton::clicked, this, &MonitorWindow::copyAll);
    connect(saveButton, &QPushButton::clicked, this, &MonitorWindow::saveSyx);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    resize(760, 420);
    refreshStatus();
}

void MonitorWindow::setMaxLines(int lines) {
    maxLines_ = std::max(1, lines);
    view_->setMaximumBlockCount(maxLines_);
    while (static_cast<int>(kept_.size()) > maxLines_) {
        kept_.pop_front();
        ++dropped_;
    }
    refreshStatus();
}

void MonitorWindow::take(const std::vector<midi::Incoming>& messages, const QStringList& notes) {
    received_ += static_cast<qint64>(messages.size());
    if (pause_->isChecked()) {
        paused_ += static_cast<qint64>(messages.size());
        refreshStatus();
        return;
    }
    const QDateTime wallNow = QDateTime::currentDateTime();
    const auto steadyNow = std::chrono::steady_clock::now();
    QString text;
    int added = 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const midi::Incoming& m = messages[i];
        if (midi::IsHeartbeat(m.bytes) && !heartbeat_->isChecked()) {
            ++heartbeats_;
            continue;
        }
        const midi::Described d = namer_.describe(m.bytes);
        std::string hex;
        decode::AppendShownMessage(hex, m.bytes);
        QString line = TimeText(m.at, wallNow, steadyNow) + (d.valid ? QStringLiteral("   ") : QStringLiteral(" × ")) +
                       QString::fromStdString(hex) + QStringLiteral("   ") + QString::fromStdString(d.description);
        if (!d.valueText.empty()) line += QStringLiteral(" (") + QString::fromStdString(d.valueText) + QLatin1Char(')');
        const QString note = static_cast<qsizetype>(i) < notes.size() ? notes[static_cast<qsizetype>(i)] : QString();
        if (!note.isEmpty()) line += QStringLiteral("   ← ") + note;
        if (added > 0) text += QLatin1Char('\n');
        text += line;
        ++added;
        kept_.push_back(m.bytes);
        if (static_cast<int>(kept_.size()) > maxLines_) {
            kept_.pop_front();
            ++dropped_;
        }
    }
    // More than the bound in one go: only the last ones would stay anyway.
    if (added > maxLines_) {
        const QStringList all = text.split(QLatin1Char('\n'));
        text = all.mid(all.size() - maxLines_).join(QLatin1Char('\n'));
    }
    if (added > 0) view_->appendPlainText(text);
    refreshStatus();
}

int MonitorWindow::lineCount() const { return static_cast<int>(kept_.size()); }

QStringList MonitorWindow::lines() const {
    QStringList out;
    if (kept_.empty()) return out;
    for (QTextBlock b = view_->document()->begin(); b.isValid(); b = b.next()) out << b.text();
    return out;
}

void MonitorWindow::clear() {
    view_->clear();
    kept_.clear();
    received_ = heartbeats_ = paused_ = dropped_ = 0;
    refreshStatus();
}

void MonitorWindow::copyAll() {
    if (kept_.empty()) return;
    QApplication::clipboard()->setText(view_->toPlainText());
}

void MonitorWindow::saveSyx() {
    std::vector<gs::Bytes> messages;
    for (const gs::Bytes& m : kept_)
        if (IsSysex(m)) messages.push_back(m);
    const std::vector<gs::Bytes> kept = midi::WithoutRequests(messages);
    if (kept.empty()) {
        dialogs_.tell(this, windowTitle(), tr("保存できる ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ ﾒｯｾｰｼﾞ がありません。"));
        return;
    }
    QString filter = tr("ｼｽﾃﾑ･ｴｸｽｸﾙｰｼﾌﾞ (*.syx)");
    QString path =
        dialogs_.saveFileName(this, tr("ﾓﾆﾀｰ の保存"), LastFolder(settings::kFolderMonitor), filter, &filter);
    if (path.isEmpty()) return;
    KeepFolder(settings::kFolderMonitor, path);
    if (!path.endsWith(QLatin1String(".syx"), Qt::CaseInsensitive) && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".syx");
    const auto written = io::WriteFileAtomically(std::filesystem::path(path.toStdString()), midi::SysexFileBytes(kept));
    if (!written.ok())
        dialogs_.tell(this, windowTitle(),
                      tr("ﾌｧｲﾙ に保存できませんでした。\n%1\n%2").arg(path, QString::fromStdString(written.error)),
                      Dialogs::Icon::Warning);
}

void MonitorWindow::refreshStatus() {
    QString text;
    const LinkState& in = link_.state(PortDirection::Input);
    if (in.kind == LinkState::Kind::None)
        text = tr("MIDI 入力元 が選ばれていません (ｵﾌﾟｼｮﾝ ﾒﾆｭｰ の「MIDI 入力元…」)。");
    else if (in.kind == LinkState::Kind::Lost)
        text = tr("MIDI 入力元「%1」(%2) から受け取れません: %3")
                   .arg(in.port->name, midi::SystemName(in.port->system), ReasonText(in.problem, in.port->system));
    else
        text = tr("MIDI 入力元「%1」(%2)").arg(in.port->name, midi::SystemName(in.port->system));
    text += QLatin1Char('\n') + tr("受信 %1 件、表示 %2 行 (最大 %3)").arg(received_).arg(kept_.size()).arg(maxLines_);
    if (heartbeats_ > 0) text += tr("、ｸﾛｯｸ/Active Sensing %1 件は非表示").arg(heartbeats_);
    if (dropped_ > 0) text += tr("、古い %1 行は削除").arg(dropped_);
    if (paused_ > 0 || pause_->isChecked()) text += tr("、一時停止中の %1 件は非表示").arg(paused_);
    if (link_.inputDropped() > 0) text += tr("、取りこぼし %1 件").arg(link_.inputDropped());
    status_->setText(text);
}

}  // namespace nolv::gui
