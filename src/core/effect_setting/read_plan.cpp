#include "core/effect_setting/read_plan.hpp"

#include "core/effect_setting/fields.hpp"
#include "core/tables/insertion_params.hpp"

namespace nolv::effect_setting {

namespace {

gs::Address FieldAddress(const Field& f) {
    switch (f.kind) {
    case Field::Kind::Sub: return SubRowAddress(static_cast<SubRow>(f.index));
    case Field::Kind::Assign: return gs::PartAddress(PartOf(f.index), gs::kPartAssignLow, PortOf(f.index));
    case Field::Kind::EqSwitch: return gs::PartAddress(PartOf(f.index), gs::kPartEqSwitchLow, PortOf(f.index));
    case Field::Kind::Macro: return *tables::MacroAddress(f.effect);
    case Field::Kind::Mix: return gs::PartParamAddress(PartOf(f.index), tables::Mix(f.mix).low, PortOf(f.index));
    case Field::Kind::SysParam: break;
    }
    return tables::ParamRows(f.effect)[static_cast<std::size_t>(f.index)].address();
}

}  // namespace

PlannedRequest TypeRequest() { return {gs::kInsTypeAddress, 2, "EFX type (" + gs::HexText(gs::kInsTypeAddress) + ")"}; }

std::vector<PlannedRequest> TypeParamRequests(std::optional<int> type) {
    std::vector<PlannedRequest> out;
    if (type)
        for (const tables::ParamRow& row : tables::ParamTable(*type))
            out.push_back({row.address(), 1,
                           "EFX parameter " + std::string(row.text.starts_with(' ') ? row.text.substr(1) : row.text) +
                               " (" + gs::HexText(row.address()) + ")"});
    return out;
}

std::vector<PlannedRequest> RequestsAfterType(std::optional<int> type) {
    std::vector<PlannedRequest> out = TypeParamRequests(type);
    for (const Field& f : Fields()) {
        const gs::Address a = FieldAddress(f);
        out.push_back({a, 1, f.name + " (" + gs::HexText(a) + ")"});
    }
    return out;
}

}  // namespace nolv::effect_setting
