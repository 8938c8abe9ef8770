#pragma once
// Reading and writing the elements of a data file.

#include "OrvelEngine/OvPrerequisites.h"
#include "data/ValueBounds.h"

#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <iterator>

class TiXmlElement;

namespace OrvelEngine::data {

class XmlElementRange;

/// A read-only view of one element of a parsed document; empty when an element was not found.
/// Valid while its document lives. Reading an attribute never changes the target when the
/// attribute is absent.
class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(const TiXmlElement* element) : m_element(element) {}

    explicit operator bool() const { return m_element != nullptr; }
    bool operator==(const XmlElement& other) const { return m_element == other.m_element; }

    /// The element's tag; empty for an empty view.
    String name() const;

    /// The first child element with that tag.
    XmlElement child(const char* name) const;
    /// The next sibling element, whatever its tag.
    XmlElement nextSibling() const;
    /// The first child element with that tag, then every sibling element after it whatever its tag:
    /// the way every list of a data file is walked.
    XmlElementRange childrenFrom(const char* name) const;
    /// Every child element with that tag, in document order.
    XmlElementRange childrenNamed(const char* name) const;

    /// Whether the attribute is present.
    bool has(const char* name) const;
    /// The attribute's whole text; null when it is absent.
    const char* attribute(const char* name) const;

    /// Stream-style reads: the leading value of the attribute (see TextParse.h). False, with the
    /// target unchanged, when the attribute is absent or does not begin with a value of the type.
    bool read(const char* name, int& value) const;
    bool read(const char* name, unsigned int& value) const;
    bool read(const char* name, float& value) const;
    bool read(const char* name, double& value) const;
    /// The integer 0 or 1.
    bool read(const char* name, bool& value) const;
    /// The whole text, also when it is empty.
    bool read(const char* name, String& value) const;
    bool read(const char* name, Ogre::Vector2& value) const;
    bool read(const char* name, Ogre::Vector3& value) const;
    bool read(const char* name, Ogre::Quaternion& value) const;
    bool read(const char* name, Ogre::ColourValue& value) const;
    /// The first white-space-delimited word; a blank value leaves the target unchanged.
    bool readWord(const char* name, String& value) const;
    /// A flag written as a word ("true", "yes", "on", "1" or "false", "no", "off", "0").
    bool readBoolWord(const char* name, bool& value) const;
    /// A flag written as an integer: any leading integer but 0 is true.
    bool readNonZero(const char* name, bool& value) const;

    /// Checked reads: as `read`, and a value that reads but lies outside the range of its meaning (see
    /// ValueBounds.h) also leaves the target unchanged, writes one log line with the file, the line, the element
    /// and the attribute, and gives false.
    bool read(const char* name, float& value, Meaning meaning) const;
    bool read(const char* name, Ogre::Vector2& value, Meaning meaning) const;
    bool read(const char* name, Ogre::Vector3& value, Meaning meaning) const;
    /// A rotation that `isRotation` accepts, normalised.
    bool readRotation(const char* name, Ogre::Quaternion& value) const;

    /// Converting reads: when the attribute is present the target always changes, to the value or,
    /// when the text does not read, to zero (false, the zero vector, black, the identity for a
    /// quaternion; a flag as for `readBoolWord`). Absent: unchanged, false.
    template <class T>
    bool convert(const char* name, T& value) const;
    /// A converting read whose value must lie in the range of its meaning: outside it the target becomes zero as
    /// for text that does not read, with one log line as for a checked read.
    template <class T>
    bool convert(const char* name, T& value, Meaning meaning) const;

    /// For an attribute an element cannot do without: its whole text. When it is absent, logs the
    /// file, the line, the element and the attribute and returns false: the caller skips the element.
    bool require(const char* name, String& value) const;

    /// The one log line of a checked read, for a reader that checks a value it derived from the attribute itself.
    void logOutside(const char* name, Meaning meaning) const;

    /// The file the element came from, for messages.
    String sourceName() const;
    /// The element's line in its file, from 1; 0 when unknown.
    int line() const;

private:
    template <class T>
    bool readChecked(const char* name, T& value, Meaning meaning) const;

    const TiXmlElement* m_element = nullptr;
};

/// The elements of a walk; see `XmlElement::childrenFrom` and `childrenNamed`.
class XmlElementRange {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = XmlElement;
        using difference_type = std::ptrdiff_t;
        using pointer = const XmlElement*;
        using reference = const XmlElement&;

        iterator() = default;
        iterator(XmlElement current, const char* onlyName) : m_current(current), m_onlyName(onlyName) {}
        const XmlElement& operator*() const { return m_current; }
        const XmlElement* operator->() const { return &m_current; }
        iterator& operator++();
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const iterator& other) const { return m_current == other.m_current; }
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        XmlElement m_current;
        const char* m_onlyName = nullptr; // null: every sibling
    };

    XmlElementRange(XmlElement first, const char* onlyName) : m_first(first), m_onlyName(onlyName) {}
    iterator begin() const { return iterator(m_first, m_onlyName); }
    iterator end() const { return iterator(); }
    bool empty() const { return !m_first; }

private:
    XmlElement m_first;
    const char* m_onlyName;
};

/// The converting read of a text that the caller took from an attribute and changed first (a scenario's text
/// replacement): the target becomes the value or, when the text does not read, zero as `XmlElement::convert` says.
template <class T>
void convertText(const String& text, T& value);

/// An element of a document being built for saving. Valid while its document lives.
class XmlOutElement {
public:
    explicit XmlOutElement(TiXmlElement* element) : m_element(element) {}

    /// Adds a child element at the end and returns it.
    XmlOutElement append(const char* name);

    /// Sets an attribute, replacing one of that name. Integers are written in decimal.
    XmlOutElement& write(const char* name, const String& text);
    XmlOutElement& write(const char* name, const char* text);
    XmlOutElement& write(const char* name, int value);
    XmlOutElement& write(const char* name, unsigned int value);
    /// Six decimals, "1.500000".
    XmlOutElement& writeFixed(const char* name, double value);
    /// Six significant digits, "1.5".
    XmlOutElement& writeGeneral(const char* name, double value);
    /// Three numbers of six significant digits separated by blanks.
    XmlOutElement& write(const char* name, const Ogre::Vector3& value);

private:
    TiXmlElement* m_element;
};

} // namespace OrvelEngine::data
