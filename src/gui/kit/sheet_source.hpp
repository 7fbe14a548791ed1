#pragma once
// What an editor tab offers to Calculate: the sheet of its current state.

#include "core/calc/sheet.hpp"

namespace nolv::gui {

class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual calc::Sheet sheet() const = 0;
};

}  // namespace nolv::gui
