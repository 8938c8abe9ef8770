// The process-wide list of scenario files by scenario id.
#include "OrvelEngine/scenario/OvScenarioController.h"

#include "data/XmlDocument.h"

namespace OrvelEngine {

std::map<unsigned int, String> OvScenarioController::s_scenarioFileList;

bool OvScenarioController::loadScenarioFileListXml(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("ScenarioList");
    if (!root)
        return false;
    // The old list is dropped only after the new document has loaded and shown its root, so a
    // failed load leaves the earlier entries in place.
    s_scenarioFileList.clear();
    for (const data::XmlElement entry : root.childrenNamed("Scenario")) {
        unsigned int id = 0;
        String file;
        entry.convert("Id", id);
        entry.read("FileName", file);
        // An entry needs an id above 0 and a file name. When an id comes twice, try_emplace keeps
        // the first file.
        if (id > 0 && !file.empty())
            s_scenarioFileList.try_emplace(id, file);
    }
    return true;
}

// The reference points into the list or to a static empty string for an unknown id. One into the
// list is good only until the next load clears it.
const String& OvScenarioController::getScenarioFileById(unsigned int id) {
    static const String kNone;
    const auto at = s_scenarioFileList.find(id);
    return at == s_scenarioFileList.end() ? kNone : at->second;
}

} // namespace OrvelEngine
