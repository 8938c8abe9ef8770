/*
 * Builds binary dependence lists by hand, loads them through the manager from a scratch folder and
 * compares the name lists that come back. ListFile appends bytes in the order of its chained
 * calls, load puts them on disk where Ogre can find them, and meshDepends reads the result. One
 * manager serves a whole test, so entries pile up over its loads, and both tests count on that.
 */
#include "OrvelEngine/launcher/OvMiniResDependceManager.h"
#include "TestSupport.h"

#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;

namespace {

/// Writes the dependence-list format by hand.
class ListFile {
public:
    // The cast keeps the bit pattern, so a negative count reaches the file as two's complement: -5
    // becomes FB FF FF FF.
    ListFile& count32(std::int32_t value) { return little(static_cast<std::uint32_t>(value), 4); }
    ListFile& count16(std::int16_t value) { return little(static_cast<std::uint16_t>(value), 2); }
    // The length is the string's full size, zero bytes included. It must stay below 32768 to
    // remain positive in 16 bits.
    ListFile& name(const std::string& text) {
        count16(static_cast<std::int16_t>(text.size()));
        m_bytes += text;
        return *this;
    }
    ListFile& entry(const std::string& owner, const std::vector<std::string>& depends) {
        name(owner).count16(static_cast<std::int16_t>(depends.size()));
        for (const std::string& depend : depends)
            name(depend);
        return *this;
    }
    std::string bytes() const { return m_bytes; }

private:
    // Appends the lowest byte first: 3 with size 4 gives 03 00 00 00.
    ListFile& little(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string m_bytes;
};

class OvMiniResDependceManagerTest : public ::testing::Test {
protected:
    /// Writes the file and loads it; the folder is registered anew so that the group sees the file.
    bool load(const std::string& fileName, const std::string& content) {
        // The file must exist before the folder is added, because Ogre lists a location's files at
        // that moment.
        m_ogre.scratch().write(fileName, content);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const String folder = m_ogre.scratch().path().string();
        groups.removeResourceLocation(folder);
        groups.addResourceLocation(folder, "FileSystem");
        return m_manager.LoadFileMeshDepends(fileName);
    }

    std::vector<String> meshDepends(const String& name) {
        // The marker tells the two outcomes apart: it survives when the manager leaves the vector
        // alone and is gone when a found list replaces it.
        std::vector<String> out{"untouched"};
        m_manager.GetMeshDependsByName(name, out);
        return out;
    }

    // Declared before the manager, so Ogre is set up first and torn down last.
    rktest::OgreRootOnly m_ogre;
    OvMiniResDependceManager m_manager;
};

TEST_F(OvMiniResDependceManagerTest, ReadsBothTablesInFileOrder) {
    // The 3 counts the mesh entries and the 1 the material entries. The explicit length 13 (8 + 1
    // + 4) keeps the zero byte and the text behind it in the string.
    const std::string file = ListFile()
                                 .count32(3)
                                 .entry("hero.mdl", {"hero.skl", "hero_body.dds"})
                                 .entry("Capital.mdl", {"cap.dds"})
                                 .entry("bare.mdl", {})
                                 .count32(1)
                                 .entry("hero/skin", {std::string("skin.dds\0junk", 13)})
                                 .bytes();
    ASSERT_TRUE(load("depends.bin", file));

    EXPECT_EQ(meshDepends("HERO.mdl"), (std::vector<String>{"hero.skl", "hero_body.dds"}));
    // Lookups lower-case the name, so a name stored with capitals is never found; an entry without
    // dependencies leaves no name.
    EXPECT_EQ(meshDepends("Capital.mdl"), (std::vector<String>{"untouched"}));
    EXPECT_EQ(meshDepends("bare.mdl"), (std::vector<String>{"untouched"}));
    std::vector<String> material;
    ASSERT_TRUE(m_manager.GetMaterialDependsByName("hero/skin", material));
    EXPECT_EQ(material, (std::vector<String>{"skin.dds"})); // a name ends at its zero byte
    // The tables are separate: a mesh name is not found among the materials.
    EXPECT_FALSE(m_manager.GetMaterialDependsByName("hero.mdl", material));

    // A second load appends; the file is found whatever the letter case of its name.
    ASSERT_TRUE(m_manager.LoadFileMeshDepends("Depends.BIN"));
    // Duplicates are kept, so two loads of two names give four.
    EXPECT_EQ(meshDepends("hero.mdl"), (std::vector<String>{"hero.skl", "hero_body.dds", "hero.skl", "hero_body.dds"}));
}

TEST_F(OvMiniResDependceManagerTest, FaultyFilesEndTheLoadWithFalse) {
    // A complete mesh table with nothing after it. As a case it fails for want of the second
    // count, yet its entry is looked up at the end.
    const std::string good = ListFile().count32(1).entry("a.mdl", {"a.skl"}).bytes();
    struct Case {
        const char* what;
        std::string content;
        bool loads;
    };
    const Case cases[] = {
        {"both counts 0", ListFile().count32(0).count32(0).bytes(), true},
        {"negative counts mean none", ListFile().count32(-5).count32(-1).bytes(), true},
        {"negative name length", ListFile().count32(1).count16(-1).bytes(), false},
        {"negative dependency length", ListFile().count32(1).name("b.mdl").count16(1).count16(-2).bytes(), false},
        {"name shorter than its length", ListFile().count32(1).count16(40).bytes() + "b.m", false},
        {"no material count", good, false},
        {"empty file", "", false},
        {"huge counts, short file", ListFile().count32(0x7FFFFFFF).entry("c.mdl", {"c.skl"}).bytes(), false},
        {"huge dependency count", ListFile().count32(1).name("d.mdl").count16(0x7FFF).name("d.skl").bytes(), false},
    };
    // Each case gets a file of its own, case0.bin to case8.bin, so a log line can be tied to the
    // case that caused it.
    int index = 0;
    for (const Case& test : cases) {
        const std::string fileName = "case" + std::to_string(index++) + ".bin";
        rktest::LogLines log;
        EXPECT_EQ(load(fileName, test.content), test.loads) << test.what;
        // A faulty file is reported by one line that holds its name, a good file by none.
        EXPECT_EQ(log.countWith({fileName}), test.loads ? 0 : 1) << test.what;
    }
    rktest::LogLines log;
    EXPECT_FALSE(m_manager.LoadFileMeshDepends("missing.bin"));
    EXPECT_EQ(log.countWith({"missing.bin", "not found"}), 1);
    // What was read before a fault stays.
    EXPECT_EQ(meshDepends("a.mdl"), (std::vector<String>{"a.skl"}));
    // The file claims 2147483647 entries but holds one, which is kept although the load then runs
    // out of data.
    EXPECT_EQ(meshDepends("c.mdl"), (std::vector<String>{"c.skl"}));
}

} // namespace
