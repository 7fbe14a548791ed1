#pragma once
// Core texts are UTF-8 std::string_view; QtTest compares QStrings readably.

#include <QString>
#include <string_view>

#include "core/insertion/model.hpp"

namespace nolv::test {

inline QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Position of a parameter list text in the model's current list, or -1.
inline int PositionOf(const insertion::InsertionModel& m, const QString& text) {
    const auto texts = m.paramTexts();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (q(texts[i]) == text) return static_cast<int>(i);
    return -1;
}

}  // namespace nolv::test
