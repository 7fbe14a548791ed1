#include "midi/module_reader.hpp"

#include <algorithm>

#include "core/decode/sysex_check.hpp"
#include "core/effect_setting/read_setup.hpp"
#include "core/gs/data_set.hpp"

namespace nolv::midi {

namespace {

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

}  // namespace

ModuleReader::ModuleReader(std::uint8_t deviceId, ReaderTiming timing)
    : deviceId_(deviceId), timing_(timing), plan_{effect_setting::TypeRequest()} {}

ModuleReader::Step ModuleReader::step(Clock::time_point now) {
    if (cancelled_) return {std::nullopt, now, true};
    if (outstanding_) {
        if (now < deadline_) return {std::nullopt, deadline_, false};
        // No answer in time: the row stays as it is, and its answer, should it
        // still come, is not used.
        unanswered_.push_back(plan_[*outstanding_].label);
        timedOut_.push_back(*outstanding_);
        const bool wasType = *outstanding_ == 0;
        outstanding_.reset();
        if (wasType) afterType();
    }
    if (next_ >= plan_.size()) return {std::nullopt, now, true};
    const Clock::time_point allowed = sentAny_ ? lastPacket_ + timing_.gap : now;
    if (now < allowed) return {std::nullopt, allowed, false};
    const effect_setting::PlannedRequest& row = plan_[next_];
    outstanding_ = next_++;
    deadline_ = now + timing_.timeout;
    lastPacket_ = now;
    sentAny_ = true;
    return {gs::RequestData(row.address, row.size, deviceId_), deadline_, false};
}

Verdict ModuleReader::offer(gs::ByteView message, Clock::time_point at) {
    using K = Verdict::Kind;
    // Only Roland's system-exclusive messages can be replies; notes, clocks,
    // Active Sensing and other makers' messages pass by.
    if (message.size() < 5 || message[0] != gs::kSysexStart || message[1] != gs::kRoland) return {K::Other, {}};
    if (cancelled_) return {K::Other, {}};
    lastPacket_ = std::max(lastPacket_, at);
    const auto reject = [&](std::string reason) {
        rejected_.push_back({gs::Bytes(message.begin(), message.end()), reason});
        return Verdict{K::Rejected, std::move(reason)};
    };
    if (message[3] != gs::kGsModel) return reject("model " + gs::HexByte(message[3]) + ", expected 42 (GS)");
    // A request (a MIDI thru sending ours back, say) is no answer.
    if (message[4] != gs::kDataSet1) return {K::Other, {}};
    if (deviceId_ != 0x7F && message[2] != deviceId_)
        return reject("device ID " + gs::HexByte(message[2]) + ", expected " + gs::HexByte(deviceId_));
    const decode::Checked checked = decode::CheckMessage(message);
    if (checked.kind != decode::Kind::GsDataSet || !checked.ok()) return reject(Join(checked.faults));
    const gs::Address& address = checked.address;
    if (!outstanding_ || plan_[*outstanding_].address != address) {
        const bool late = std::any_of(timedOut_.begin(), timedOut_.end(),
                                      [&](std::size_t row) { return plan_[row].address == address; });
        return reject(late ? "address " + gs::HexText(address) + " came after its request had timed out"
                           : "address " + gs::HexText(address) + " was not asked for");
    }
    const effect_setting::PlannedRequest& row = plan_[*outstanding_];
    if (checked.data.size() != row.size)
        return reject(std::to_string(checked.data.size()) + " data bytes, expected " + std::to_string(row.size));
    replies_.emplace_back(message.begin(), message.end());
    const bool wasType = *outstanding_ == 0;
    outstanding_.reset();
    if (wasType) afterType();
    return {K::Used, {}};
}

void ModuleReader::afterType() {
    if (typeKnown_) return;
    typeKnown_ = true;
    std::optional<int> type;
    if (!replies_.empty()) type = effect_setting::ReadMessages(std::span(replies_.data(), 1)).setting.type();
    const auto rest = effect_setting::RequestsAfterType(type);
    plan_.insert(plan_.end(), rest.begin(), rest.end());
}

effect_setting::Setting ModuleReader::setting() const { return effect_setting::ReadMessages(replies_).setting; }

}  // namespace nolv::midi
