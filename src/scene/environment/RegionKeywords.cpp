/*
 * Maps a region's logic type name to its kind through a fixed keyword table, and turns colour
 * channels into byte values.
 */
#include "RegionKeywords.h"

#include <rk/os/Text.h>

#include <array>
#include <utility>

namespace OrvelEngine::environment {

RegionKind regionKindOf(const String& logicTypeName) {
    static const std::array<std::pair<String, RegionKind>, 8> keywords{{
        {rk::os::toGbk("局部雾"), RegionKind::Fog},
        {rk::os::toGbk("局部雾距"), RegionKind::FogDistance},
        {rk::os::toGbk("局部沉积雾"), RegionKind::LayerFog},
        {rk::os::toGbk("局部全局雾"), RegionKind::GlobalFog},
        {rk::os::toGbk("局部光照"), RegionKind::Light},
        {rk::os::toGbk("局部天气"), RegionKind::Weather},
        {rk::os::toGbk("局部音效"), RegionKind::Sound},
        {rk::os::toGbk("局部海洋"), RegionKind::Ocean},
    }};
    // Whole names are compared because the fog keyword is also the beginning of the fog distance
    // keyword.
    for (const auto& [keyword, kind] : keywords)
        if (logicTypeName == keyword)
            return kind;
    return RegionKind::None;
}

// Truncates and does not clamp: 0.5 gives 127, 1.0 gives 255 and 2.0 gives 510.
int channelByte(float channel) {
    return static_cast<int>(channel * 255.0f);
}

} // namespace OrvelEngine::environment
