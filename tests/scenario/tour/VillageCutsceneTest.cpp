// The village tour's cut-scene stage on a damaged copy of the village: damaged content fails the stage with a reason,
// it never ends the program.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A copy of the built village (its program, media and plug-in list) whose cut-scene file `damage` rewrites.
class DamagedVillage {
public:
    template <class Damage>
    explicit DamagedVillage(Damage damage) {
        const fs::path built(RK_VILLAGE_DIR);
        fs::create_directories(m_copy.path() / "bin");
        fs::copy(built, village(), fs::copy_options::recursive);
        fs::copy_file(built.parent_path() / "plugins.cfg", m_copy.path() / "bin" / "plugins.cfg");
        const fs::path cutscene = village() / "cutscene_gate.xml";
        const std::string damaged = damage(readFile(cutscene));
        std::ofstream(cutscene, std::ios::binary | std::ios::trunc) << damaged;
    }

    /// Plays one stage of the tour; the exit status as std::system gives it, and what the program printed.
    int playStage(const std::string& stage, std::string& output) const {
        const fs::path printed = m_copy.path() / "output.txt";
        // As the tour is run under the address checker: the GL driver unloaded at exit leaves leaks that it cannot
        // name, so only memory errors count.
        const std::string command =
            "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" '" + (village() / "village").string() + "' --tour '" +
            (m_copy.path() / "tour").string() + "' --stage " + stage + " >'" + printed.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        output = readFile(printed);
        return status;
    }

private:
    fs::path village() const { return m_copy.path() / "bin" / "village"; }

    rktest::ScratchDir m_copy;
};

TEST(VillageCutscene, ACutSceneWhoseActorsMatchNoKeyFrameFailsTheStage) {
    // Every actor's id changed, so that no key frame names an actor of the cast.
    const DamagedVillage village([](const std::string& xml) {
        return std::regex_replace(xml, std::regex(R"(<Actor Id="[0-9]+")"), R"(<Actor Id="250")");
    });
    std::string output;
    const int status = village.playStage("cutscene", output);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("stage cutscene failed: the cut-scene has no traveller"), std::string::npos) << output;
}

} // namespace
