#pragma once
// The four messages of the Ins.Sub tab: send level, control source, control
// depth and send EQ switch, with the descriptions and row captions they carry.

#include <string>
#include <string_view>

#include "calc/result.hpp"
#include "insertion_sub/sub_model.hpp"

namespace nolv::calc {

inline constexpr std::string_view kSubSendLevelCaption = "EFX Send Level to";
inline constexpr std::string_view kSubSourceCaption = "EFX Control Source";
inline constexpr std::string_view kSubDepthCaption = "EFX Control Depth";
inline constexpr std::string_view kSubSendEqCaption = "EFX Send EQ Switch";

// Description: target and level, e.g. "Reverb[64]".
CalcResult CalcSendLevel(const insertion_sub::SubModel& m);
// Description: the source entry, e.g. "CC-12".
CalcResult CalcControlSource(const insertion_sub::SubModel& m);
// Description: the raw depth, e.g. "[64]".
CalcResult CalcControlDepth(const insertion_sub::SubModel& m);
// Description: "[ON]" or "[OFF]"; ON writes 01 and OFF 00, as the module reads it.
CalcResult CalcSendEqSwitch(const insertion_sub::SubModel& m);

// Everything the sub result window shows after a calculation.
struct SubMessages {
    CalcResult sendLevel;
    CalcResult controlSource;
    CalcResult controlDepth;
    CalcResult sendEqSwitch;
    std::string sourceCaption;  // "EFX Control Source 1" / "... 2"
    std::string depthCaption;   // "EFX Control Depth 1" / "... 2"
    friend bool operator==(const SubMessages&, const SubMessages&) = default;
};

SubMessages CalcSubMessages(const insertion_sub::SubModel& m);

}  // namespace nolv::calc
