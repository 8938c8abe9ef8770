#pragma once
// Number and word readers for data-file text. None of them depends on the host's locale.
// Each reads a leading value: white space before it is skipped, text after it is ignored,
// so "12abc" reads 12 and "0x10" reads 0. Integers are always decimal ("010" is 10).

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <optional>
#include <string_view>

namespace OrvelEngine::data {

/// A signed 32-bit decimal integer; empty when the text does not begin with one or it is out of range.
std::optional<int> parseLeadingInt(std::string_view text);

/// An unsigned 32-bit decimal integer. A negative value down to -2147483648 wraps modulo 2^32, so a
/// value saved as a signed integer ("-1") reads back as the same bits (4294967295).
std::optional<unsigned int> parseLeadingUnsigned(std::string_view text);

/// A finite real number in decimal or exponent form; empty for text that does not begin with a
/// number, for "nan" and "inf", and for values out of range.
std::optional<double> parseLeadingReal(std::string_view text);

/// A finite real that fits a float.
std::optional<float> parseLeadingFloat(std::string_view text);

/// A flag written as the integer 0 or 1; any other value does not read.
std::optional<bool> parseFlag(std::string_view text);

/// A flag written as a word: text beginning with "true", "yes", "on" or "1" is true, with "false",
/// "no", "off" or "0" false, in any letter case; anything else does not read.
std::optional<bool> parseBoolWord(std::string_view text);

/// The first white-space-delimited word; empty for blank text.
std::optional<std::string_view> firstWord(std::string_view text);

/// Exactly two, three or four numbers separated by white space; empty otherwise.
std::optional<Ogre::Vector2> parseVector2(std::string_view text);
std::optional<Ogre::Vector3> parseVector3(std::string_view text);
/// w, x, y, z.
std::optional<Ogre::Quaternion> parseQuaternion(std::string_view text);
/// r g b a, or r g b with alpha 1.
std::optional<Ogre::ColourValue> parseColour(std::string_view text);

/// Whether two names are equal when the letters A to Z are taken as lower case.
bool equalNoCase(std::string_view a, std::string_view b);

/// Fixed notation with six decimals, "1.500000".
String formatFixed(double value);
/// Fixed notation with that many decimals, as printf's "%.Nf" writes it.
String formatFixed(double value, int decimals);
/// Six significant digits, trailing zeros dropped, "1.5".
String formatGeneral(double value);
/// Numbers in general form separated by one blank, "1 2.5 3".
String formatVector(const Ogre::Vector3& value);

/// The text with the characters that end or open something in an XML attribute value (&, <, > and the double
/// quote) written as entities, so that a parser reads the text back as it stands.
String escapeXmlAttribute(std::string_view text);

} // namespace OrvelEngine::data
