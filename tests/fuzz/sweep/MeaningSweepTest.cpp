// Numbers that read but mean nonsense: every number of every table and group record, and every number a host
// hands to a live object, given values of the wrong meaning; nothing may crash, hang or trip a sanitizer.
//
// The tests run a fixed short run of it. RK_SWEEP=whole runs the whole sweep instead (scripts/sweep.sh does),
// RK_SWEEP_ONLY=<text> keeps the units whose name holds the text, RK_SWEEP_SHARD=<k>/<n> keeps every n-th of them
// from the k-th on (counting from 0), and RK_SWEEP_LOG_DIR keeps the children's output.
#include "CaseRunner.h"
#include "GroupRecordSites.h"
#include "NumberSites.h"
#include "SweepWorld.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace badinput {

namespace {

struct ChosenCase {
    const char* unit;
    const char* label;
};

// The fixed run: a few cases of each kind of bound that the engine must hold, from the tables, the group records
// and the host calls, chosen from few units, as each unit starts an engine of its own.
const ChosenCase kFixedRun[] = {
    {"cutscene_gate.xml", "CameraFovy FovyTo=250"},
    {"cutscene_gate.xml", "CameraArrange Fovy=720"},
    {"cutscene_gate.xml", "CameraMove MoveTo[2]=250"},
    {"cutscene_gate.xml", "CameraMove ToDir[0]=720"},
    {"cutscene_gate.xml", "EfxArrange Scale=3e38"},
    {"cutscene_gate.xml", "StagePropArrange Rot[each]=1e-30"},
    {"cutscene_gate.xml", "StagePropArrange Rot[each]=0"},
    {"cutscene_gate.xml", "ActorArrange Pos[0]=-3e38"},
    {"cutscene_gate.xml", "TimeLine FrameCount=2147483647"},
    {"cutscene_gate.xml", "Actor Id=250"},
    {"Shocks.xml", "Shock Frequency=3e38"},
    {"objects.xml", "Object MinCorner[1]=1000000"},
    {"objects.xml", "Object BiScale=1e-30"},
    {"objects.xml", "Object MaxCorner[each]=-3e38"},
    {"generated/rich.grp", "node orientation[each]=1e-30"},
    {"generated/rich.grp", "board width=3e38"},
    {"generated/rich.grp", "play speed=-1"},
    {"host calls: character", "startParabolaSlip speed inf"},
    {"host calls: character", "setScale nan"},
    {"host calls: character", "setMoveSpeed, then moveTo 3e+38"},
    {"host calls: camera", "arc setDistance nan"},
    {"host calls: camera", "scene setDefaultCameraFovy 3e+38"},
    {"host calls: camera", "arc setYawSpeed inf"},
    {"host calls: effect", "effect node SetScale(v, v, v) 3e+38"},
};

bool listed(const ChosenCase* begin, const ChosenCase* end, const std::string& unit, const std::string& label) {
    return std::any_of(begin, end,
                       [&](const ChosenCase& chosen) { return unit == chosen.unit && label == chosen.label; });
}

/// A unit of more cases than this is run as several, so that shards side by side share the work.
constexpr std::size_t kCasesAPart = 100;

/// The unit as parts of at most kCasesAPart cases each, named by their first and last case.
std::vector<SweepUnit> inParts(const SweepUnit& unit) {
    if (unit.labels.size() <= kCasesAPart)
        return {unit};
    std::vector<SweepUnit> parts;
    for (std::size_t first = 0; first < unit.labels.size(); first += kCasesAPart) {
        SweepUnit part = unit;
        const std::size_t end = std::min(first + kCasesAPart, unit.labels.size());
        part.name += " (cases " + std::to_string(first) + " to " + std::to_string(end - 1) + ")";
        for (std::size_t i = first; i < end; ++i)
            part.chosen.push_back(static_cast<int>(i));
        parts.push_back(std::move(part));
    }
    return parts;
}

std::string fromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    return text ? text : "";
}

/// The units with only the fixed run's cases chosen; `missing` gets each chosen case that the
/// sweep does not have.
std::vector<SweepUnit> fixedRun(std::vector<std::string>& missing) {
    std::vector<SweepUnit> units;
    for (SweepUnit& unit : sweepUnits()) {
        for (std::size_t i = 0; i < unit.labels.size(); ++i)
            if (listed(std::begin(kFixedRun), std::end(kFixedRun), unit.name, unit.labels[i]))
                unit.chosen.push_back(static_cast<int>(i));
        if (!unit.chosen.empty())
            units.push_back(std::move(unit));
    }
    for (const ChosenCase& chosen : kFixedRun) {
        const auto has = [&](const SweepUnit& unit) {
            return unit.name == chosen.unit &&
                   std::find(unit.labels.begin(), unit.labels.end(), chosen.label) != unit.labels.end();
        };
        if (std::none_of(units.begin(), units.end(), has))
            missing.push_back(std::string(chosen.unit) + " | " + chosen.label);
    }
    return units;
}

SweepOutcome run(const std::vector<SweepUnit>& units, const SweepLimits& limits) {
    rktest::ScratchDir scratch;
    const std::string kept = fromEnvironment("RK_SWEEP_LOG_DIR");
    return runIsolated(units, limits, kept.empty() ? scratch.path().string() : kept, std::cerr);
}

TEST(MeaningSweep, FixedRunOfBoundsHolds) {
    std::vector<SweepUnit> units;
    if (fromEnvironment("RK_SWEEP") == "whole") {
        const std::string only = fromEnvironment("RK_SWEEP_ONLY");
        int shard = 0, shards = 1;
        std::sscanf(fromEnvironment("RK_SWEEP_SHARD").c_str(), "%d/%d", &shard, &shards);
        int number = 0;
        for (const SweepUnit& whole : sweepUnits())
            for (SweepUnit& unit : inParts(whole))
                if ((only.empty() || unit.name.find(only) != std::string::npos) &&
                    number++ % std::max(shards, 1) == shard)
                    units.push_back(std::move(unit));
    } else {
        std::vector<std::string> missing;
        units = fixedRun(missing);
        EXPECT_TRUE(missing.empty()) << "chosen cases that the sweep does not have: "
                                     << ::testing::PrintToString(missing);
    }
    const SweepOutcome outcome = run(units, limitsFromEnvironment());
    std::cout << describe(outcome) << std::flush;
    EXPECT_GT(outcome.cases, 0);
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.size() << " failures, listed above";
}

TEST(MeaningSweep, NumbersAreFoundByTheirValues) {
    const std::string xml = R"(<?xml version="1.0"?><!-- <Note A="1"/> -->
<Root Version="2"><Item Name="gate" Pos="1 2.5 -3" Rot="1,0,0,0" Word="nan" Id="7"/><Item Pos="4 5 6" Id='8'/></Root>)";
    const std::vector<NumberSite> sites = numberSites(xml);
    std::vector<std::string> found;
    for (const NumberSite& site : sites)
        found.push_back(site.element + " " + site.attribute + " " + std::to_string(site.components));
    EXPECT_EQ(found, (std::vector<std::string>{"Root Version 1", "Item Pos 3", "Item Rot 4", "Item Id 1"}));
    const std::string one = withNumber(xml, sites[1], 1, "3e38");
    EXPECT_NE(one.find(R"(Pos="1 3e38 -3")"), std::string::npos);
    EXPECT_NE(one.find(R"(Pos="4 3e38 6")"), std::string::npos);
    const std::string every = withNumber(xml, sites[2], kEveryComponent, "0");
    EXPECT_NE(every.find(R"(Rot="0,0,0,0")"), std::string::npos);
    EXPECT_NE(withNumber(xml, sites[3], kEveryComponent, "-1").find("Id='-1'"), std::string::npos);
    EXPECT_NE(every.find(R"(<Note A="1"/>)"), std::string::npos) << "a comment is no table";
}

TEST(MeaningSweep, GroupRecordNumbersAreFoundByTheLayout) {
    rktest::ScratchDir folder;
    const std::string bytes = richGroup(folder);
    std::vector<std::string> names;
    for (const RecordNumber& number : recordNumbers(bytes))
        names.push_back(number.name);
    EXPECT_EQ(names, (std::vector<std::string>{"animation type", "play speed", "node position", "node orientation",
                                               "node scale", "node position", "node orientation", "node scale",
                                               "board offset", "board width", "board height", "board kind",
                                               "effect scale", "effect depth bias"}));
    const std::string changed = withRecordNumber(bytes, "node scale", 2, 3e38);
    const std::vector<RecordNumber> numbers = recordNumbers(changed);
    float read = 0.0f;
    std::memcpy(&read, changed.data() + numbers[4].offset + 8, sizeof read);
    EXPECT_EQ(read, 3e38f);
    EXPECT_EQ(changed.size(), bytes.size());
}

TEST(MeaningSweep, ACrashOrAHangIsOneFailedCaseAndTheRunGoesOn) {
    SweepUnit unit;
    unit.name = "harness";
    unit.labels = {"whole", "fault", "after the fault", "hang", "abort", "exception"};
    unit.body = [](const std::vector<int>& indexes, CaseLog& log) {
        for (int index : indexes) {
            log.begin(index);
            if (index == 1)
                ::raise(SIGSEGV);
            if (index == 3)
                ::pause();
            if (index == 4)
                std::abort();
            if (index == 5)
                log.failed(index, "an exception out of the engine");
            log.end(index);
        }
        return true;
    };
    SweepLimits limits;
    limits.caseSeconds = 1;
    const SweepOutcome outcome = run({unit}, limits);
    EXPECT_EQ(outcome.cases, 6);
    std::vector<std::string> failed;
    for (const CaseFailure& failure : outcome.failures)
        failed.push_back(failure.label);
    EXPECT_EQ(failed, (std::vector<std::string>{"fault", "hang", "abort", "exception"}));
    ASSERT_EQ(outcome.failures.size(), 4u);
    EXPECT_NE(outcome.failures[1].what.find("hang"), std::string::npos);
    EXPECT_FALSE(outcome.failures[1].frames.empty()) << "a hang names no frames";
    EXPECT_NE(outcome.failures[0].what.find("signal"), std::string::npos) << outcome.failures[0].what;
    EXPECT_FALSE(outcome.failures[2].frames.empty()) << "an abort names no frames";
}

} // namespace
} // namespace badinput
