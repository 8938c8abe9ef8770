// The sweep's file units: each XML table of the village and of the harness, with every number site given every
// meaning value, and the group records with every number given every value. Each damaged file is read through
// the engine's own call and used as the tour uses it.
#include "../HarnessTables.h"
#include "GroupRecordSites.h"
#include "NumberSites.h"
#include "SweepWorld.h"

#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>
#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>
#include <OrvelEngine/scene/group/OvGroup.h>
#include <OrvelEngine/scene/group/OvGroupBinarySerializer.h>
#include <OrvelEngine/scene/group/OvGroupResource.h>
#include <OrvelEngine/shell/ViewManager.h>

#include <OrvelEngine/character/OvCharacterManager.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace badinput {

namespace {
namespace fs = std::filesystem;

/// How a table is used, by the name of its root element.
enum class Use { People, Effects, CutScene, Weather, Objects };

/// The attack of the village's people: its motion events draw trails, start effects and shake the camera.
constexpr unsigned int kAttackMotion = 10;
constexpr int kWalkFrames = 3;
/// Steps of an eighth of a second: an attack's events lie within its first second.
constexpr int kAttackFrames = 8;
constexpr float kAttackStep = 0.125f;
/// Steps of a second over the whole of the village's cut-scene.
constexpr int kCutSceneSteps = 7;
constexpr float kCutSceneStep = 1.0f;
constexpr int kTourActors = 2;
constexpr int kGroupFrames = 3;
// The first two are read from the media directory; groupRecordUnits builds rich.grp itself.
const char* const kGroupRecords[] = {"generated/house_a.grp", "generated/tree_sway.grp", "generated/rich.grp"};

// Binary mode keeps the bytes of a group record as they are on disk. A file that can't be opened
// gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Finds the first '<' that a letter follows, which steps over "<?xml" and "<!--": `<?xml
// version="1.0"?><Efxs>` gives "Efxs". Text without such a tag gives an empty string.
std::string rootElement(const std::string& xml) {
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string::npos) {
        ++at;
        if (at < xml.size() && std::isalpha(static_cast<unsigned char>(xml[at]))) {
            // Without a closing character `end` is npos, and substr then cuts the name at the end
            // of the text.
            const std::size_t end = xml.find_first_of(" \t\r\n/>", at);
            return xml.substr(at, end - at);
        }
    }
    return "";
}

// The root element decides, with the file's extension as a second sign of a weather table.
// Whatever matches nothing, an empty root included, is used as a table of people.
Use useOf(const std::string& file, const std::string& xml) {
    const std::string root = rootElement(xml);
    if (root == "Efxs" || root == "Shocks")
        return Use::Effects;
    if (root == "Scenario" || root == "ScenarioList")
        return Use::CutScene;
    // The size test keeps `size() - 4` from wrapping round on names shorter than the extension.
    if (root == "Weather" || root == "Settings" || (file.size() > 4 && file.compare(file.size() - 4, 4, ".zon") == 0))
        return Use::Weather;
    if (root == "DynamicObjects" || root == "CombinationList" || root == "ViewOptions")
        return Use::Objects;
    return Use::People;
}

/// One damage of a table: a site's number (or every one) given a value.
struct TableCase {
    NumberSite site;
    // Index of one number within a site that holds several, or kEveryComponent to set them all at
    // once.
    int component = kEveryComponent;
    std::string value;
};

// Names a case in the log: a site with several numbers reads like "Element attribute[1]=720" or
// "Element attribute[each]=720", a site with one number has no brackets.
std::string labelOf(const TableCase& damage) {
    std::string label = damage.site.element + " " + damage.site.attribute;
    if (damage.site.components > 1)
        label += damage.component == kEveryComponent ? "[each]" : "[" + std::to_string(damage.component) + "]";
    return label + "=" + damage.value;
}

// The order built here is the numbering of the cases: a label and a case belong together by their
// index. With 14 values, a site of one number gives 14 cases and a site of three gives 14 * (3 +
// 1) = 56.
std::vector<TableCase> tableCases(const std::string& xml) {
    std::vector<TableCase> cases;
    for (const NumberSite& site : numberSites(xml))
        for (const std::string& value : kMeaningValues) {
            if (site.components > 1)
                for (int component = 0; component < site.components; ++component)
                    cases.push_back({site, component, value});
            // For a site with a single number this is its only case per value, since setting
            // component 0 would repeat it.
            cases.push_back({site, kEveryComponent, value});
        }
    return cases;
}

// Loads the character tables again, because the damaged file was written after the world was
// prepared. The people walk first and then attack, so both motions run on the damaged data, and
// all are cleared away before the next case.
void usePeople(SweepWorld& world) {
    world.loadCharacterTables();
    std::vector<OrvelEngine::OvCharacter*> people = world.makePeople();
    world.frames(kWalkFrames);
    for (OrvelEngine::OvCharacter* person : people)
        person->setMotion(kAttackMotion, /*loop=*/false, false, false, false);
    world.castEffects(people);
    world.frames(kAttackFrames, kAttackStep);
    world.clearPeopleAndEffects();
}

// Reads both files whichever of the two is damaged, then lets freshly made people cast the
// effects.
void useEffects(SweepWorld& world) {
    auto& effects = OrvelEngine::OvEffectExSystem::getSingleton();
    effects.LoadXMLFile("Efxs.xml");
    OrvelEngine::OvCameraShockManager::getSingleton().loadXMLFile("Shocks.xml");
    world.castEffects(world.makePeople());
    world.frames(kAttackFrames, kAttackStep);
    world.clearPeopleAndEffects();
    // Templates are read once and kept: the next case reads the file again.
    effects.GetEffectManager()->Clear();
}

// Works out the cases and labels at once but leaves the engine alone until the body is called. The
// body outlives this function, so it captures its data by value.
SweepUnit tableUnit(const std::string& file, const std::string& original) {
    const std::vector<TableCase> cases = tableCases(original);
    const Use use = useOf(file, original);
    SweepUnit unit;
    unit.name = file;
    // sweepUnits puts the units marked here behind all others.
    unit.slow = use == Use::CutScene;
    for (const TableCase& damage : cases)
        unit.labels.push_back(labelOf(damage));
    unit.body = [file, original, cases, use](const std::vector<int>& indexes, CaseLog& log) {
        // Made once per run and shared by its cases; they are released below, after runInWorld has
        // stopped the world.
        auto props = std::make_shared<OrvelEngine::DynamicObjectManager>();
        auto views = std::make_shared<OrvelEngine::ViewManager>();
        const auto prepare = [&](SweepWorld& world) {
            // The weather scene is shaped anew by each case, so it needs neither the village nor
            // its tables.
            if (use == Use::Weather)
                return;
            world.openVillage();
            // No damage has been written yet, so these loads see the tables as they were.
            world.loadCharacterTables();
            OrvelEngine::OvEffectExSystem::getSingleton().LoadXMLFile("Efxs.xml");
            OrvelEngine::OvCameraShockManager::getSingleton().loadXMLFile("Shocks.xml");
        };
        const auto each = [&](SweepWorld& world, int index, CaseLog& caseLog) {
            const TableCase& damage = cases[static_cast<std::size_t>(index)];
            // The damage is applied to `original` and not to the file on disk. So even when a case
            // throws before its file is restored, the next one of this unit carries a single
            // damage.
            world.content.write(file, withNumber(original, damage.site, damage.component, damage.value));
            switch (use) {
            case Use::People:
                usePeople(world);
                break;
            case Use::Effects:
                useEffects(world);
                break;
            case Use::CutScene: {
                const int actors = world.playCutScene(kCutSceneSteps, kCutSceneStep);
                // Only 0 or 1 actors give a notice; a negative count gives none.
                if (actors >= 0 && actors < kTourActors)
                    caseLog.notice(index, "the cut-scene plays with " + std::to_string(actors) +
                                              " of the tour's two actors: its stage follows a null actor");
                break;
            }
            case Use::Weather:
                world.shapeWeatherScene();
                break;
            case Use::Objects:
                world.useObjectTables(*props, *views);
                break;
            }
            // Puts the whole table back, so that anything reading it between two cases finds no
            // damage.
            world.content.write(file, original);
        };
        const bool ran = runInWorld(indexes, log, prepare, each);
        props.reset();
        views.reset();
        return ran;
    };
    return unit;
}

struct RecordCase {
    RecordNumber number;
    int component = kEveryComponent;
    double value = 0.0;
    // The value as it is spelled in kMeaningValues, kept for the label; `value` is the same number
    // parsed.
    std::string text;
};

// Builds the cases for a binary record in the same pattern as tableCases: 14 for a number of one
// component, 56 for one of three.
std::vector<RecordCase> recordCases(const std::string& bytes) {
    std::vector<RecordCase> cases;
    std::vector<std::string> named;
    for (const RecordNumber& number : recordNumbers(bytes)) {
        // A number is later found again by its name alone, so of several that share a name only
        // the first gives cases.
        if (std::find(named.begin(), named.end(), number.name) != named.end())
            continue;
        named.push_back(number.name);
        for (const std::string& text : kMeaningValues) {
            const double value = std::strtod(text.c_str(), nullptr);
            // The second condition skips this loop for numbers of one component, which the line
            // after it covers.
            for (int component = 0; component < number.components && number.components > 1; ++component)
                cases.push_back({number, component, value, text});
            cases.push_back({number, kEveryComponent, value, text});
        }
    }
    return cases;
}

// The counterpart of tableUnit for group records: each case writes one damaged record, reads it
// through the serializer, keeps the group in the scene for a few frames and deletes it.
SweepUnit groupRecordUnit(const std::string& file, const std::string& original) {
    const std::vector<RecordCase> cases = recordCases(original);
    SweepUnit unit;
    unit.name = file;
    for (const RecordCase& damage : cases) {
        std::string label = damage.number.name;
        if (damage.number.components > 1)
            label += damage.component == kEveryComponent ? "[each]" : "[" + std::to_string(damage.component) + "]";
        unit.labels.push_back(label + "=" + damage.text);
    }
    // The bare file name: "generated/tree_sway.grp" gives "tree_sway.grp". Without a slash npos +
    // 1 wraps to 0, which keeps the whole name.
    const std::string name = file.substr(file.find_last_of('/') + 1);
    unit.body = [file, name, original, cases](const std::vector<int>& indexes, CaseLog& log) {
        const auto prepare = [&](SweepWorld& world) {
            world.addFile(file, original);
            world.openVillage();
        };
        const auto each = [&](SweepWorld& world, int index, CaseLog&) {
            const RecordCase& damage = cases[static_cast<std::size_t>(index)];
            world.content.write(file, withRecordNumber(original, damage.number.name, damage.component, damage.value));
            Ogre::SharedPtr<OrvelEngine::OvGroupResource> resource(new OrvelEngine::OvGroupResource("house_a.mdl"));
            OrvelEngine::OvGroupBinarySerializer reader;
            // The reader is asked for the bare name, while the file is written under its full
            // relative path.
            reader.importGroupResource(name, *resource);
            OrvelEngine::OvGroup* group =
                world.scene->createGroupFromResource(resource, "case " + std::to_string(index), "", true);
            // The frames run even when no group came back, so the scene is still exercised after a
            // refused record.
            world.frames(kGroupFrames);
            if (group) {
                group->updateWorldBoundingBox();
                group->getWorldBoundingBox();
                // The group leaves the scene here, so that the next case starts without it.
                world.scene->deleteObj(group);
            }
            world.content.write(file, original);
        };
        return runInWorld(indexes, log, prepare, each);
    };
    return unit;
}
} // namespace

// Takes the XML files at the top level of the media directory, without going into its
// subdirectories, and then the harness's own tables.
std::vector<SweepUnit> tableUnits() {
    std::vector<SweepUnit> units;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(RK_VILLAGE_MEDIA_DIR))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    // The order of a directory iterator is unspecified; sorting gives the units the same order on
    // each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files)
        units.push_back(tableUnit(path.filename().string(), readFile(path)));
    for (const WrittenTable& table : kWrittenTables)
        units.push_back(tableUnit(table.file, table.text));
    return units;
}

std::vector<SweepUnit> groupRecordUnits() {
    std::vector<SweepUnit> units;
    // Needed only while the units are built: each unit keeps its record's bytes in a string of its
    // own.
    rktest::ScratchDir written;
    for (const char* file : kGroupRecords) {
        const std::string name = file;
        const std::string bytes = name.find("rich.grp") != std::string::npos
                                      ? richGroup(written)
                                      : readFile(fs::path(RK_VILLAGE_MEDIA_DIR) / file);
        units.push_back(groupRecordUnit(name, bytes));
    }
    return units;
}

} // namespace badinput
