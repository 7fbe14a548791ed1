#include "core/insertion_sub/sub_model.hpp"

#include <algorithm>

namespace nolv::insertion_sub {

std::string SourceText(int n) {
    for (const SourceRange& r : kSourceRanges) {
        if (n < r.first || n > r.last) continue;
        switch (r.kind) {
            case SourceKind::Named: return std::string(r.text);
            case SourceKind::Cc: return "CC-" + std::to_string(n);
            case SourceKind::Bracketed: return "[" + std::to_string(n) + "]";
        }
    }
    return {};
}

const std::vector<std::string>& SourceTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> list;
        list.reserve(kSourceCount);
        for (int n = 0; n < kSourceCount; ++n) list.push_back(SourceText(n));
        return list;
    }();
    return texts;
}

void SubModel::SelectTarget(int position) {
    if (position >= 0 && position < static_cast<int>(kSendTargets.size())) target_ = position;
}

void SubModel::SetLevel(int v) { level_ = std::clamp(v, gs::kMinValue, gs::kMaxValue); }

void SubModel::SelectControl(int control) {
    if (control == 1 || control == 2) control_ = control;
}

void SubModel::SelectSource(int position) {
    if (position >= 0 && position < kSourceCount) source_ = position;
}

void SubModel::SetDepth(int v) { depth_ = std::clamp(v, gs::kMinValue, gs::kMaxValue); }

void SubModel::SetSendEqOn(bool on) { sendEqOn_ = on; }

}  // namespace nolv::insertion_sub
