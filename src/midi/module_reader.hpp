#pragma once
// Reading the module's current effect setting: the insertion type first (its
// parameters depend on it), then the rest of the read plan in runs of
// neighbouring addresses, one sized Data Request 1 each (read_runs.hpp), each
// answered by Data Set 1 of the same address and size.
//
// Only one request is outstanding at a time; the next leaves once the reply to
// the one before is in, and never less than the gap after the request before it
// (what arrives meanwhile, a chattering device say, does not hold it back). A
// request without a usable answer within the timeout is asked once more; a run
// that still gets none is asked row by row, and a row that still gets none is
// listed as unanswered. A reply the setting cannot hold is refused and listed
// with its reason. When the first requests all go unanswered the module does
// not hear them, and reading stops there. Nothing here waits or reads a clock:
// the caller passes the time in, sends what step() gives, and offers every
// message that arrives, so the same engine runs under a window's timer and in a
// loop of the command line, and tests drive it with made-up times.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/effect_setting/read_plan.hpp"
#include "core/effect_setting/read_runs.hpp"
#include "core/effect_setting/setting.hpp"
#include "core/gs/bytes.hpp"

namespace nolv::midi {

struct ReaderTiming {
    // Between two packets, whichever way they go.
    std::chrono::milliseconds gap{40};
    // How long each reply is waited for.
    std::chrono::milliseconds timeout{300};
};

// The timeout as the settings keep it, held to a range a module can use.
inline constexpr int kMinReplyTimeoutMs = 50;
inline constexpr int kMaxReplyTimeoutMs = 5000;

// What an arriving message meant to the reading.
struct Verdict {
    enum class Kind : std::uint8_t {
        Other,     // not a reply at all (a note, Active Sensing, another maker's message, a request)
        Used,      // the answer to the outstanding request
        Rejected,  // looked like a reply, but is not one that can be used
    };
    Kind kind = Kind::Other;
    std::string reason;  // why it was rejected
};

struct Rejected {
    gs::Bytes message;
    std::string reason;
};

// A row the module answered with a value the setting cannot hold.
struct Refused {
    std::string row;  // what it reads ("chorus.macro (40 01 38)")
    std::string reason;
    gs::Bytes message;  // the row's answer as one Data Set 1
};

// What is read: the whole setting, or the type and its parameters alone.
enum class ReadScope : std::uint8_t { Setting, TypeParams };

class ModuleReader {
public:
    using Clock = std::chrono::steady_clock;

    // Requests go out with this device ID; replies must carry it (any module's
    // for 7F, the ID every module answers to). `more` are rows read after the
    // plan's own.
    ModuleReader(std::uint8_t deviceId, ReaderTiming timing, std::vector<effect_setting::PlannedRequest> more = {},
                 ReadScope scope = ReadScope::Setting);

    // What to do at `now`: a request to send now (it counts as sent at `now`),
    // or nothing before `wake`; `finished` once every row was asked or the module
    // turned out silent.
    struct Step {
        std::optional<gs::Bytes> send;
        Clock::time_point wake{};
        bool finished = false;
    };
    Step step(Clock::time_point now);

    // A message that arrived at `at`.
    Verdict offer(gs::ByteView message, Clock::time_point at);

    // Asks nothing more; nothing is finished.
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    bool finished() const { return !cancelled_ && (silent_ || (typeKnown_ && queue_.empty() && !outstanding_)); }
    // The first requests all went unanswered and reading stopped.
    bool silent() const { return silent_; }

    // Rows done so far (answered, refused or unanswered) of the rows known so
    // far; the total grows once the type's answer says which parameters there are.
    std::size_t asked() const { return done_; }
    std::size_t total() const { return typeKnown_ ? plan_.size() : plan_.size() + expectedRest_; }
    // Requests sent so far.
    std::size_t requestsSent() const { return requestsSent_; }

    // The answers as one Data Set 1 per row, in the plan's order.
    const std::vector<gs::Bytes>& replies() const { return replies_; }
    // What each unanswered row reads ("EFX type (40 03 00)").
    const std::vector<std::string>& unanswered() const { return unanswered_; }
    const std::vector<Refused>& refused() const { return refused_; }
    // The first kKeptRejected replies that could not be used, and how many there were.
    const std::vector<Rejected>& rejected() const { return rejected_; }
    std::size_t rejectedCount() const { return rejectedCount_; }
    static constexpr std::size_t kKeptRejected = 50;

    // The setting the answers make (every answered row set, the others untouched).
    effect_setting::Setting setting() const;

private:
    // Parameters the total assumes before the type is known, so the progress does not jump back.
    static constexpr std::size_t kTypicalParams = 10;

    struct Ask {
        effect_setting::Run run;
        int attempt = 1;
        // The run this row was split from, while its rows are asked one by one.
        std::optional<std::size_t> fallback;
    };
    struct Fallback {
        std::size_t pending = 0;
        bool allAnswered = true;
    };

    void noAnswer(Ask ask);
    void rowDone(const Ask& ask, bool answered);
    void complete(std::uint8_t deviceId);
    void afterType();
    Verdict reject(gs::ByteView message, std::string reason);

    std::uint8_t deviceId_;
    ReaderTiming timing_;
    std::vector<effect_setting::PlannedRequest> more_;
    ReadScope scope_;
    std::vector<effect_setting::PlannedRequest> plan_;
    std::size_t expectedRest_ = 0;  // rows assumed after the type until it is known
    std::deque<Ask> queue_;
    std::optional<Ask> outstanding_;
    gs::Bytes received_;  // the outstanding reply's data so far
    Clock::time_point deadline_{};
    Clock::time_point lastSent_{};
    std::size_t requestsSent_ = 0;
    std::vector<effect_setting::Run> timedOut_;  // requests whose answer may still come, late
    bool typeKnown_ = false;                     // the rows after the type are queued
    std::optional<gs::Bytes> type_;              // the type's answer
    // Once a run went unanswered but each of its rows was answered alone, the
    // module does not answer runs: the rest is asked row by row.
    bool rowByRow_ = false;
    std::vector<Fallback> fallbacks_;
    int unansweredRequests_ = 0;
    bool anyAnswer_ = false;
    bool silent_ = false;
    bool cancelled_ = false;
    std::size_t done_ = 0;
    std::vector<std::size_t> replyRows_;  // the plan row of each reply
    std::vector<gs::Bytes> replies_;
    std::vector<std::string> unanswered_;
    std::vector<Refused> refused_;
    std::vector<Rejected> rejected_;
    std::size_t rejectedCount_ = 0;
};

}  // namespace nolv::midi
