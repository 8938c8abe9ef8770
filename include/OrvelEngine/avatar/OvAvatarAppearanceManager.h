#pragma once
// The registry of predefined appearances of every avatar, read from and written to an "AvatarAppearances" file.

#include "OrvelEngine/avatar/OvAvatarAppearance.h"
#include "OrvelEngine/avatar/OvNameOrder.h"

#include <OgreSingleton.h>

#include <map>
#include <vector>

namespace OrvelEngine {

namespace data {
class XmlElement;
}

/// A named list of appearance ids, as editing tools group them.
struct OV_EXPORT OvAvatarAppIDGroup {
    String Name = "new group";
    int SuitID = -1;
    /// Appearance id -> appearance name.
    std::map<unsigned int, String> m_mapIdNames;
};

/// Keeps, for each avatar name (a model family such as a race or a monster kind, letter case ignored), its
/// appearances by id, the groups that name them, and the files they need. Created and destroyed by the singleton
/// manager; host thread only. Not copyable.
class OV_EXPORT OvAvatarAppearanceManager : public Ogre::Singleton<OvAvatarAppearanceManager> {
public:
    using AppearanceMap = std::map<unsigned int, OvAvatarAppearance>;

    OvAvatarAppearanceManager();
    ~OvAvatarAppearanceManager();
    OvAvatarAppearanceManager(const OvAvatarAppearanceManager&) = delete;
    OvAvatarAppearanceManager& operator=(const OvAvatarAppearanceManager&) = delete;

    static OvAvatarAppearanceManager& getSingleton();
    static OvAvatarAppearanceManager* getSingletonPtr();

    /// Replaces the appearances and groups with those of the file, found through the resource groups; the
    /// resource lists of the avatar names it holds are replaced, the others stay. Avatar names are stored in
    /// lower case. Of two appearances with one id in an avatar element the first stays; a later avatar element
    /// of the same name replaces an earlier one, and its group stops at an id the earlier one had. An avatar
    /// without a name is skipped with a log line. False, with everything kept, when the file cannot be read or
    /// parsed or its root is not "AvatarAppearances".
    bool loadXMLFile(const String& fileName);
    /// Writes the appearances that a group names to `path`, through a temporary file. False, with the old file
    /// whole, when any write fails.
    bool saveXMLFile(const String& path);

    /// Merges the stored appearance of (avatar name in any case, id) over `appearance`. False, with it
    /// untouched, when there is none.
    bool queryAppearance(const String& avatarName, unsigned int id, OvAvatarAppearance& appearance);
    /// Stores a copy under the name as given, replacing an appearance of that id.
    void addAppearance(const String& avatarName, unsigned int id, const OvAvatarAppearance& appearance);
    /// Appends a copy to the avatar's groups; nothing for an avatar name that has no group list yet.
    void addAppearanceIDGroup(const String& avatarName, const OvAvatarAppIDGroup& group);
    /// Empties the appearances and the groups; the resource lists stay.
    void clearAppearanceGroups();

    /// The avatar's appearances, or null. Valid until the next load or clear.
    const AppearanceMap* getAppearanceMap(const String& avatarName);
    int get_m_mapAppearanceGroups_size() const { return static_cast<int>(m_mapAppearanceGroups.size()); }
    /// Files needed per avatar name; these names are case-sensitive.
    std::map<String, std::vector<OvAvatarResource>>& getAvatarResourceList() { return m_mapAvatarResources; }
    /// The resource list of exactly that name, created empty when there is none.
    std::vector<OvAvatarResource>& getAvatarResVec(const String& avatarName);

    /// The readers of one section of an "Appearance" element, the steps of loadXMLFile: each fills the
    /// appearance and appends the files it needs to `resources`.
    void parseXMLSkin(const data::XmlElement& element, OvAvatarAppearance& appearance,
                      std::vector<OvAvatarResource>& resources);
    void parseXMLDecoration(const data::XmlElement& element, OvAvatarAppearance& appearance,
                            std::vector<OvAvatarResource>& resources);
    void parseXMLEffectEx(const data::XmlElement& element, OvAvatarAppearance& appearance,
                          std::vector<OvAvatarResource>& resources);
    void parseXMLMaterialOverride(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                  std::vector<OvAvatarResource>& resources);
    void parseXMLDecorationMaterialOverride(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                            std::vector<OvAvatarResource>& resources);
    void parseXMLSkinTexture(const data::XmlElement& element, OvAvatarAppearance& appearance,
                             std::vector<OvAvatarResource>& resources);
    void parseXMLDecorationTexture(const data::XmlElement& element, OvAvatarAppearance& appearance,
                                   std::vector<OvAvatarResource>& resources);
    void parseXMLDecalTexture(const data::XmlElement& element, OvAvatarAppearance& appearance,
                              std::vector<OvAvatarResource>& resources);

private:
    /// Reads one "Avatar" element into the tables.
    void parseAvatar(const data::XmlElement& avatar);

    std::map<String, AppearanceMap, ci_less> m_mapAppearanceGroups;
    std::map<String, std::vector<OvAvatarAppIDGroup>, ci_less> m_mapAppIDGroups;
    std::map<String, std::vector<OvAvatarResource>> m_mapAvatarResources;
};

} // namespace OrvelEngine
