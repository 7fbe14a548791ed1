#include "gui/setting/song_transport.hpp"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "gui/kit/widget_util.hpp"
#include "gui/setting/song_playback.hpp"

namespace nolv::gui {

namespace {

QSpinBox* BarBox(QWidget* parent, const char* name, const QString& accessible) {
    auto* box = Named(new QSpinBox(parent), name);
    box->setRange(1, 1);
    box->setAccessibleName(accessible);
    return box;
}

}  // namespace

SongTransport::SongTransport(QWidget* parent)
    : QGroupBox(tr("曲の再生"), parent),
      playback_(new SongPlayback(this)),
      playKey_(new QAction(this)),
      play_(Named(new QPushButton(this), "btnPlay")),
      fromLabel_(new QLabel(tr("開始小節（&F）"), this)),
      from_(BarBox(this, "spnFromBar", tr("開始小節"))),
      loop_(Named(new QCheckBox(tr("ﾙｰﾌﾟ（&L）"), this), "chkLoop")),
      loopFrom_(BarBox(this, "spnLoopFrom", tr("ﾙｰﾌﾟ の最初の小節"))),
      loopDash_(new QLabel(QStringLiteral("–"), this)),
      loopTo_(BarBox(this, "spnLoopTo", tr("ﾙｰﾌﾟ の最後の小節"))),
      position_(Named(new QLabel(this), "lblPosition")),
      status_(Named(new QLabel(this), "lblTransportStatus")) {
    setObjectName(QStringLiteral("fraTransport"));
    fromLabel_->setBuddy(from_);
    play_->setAutoDefault(false);
    loop_->setAccessibleName(tr("ﾙｰﾌﾟ"));
    position_->setAccessibleName(tr("再生位置"));
    position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance(QStringLiteral("0000:00   000:00")));
    position_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status_->setAccessibleName(tr("再生の状態"));
    status_->setWordWrap(true);
    // Space plays and stops from anywhere in the window; a text field that has the
    // focus keeps it for typing (it takes the key before any shortcut).
    playKey_->setObjectName(QStringLiteral("actPlay"));
    playKey_->setShortcut(QKeySequence(Qt::Key_Space));
    playKey_->setShortcutContext(Qt::WindowShortcut);
    addAction(playKey_);
    play_->setToolTip(playKey_->shortcut().toString(QKeySequence::NativeText));

    auto* row = new QHBoxLayout;
    row->addWidget(play_);
    row->addSpacing(8);
    row->addWidget(fromLabel_);
    row->addWidget(from_);
    row->addSpacing(8);
    row->addWidget(loop_);
    row->addWidget(loopFrom_);
    row->addWidget(loopDash_);
    row->addWidget(loopTo_);
    row->addStretch();
    row->addWidget(position_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(status_);

    connect(play_, &QPushButton::clicked, playback_, &SongPlayback::toggle);
    connect(playKey_, &QAction::triggered, playback_, &SongPlayback::toggle);
    connect(from_, &QSpinBox::valueChanged, playback_, &SongPlayback::setFromBar);
    connect(loop_, &QCheckBox::toggled, playback_, &SongPlayback::setLoop);
    connect(loopFrom_, &QSpinBox::valueChanged, playback_, &SongPlayback::setLoopFrom);
    connect(loopTo_, &QSpinBox::valueChanged, playback_, &SongPlayback::setLoopTo);
    connect(playback_, &SongPlayback::changed, this, &SongTransport::refresh);
    connect(playback_, &SongPlayback::positionChanged, this, &SongTransport::showPosition);
    refresh();
    showPosition();
}

void SongTransport::hideEvent(QHideEvent* event) {
    // The window closed (a minimised one is hidden spontaneously and plays on).
    if (!event->spontaneous()) playback_->stop();
    QGroupBox::hideEvent(event);
}

void SongTransport::refresh() {
    const SongPlayback& p = *playback_;
    const bool playing = p.playing();
    const bool ready = p.canPlay() || playing;
    play_->setText(playing ? tr("停止（&P）") : tr("再生（&P）"));
    play_->setAccessibleName(playing ? tr("停止") : tr("再生"));
    play_->setEnabled(ready);
    playKey_->setEnabled(ready);
    // The bars are chosen before playing; they apply from Play.
    const bool choosing = ready && !playing;
    const QSignalBlocker b1(from_), b2(loop_), b3(loopFrom_), b4(loopTo_);
    for (QSpinBox* box : {from_, loopFrom_, loopTo_}) box->setMaximum(p.barCount());
    from_->setValue(p.fromBar());
    loop_->setChecked(p.loop());
    loopFrom_->setValue(p.loopFrom());
    loopTo_->setValue(p.loopTo());
    fromLabel_->setEnabled(choosing && !p.loop());
    from_->setEnabled(choosing && !p.loop());
    loop_->setEnabled(choosing);
    for (QWidget* w : std::initializer_list<QWidget*>{loopFrom_, loopDash_, loopTo_})
        w->setEnabled(choosing && p.loop());
    position_->setEnabled(p.hasSong());
    status_->setText(p.status());
    // An empty line would only hold the window taller.
    status_->setVisible(!p.status().isEmpty());
}

void SongTransport::showPosition() {
    const SongPlayback& p = *playback_;
    const midi::BarBeat at = p.position();
    const auto seconds = static_cast<long long>(std::floor(p.positionSeconds()));
    position_->setText(QStringLiteral("%1:%2   %3:%4")
                           .arg(at.bar)
                           .arg(at.beat)
                           .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

}  // namespace nolv::gui
