/*
 * Turns data-file text into numbers, flags, words and Ogre value types, and numbers back into
 * text. Integer readers share one 64-bit reader and then narrow its result with their own range
 * check. Vectors, quaternions and colours are cut into words, each word going through the float
 * reader, so one bad word empties the whole result. Number formatting goes through one fixed stack
 * buffer. Nothing here logs: a failed read is an empty optional, and the caller decides what
 * follows.
 */
#include "data/TextParse.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace OrvelEngine::data {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the same characters, not a copy; parseReals relies on this when it
// subtracts pointers.
std::string_view skipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return text.substr(i);
}

/// A leading decimal integer as a 64-bit value, with an optional sign.
std::optional<std::int64_t> leadingInteger(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
    // Text without digits and numbers too large for 64 bits both end here, so no clamped value
    // gets through.
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

// Only A to Z change. Other bytes, such as those of multi-byte characters, stay as they are
// whatever the locale.
char lowered(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is lowered, so the prefix must already be in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowered(text[i]) != prefix[i])
            return false;
    return true;
}

/// Exactly `count` white-space separated reals.
template <std::size_t count>
std::optional<std::array<float, count>> parseReals(std::string_view text) {
    std::array<float, count> values{};
    std::size_t found = 0;
    while (true) {
        const std::optional<std::string_view> word = firstWord(text);
        if (!word)
            break;
        // One word too many is a failure, not ignored text: "1 2 3" does not read as two numbers.
        if (found == count)
            return std::nullopt;
        // Each word is itself read by its leading number, so "1a 2b" gives 1 and 2.
        const std::optional<float> value = parseLeadingFloat(*word);
        if (!value)
            return std::nullopt;
        values[found++] = *value;
        // The word is a view into the text, so the pointer difference is the offset just behind
        // it. For "  1 2" the word starts at 2 and has length 1, and reading goes on from offset
        // 3.
        text = text.substr(static_cast<std::size_t>(word->data() + word->size() - text.data()));
    }
    if (found != count)
        return std::nullopt;
    return values;
}

/// Room for any finite double in fixed notation: a sign, 309 integer digits, the point and the decimals.
constexpr std::size_t kFormatBufferSize = 1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 32;

template <class Format>
String formatWith(double value, Format format, int precision) {
    // The buffer has 343 characters, 32 of them for decimals.
    std::array<char, kFormatBufferSize> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    // to_chars fails when the result does not fit, as when more decimals are asked for than the
    // buffer can hold; the text is then "0".
    if (error != std::errc())
        return "0";
    return String(buffer.data(), end);
}

} // namespace

std::optional<int> parseLeadingInt(std::string_view text) {
    const std::optional<std::int64_t> value = leadingInteger(text);
    // The range is checked while the value still has 64 bits; after narrowing, 4294967297 would
    // pass for 1.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<unsigned int> parseLeadingUnsigned(std::string_view text) {
    const std::optional<std::int64_t> value = leadingInteger(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<unsigned int>::max())
        return std::nullopt;
    // The cast to 32 bits wraps by definition, so -2147483648 becomes 2147483648.
    return static_cast<unsigned int>(static_cast<std::uint32_t>(*value));
}

std::optional<double> parseLeadingReal(std::string_view text) {
    text = skipBlanks(text);
    bool negative = false;
    // With the sign gone, the test below wants a digit or a point next, which also turns away
    // "+-5".
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would take "inf" and "nan"; a data value never means those.
    if (text.empty() || !((text.front() >= '0' && text.front() <= '9') || text.front() == '.'))
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A number such as "1e999" is reported as out of range and reads as empty rather than as
    // infinity.
    if (error != std::errc() || end == text.data() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<float> parseLeadingFloat(std::string_view text) {
    const std::optional<double> value = parseLeadingReal(text);
    // The limit is tested before the cast, since converting a double beyond the float range is
    // undefined. "1e39" is refused; a tiny "1e-60" passes and becomes 0.
    if (!value || std::abs(*value) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<bool> parseFlag(std::string_view text) {
    const std::optional<std::int64_t> value = leadingInteger(text);
    // The whole leading integer counts, so "1x" is true but "10" is empty.
    if (!value || (*value != 0 && *value != 1))
        return std::nullopt;
    return *value == 1;
}

// Words match as prefixes, so "10" and "Yesterday" are true and "none" is false. No word of one
// list begins with a word of the other, so the order of the two loops does not matter.
std::optional<bool> parseBoolWord(std::string_view text) {
    for (const std::string_view word : {"true", "yes", "1", "on"})
        if (startsWithNoCase(text, word))
            return true;
    for (const std::string_view word : {"false", "no", "0", "off"})
        if (startsWithNoCase(text, word))
            return false;
    return std::nullopt;
}

// The view points into the caller's text and is valid only as long as that text.
std::optional<std::string_view> firstWord(std::string_view text) {
    text = skipBlanks(text);
    std::size_t length = 0;
    while (length < text.size() && !isBlank(text[length]))
        ++length;
    if (length == 0)
        return std::nullopt;
    return text.substr(0, length);
}

std::optional<Ogre::Vector2> parseVector2(std::string_view text) {
    const auto values = parseReals<2>(text);
    if (!values)
        return std::nullopt;
    return Ogre::Vector2((*values)[0], (*values)[1]);
}

std::optional<Ogre::Vector3> parseVector3(std::string_view text) {
    const auto values = parseReals<3>(text);
    if (!values)
        return std::nullopt;
    return Ogre::Vector3((*values)[0], (*values)[1], (*values)[2]);
}

std::optional<Ogre::Quaternion> parseQuaternion(std::string_view text) {
    const auto values = parseReals<4>(text);
    if (!values)
        return std::nullopt;
    // Ogre's constructor takes w first, the same order as the text. The numbers are used as read,
    // without normalising.
    return Ogre::Quaternion((*values)[0], (*values)[1], (*values)[2], (*values)[3]);
}

std::optional<Ogre::ColourValue> parseColour(std::string_view text) {
    // Each attempt needs its exact count: three numbers fail here and are read below, while two or
    // five fail both.
    if (const auto rgba = parseReals<4>(text))
        return Ogre::ColourValue((*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]);
    if (const auto rgb = parseReals<3>(text))
        return Ogre::ColourValue((*rgb)[0], (*rgb)[1], (*rgb)[2], 1.0f);
    return std::nullopt;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    // Equal sizes also keep the index into the second name within its range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i]))
            return false;
    return true;
}

String formatFixed(double value) {
    constexpr int kDecimals = 6;
    return formatWith(value, std::chars_format::fixed, kDecimals);
}

String formatFixed(double value, int decimals) {
    return formatWith(value, std::chars_format::fixed, decimals);
}

String formatGeneral(double value) {
    constexpr int kSignificantDigits = 6;
    // Large values switch to exponent form: 1234567 gives "1.23457e+06".
    return formatWith(value, std::chars_format::general, kSignificantDigits);
}

String formatVector(const Ogre::Vector3& value) {
    // Six digits hide the noise of a float widened to double, so a component of 0.1f is written
    // "0.1".
    return formatGeneral(value.x) + " " + formatGeneral(value.y) + " " + formatGeneral(value.z);
}

// One pass over the source text, so the ampersands of entities just written are not escaped again.
// A single quote is left alone, so the result belongs between double quotes.
String escapeXmlAttribute(std::string_view text) {
    String escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

} // namespace OrvelEngine::data
