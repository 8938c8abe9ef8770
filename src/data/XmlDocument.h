#pragma once
// A data file as an XML document: loaded from the resource groups or a path, or built and saved.

#include "data/XmlElement.h"

#include <memory>
#include <string>

class TiXmlDocument;

namespace OrvelEngine::data {

/// Deepest element nesting a data file may have; deeper text is refused before it is parsed,
/// since the parser recurses once a level.
constexpr int kMaxElementDepth = 256;

/// Whether the elements of the text nest deeper than `limit`. A rough scan: comments, CDATA,
/// declarations and quoted attribute values are passed over.
bool nestsDeeperThan(const std::string& text, int limit);

/// Owns one parsed or built document. Not copyable. Any thread for a document it alone holds,
/// but loading from the resource groups is host thread only.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    /// Reads a data file through the resource groups (see `openDataResource`) and parses it.
    /// False, with one log line naming the file and the reason, when it is not found, nests too
    /// deep or does not parse.
    bool loadResource(const String& name);
    /// The same for a file path; backslashes separate folders, and a file whose name differs
    /// only in letter case is taken when the exact name does not exist.
    bool loadFile(const String& path);
    /// Parses text; `sourceName` names it in log lines and `XmlElement::sourceName`.
    bool parse(const std::string& text, const String& sourceName);

    /// The root element when it has that tag; otherwise empty, with a log line.
    XmlElement root(const char* name) const;

    /// Every element with that tag directly under the document (a file may hold several top-level elements), in
    /// document order.
    XmlElementRange topLevel(const char* name) const;

    /// Starts a new document for saving: the declaration version "1.0", encoding "GB2312",
    /// and an empty root element of that tag, which is returned.
    XmlOutElement createRoot(const char* name);

    /// The document as text, as it would be saved.
    std::string text() const;
    /// Saves the document over `path` through a temporary file (see `saveReplacing`).
    bool save(const String& path) const;

private:
    std::unique_ptr<TiXmlDocument> m_document;
};

} // namespace OrvelEngine::data
