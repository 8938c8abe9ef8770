// The Characters loader (finding the file, parsing it and filling the table) against a bare TinyXML parse of the
// same text, per character.
#include "RatioReporter.h"

#include <OrvelEngine/character/OvCharacterManager.h>

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// Compares loading a generated table of 10,000 characters through the engine's manager with a
// plain TinyXML parse of the same text. The shared setup, built on first use, writes the text to a
// temporary folder known to Ogre and also keeps it in memory for the parser. Both benchmarks
// report the same number of units, so their times can be compared per character.
constexpr int kCharacters = 10000;
/// Each kind has a few equipment parts, as the game's kinds do.
constexpr int kTagPointsPerCharacter = 3;

// Ids run from 1 without gaps, so each entry is distinct, while avatar names and appearances
// repeat: id 107 gets Villager_7 and appearance 2.
std::string charactersText() {
    std::ostringstream text;
    text << "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<Characters>\n";
    for (int id = 1; id <= kCharacters; ++id) {
        text << "  <Character Id=\"" << id << "\" ClassTag=\"npc\" AvatarName=\"Villager_" << id % 50
             << "\" CharacterName=\"\xb4\xe5\xc3\xf1" << id << "\" AppearanceID=\"" << id % 7
             << "\" BoundsRadius=\"0.6 1.8 0.8\" BoundsOffset=\"0 0 0\" Scale=\"1.05\" ArmorType=\"2\" MiniID=\"3\">\n";
        for (int point = 1; point <= kTagPointsPerCharacter; ++point)
            text << "    <TagPoint Id=\"" << point << "\" Type=\"part\" Name=\"slot" << point << "\" Default=\""
                 << 3000 + point << "\" />\n";
        text << "  </Character>\n";
    }
    text << "</Characters>\n";
    return text.str();
}

/// A folder with the Characters file that the resource groups search, and an engine manager to load it.
struct TableSetup {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    TableSetup() : folder(std::filesystem::temp_directory_path() / ("rk-bench-tables-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        text = charactersText();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its folder is added below. Binary mode keeps the bytes as they are.
        std::ofstream(folder / "Characters.xml", std::ios::binary) << text;
        // Comes before Root, which would otherwise create a log manager of its own.
        logs = std::make_unique<Ogre::LogManager>();
        logs->createLog((folder / "ogre.log").string(), /*defaultLog=*/true, /*debuggerOutput=*/false);
        root = std::make_unique<Ogre::Root>("", "", "");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder.string(), "FileSystem");
    }
    ~TableSetup() {
        // Taken down in reverse order of need: the manager while Ogre still runs, the log last.
        // The folder follows once the log file in it is closed.
        manager.reset();
        root.reset();
        logs.reset();
        // Takes the error instead of an exception, which must not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::string text;
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<OrvelEngine::OvCharacterManager> manager = std::make_unique<OrvelEngine::OvCharacterManager>();
};

TableSetup& setup() {
    static TableSetup instance;
    return instance;
}

void BM_table_load(benchmark::State& state) {
    OrvelEngine::OvCharacterManager& manager = *setup().manager;
    for (auto _ : state) {
        const bool loaded = manager.loadXMLFile("Characters.xml");
        benchmark::DoNotOptimize(loaded);
    }
    // Every iteration loads the same ids again, so the table must still hold exactly 10,000
    // entries at the end. A failed load or piled-up entries fail the run instead of giving a
    // misleading time.
    if (manager.getCharacterDescList().size() != static_cast<std::size_t>(kCharacters))
        state.SkipWithError("the table does not hold every character");
    state.counters[rkbench::kUnitsCounter] = kCharacters;
}
BENCHMARK(BM_table_load)->Unit(benchmark::kMillisecond);

void BM_table_parse_tinyxml(benchmark::State& state) {
    const std::string& text = setup().text;
    for (auto _ : state) {
        // Built and destroyed inside the loop, so freeing the tree is part of the time.
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.RootElement());
    }
    state.counters[rkbench::kUnitsCounter] = kCharacters;
}
BENCHMARK(BM_table_parse_tinyxml)->Unit(benchmark::kMillisecond);

// These names carry no real_time suffix because the benchmarks are registered without
// UseRealTime().
const bool kRatios = [] {
    rkbench::addRatio("table_load", "BM_table_load", "BM_table_parse_tinyxml", 1.5);
    return true;
}();

} // namespace

RK_BENCHMARK_MAIN()
