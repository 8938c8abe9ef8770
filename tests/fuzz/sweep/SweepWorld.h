#pragma once
// The world that a unit of the sweep runs its cases in, inside its child process: the bad-input world started by
// hand rather than by the test framework, with the harness's own tables written beside the village's.

#include "../BadInputWorld.h"
#include "CaseRunner.h"

#include <functional>
#include <string>
#include <vector>

namespace badinput {

class SweepWorld : public BadInputWorld {
public:
    /// Starts the engine, copies the content and writes the harness's tables; false when that fails.
    bool start();
    void stop();
    void TestBody() override {}

    /// One of the village's people near the crowd's spot, dressed and walking.
    OrvelEngine::OvCharacter* makeWalker(unsigned int id);

    using BadInputWorld::addFile;
    using BadInputWorld::camera;
    using BadInputWorld::castEffects;
    using BadInputWorld::clearPeopleAndEffects;
    using BadInputWorld::content;
    using BadInputWorld::frames;
    using BadInputWorld::loadCharacterTables;
    using BadInputWorld::makePeople;
    using BadInputWorld::openVillage;
    using BadInputWorld::playCutScene;
    using BadInputWorld::scene;
    using BadInputWorld::shapeWeatherScene;
    using BadInputWorld::useObjectTables;
};

/// Runs the cases of `indexes` in a started world: `prepare` once, then `each` for every case between the log's
/// begin and end. An exception out of a case is a failure of that case. False when the world does not start.
bool runInWorld(const std::vector<int>& indexes, CaseLog& log, const std::function<void(SweepWorld&)>& prepare,
                const std::function<void(SweepWorld&, int index, CaseLog& log)>& each);

/// The values that each number of a file gets in turn: turns of more than a circle, sizes below zero, magnitudes
/// near a float's limit and of almost none, zero, minus one and the limits of 32-bit whole numbers.
extern const std::vector<std::string> kMeaningValues;
/// The values that each number of a host call gets in turn.
extern const std::vector<float> kHostValues;

/// The units of the whole sweep: every XML table of the village and of the harness, the group records, and the
/// host calls on a live character, camera, group and effect.
std::vector<SweepUnit> tableUnits();
std::vector<SweepUnit> groupRecordUnits();
std::vector<SweepUnit> hostCallUnits();
std::vector<SweepUnit> sweepUnits();

} // namespace badinput
