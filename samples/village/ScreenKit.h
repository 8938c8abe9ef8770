#pragma once
// What the village's screens share: its font and a flat shade over the view, both for Ogre's overlays.

#include <OgreFont.h>

namespace village {

/// The first and last printable ASCII code points, which every village font holds from the start.
constexpr char32_t kFirstPrintable = 32;
constexpr char32_t kLastPrintable = 126;

/// A loaded font `name` of the village's typeface (Debian's WenQuanYi Micro Hei, copied beside the media), `pixels`
/// high, with the printable ASCII glyphs; more can be added and the font reloaded.
Ogre::FontPtr makeVillageFont(const char* name, float pixels);

/// Removes the font with its glyph sheet, which Ogre keeps past the font's removal, so that a later screen can make
/// both anew.
void dropVillageFont(Ogre::FontPtr& font);

/// A material `name` of flat black at opacity `alpha` (0 clear, 1 black) over the view; made once.
void makeShadeMaterial(const char* name, float alpha);

/// Sets the opacity of a shade made by makeShadeMaterial.
void setShadeAlpha(const char* name, float alpha);

} // namespace village
