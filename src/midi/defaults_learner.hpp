#pragma once
// Learning the insertion types' defaults from the module: first the module's
// current setting is read (as 'read' reads it), then for each type the type
// message is sent, the module is given time to load the type's defaults, and
// the type and its parameters are read back (ModuleReader: whole runs first,
// single addresses where a run goes unanswered). At the end, and also when
// learning is cancelled or the module stops answering, the insertion effect as
// it was read first (its type, parameters, sends and controls) is sent back, so
// the module is left as it was. Like ModuleReader nothing here waits or reads a
// clock: the caller passes the time in, sends what step() gives and offers what
// arrives.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/effect_setting/type_defaults.hpp"
#include "midi/module_reader.hpp"

namespace nolv::midi {

// How long the module is given after a type message before it is asked: it loads
// the type's defaults (the longer sending gap after a type).
inline constexpr std::chrono::milliseconds kAfterTypeMs{50};

class DefaultsLearner {
public:
    using Clock = ModuleReader::Clock;

    enum class Phase : std::uint8_t { ReadingBefore, Learning, SettingBack, Done };

    struct Progress {
        Phase phase = Phase::ReadingBefore;
        std::size_t learned = 0;  // types learned so far
        std::size_t total = 0;    // types to learn
        int type = 0;             // the type just learned
    };

    struct Options {
        ReaderTiming timing;
        std::chrono::milliseconds afterType = kAfterTypeMs;
        // The types to learn; empty: every type with parameters (01-64).
        std::vector<int> types;
        // Called when a phase begins and after each type learned.
        std::function<void(const Progress&)> progress;
        // Set from anywhere: learning stops at the next step and the module is set back.
        const std::atomic<bool>* cancel = nullptr;
    };

    DefaultsLearner(std::uint8_t deviceId, Options options);

    using Step = ModuleReader::Step;  // what to do at `now`, as when reading
    Step step(Clock::time_point now);
    Verdict offer(gs::ByteView message, Clock::time_point at);

    // Stops learning; what was read first is sent back all the same.
    void cancel() { cancelled_ = true; }

    Phase phase() const { return phase_; }
    // Every type learned and the module set back.
    bool succeeded() const { return phase_ == Phase::Done && failure_.empty() && !cancelled_; }
    bool cancelled() const { return cancelled_; }
    // Why learning stopped before its end, empty when it did not.
    const std::string& failure() const { return failure_; }
    // Whether the module was sent what was read first (nothing needs it when
    // learning stopped before any type message went out).
    bool setBack() const { return setBack_; }
    const effect_setting::TypeDefaults& defaults() const { return defaults_; }
    std::size_t learned() const { return next_; }
    std::size_t total() const { return types_.size(); }
    // Requests and messages sent so far.
    std::size_t sent() const { return sent_; }

private:
    void fail(std::string why);
    void enter(Phase phase);
    void report(int type);
    Step send(gs::Bytes message, Clock::time_point now);
    void readDone(Clock::time_point now);
    void startSettingBack();

    std::uint8_t deviceId_;
    Options options_;
    std::vector<int> types_;
    Phase phase_ = Phase::ReadingBefore;
    std::unique_ptr<ModuleReader> reader_;
    std::size_t next_ = 0;                 // the type being learned
    bool typeSent_ = false;                // its type message went out
    Clock::time_point allowed_{};          // no message before this
    std::vector<gs::Bytes> setBackQueue_;  // what goes back, in order
    std::size_t setBackNext_ = 0;
    effect_setting::Setting before_;
    effect_setting::TypeDefaults defaults_;
    std::string failure_;
    bool cancelled_ = false;
    bool anyTypeSent_ = false;
    bool setBack_ = false;
    std::size_t sent_ = 0;
};

}  // namespace nolv::midi
