/*
 * Runs the cases of a unit one after another in a single engine world, and gathers the units of
 * the sweep. The world is started once, prepared once by the caller's function and then lent to
 * every case, so a case has to put back whatever the next one relies on. Set-up and tear-down are
 * called by hand, and when the start fails no case runs and the caller gets false.
 */
#include "SweepWorld.h"

#include "../HarnessTables.h"

#include <OrvelEngine/avatar/OvAvatar.h>
#include <OrvelEngine/avatar/OvAvatarLoader.h>
#include <OrvelEngine/character/OvCharacterManager.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scene/camera/OvCameraShockManager.h>

#include <OgreException.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <thread>

namespace badinput {

namespace {
constexpr int kLoadPasses = 300;
constexpr unsigned int kWalkerKind = 1001;
constexpr unsigned int kWalkMotion = 2;
const Ogre::Vector3 kCrowd(250.0f, 0.0f, 120.0f);
} // namespace

const std::vector<std::string> kMeaningValues = {
    "250",   "720",    "-720", "1000000", "-1000000",   "3e38",        "-3e38",
    "1e-30", "-1e-30", "0",    "-1",      "2147483647", "-2147483648", "4294967295",
};

const std::vector<float> kHostValues = {
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
    0.0f,
    3e38f,
    -3e38f,
};

bool SweepWorld::start() {
    SetUp();
    // SetUp returns nothing, so a failed ASSERT inside it shows only here.
    if (HasFatalFailure())
        return false;
    for (const WrittenTable& table : kWrittenTables)
        addFile(table.file, table.text);
    return true;
}

void SweepWorld::stop() {
    TearDown();
}

OrvelEngine::OvCharacter* SweepWorld::makeWalker(unsigned int id) {
    OrvelEngine::OvCharacter* walker = OrvelEngine::OvCharacterManager::getSingleton().createChar(id, kWalkerKind);
    if (!walker)
        return nullptr;
    const float x = kCrowd.x + static_cast<float>(id) * 2.0f;
    // Walkers stand 2 units apart along x, each at the terrain's height there: id 3 gives x = 250
    // + 6 = 256.
    walker->setPosition(Ogre::Vector3(x, scene->getTerrainHeight(x, kCrowd.z, false), kCrowd.z), true);
    walker->setMotion(kWalkMotion, /*loop=*/true, false, false, false);
    // Up to 300 loader updates, each followed by a sleep of at least 1 ms; a walker still not
    // loaded by then is returned all the same.
    for (int pass = 0; pass < kLoadPasses && walker->getAvatar() && !walker->getAvatar()->isLoaded(); ++pass) {
        OrvelEngine::OvAvatarLoader::getSingleton().update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return walker;
}

bool runInWorld(const std::vector<int>& indexes, CaseLog& log, const std::function<void(SweepWorld&)>& prepare,
                const std::function<void(SweepWorld&, int, CaseLog&)>& each) {
    SweepWorld world;
    if (!world.start())
        return false;
    prepare(world);
    for (int index : indexes) {
        log.begin(index);
        try {
            each(world, index, log);
        } catch (const std::exception& error) {
            log.failed(index, std::string("an exception out of the engine: ") + error.what());
        }
        log.end(index);
    }
    world.stop();
    return true;
}

std::vector<SweepUnit> sweepUnits() {
    std::vector<SweepUnit> units = tableUnits();
    // Elements of an initializer list are const, so `more` is a copy, out of which the units can
    // be moved.
    for (std::vector<SweepUnit> more : {groupRecordUnits(), hostCallUnits()})
        for (SweepUnit& unit : more)
            units.push_back(std::move(unit));
    // Slow units go to the back; the stable form keeps the order within both halves.
    std::stable_partition(units.begin(), units.end(), [](const SweepUnit& unit) { return !unit.slow; });
    return units;
}

} // namespace badinput
