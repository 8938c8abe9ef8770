/*
 * Finds the texture index for a material name. GetMaterial first reads the script files not seen
 * before, which fill one map from material to texture name, and then looks that texture up among
 * those registered. The lookup is made on each call, so a texture added later is found by the next
 * one. Texture names ignore case; material names do not.
 */
#include "EffectScripts.h"

#include "EffectTemplate.h"

#include <rk/render/CManualObject.h>
#include <rk/render/CTexMgr.h>

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreStringConverter.h>

namespace OrvelEffect {

namespace {

const char* const kScriptPattern = "*.efxm";

String lowerCased(String name) {
    Ogre::StringUtil::toLowerCase(name);
    return name;
}

} // namespace

void EffectTextures::add(const String& name, CTexture* texture) {
    // A null texture takes the name out, so the map holds no null pointers.
    if (texture)
        m_byName[lowerCased(name)] = texture;
    else
        m_byName.erase(lowerCased(name));
}

CTexture* EffectTextures::find(const String& name) const {
    const auto found = m_byName.find(lowerCased(name));
    return found == m_byName.end() ? nullptr : found->second;
}

bool parseMaterialScript(const String& text, std::map<String, String>& materials, String& error) {
    return readScriptLines(
        text,
        [&materials](const std::vector<String>& words) {
            // The line "material Fire flame" maps Fire to flame, and "material Fire" alone maps it
            // to an empty name.
            if (words[0] != "material" || words.size() < 2 || words.size() > 3)
                return false;
            materials.try_emplace(words[1], words.size() == 3 ? words[2] : String());
            return true;
        },
        error);
}

// An unknown material or texture is no error: the result carries the name, and textureIndex keeps
// its initial value.
SMaterial EffectScriptLoader::GetMaterial(const String& name) {
    readNewScripts();
    SMaterial material;
    material.materialName = name;
    const auto found = m_materials.find(name);
    if (found != m_materials.end() && !found->second.empty())
        if (const CTexture* texture = m_textures.find(found->second))
            material.textureIndex = texture->GetIndex();
    return material;
}

void EffectScriptLoader::clear() {
    m_materials.clear();
    m_scriptsRead.clear();
}

void EffectScriptLoader::readNewScripts() {
    Ogre::ResourceGroupManager* groups = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!groups)
        return;
    for (const String& group : groups->getResourceGroups()) {
        const Ogre::StringVectorPtr fileNames = groups->findResourceNames(group, kScriptPattern);
        // Marked as read before it is opened, so a failing script is not tried again until clear.
        // The file name alone is the key: the same name in a second group is skipped.
        for (const String& fileName : *fileNames)
            if (m_scriptsRead.insert(fileName).second)
                readScript(fileName, group);
    }
}

void EffectScriptLoader::readScript(const String& fileName, const String& group) {
    String text, error;
    try {
        text = Ogre::ResourceGroupManager::getSingleton().openResource(fileName, group)->getAsString();
    } catch (const Ogre::Exception& failure) {
        error = failure.getDescription();
    }
    if (error.empty() && parseMaterialScript(text, m_materials, error))
        return;
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Effect script " + fileName + " is not read whole: " + error);
}

} // namespace OrvelEffect
