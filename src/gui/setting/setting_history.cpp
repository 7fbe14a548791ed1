#include "gui/setting/setting_history.hpp"

#include <QSignalBlocker>
#include <QUndoCommand>
#include <QUndoStack>

namespace nolv::gui {

namespace {

class Step : public QUndoCommand {
public:
    using State = SettingHistory::State;
    Step(SettingHistory& history, State before, State after, const QString& text, int mergeId)
        : QUndoCommand(text), history_(history), before_(std::move(before)), after_(std::move(after)), id_(mergeId) {}

    void undo() override { history_.restore(before_); }
    void redo() override { history_.restore(after_); }
    int id() const override { return id_; }
    bool mergeWith(const QUndoCommand* other) override {
        // Only steps are pushed, and the stack asks only when the ids are the same.
        after_ = static_cast<const Step*>(other)->after_;
        // A control moved and brought back is no step at all.
        setObsolete(before_ == after_);
        return true;
    }

private:
    SettingHistory& history_;
    State before_;
    State after_;
    int id_;
};

}  // namespace

SettingHistory::SettingHistory(QObject* parent) : QObject(parent), stack_(new QUndoStack(this)) {}

SettingHistory::~SettingHistory() {
    // The steps refer back to this history: gone before it is, telling no one.
    const QSignalBlocker quiet(stack_);
    stack_->clear();
}

void SettingHistory::record(const SettingVersion& now, const QString& text, int mergeId) {
    State after = state_;
    after.versions[after.current] = now;
    if (after == state_) return;
    // The window shows `now` already: the step's first redo finds nothing to do.
    const State before = state_;
    state_ = after;
    stack_->push(new Step(*this, before, after, text, mergeId));
}

void SettingHistory::switchVersion() {
    State after = state_;
    after.current = state_.current == A ? B : A;
    push(after, tr("A/B の切り替え"), kNoMerge);
}

void SettingHistory::copy(Letter from, Letter to) {
    State after = state_;
    after.versions[to] = after.versions[from];
    if (after == state_) return;
    push(after, from == A ? tr("A を B にｺﾋﾟｰ") : tr("B を A にｺﾋﾟｰ"), kNoMerge);
}

void SettingHistory::push(const State& after, const QString& text, int mergeId) {
    stack_->push(new Step(*this, state_, after, text, mergeId));
}

void SettingHistory::restore(const State& state) {
    if (state == state_) return;
    const State before = state_;
    state_ = state;
    if (before.current != state.current || before.shown() != state.shown())
        emit showVersion(before.shown(), state.shown(), before.current != state.current);
}

}  // namespace nolv::gui
