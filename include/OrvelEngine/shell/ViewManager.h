#pragma once
// View options: named switches of what the game shows, read from a file and arranged in a tree.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreSingleton.h>

#include <map>

namespace OrvelEngine {

namespace data {
class XmlElement;
}

/// One named switch of what the game shows.
struct OV_EXPORT ViewOption {
    String name;
    /// The enclosing option's name; empty for a top-level option.
    String parent;
    /// 0 when the file gives none.
    int value = 0;
};

/// The view options of a "ViewOptions" file, arranged in a tree: an option counts as off whenever
/// an option it is nested in is off. Created and destroyed by the host; host thread only.
class OV_EXPORT ViewManager : public Ogre::Singleton<ViewManager> {
public:
    ViewManager();
    ~ViewManager();
    ViewManager(const ViewManager&) = delete;
    ViewManager& operator=(const ViewManager&) = delete;

    static ViewManager& getSingleton();
    static ViewManager* getSingletonPtr();

    /// Replaces the options with those of the file, found through the resource groups. Of two
    /// options with one name the first stays, with its nested options; an option without a name
    /// is skipped with its nested options. False, with the options kept, when the file cannot be
    /// read or parsed or its root is not "ViewOptions".
    bool loadXMLFile(const String& fileName);

    /// Reads one option element and the options nested in it, which are stored first.
    void parseOption(ViewOption& option, const data::XmlElement& element, const String& parentName);

    /// The option of that name, or null. Valid until the next load.
    const ViewOption* getViewOption(const String& name) const;

    /// 1 for an option the file does not have; 0 when an enclosing option is 0; otherwise the
    /// option's value. An enclosing option missing from the file counts as on.
    int getOptionValue(const String& name) const;

private:
    /// Reads the first "ViewOption" child of `element` and every sibling element after it.
    void parseChildren(const data::XmlElement& element, const String& parentName);

    std::map<String, ViewOption> m_options;
};

} // namespace OrvelEngine
