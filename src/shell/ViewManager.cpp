/*
 * Loads a tree of named view options from XML into one flat map and answers what value an option
 * has in effect. Parsing recurses through the nested elements and records the enclosing option's
 * name, which the lookup later follows upwards. An option switched off thereby switches off those
 * nested in it.
 */
#include "OrvelEngine/shell/ViewManager.h"

#include "data/XmlDocument.h"

template <>
OrvelEngine::ViewManager* Ogre::Singleton<OrvelEngine::ViewManager>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

/// An option missing from the file counts as on.
constexpr int kUnknownOptionValue = 1;

} // namespace

ViewManager::ViewManager() = default;
ViewManager::~ViewManager() = default;

ViewManager& ViewManager::getSingleton() {
    // An instance must exist; getSingletonPtr() can be tested for null instead.
    return *msSingleton;
}
ViewManager* ViewManager::getSingletonPtr() {
    return msSingleton;
}

bool ViewManager::loadXMLFile(const String& fileName) {
    data::XmlDocument document;
    if (!document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("ViewOptions");
    if (!root)
        return false;
    // Cleared only once the file has proved readable, so a failed load keeps the previous options.
    m_options.clear();
    parseChildren(root, String());
    return true;
}

void ViewManager::parseChildren(const data::XmlElement& element, const String& parentName) {
    for (const data::XmlElement child : element.childrenFrom("ViewOption")) {
        ViewOption option;
        parseOption(option, child, parentName);
    }
}

void ViewManager::parseOption(ViewOption& option, const data::XmlElement& element, const String& parentName) {
    // An option without a name is skipped together with its children.
    if (!element.require("Name", option.name))
        return;
    element.read("Value", option.value);
    option.parent = parentName;
    // A repeat of a stored name is dropped with its children. An enclosing option is stored only
    // after its children, so it replaces a nested one of the same name.
    if (m_options.count(option.name))
        return;
    parseChildren(element, option.name);
    m_options[option.name] = option;
}

// Null for an unknown name. The pointer leads into the map and must not be kept across a reload.
const ViewOption* ViewManager::getViewOption(const String& name) const {
    const auto found = m_options.find(name);
    return found == m_options.end() ? nullptr : &found->second;
}

int ViewManager::getOptionValue(const String& name) const {
    const ViewOption* option = getViewOption(name);
    if (!option)
        return kUnknownOptionValue;
    // Walks up the enclosing options; a file can make their names loop, so the walk is bounded.
    const ViewOption* ancestor = option;
    for (std::size_t steps = 0; steps < m_options.size() && !ancestor->parent.empty(); ++steps) {
        ancestor = getViewOption(ancestor->parent);
        if (!ancestor)
            break;
        // An option of value 2 inside one of value 0 yields 0; inside one of value 1 it yields 2.
        if (ancestor->value == 0)
            return 0;
    }
    return option->value;
}

} // namespace OrvelEngine
