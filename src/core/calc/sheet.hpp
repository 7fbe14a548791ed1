#pragma once
// What a calculation hands to a result window: a sheet, the rows of one window.
// Each row holds a description and the message text, or "Error !" with a hint in
// place of the message; a row may also carry a new heading and the value text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/insertion/model.hpp"
#include "core/insertion_sub/sub_model.hpp"
#include "core/system/system_model.hpp"

namespace nolv::calc {

inline constexpr std::string_view kErrorDescription = "Error !";

struct SheetRow {
    std::optional<std::string> heading = {};  // only where the row's heading changes
    std::string description = {};
    std::string message = {};                 // the message text, or the hint of an error
    bool ok = true;
    std::string valueText = {};               // the value as the tab shows it, where there is one

    static SheetRow Error(std::string_view hint) {
        return {std::nullopt, std::string(kErrorDescription), std::string(hint), false, {}};
    }
    // The message as bytes (F0 … F7); empty for an error row.
    std::vector<std::uint8_t> bytes() const;
    friend bool operator==(const SheetRow&, const SheetRow&) = default;
};

// Which result window a sheet belongs to.
enum class SheetKind : std::uint8_t { Insertion, System, Sub };

struct Sheet {
    SheetKind kind;
    std::vector<SheetRow> rows;
    friend bool operator==(const Sheet&, const Sheet&) = default;
};

// Insertion tab: effect type, assign part, parameter.
inline constexpr std::size_t kInsTypeRow = 0;
inline constexpr std::size_t kInsAssignRow = 1;
inline constexpr std::size_t kInsParamRow = 2;
inline constexpr std::string_view kInsIncompleteHint = "必要項目が選択されていません。";
Sheet InsertionSheet(const insertion::InsertionModel& m);

// System tab: one row, a macro, one parameter or the EQ on/off switch of one part.
inline constexpr std::string_view kSysIncompleteHint = "該当項目を全て選択してください。";
inline constexpr std::string_view kSysEqMacroHint = "EQはパラメータの取得のみ可能";
Sheet SystemSheet(const system::SystemModel& m);

// Ins.Sub tab: send level, control source, control depth, send EQ switch. The two
// control rows carry their heading with the control number.
inline constexpr std::size_t kSubSendLevelRow = 0;
inline constexpr std::size_t kSubSourceRow = 1;
inline constexpr std::size_t kSubDepthRow = 2;
inline constexpr std::size_t kSubSendEqRow = 3;
inline constexpr std::string_view kSubSendLevelCaption = "EFX Send Level to";
inline constexpr std::string_view kSubSourceCaption = "EFX Control Source";
inline constexpr std::string_view kSubDepthCaption = "EFX Control Depth";
inline constexpr std::string_view kSubSendEqCaption = "EFX Send EQ Switch";
Sheet SubSheet(const insertion_sub::SubModel& m);

// The fixed messages of the mode menu, shown in the system result window.
enum class FixedMessage : std::uint8_t { GmSystemOn, GsReset };
Sheet FixedSheet(FixedMessage which);

}  // namespace nolv::calc
