#include "core/effect_setting/setting_changes.hpp"

#include <set>

#include "core/effect_setting/setting_messages.hpp"
#include "core/messages/messages.hpp"

namespace nolv::effect_setting {

std::vector<gs::Bytes> ChangedMessages(const Setting& from, const Setting& to, std::uint8_t deviceId) {
    // What the module has, as far as `to` goes: a type or macro that changes
    // forgets the parameters it loads.
    Setting heard = from;
    if (to.type() && to.type() != from.type()) heard.ClearParams();
    for (const tables::EffectType effect : kSystemEffects)
        if (to.macro(effect) && to.macro(effect) != from.macro(effect)) heard.ClearSysParams(effect);
    std::set<gs::Bytes> had;
    for (auto& row : SettingRows(heard, deviceId)) had.insert(std::move(row.bytes));
    had.insert(messages::GsResetRow(deviceId).bytes);

    std::vector<gs::Bytes> out;
    for (auto& row : SettingRows(to, deviceId))
        if (row.ok() && !had.contains(row.bytes)) out.push_back(std::move(row.bytes));
    return out;
}

}  // namespace nolv::effect_setting
