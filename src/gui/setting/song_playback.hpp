#pragma once
// The Effect Setup window's song transport as a model: the song open in the
// window played to the MIDI link's output port — the window's setup first, then
// the song's events without its own setup — from a bar or looping bars, and
// where it is. The transport's widgets only mirror it (song_transport.hpp).
//
// The song plays on the very port the link sends to, so an edit made while it
// plays goes out at once through the link, whole, between the song's events. It
// is heard whether auditioning is on or not: the song plays the window's setting.
// Every stop leaves the module clean (midi::SongPlayer): Stop, the window
// closing, another song, and the port closing or going away mid-song; the last
// is said in status().

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/gs/bytes.hpp"
#include "midi/port_system.hpp"
#include "midi/song_events.hpp"

namespace nolv::midi {
class Song;
class SongPlayer;
}  // namespace nolv::midi

namespace nolv::gui {

class MidiLink;

class SongPlayback : public QObject {
    Q_OBJECT
public:
    explicit SongPlayback(QObject* parent = nullptr);
    ~SongPlayback() override;

    // The link whose output port the song is played to.
    void setLink(MidiLink* link);
    // What goes before the song: the window's setup as it is when Play is pressed.
    void setSetup(std::function<std::vector<gs::Bytes>()> setup) { setup_ = std::move(setup); }
    // The song to play (none: nullptr); the one playing is stopped first.
    void setSong(const midi::Song* song);
    // The same song written back (a new setup, perhaps a bar inserted before it):
    // played from the next Play on.
    void songSaved(const midi::Song& song);

    bool hasSong() const { return timeline_ != nullptr; }
    int barCount() const { return timeline_ ? timeline_->barCount() : 1; }
    // A song is open and the output port is open.
    bool canPlay() const;
    bool playing() const { return player_ != nullptr; }

    // The bars to play: from `fromBar`, or with the loop on, loopFrom..loopTo over and
    // over. Kept within the song's bars, loopFrom never after loopTo. Used from the next Play.
    int fromBar() const { return fromBar_; }
    bool loop() const { return loop_; }
    int loopFrom() const { return loopFrom_; }
    int loopTo() const { return loopTo_; }
    void setFromBar(int bar);
    void setLoop(bool on);
    void setLoopFrom(int bar);
    void setLoopTo(int bar);

    // Where the song is while it plays, else where Play starts it.
    midi::BarBeat position() const;
    // The song's time there, in seconds from its start.
    double positionSeconds() const;
    // Why playing stopped by itself, when it did not end as the song did; empty otherwise.
    const QString& status() const { return status_; }

    void play();
    void stop();
    void toggle();
    // A value changed in the window: heard now while the song plays.
    void edited(const gs::Bytes& message);

signals:
    // Anything but the position changed: playing or not, the song, the bars, the port, the status.
    void changed();
    // The position moved while playing.
    void positionChanged();

private:
    int startBar() const { return loop_ ? loopFrom_ : fromBar_; }
    // The player ended by itself: the song's end, or the port failed.
    void ended(std::uint64_t run);
    void outputClosing();
    // The port closed under the song: said once the link knows why.
    void explainClosing();
    void dropPlayer();
    void showPosition();

    QPointer<MidiLink> link_;
    std::function<std::vector<gs::Bytes>()> setup_;
    // The song Play plays, and its timeline as the window's own setup makes it (its
    // bars and tempo map for the position; each Play leaves out what its setup sets).
    std::shared_ptr<const midi::Song> song_;
    std::shared_ptr<const midi::SongTimeline> timeline_;
    std::shared_ptr<const midi::Song> savedSong_;  // the song saved while playing
    std::shared_ptr<const midi::SongTimeline> saved_;
    std::unique_ptr<midi::SongPlayer> player_;
    std::uint64_t runs_ = 0;  // players started; an older one's end is not this one's
    std::optional<midi::PortInfo> playingTo_;
    int fromBar_ = 1;
    bool loop_ = false;
    int loopFrom_ = 1;
    int loopTo_ = 1;
    std::uint64_t positionTick_ = 0;
    double positionMicros_ = 0;
    QString status_;
    QTimer positionTimer_;
};

}  // namespace nolv::gui
