#include "core/effect_setting/field_units.hpp"

#include "core/tables/part_mix.hpp"
#include "core/tables/sub_lists.hpp"
#include "core/tables/system_params.hpp"
#include "core/tables/value_units.hpp"

namespace nolv::effect_setting {

std::string FieldValueWithUnit(const Field& f, int v) {
    switch (f.kind) {
    case Field::Kind::Sub:
        switch (static_cast<SubRow>(f.index)) {
        case SubRow::Source1:
        case SubRow::Source2: return tables::SourceText(v);
        case SubRow::Depth1:
        case SubRow::Depth2:
            return tables::WithUnit(tables::UnitForm::SignedPercent, *rules::ViewDepthPercent(v, gs::kMaxValue));
        case SubRow::SendEq: return tables::OnOffText(v != 0);
        default: return std::to_string(v);  // the three sends
        }
    case Field::Kind::Assign:
    case Field::Kind::EqSwitch: return tables::OnOffText(v != 0);
    case Field::Kind::Macro:
    case Field::Kind::Mix: return FieldValueText(f, v);  // names; pans "L10", "C", "R10", "Rnd"
    case Field::Kind::SysParam:
        return tables::ValueWithUnit(tables::ParamRows(f.effect)[static_cast<std::size_t>(f.index)], v);
    }
    return std::to_string(v);
}

}  // namespace nolv::effect_setting
