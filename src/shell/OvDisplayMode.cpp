// How a display mode maps onto a render system's options and back.
#include "OrvelEngine/shell/OvRenderDevice.h"

#include <OgreRenderSystem.h>

#include <cstdio>
#include <cstdlib>

namespace OrvelEngine {

namespace {
const char* const kVideoMode = "Video Mode";
const char* const kFullScreen = "Full Screen";
const char* const kVSync = "VSync";
const char* const kAntiAliasing = "Anti aliasing";
const char* const kNVPerfHUD = "Allow NVPerfHUD";
// GL lists no "Anti aliasing": it takes the sample count under this name.
const char* const kFsaa = "FSAA";

// The pointer refers into the map and holds only as long as the map keeps that entry.
const Ogre::ConfigOption* findOption(const Ogre::ConfigOptionMap& options, const char* name) {
    auto it = options.find(name);
    return it == options.end() ? nullptr : &it->second;
}

/// The decimal number at `pos`, after any blanks; parsing stops at the first character that is not part of it.
int numberAt(const String& text, size_t pos) {
    // Guards the pointer arithmetic below: callers add offsets that can run past a short text.
    // "800 x" has its blank at 3, so its height would be sought at 6, and reads as 0.
    if (pos >= text.size())
        return 0;
    return static_cast<int>(std::strtol(text.c_str() + pos, nullptr, 10));
}

// "1024 x 768 @ 32-bit colour" gives 32 from behind the '@', 1024 from the start and 768 from
// index 7, three past the first blank. Without an '@' the colour depth in the mode stays as it was
// and no parameter is added.
void readVideoMode(const String& value, OvRenderDevice::DisplayMode& mode, Ogre::NameValuePairList& params) {
    const size_t at = value.rfind('@');
    if (at != String::npos) {
        mode.colourDepth = numberAt(value, at + 1);
        params["colourDepth"] = std::to_string(mode.colourDepth);
    }
    const size_t space = value.find(' ');
    mode.width = numberAt(value, 0);
    // The height follows " x ".
    if (space != String::npos)
        mode.height = numberAt(value, space + 3);
}

void readAntiAliasing(const Ogre::ConfigOption& option, OvRenderDevice::DisplayMode& mode,
                      Ogre::NameValuePairList& params) {
    const String& value = option.currentValue;
    // An option with a single possible value offers no choice, so it counts as no anti-aliasing
    // whatever it says.
    if (value == "None" || option.possibleValues.size() <= 1) {
        mode.antiAliasLevel = 0;
        params["FSAA"] = "0";
        params["FSAAQuality"] = "0";
        return;
    }
    // The number is the last word of the value, or the whole value if it has no blank.
    const size_t space = value.rfind(' ');
    const int number = numberAt(value, space == String::npos ? 0 : space + 1);
    // "NonMaskable 3" becomes FSAA 1 with quality 2, since the qualities count from 0 and the
    // names from 1. "Level 4" becomes FSAA 4 with quality 0. Other values set only the level and
    // leave the parameters as they are.
    if (Ogre::StringUtil::startsWith(value, "NonMaskable", /*lowerCase=*/false)) {
        params["FSAA"] = "1";
        params["FSAAQuality"] = std::to_string(number - 1);
        mode.antiAliasLevel = number - 1;
    } else if (Ogre::StringUtil::startsWith(value, "Level", /*lowerCase=*/false)) {
        params["FSAA"] = std::to_string(number);
        params["FSAAQuality"] = "0";
        mode.antiAliasLevel = number;
    } else {
        mode.antiAliasLevel = number;
    }
}

/// The largest sample count the option offers that does not exceed the level; "0" when none does.
String fsaaValueFor(const Ogre::ConfigOption& option, int level) {
    // With 0, 2, 4 and 8 on offer, level 6 gives 4 and level 1 gives 0. The order of the offered
    // values does not matter.
    int best = 0;
    for (const String& offered : option.possibleValues) {
        const int samples = numberAt(offered, 0);
        if (samples <= level && samples > best)
            best = samples;
    }
    return std::to_string(best);
}
} // namespace

// Writes the mode into those options that the render system lists and passes over the rest, so one
// routine serves render systems with different option names.
void OvRenderDevice::applyDisplayMode(Ogre::RenderSystem& renderSystem, const DisplayMode& mode) {
    // Setting an option that the render system does not list throws.
    const Ogre::ConfigOptionMap& options = renderSystem.getConfigOptions();
    auto set = [&](const char* name, const String& value) {
        if (findOption(options, name))
            renderSystem.setConfigOption(name, value);
    };

    // Three ints of up to 11 characters and 17 of fixed text need 51 bytes with the terminator, so
    // nothing is cut off.
    char videoMode[64];
    std::snprintf(videoMode, sizeof(videoMode), "%d x %d @ %d-bit colour", mode.width, mode.height, mode.colourDepth);
    set(kVideoMode, videoMode);
    set(kFullScreen, mode.fullScreen ? "Yes" : "No");
    set(kAntiAliasing, mode.antiAliasLevel > 0 ? "Level " + std::to_string(mode.antiAliasLevel) : String("None"));
    // Looked up here as well, because the value depends on the sample counts that the option
    // offers.
    if (const Ogre::ConfigOption* fsaa = findOption(options, kFsaa))
        set(kFsaa, fsaaValueFor(*fsaa, mode.antiAliasLevel));
}

// Reads back what the render system holds, which can differ from what was asked for. An option
// that is not listed leaves its fields and parameters unchanged, so the caller's values remain.
void OvRenderDevice::readDisplayMode(const Ogre::ConfigOptionMap& options, DisplayMode& mode,
                                     Ogre::NameValuePairList& params) {
    if (const Ogre::ConfigOption* option = findOption(options, kVideoMode))
        readVideoMode(option->currentValue, mode, params);
    if (const Ogre::ConfigOption* option = findOption(options, kFullScreen))
        mode.fullScreen = option->currentValue == "Yes";
    if (const Ogre::ConfigOption* option = findOption(options, kVSync))
        params["vsync"] = option->currentValue;
    if (const Ogre::ConfigOption* option = findOption(options, kFsaa)) {
        mode.antiAliasLevel = numberAt(option->currentValue, 0);
        params["FSAA"] = std::to_string(mode.antiAliasLevel);
    }
    // Comes after FSAA, so where a render system lists both, this option decides the level.
    if (const Ogre::ConfigOption* option = findOption(options, kAntiAliasing))
        readAntiAliasing(*option, mode, params);
    if (const Ogre::ConfigOption* option = findOption(options, kNVPerfHUD))
        params["useNVPerfHUD"] = option->currentValue;
}

} // namespace OrvelEngine
