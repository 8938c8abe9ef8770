/*
 * Splits a console line at blanks, tabs and newlines into a command name and its parameters. "set
 * fog 3" gives the name "set" and two parameters, "fog" at 0 and "3" at 1; runs of delimiters make
 * no empty tokens.
 */
#include "OrvelEngine/shell/OvDebugCmd.h"

namespace OrvelEngine {
namespace {

constexpr const char* kDelimiters = "\t\n ";

// Static, so that the getters can return a reference to it when there is no such token.
const String& emptyText() {
    static const String empty;
    return empty;
}

} // namespace

OvDebugCmd::OvDebugCmd(const String& line) {
    parseCommand(line);
}

void OvDebugCmd::parseCommand(const String& line) {
    String::size_type start = line.find_first_not_of(kDelimiters);
    while (start != String::npos) {
        const String::size_type end = line.find_first_of(kDelimiters, start);
        // For the last token end is npos: substr then takes the rest of the line, and the next
        // search finds nothing and ends the loop.
        m_tokens.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(kDelimiters, end);
    }
}

const String& OvDebugCmd::getCmdName() const {
    return m_tokens.empty() ? emptyText() : m_tokens.front();
}

int OvDebugCmd::getParamCount() const {
    return m_tokens.size() < 2 ? 0 : static_cast<int>(m_tokens.size()) - 1;
}

const String& OvDebugCmd::getParam(int i) const {
    if (i < 0 || i >= getParamCount())
        return emptyText();
    return m_tokens[static_cast<std::size_t>(i) + 1];
}

} // namespace OrvelEngine
