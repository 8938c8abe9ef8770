#pragma once
// Avatar and motion names are keys that ignore letter case. Only the letters A to Z have a case here,
// whatever the host's locale: names are GBK bytes, whose second bytes must pass unchanged.

#include "OrvelEngine/OvPrerequisites.h"

#include <string_view>

namespace OrvelEngine {

/// The byte with A to Z lowered; every other byte unchanged.
constexpr char lowerNameByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

/// The name with A to Z lowered.
inline String toLowerName(std::string_view name) {
    String lowered(name);
    for (char& c : lowered)
        c = lowerNameByte(c);
    return lowered;
}

/// Orders names byte by byte as unsigned values after lowering A to Z; a prefix comes first.
/// Names that differ only in letter case are one key.
struct ci_less {
    bool operator()(std::string_view a, std::string_view b) const {
        const std::size_t common = a.size() < b.size() ? a.size() : b.size();
        for (std::size_t i = 0; i < common; ++i) {
            const auto left = static_cast<unsigned char>(lowerNameByte(a[i]));
            const auto right = static_cast<unsigned char>(lowerNameByte(b[i]));
            if (left != right)
                return left < right;
        }
        return a.size() < b.size();
    }
};

} // namespace OrvelEngine
