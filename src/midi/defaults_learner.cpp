#include "midi/defaults_learner.hpp"

#include <algorithm>

#include "core/effect_setting/setting_messages.hpp"
#include "core/gs/timing.hpp"
#include "core/messages/messages.hpp"
#include "core/tables/catalogue.hpp"

namespace nolv::midi {

namespace es = effect_setting;

namespace {

std::string TypeText(int type) { return std::string(tables::kTypes[static_cast<std::size_t>(type)].text); }

// What a reader left out, for the reason learning stopped.
std::string Missing(const ModuleReader& reader) {
    std::string out;
    for (const std::string& row : reader.unanswered()) out += (out.empty() ? "no answer for " : ", ") + row;
    for (const Refused& r : reader.refused())
        out += (out.empty() ? "" : "; ") + std::string("answer for ") + r.row + " refused (" + r.reason + ")";
    return out;
}

}  // namespace

DefaultsLearner::DefaultsLearner(std::uint8_t deviceId, Options options)
    : deviceId_(deviceId), options_(std::move(options)), types_(options_.types) {
    if (types_.empty())
        for (int n = 1; n < tables::kTypeCount; ++n) types_.push_back(n);
    reader_ = std::make_unique<ModuleReader>(deviceId_, options_.timing);
    report(0);
}

void DefaultsLearner::report(int type) {
    if (options_.progress) options_.progress({phase_, next_, types_.size(), type});
}

void DefaultsLearner::enter(Phase phase) {
    phase_ = phase;
    report(0);
}

void DefaultsLearner::fail(std::string why) {
    if (failure_.empty()) failure_ = std::move(why);
}

DefaultsLearner::Step DefaultsLearner::send(gs::Bytes message, Clock::time_point now) {
    ++sent_;
    return {std::move(message), now, false};
}

DefaultsLearner::Step DefaultsLearner::step(Clock::time_point now) {
    if (options_.cancel && options_.cancel->load()) cancelled_ = true;
    switch (phase_) {
    case Phase::ReadingBefore: {
        if (cancelled_) {
            reader_.reset();
            enter(Phase::Done);
            return {std::nullopt, now, true};
        }
        const ModuleReader::Step s = reader_->step(now);
        if (s.send) return send(*s.send, now);
        if (!s.finished) return {std::nullopt, s.wake, false};
        before_ = reader_->setting();
        bool whole = before_.type().has_value();
        if (whole)
            for (std::size_t i = 0; i < tables::ParamTable(*before_.type()).size(); ++i)
                whole = whole && before_.param(static_cast<int>(i)).has_value();
        for (int r = 0; r < es::kSubRowCount; ++r) whole = whole && before_.sub(static_cast<es::SubRow>(r)).has_value();
        if (reader_->silent())
            fail("the module did not answer: check the ports, its device ID (" + gs::HexByte(deviceId_) +
                 ") and that it is switched on");
        else if (!whole)
            fail("the module's insertion effect could not be read first, so it could not be set back: " +
                 Missing(*reader_));
        reader_.reset();
        if (!failure_.empty()) {
            enter(Phase::Done);
            return {std::nullopt, now, true};
        }
        allowed_ = now + options_.timing.gap;
        enter(Phase::Learning);
        return step(now);
    }
    case Phase::Learning: {
        if (cancelled_ || !failure_.empty() || next_ == types_.size()) {
            startSettingBack();
            return step(now);
        }
        if (!typeSent_) {
            if (now < allowed_) return {std::nullopt, allowed_, false};
            typeSent_ = anyTypeSent_ = true;
            allowed_ = now + std::max(options_.afterType, options_.timing.gap);
            return send(messages::InsTypeRow(types_[next_], deviceId_).bytes, now);
        }
        if (!reader_) {
            if (now < allowed_) return {std::nullopt, allowed_, false};
            reader_ = std::make_unique<ModuleReader>(deviceId_, options_.timing, std::vector<es::PlannedRequest>{},
                                                     ReadScope::TypeParams);
        }
        const ModuleReader::Step s = reader_->step(now);
        if (s.send) return send(*s.send, now);
        if (!s.finished) return {std::nullopt, s.wake, false};
        readDone(now);
        return step(now);
    }
    case Phase::SettingBack:
        if (now < allowed_) return {std::nullopt, allowed_, false};
        if (setBackNext_ == setBackQueue_.size()) {
            setBack_ = true;
            enter(Phase::Done);
            return {std::nullopt, now, true};
        }
        {
            gs::Bytes message = setBackQueue_[setBackNext_++];
            allowed_ = now + std::chrono::milliseconds(gs::GapAfterMs(message, gs::SendGaps{}));
            return send(std::move(message), now);
        }
    case Phase::Done: break;
    }
    return {std::nullopt, now, true};
}

void DefaultsLearner::readDone(Clock::time_point now) {
    const int type = types_[next_];
    const ModuleReader& reader = *reader_;
    const es::Setting read = reader.setting();
    if (reader.silent()) {
        fail("the module stopped answering at type " + TypeText(type));
    } else if (read.type() != type) {
        fail("the module did not take the type message of " + TypeText(type) +
             (read.type() ? ": it answered type " + TypeText(*read.type()) : ": " + Missing(reader)));
    } else {
        es::TypeParams params{};
        const std::size_t count = tables::ParamTable(type).size();
        bool whole = true;
        for (std::size_t i = 0; i < count; ++i) {
            params[i] = read.param(static_cast<int>(i));
            whole = whole && params[i].has_value();
        }
        if (!whole) {
            fail("type " + TypeText(type) + " could not be read whole: " + Missing(reader));
        } else {
            defaults_.Set(type, params);
            ++next_;
            typeSent_ = false;
            report(type);
        }
    }
    reader_.reset();
    allowed_ = now + options_.timing.gap;
}

void DefaultsLearner::startSettingBack() {
    reader_.reset();
    if (!anyTypeSent_) {
        enter(Phase::Done);
        return;
    }
    // The insertion effect alone: the type messages touched nothing else.
    es::Setting back;
    back.SetType(before_.type());
    for (std::size_t i = 0; i < tables::ParamTable(*before_.type()).size(); ++i)
        back.SetParam(static_cast<int>(i), before_.param(static_cast<int>(i)));
    for (int r = 0; r < es::kSubRowCount; ++r)
        back.SetSub(static_cast<es::SubRow>(r), before_.sub(static_cast<es::SubRow>(r)));
    for (auto& row : es::SettingRows(back, deviceId_)) setBackQueue_.push_back(std::move(row.bytes));
    enter(Phase::SettingBack);
}

Verdict DefaultsLearner::offer(gs::ByteView message, Clock::time_point at) {
    if (reader_) return reader_->offer(message, at);
    return {};
}

}  // namespace nolv::midi
