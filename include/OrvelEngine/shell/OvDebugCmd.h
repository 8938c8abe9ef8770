#pragma once
// A debug command line, split into its name and parameters.

#include "OrvelEngine/OvPrerequisites.h"

#include <vector>

namespace OrvelEngine {

/// A debug command line split into a name and its parameters at tabs, newlines and spaces.
/// Runs of delimiters, and delimiters at either end, make no empty tokens.
class OV_EXPORT OvDebugCmd {
public:
    explicit OvDebugCmd(const String& line);

    /// The first token; empty when the line has none.
    const String& getCmdName() const;
    /// The number of tokens after the name; 0 when there are fewer than two tokens.
    int getParamCount() const;
    /// The token after the name at position `i` (0-based); empty outside 0 to getParamCount() - 1.
    const String& getParam(int i) const;

protected:
    void parseCommand(const String& line);

    std::vector<String> m_tokens;
};

} // namespace OrvelEngine
