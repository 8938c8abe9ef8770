/*
 * Typed access to the attributes of TinyXML elements, for reading data files and for building
 * them. Plain reads go through one helper that parses the attribute's text and assigns only on
 * success. Checked reads test a parsed copy against the bounds of its meaning before they assign,
 * while converting reads overwrite the target with a zero value when the text does not parse. A
 * reading view holds a bare element pointer and answers for a null one, so lookups can be chained
 * without a test between them. The writing side turns values into text and sets them on elements
 * that the document owns.
 */
#include "data/XmlElement.h"

#include "data/DataLog.h"
#include "data/TextParse.h"

#include <tinyxml.h>

#include <cstring>
#include <optional>

namespace OrvelEngine::data {
namespace {

/// Reads the attribute with `parse`; the target changes only when the value reads.
template <class T, class Parse>
bool readWith(const TiXmlElement* element, const char* name, T& value, Parse parse) {
    const char* text = element ? element->Attribute(name) : nullptr;
    if (!text)
        return false;
    const auto parsed = parse(text);
    if (!parsed)
        return false;
    // The cast lets a parser yield a type other than T, as long as it converts to T.
    value = static_cast<T>(*parsed);
    return true;
}

// What a converting read stores for text that does not parse or a value out of bounds. A new type
// needs a specialisation when T(0) is not its neutral value.
template <class T>
T zeroOf() {
    return T(0);
}
template <>
bool zeroOf<bool>() {
    return false;
}
template <>
Ogre::Vector2 zeroOf<Ogre::Vector2>() {
    return Ogre::Vector2::ZERO;
}
template <>
Ogre::Vector3 zeroOf<Ogre::Vector3>() {
    return Ogre::Vector3::ZERO;
}
// Four zeros would have no length and so be no rotation; the identity leaves an orientation
// unturned.
template <>
Ogre::Quaternion zeroOf<Ogre::Quaternion>() {
    return Ogre::Quaternion::IDENTITY;
}
// Black has an alpha of 1, so unreadable text gives an opaque colour, not a transparent one.
template <>
Ogre::ColourValue zeroOf<Ogre::ColourValue>() {
    return Ogre::ColourValue::Black;
}

} // namespace

String XmlElement::name() const {
    return m_element ? String(m_element->Value()) : String();
}

XmlElement XmlElement::child(const char* name) const {
    return XmlElement(m_element ? m_element->FirstChildElement(name) : nullptr);
}

XmlElement XmlElement::nextSibling() const {
    return XmlElement(m_element ? m_element->NextSiblingElement() : nullptr);
}

// The null filter lets every later sibling through. With children a, b, a, c, childrenFrom("b")
// walks b, a, c, while childrenNamed("a") walks the two a elements.
XmlElementRange XmlElement::childrenFrom(const char* name) const {
    return XmlElementRange(child(name), nullptr);
}

// The range and its iterators keep the name pointer without copying the text, so the name must
// outlive the walk.
XmlElementRange XmlElement::childrenNamed(const char* name) const {
    return XmlElementRange(child(name), name);
}

bool XmlElement::has(const char* name) const {
    return attribute(name) != nullptr;
}

const char* XmlElement::attribute(const char* name) const {
    return m_element ? m_element->Attribute(name) : nullptr;
}

bool XmlElement::read(const char* name, int& value) const {
    return readWith(m_element, name, value, parseLeadingInt);
}

bool XmlElement::read(const char* name, unsigned int& value) const {
    return readWith(m_element, name, value, parseLeadingUnsigned);
}

bool XmlElement::read(const char* name, float& value) const {
    return readWith(m_element, name, value, parseLeadingFloat);
}

bool XmlElement::read(const char* name, double& value) const {
    return readWith(m_element, name, value, parseLeadingReal);
}

bool XmlElement::read(const char* name, bool& value) const {
    return readWith(m_element, name, value, parseFlag);
}

bool XmlElement::read(const char* name, String& value) const {
    // The optional is filled even for empty text, so a present but empty attribute clears the
    // target and counts as read.
    return readWith(m_element, name, value, [](const char* text) { return std::optional<String>(text); });
}

bool XmlElement::read(const char* name, Ogre::Vector2& value) const {
    return readWith(m_element, name, value, parseVector2);
}

bool XmlElement::read(const char* name, Ogre::Vector3& value) const {
    return readWith(m_element, name, value, parseVector3);
}

bool XmlElement::read(const char* name, Ogre::Quaternion& value) const {
    return readWith(m_element, name, value, parseQuaternion);
}

bool XmlElement::read(const char* name, Ogre::ColourValue& value) const {
    return readWith(m_element, name, value, parseColour);
}

bool XmlElement::readWord(const char* name, String& value) const {
    return readWith(m_element, name, value, [](const char* text) {
        const std::optional<std::string_view> word = firstWord(text);
        // The word is a view, so it is copied into a String of its own before it is handed on.
        return word ? std::optional<String>(String(*word)) : std::nullopt;
    });
}

bool XmlElement::readBoolWord(const char* name, bool& value) const {
    return readWith(m_element, name, value, parseBoolWord);
}

bool XmlElement::readNonZero(const char* name, bool& value) const {
    return readWith(m_element, name, value, [](const char* text) {
        const std::optional<int> number = parseLeadingInt(text);
        // "3" gives true and "0" gives false; text with no leading integer gives no value, and the
        // target keeps its old one.
        return number ? std::optional<bool>(*number != 0) : std::nullopt;
    });
}

void XmlElement::logOutside(const char* name, Meaning meaning) const {
    // Fetches the text again so that the log shows what the file says, not the parsed number.
    const char* text = attribute(name);
    // The parameter hides the method of the same name, hence this->name() for the element's tag.
    logOutOfBounds(sourceName(), line(), this->name(), name, text ? String(text) : String(), describe(meaning));
}

// Shared body of the reads that take a Meaning. The inner read has two arguments and so picks the
// unchecked overload; it does not come back here.
template <class T>
bool XmlElement::readChecked(const char* name, T& value, Meaning meaning) const {
    // Work on a copy: the plain read assigns before the bounds are tested, and a rejected value
    // must not reach the caller's variable.
    T candidate = value;
    if (!read(name, candidate))
        return false;
    if (!isWithin(meaning, candidate)) {
        logOutside(name, meaning);
        return false;
    }
    value = candidate;
    return true;
}

bool XmlElement::read(const char* name, float& value, Meaning meaning) const {
    return readChecked(name, value, meaning);
}

bool XmlElement::read(const char* name, Ogre::Vector2& value, Meaning meaning) const {
    return readChecked(name, value, meaning);
}

bool XmlElement::read(const char* name, Ogre::Vector3& value, Meaning meaning) const {
    return readChecked(name, value, meaning);
}

bool XmlElement::readRotation(const char* name, Ogre::Quaternion& value) const {
    Ogre::Quaternion candidate = value;
    if (!read(name, candidate))
        return false;
    // Tested before normalising, because a quaternion of length 0 cannot be scaled to length 1.
    if (!isRotation(candidate)) {
        const char* text = attribute(name);
        logOutOfBounds(sourceName(), line(), this->name(), name, text ? String(text) : String(),
                       "a rotation of some length");
        return false;
    }
    // For example, w 2 with the rest 0 becomes w 1, the same rotation.
    candidate.normalise();
    value = candidate;
    return true;
}

// True says only that the attribute was present; the target may still have been set to zero.
template <class T>
bool XmlElement::convert(const char* name, T& value, Meaning meaning) const {
    if (!convert(name, value))
        return false;
    // Also sees the zero that stands for unreadable text. If the meaning's range leaves out zero,
    // that is logged too, and the target stays zero.
    if (!isWithin(meaning, value)) {
        logOutside(name, meaning);
        value = zeroOf<T>();
    }
    return true;
}

template <class T>
bool XmlElement::convert(const char* name, T& value) const {
    const char* text = attribute(name);
    if (!text)
        return false;
    convertText(String(text), value);
    return true;
}

// Picks the parser at compile time. The last branch takes every type not named before it, so a new
// type needs its own branch above that one.
template <class T>
void convertText(const String& text, T& value) {
    std::optional<T> parsed;
    // Flags go through parseBoolWord here, whereas the plain read of a bool uses parseFlag.
    if constexpr (std::is_same_v<T, bool>)
        parsed = parseBoolWord(text);
    else if constexpr (std::is_same_v<T, int>)
        parsed = parseLeadingInt(text);
    else if constexpr (std::is_same_v<T, unsigned int>)
        parsed = parseLeadingUnsigned(text);
    else if constexpr (std::is_same_v<T, float>)
        parsed = parseLeadingFloat(text);
    else if constexpr (std::is_same_v<T, double>)
        parsed = parseLeadingReal(text);
    else if constexpr (std::is_same_v<T, Ogre::Vector2>)
        parsed = parseVector2(text);
    else if constexpr (std::is_same_v<T, Ogre::Vector3>)
        parsed = parseVector3(text);
    else if constexpr (std::is_same_v<T, Ogre::Quaternion>)
        parsed = parseQuaternion(text);
    else
        parsed = parseColour(text);
    // For an int, "12" gives 12 and "abc" gives 0, whatever the target held before.
    value = parsed ? *parsed : zeroOf<T>();
}

// The template bodies are visible only here, so each type that other sources use must be listed;
// one left out fails at link time.
template bool XmlElement::convert(const char*, int&) const;
template bool XmlElement::convert(const char*, unsigned int&) const;
template bool XmlElement::convert(const char*, float&) const;
template bool XmlElement::convert(const char*, double&) const;
template bool XmlElement::convert(const char*, bool&) const;
template bool XmlElement::convert(const char*, Ogre::Vector2&) const;
template bool XmlElement::convert(const char*, Ogre::Vector3&) const;
template bool XmlElement::convert(const char*, Ogre::Quaternion&) const;
template bool XmlElement::convert(const char*, Ogre::ColourValue&) const;
template bool XmlElement::convert(const char*, float&, Meaning) const;
template bool XmlElement::convert(const char*, Ogre::Vector2&, Meaning) const;
template bool XmlElement::convert(const char*, Ogre::Vector3&, Meaning) const;
template void convertText(const String&, int&);
template void convertText(const String&, unsigned int&);
template void convertText(const String&, float&);
template void convertText(const String&, double&);
template void convertText(const String&, bool&);
template void convertText(const String&, Ogre::Vector2&);
template void convertText(const String&, Ogre::Vector3&);
template void convertText(const String&, Ogre::Quaternion&);
template void convertText(const String&, Ogre::ColourValue&);

// An attribute that is present but empty is enough, since the String read accepts empty text.
bool XmlElement::require(const char* name, String& value) const {
    if (read(name, value))
        return true;
    logDataProblem(sourceName(),
                   "line " + std::to_string(line()) + ": <" + this->name() + "> has no " + name + " and is skipped",
                   /*critical=*/false);
    return false;
}

String XmlElement::sourceName() const {
    // TinyXML keeps a document's file name as the document's value. An element that is not
    // attached to a document gives an empty name.
    const TiXmlDocument* document = m_element ? m_element->GetDocument() : nullptr;
    return document ? String(document->Value()) : String();
}

int XmlElement::line() const {
    return m_element ? m_element->Row() : 0;
}

XmlElementRange::iterator& XmlElementRange::iterator::operator++() {
    if (!m_onlyName) {
        m_current = m_current.nextSibling();
        return *this;
    }
    // Steps at least once to leave the current match, then compares tags by their text. Over a, b,
    // a with the filter "a" it goes from the first a past b to the second. The next step gives an
    // empty view, which equals end().
    do {
        m_current = m_current.nextSibling();
    } while (m_current && m_current.name() != m_onlyName);
    return *this;
}

// InsertEndChild stores a copy of the temporary element, so the new view must wrap the returned
// pointer. Unlike the reading view, this class needs an element that is not null.
XmlOutElement XmlOutElement::append(const char* name) {
    return XmlOutElement(m_element->InsertEndChild(TiXmlElement(name))->ToElement());
}

XmlOutElement& XmlOutElement::write(const char* name, const String& text) {
    m_element->SetAttribute(name, text.c_str());
    return *this;
}

XmlOutElement& XmlOutElement::write(const char* name, const char* text) {
    m_element->SetAttribute(name, text);
    return *this;
}

XmlOutElement& XmlOutElement::write(const char* name, int value) {
    return write(name, std::to_string(value));
}

XmlOutElement& XmlOutElement::write(const char* name, unsigned int value) {
    return write(name, std::to_string(value));
}

XmlOutElement& XmlOutElement::writeFixed(const char* name, double value) {
    return write(name, formatFixed(value));
}

XmlOutElement& XmlOutElement::writeGeneral(const char* name, double value) {
    return write(name, formatGeneral(value));
}

XmlOutElement& XmlOutElement::write(const char* name, const Ogre::Vector3& value) {
    return write(name, formatVector(value));
}

} // namespace OrvelEngine::data
