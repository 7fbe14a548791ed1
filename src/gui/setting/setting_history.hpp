#pragma once
// The Effect Setup window's history and its two versions, A and B. Every change
// the window makes is one step on a QUndoStack holding the whole state before and
// after (the setting is small): both versions and which one is shown. Undoing or
// redoing a step, switching A/B or copying one onto the other hands the window
// the version to show and the one it replaces, so that it can make the module
// hear just the rows that differ. Consecutive moves of one control are one step.

#include <QObject>
#include <QString>

#include <array>

#include "core/effect_setting/setting.hpp"

class QUndoStack;

namespace nolv::gui {

// What the window shows of one version: the setting and the type its lists show
// while none is set.
struct SettingVersion {
    effect_setting::Setting setting;
    int shownType = 1;
    friend bool operator==(const SettingVersion&, const SettingVersion&) = default;
};

class SettingHistory : public QObject {
    Q_OBJECT
public:
    enum Letter { A = 0, B = 1 };
    // The state of the window as one step leaves it.
    struct State {
        std::array<SettingVersion, 2> versions;
        Letter current = A;
        const SettingVersion& shown() const { return versions[current]; }
        friend bool operator==(const State&, const State&) = default;
    };
    // Merge ids of the controls whose consecutive moves are one step.
    static constexpr int kNoMerge = -1;

    explicit SettingHistory(QObject* parent = nullptr);
    ~SettingHistory() override;

    QUndoStack* stack() const { return stack_; }
    Letter current() const { return state_.current; }
    const State& state() const { return state_; }

    // The window changed the shown version to `now`: one step named `text`, merged
    // with the step before when both carry the same `mergeId`. Nothing when nothing changed.
    void record(const SettingVersion& now, const QString& text, int mergeId = kNoMerge);
    // Shows the other version.
    void switchVersion();
    // Makes version `to` a copy of `from`.
    void copy(Letter from, Letter to);

    // Brings the window to `state` (a step undone or redone).
    void restore(const State& state);

signals:
    // The window is to show `to` in place of `from`; `switched` when it is the
    // other version (switching A/B or undoing it), not an edit of the shown one.
    void showVersion(const nolv::gui::SettingVersion& from, const nolv::gui::SettingVersion& to, bool switched);

private:
    void push(const State& after, const QString& text, int mergeId);

    QUndoStack* stack_;
    State state_;  // what the last step done, undone or redone left
};

}  // namespace nolv::gui
