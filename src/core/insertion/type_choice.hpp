#pragma once
// An Insertion tab with a type chosen by its number, the way the user chooses it:
// its category first, then the type in that category's list.

#include "core/insertion/catalogue.hpp"
#include "core/insertion/model.hpp"

namespace nolv::insertion {

// typeNumber 0..64; the first parameter is selected, as after the user's choice.
inline InsertionModel ModelWithType(int typeNumber) {
    const TypeEntry& t = kTypes[static_cast<std::size_t>(typeNumber)];
    InsertionModel m;
    m.SelectCategory(t.category);
    m.SelectType(t.position);
    return m;
}

}  // namespace nolv::insertion
