/*
 * Reads effect templates from text files and keeps them by name. The library's find loads a file
 * on first use and parses it line by line through readScriptLines, which is also open to other
 * script formats by way of its callback. A template is kept only if the whole text reads, it names
 * at least one particle system, and Ogre knows each of those.
 */
#include "EffectTemplate.h"

#include <OgreIteratorWrapper.h>
#include <OgreLogManager.h>
#include <OgreMovableObject.h>
#include <OgreParticleSystemManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreStringConverter.h>

#include <sstream>

namespace OrvelEffect {

namespace {

const char* const kTemplateExtension = ".efx2";

// The whole word must be a number: "2.5s" yields 2.5 but leaves the "s" unread, so it fails.
bool readNumber(const String& word, float& out) {
    std::istringstream stream(word);
    stream >> out;
    return !stream.fail() && stream.eof();
}

// Takes a name, then optionally an offset, then optionally a scale. "system Spark 0 1.5 0 2" gives
// offset (0, 1.5, 0) and scale 2; parts left out keep their defaults.
bool readSystem(const std::vector<String>& words, EffectTemplate::System& system) {
    if (words.size() != 2 && words.size() != 5 && words.size() != 6)
        return false;
    system.particleTemplate = words[1];
    if (words.size() >= 5 && !(readNumber(words[2], system.offset.x) && readNumber(words[3], system.offset.y) &&
                               readNumber(words[4], system.offset.z)))
        return false;
    return words.size() < 6 || readNumber(words[5], system.scale);
}

bool readLine(const std::vector<String>& words, EffectTemplate& out) {
    const String& key = words[0];
    if (key == "system") {
        EffectTemplate::System system;
        if (!readSystem(words, system))
            return false;
        // System lines add up, whereas a repeated line of another key replaces the earlier value.
        out.systems.push_back(system);
        return true;
    }
    if (words.size() != 2)
        return false;
    if (key == "life")
        return readNumber(words[1], out.life) && out.life >= 0.0f;
    if (key == "linger")
        return readNumber(words[1], out.linger) && out.linger >= 0.0f;
    if (key == "attack") {
        if (words[1] != "0" && words[1] != "1")
            return false;
        out.attack = words[1] == "1";
        return true;
    }
    if (key == "snap") {
        if (words[1] == "none")
            out.snap = EffectTemplate::Snap::None;
        else if (words[1] == "ground")
            out.snap = EffectTemplate::Snap::Ground;
        else if (words[1] == "water")
            out.snap = EffectTemplate::Snap::Water;
        else
            return false;
        return true;
    }
    return false;
}

void logFailure(const String& name, const String& reason) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Effect template " + name + " is not used: " + reason);
}

} // namespace

// Stops at the first line the callback refuses. The callback always gets at least one word, the
// first of them not empty, so it may read words[0] unchecked.
bool readScriptLines(const String& text, const std::function<bool(const std::vector<String>&)>& readLine,
                     String& error) {
    std::istringstream lines(text);
    String line;
    // Blank and comment lines are counted too, so the number in the error matches the file.
    for (int number = 1; std::getline(lines, line); ++number) {
        const String::size_type comment = line.find('#');
        if (comment != String::npos)
            line.resize(comment);
        // Ogre splits a blank line into one empty word.
        const std::vector<String> words = Ogre::StringUtil::split(line, " \t\r");
        if (words.empty() || words[0].empty())
            continue;
        if (!readLine(words)) {
            error = "line " + std::to_string(number) + " does not read";
            return false;
        }
    }
    return true;
}

bool parseEffectTemplate(const String& text, EffectTemplate& out, String& error) {
    // Parsed into a local value, so that `out` is untouched on failure.
    EffectTemplate read;
    if (!readScriptLines(
            text, [&read](const std::vector<String>& words) { return readLine(words, read); }, error))
        return false;
    if (read.systems.empty()) {
        error = "no particle system";
        return false;
    }
    out = read;
    return true;
}

const EffectTemplate* EffectTemplateLibrary::find(const String& name) {
    const auto known = m_templates.find(name);
    if (known != m_templates.end())
        return known->second.get();
    // The entry is made empty before loading and stays so on the failures below, so a later find
    // returns null without reading or logging again.
    std::unique_ptr<EffectTemplate>& entry = m_templates[name];
    const String fileName = name + kTemplateExtension;
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceExistsInAnyGroup(fileName)) {
        logFailure(name, "no file " + fileName);
        return nullptr;
    }
    const String group = groups.findGroupContainingResource(fileName);
    auto read = std::make_unique<EffectTemplate>();
    String error;
    if (!parseEffectTemplate(groups.openResource(fileName, group)->getAsString(), *read, error)) {
        logFailure(name, error);
        return nullptr;
    }
    // One missing particle template refuses the whole effect here, before anything is built from
    // it.
    for (const EffectTemplate::System& system : read->systems)
        if (!Ogre::ParticleSystemManager::getSingleton().getTemplate(system.particleTemplate)) {
            logFailure(name, "no particle template " + system.particleTemplate);
            return nullptr;
        }
    entry = std::move(read);
    // The template has its own allocation, so this pointer stays valid as more entries are added.
    return entry.get();
}

} // namespace OrvelEffect
