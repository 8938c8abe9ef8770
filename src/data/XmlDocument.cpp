/*
 * Reads XML text into a TinyXML tree, or builds a new one, and hands out element wrappers made
 * from its nodes. Both ways of loading end in parse, which replaces the held tree only on success,
 * so a failed load leaves the earlier document in place. A successful parse or createRoot destroys
 * the previous tree along with the nodes that earlier wrappers were made from. Saving prints the
 * tree to text and leaves replacing the file to saveReplacing.
 */
#include "data/XmlDocument.h"

#include "data/DataLog.h"
#include "data/ResourceLookup.h"
#include "data/SafeSave.h"
#include "data/TextParse.h"

#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace OrvelEngine::data {
namespace {

/// Position just after `terminator` at or after `from`, or the end of the text.
std::size_t skipPast(const std::string& text, std::size_t from, const char* terminator) {
    // Without a terminator the rest of the text is skipped, which ends the caller's scan.
    const std::size_t found = text.find(terminator, from);
    return found == std::string::npos ? text.size() : found + std::char_traits<char>::length(terminator);
}

/// Position just after the '>' that closes a tag opened before `from`; quoted values are passed
/// over. Sets `selfClosing` when the tag ends with "/>".
std::size_t skipTag(const std::string& text, std::size_t from, bool& selfClosing) {
    char quote = 0;
    char previous = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // A slash inside a quoted value does not count, because the closing quote has since
            // overwritten it: a value of "/" right before the '>' leaves the tag open.
            selfClosing = previous == '/';
            return i + 1;
        }
        previous = c;
    }
    selfClosing = false;
    return text.size();
}

/// The path itself when it exists, else a file in the same folder whose name differs only in case.
std::filesystem::path findFile(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return path;
    // A bare file name has an empty parent path, which cannot be listed, so the current folder is
    // named instead.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string wanted = path.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (equalNoCase(entry.path().filename().string(), wanted))
            return entry.path();
    // With no match, or a folder that cannot be listed, the path goes back unchanged and the
    // caller's open fails and logs it.
    return path;
}

} // namespace

bool nestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    std::size_t i = 0;
    while ((i = text.find('<', i)) != std::string::npos) {
        // The longer openings are tested first, since "<!" would also match comments and CDATA and
        // end them at the first '>' inside.
        if (text.compare(i, 4, "<!--") == 0) {
            i = skipPast(text, i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipPast(text, i + 9, "]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            i = skipPast(text, i + 2, "?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            i = skipPast(text, i + 2, ">");
        } else if (text.compare(i, 2, "</") == 0) {
            // Stray closing tags stop at zero; a negative depth would let later elements nest past
            // the limit unnoticed.
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(text, i + 2, ">");
        } else {
            bool selfClosing = false;
            i = skipTag(text, i + 1, selfClosing);
            // Self-closing tags hold nothing and are not counted. With a limit of 2, the third
            // element left open returns true at once.
            if (!selfClosing && ++depth > limit)
                return true;
        }
    }
    return false;
}

XmlDocument::XmlDocument() : m_document(std::make_unique<TiXmlDocument>()) {}
// The destructor and moves are defined here because the header only declares TiXmlDocument, and
// unique_ptr needs the full type to delete it.
XmlDocument::~XmlDocument() = default;
// The source is left without a tree, so it must get one from parse, createRoot or an assignment
// before root, topLevel, text or save is called on it.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::loadResource(const String& name) {
    const Ogre::DataStreamPtr stream = openDataResource(name);
    if (!stream)
        return false;
    return parse(stream->getAsString(), name);
}

bool XmlDocument::loadFile(const String& pathText) {
    const std::filesystem::path path = findFile(std::filesystem::path(withForwardSlashes(pathText)));
    // Binary mode keeps the bytes as stored, with no line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logDataProblem(pathText, "cannot be opened");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), pathText);
}

bool XmlDocument::parse(const std::string& text, const String& sourceName) {
    // The name becomes the document's value, which root puts in its log line.
    auto document = std::make_unique<TiXmlDocument>(sourceName.c_str());
    if (nestsDeeperThan(text, kMaxElementDepth)) {
        logDataProblem(sourceName, "elements nest deeper than " + std::to_string(kMaxElementDepth) + " levels");
        return false;
    }
    document->Parse(text.c_str());
    // Empty text also counts as an error to TinyXML, so an empty file does not load.
    if (document->Error()) {
        logDataProblem(sourceName, String(document->ErrorDesc()) + " at line " + std::to_string(document->ErrorRow()) +
                                       ", column " + std::to_string(document->ErrorCol()));
        return false;
    }
    m_document = std::move(document);
    return true;
}

XmlElement XmlDocument::root(const char* name) const {
    const TiXmlElement* root = m_document->RootElement();
    // The tag is compared with regard to case.
    if (!root || std::string(root->Value()) != name) {
        logDataProblem(m_document->Value(), String("has no root element ") + name);
        return XmlElement();
    }
    return XmlElement(root);
}

XmlElementRange XmlDocument::topLevel(const char* name) const {
    // Unlike with root, a missing tag is not logged.
    return XmlElementRange(XmlElement(m_document->FirstChildElement(name)), name);
}

XmlOutElement XmlDocument::createRoot(const char* name) {
    m_document = std::make_unique<TiXmlDocument>();
    // The declaration goes in first so that it is printed ahead of the root.
    m_document->InsertEndChild(TiXmlDeclaration("1.0", "GB2312", ""));
    // InsertEndChild stores a copy of the temporary and returns that copy, so the wrapper is made
    // from the node the document owns.
    return XmlOutElement(m_document->InsertEndChild(TiXmlElement(name))->ToElement());
}

std::string XmlDocument::text() const {
    TiXmlPrinter printer;
    m_document->Accept(&printer);
    return printer.Str();
}

bool XmlDocument::save(const String& path) const {
    return saveReplacing(path, text());
}

} // namespace OrvelEngine::data
