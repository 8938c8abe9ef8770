/*
 * Words the log line for a value that was not taken and hands it to logDataProblem as
 * non-critical; a line number of 0 or below is left out.
 */
#include "data/ValueBounds.h"

#include "data/DataLog.h"

namespace OrvelEngine::data {

void logOutOfBounds(const String& file, int line, const String& element, const char* attribute, const String& text,
                    const char* meaningText) {
    String where = line > 0 ? "line " + std::to_string(line) + ": " : String();
    logDataProblem(file,
                   where + "<" + element + "> " + attribute + "=\"" + text + "\" is not " + meaningText +
                       " and is not taken",
                   /*critical=*/false);
}

} // namespace OrvelEngine::data
