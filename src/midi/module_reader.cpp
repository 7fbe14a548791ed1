#include "midi/module_reader.hpp"

#include <algorithm>

#include "core/decode/sysex_check.hpp"
#include "core/effect_setting/read_setup.hpp"
#include "core/gs/data_set.hpp"

namespace nolv::midi {

namespace es = effect_setting;

namespace {

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace

ModuleReader::ModuleReader(std::uint8_t deviceId, ReaderTiming timing, std::vector<es::PlannedRequest> more,
                           ReadScope scope)
    : deviceId_(deviceId), timing_(timing), more_(std::move(more)), scope_(scope), plan_{es::TypeRequest()} {
    expectedRest_ =
        (scope_ == ReadScope::Setting ? es::RequestsAfterType(std::nullopt).size() : 0) + more_.size() + kTypicalParams;
    queue_.push_back({{plan_[0].address, plan_[0].size, {0}}, 1, std::nullopt});
}

ModuleReader::Step ModuleReader::step(Clock::time_point now) {
    if (cancelled_ || silent_) return {std::nullopt, now, true};
    if (outstanding_) {
        if (now < deadline_) return {std::nullopt, deadline_, false};
        // No usable answer in time: asked again, row by row, or the row stays as
        // it is; an answer that still comes is not used.
        Ask ask = std::move(*outstanding_);
        outstanding_.reset();
        timedOut_.push_back(ask.run);
        ++unansweredRequests_;
        noAnswer(std::move(ask));
    }
    if (es::SeemsSilent(unansweredRequests_, anyAnswer_)) {
        silent_ = true;
        return {std::nullopt, now, true};
    }
    if (queue_.empty()) return {std::nullopt, now, true};
    const Clock::time_point allowed = requestsSent_ > 0 ? lastSent_ + timing_.gap : now;
    if (now < allowed) return {std::nullopt, allowed, false};
    outstanding_ = std::move(queue_.front());
    queue_.pop_front();
    received_.clear();
    deadline_ = now + timing_.timeout;
    lastSent_ = now;
    ++requestsSent_;
    return {gs::RequestData(outstanding_->run.address, outstanding_->run.size, deviceId_), deadline_, false};
}

void ModuleReader::noAnswer(Ask ask) {
    switch (es::AfterUnanswered(ask.attempt, ask.run.rows.size())) {
    case es::NextStep::AskAgain:
        ask.attempt = 2;
        queue_.push_front(std::move(ask));
        return;
    case es::NextStep::AskRowByRow: {
        const std::size_t fallback = fallbacks_.size();
        fallbacks_.push_back({ask.run.rows.size(), true});
        const std::vector<es::Run> rows = es::RowByRow(plan_, ask.run);
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) queue_.push_front({*it, 1, fallback});
        return;
    }
    case es::NextStep::Unanswered:
        for (const std::size_t row : ask.run.rows) unanswered_.push_back(plan_[row].label);
        rowDone(ask, false);
        if (ask.run.rows.front() == 0) afterType();
        return;
    }
}

void ModuleReader::rowDone(const Ask& ask, bool answered) {
    done_ += ask.run.rows.size();
    if (!ask.fallback) return;
    Fallback& f = fallbacks_[*ask.fallback];
    f.allAnswered = f.allAnswered && answered;
    if (--f.pending > 0 || !f.allAnswered || rowByRow_) return;
    rowByRow_ = true;
    std::deque<Ask> split;
    for (Ask& queued : queue_) {
        if (queued.run.rows.size() == 1) {
            split.push_back(std::move(queued));
            continue;
        }
        for (const es::Run& r : es::RowByRow(plan_, queued.run)) split.push_back({r, 1, std::nullopt});
    }
    queue_ = std::move(split);
}

Verdict ModuleReader::reject(gs::ByteView message, std::string reason) {
    // Kept up to a bound: a device that chatters on the same input must not grow the list without end.
    if (rejectedCount_++ < kKeptRejected) rejected_.push_back({gs::Bytes(message.begin(), message.end()), reason});
    return {Verdict::Kind::Rejected, std::move(reason)};
}

Verdict ModuleReader::offer(gs::ByteView message, Clock::time_point) {
    using K = Verdict::Kind;
    // Only Roland's system-exclusive messages can be replies; notes, clocks,
    // Active Sensing and other makers' messages pass by.
    if (message.size() < 5 || message[0] != gs::kSysexStart || message[1] != gs::kRoland) return {K::Other, {}};
    if (cancelled_) return {K::Other, {}};
    if (message[3] != gs::kGsModel) return reject(message, "model " + gs::HexByte(message[3]) + ", expected 42 (GS)");
    // A request (a MIDI thru sending ours back, say) is no answer.
    if (message[4] != gs::kDataSet1) return {K::Other, {}};
    if (deviceId_ != 0x7F && message[2] != deviceId_)
        return reject(message, "device ID " + gs::HexByte(message[2]) + ", expected " + gs::HexByte(deviceId_));
    const decode::Checked checked = decode::CheckMessage(message);
    if (checked.kind != decode::Kind::GsDataSet || !checked.ok()) return reject(message, Join(checked.faults));
    const gs::Address& address = checked.address;
    if (outstanding_) {
        const es::Run& run = outstanding_->run;
        const std::string fault =
            es::PieceFault(run, static_cast<std::uint32_t>(received_.size()), address, checked.data.size());
        if (fault.empty()) {
            received_.insert(received_.end(), checked.data.begin(), checked.data.end());
            if (received_.size() == run.size) complete(message[2]);
            return {K::Used, {}};
        }
        if (es::Covers(run, address)) return reject(message, fault);
    }
    const bool late =
        std::any_of(timedOut_.begin(), timedOut_.end(), [&](const es::Run& run) { return es::Covers(run, address); });
    return reject(message, late ? "address " + gs::HexText(address) + " came after its request had timed out"
                                : "address " + gs::HexText(address) + " was not asked for");
}

void ModuleReader::complete(std::uint8_t deviceId) {
    const Ask ask = std::move(*outstanding_);
    outstanding_.reset();
    anyAnswer_ = true;
    const std::vector<gs::Bytes> messages = es::RowMessages(plan_, ask.run, received_, deviceId);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const std::size_t row = ask.run.rows[i];
        std::string reason = es::RefusalReason(row == 0 ? std::nullopt : type_, messages[i]);
        if (!reason.empty()) {
            refused_.push_back({plan_[row].label, std::move(reason), messages[i]});
            continue;
        }
        if (row == 0) type_ = messages[i];
        const auto at = std::upper_bound(replyRows_.begin(), replyRows_.end(), row);
        replies_.insert(replies_.begin() + (at - replyRows_.begin()), messages[i]);
        replyRows_.insert(at, row);
    }
    rowDone(ask, true);
    if (ask.run.rows.front() == 0) afterType();
}

void ModuleReader::afterType() {
    if (typeKnown_) return;
    typeKnown_ = true;
    std::optional<int> type;
    if (type_) type = es::ReadMessages(std::span(&*type_, 1)).setting.type();
    std::vector<std::size_t> rows;
    for (es::PlannedRequest& r :
         scope_ == ReadScope::Setting ? es::RequestsAfterType(type) : es::TypeParamRequests(type)) {
        rows.push_back(plan_.size());
        plan_.push_back(std::move(r));
    }
    for (const es::PlannedRequest& r : more_) {
        rows.push_back(plan_.size());
        plan_.push_back(r);
    }
    for (es::Run& run : es::GroupIntoRuns(plan_, rows)) {
        if (!rowByRow_) {
            queue_.push_back({std::move(run), 1, std::nullopt});
            continue;
        }
        for (es::Run& r : es::RowByRow(plan_, run)) queue_.push_back({std::move(r), 1, std::nullopt});
    }
}

es::Setting ModuleReader::setting() const { return es::ReadMessages(replies_).setting; }

}  // namespace nolv::midi
