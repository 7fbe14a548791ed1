#pragma once
// "曲の再生": the Effect Setup window's transport for its open song — Play/Stop
// (Space wherever the focus is not in a text field), the bar to start from, a
// loop of bars, the position (bar:beat and mm:ss) and a status line. It mirrors
// its SongPlayback and forwards every action to it; greyed while no song is open
// or no output port is. Hiding the window (closing it) stops the song.

#include <QGroupBox>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace nolv::gui {

class SongPlayback;

class SongTransport : public QGroupBox {
    Q_OBJECT
public:
    explicit SongTransport(QWidget* parent);

    SongPlayback& playback() { return *playback_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void showPosition();

    SongPlayback* playback_;
    QAction* playKey_;
    QPushButton* play_;
    QLabel* fromLabel_;
    QSpinBox* from_;
    QCheckBox* loop_;
    QSpinBox* loopFrom_;
    QLabel* loopDash_;
    QSpinBox* loopTo_;
    QLabel* position_;
    QLabel* status_;
};

}  // namespace nolv::gui
