#include "gui/setting/song_playback.hpp"

#include <algorithm>

#include "gui/midi/midi_link.hpp"
#include "gui/midi/port_texts.hpp"
#include "midi/song.hpp"
#include "midi/song_player.hpp"

namespace nolv::gui {

namespace {

// How often the position is shown anew while the song plays: smooth enough for
// beats, cheap enough for a busy machine.
constexpr int kPositionMs = 50;

}  // namespace

SongPlayback::SongPlayback(QObject* parent) : QObject(parent) {
    positionTimer_.setInterval(kPositionMs);
    connect(&positionTimer_, &QTimer::timeout, this, &SongPlayback::showPosition);
}

SongPlayback::~SongPlayback() = default;

void SongPlayback::setLink(MidiLink* link) {
    if (link_) disconnect(link_, nullptr, this, nullptr);
    link_ = link;
    if (link) {
        // Direct: the port must still be there while the player lets go of it.
        connect(link, &MidiLink::outputClosing, this, &SongPlayback::outputClosing, Qt::DirectConnection);
        connect(link, &MidiLink::openChanged, this, &SongPlayback::changed);
    }
    emit changed();
}

void SongPlayback::setSong(const midi::Song* song) {
    stop();
    status_.clear();
    saved_.reset();
    song_ = song ? std::make_shared<const midi::Song>(*song) : nullptr;
    timeline_ = song_ ? std::make_shared<const midi::SongTimeline>(*song_) : nullptr;
    fromBar_ = 1;
    loopFrom_ = 1;
    loopTo_ = barCount();
    positionTick_ = 0;
    positionMicros_ = 0;
    emit changed();
    emit positionChanged();
}

void SongPlayback::songSaved(const midi::Song& song) {
    auto copy = std::make_shared<const midi::Song>(song);
    auto timeline = std::make_shared<const midi::SongTimeline>(*copy);
    if (playing()) {
        savedSong_ = std::move(copy);
        saved_ = std::move(timeline);
        return;
    }
    song_ = std::move(copy);
    timeline_ = std::move(timeline);
    setFromBar(fromBar_);
    setLoopTo(loopTo_);
    emit changed();
    emit positionChanged();
}

bool SongPlayback::canPlay() const { return timeline_ && link_ && link_->outputPort(); }

void SongPlayback::setFromBar(int bar) {
    fromBar_ = std::clamp(bar, 1, barCount());
    emit changed();
    emit positionChanged();
}

void SongPlayback::setLoop(bool on) {
    loop_ = on;
    emit changed();
    emit positionChanged();
}

void SongPlayback::setLoopFrom(int bar) {
    loopFrom_ = std::clamp(bar, 1, barCount());
    loopTo_ = std::max(loopTo_, loopFrom_);
    emit changed();
    emit positionChanged();
}

void SongPlayback::setLoopTo(int bar) {
    loopTo_ = std::clamp(bar, 1, barCount());
    loopFrom_ = std::min(loopFrom_, loopTo_);
    emit changed();
    emit positionChanged();
}

midi::BarBeat SongPlayback::position() const {
    if (!timeline_) return {};
    return timeline_->barBeatAt(playing() ? positionTick_ : timeline_->barStart(startBar()));
}

double SongPlayback::positionSeconds() const {
    if (!timeline_) return 0;
    return (playing() ? positionMicros_ : timeline_->microsAt(timeline_->barStart(startBar()))) / 1e6;
}

void SongPlayback::play() {
    if (playing() || !canPlay()) return;
    midi::PlayOptions options;
    if (setup_) options.setup = setup_();
    options.gaps = link_->gaps();
    options.range = loop_ ? midi::PlayRange{loopFrom_, loopTo_} : midi::PlayRange{fromBar_, std::nullopt};
    // The song's own mix controllers this setup does not set play as the song's.
    auto played = std::make_shared<const midi::SongTimeline>(*song_, options.setup);
    player_ = std::make_unique<midi::SongPlayer>(std::move(played), *link_->outputPort(), std::move(options));
    const std::uint64_t run = ++runs_;
    // On the player's thread: handed over to this one, where a newer run ignores it.
    player_->onEnded([this, run] {
        QMetaObject::invokeMethod(
            this, [this, run] { ended(run); }, Qt::QueuedConnection);
    });
    playingTo_ = link_->port();
    status_.clear();
    player_->start();
    positionTick_ = timeline_->barStart(startBar());
    positionMicros_ = timeline_->microsAt(positionTick_);
    positionTimer_.start();
    emit changed();
    emit positionChanged();
}

void SongPlayback::stop() {
    if (!playing()) return;
    dropPlayer();
    emit changed();
    emit positionChanged();
}

void SongPlayback::toggle() {
    if (playing())
        stop();
    else
        play();
}

void SongPlayback::edited(const gs::Bytes& message) {
    // With auditioning on the window's link hears it already.
    if (playing() && link_ && !link_->auditionOn()) link_->audition(message);
}

void SongPlayback::dropPlayer() {
    positionTimer_.stop();
    player_->stop();  // the module left clean, unless the player already did
    player_.reset();
    if (saved_) {
        timeline_ = std::move(saved_);
        song_ = std::move(savedSong_);
    }
}

void SongPlayback::ended(std::uint64_t run) {
    if (run != runs_ || !playing()) return;
    const std::optional<midi::Problem> problem = player_->problem();
    dropPlayer();
    if (problem && playingTo_)
        status_ =
            tr("MIDI 出力先「%1」(%2) に届かないため、演奏を止めました ─ %3")
                .arg(playingTo_->name, midi::SystemName(playingTo_->system), ReasonText(*problem, playingTo_->system));
    emit changed();
    emit positionChanged();
}

void SongPlayback::outputClosing() {
    if (!playing()) return;
    dropPlayer();
    status_ = tr("MIDI 出力先が閉じられたため、演奏を止めました。");
    // The link says why only after it let go of the port.
    QTimer::singleShot(0, this, &SongPlayback::explainClosing);
    emit changed();
    emit positionChanged();
}

void SongPlayback::explainClosing() {
    if (!link_ || playing()) return;
    const LinkState& state = link_->state(PortDirection::Output);
    if (state.kind != LinkState::Kind::Lost || !state.port) return;
    status_ =
        tr("MIDI 出力先「%1」(%2) に届かないため、演奏を止めました ─ %3")
            .arg(state.port->name, midi::SystemName(state.port->system), ReasonText(state.problem, state.port->system));
    emit changed();
}

void SongPlayback::showPosition() {
    if (!playing()) return;
    positionTick_ = player_->positionTick();
    positionMicros_ = player_->positionMicros();
    emit positionChanged();
}

}  // namespace nolv::gui
