/*
 * Checks that XML files are found and loaded through a resource group, that bad text fails with
 * one telling log line, and that a save replaces a file whole or not at all. The fixture writes
 * its files to a scratch folder before registering it, since Ogre lists a folder when it is added.
 * The save tests need no Ogre root and work on plain paths.
 */
#include "data/ResourceLookup.h"
#include "data/SafeSave.h"
#include "data/XmlDocument.h"

#include "TestSupport.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using OrvelEngine::String;
using OrvelEngine::data::XmlDocument;
using OrvelEngine::data::XmlElement;

namespace {

/// Nesting that overflows the parser's stack when nothing bounds it.
constexpr int kAbsurdDepth = 100000;

/// An Ogre root with a resource group over a scratch folder of data files.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_files.write("Tables/Characters.XML", "<Characters><Character Id='3'/></Characters>");
        m_files.write("broken.xml", "<Characters><Character></Characters>");
        // None of these tags is closed, so the depth limit has to stop the parse before the
        // missing end tags come into play.
        std::string deep;
        for (int i = 0; i < kAbsurdDepth; ++i)
            deep += "<a>";
        m_files.write("deep.xml", deep);
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(m_files.path().string(), "FileSystem",
                                                                       "DataTest", /*recursive=*/true);
        Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup("DataTest");
    }

    // Declared first, so the root exists before the folder and the log catcher and is destroyed
    // after them.
    rktest::OgreRootOnly m_ogre;
    rktest::ScratchDir m_files;
    rktest::LogLines m_log;
};

TEST_F(DataFiles, FoundWhateverTheCaseAndSeparators) {
    // The last name has no folder part, so it is found by file name alone in the recursively
    // indexed group.
    for (const char* name :
         {"Tables/Characters.XML", "tables/characters.xml", "Tables\\characters.xml", "CHARACTERS.xml"}) {
        XmlDocument document;
        ASSERT_TRUE(document.loadResource(name)) << name;
        int id = 0;
        document.root("Characters").child("Character").read("Id", id);
        EXPECT_EQ(id, 3) << name;
    }
    XmlDocument missing;
    EXPECT_FALSE(missing.loadResource("Weapons.xml"));
    EXPECT_EQ(m_log.countWith({"Weapons.xml", "not found"}), 1);
}

TEST_F(DataFiles, BadTextFailsWithOneLineNamingFileAndReason) {
    XmlDocument broken;
    EXPECT_FALSE(broken.loadResource("broken.xml"));
    EXPECT_EQ(m_log.countWith({"broken.xml", "line 1"}), 1);

    XmlDocument deep;
    EXPECT_FALSE(deep.loadResource("deep.xml"));
    EXPECT_EQ(m_log.countWith({"deep.xml", "nest deeper"}), 1);

    // The quoted ">" and the tag inside the comment would mislead a depth count that merely looks
    // at angle brackets. The innermost c lies one level below the limit and the text still parses,
    // so self-closing elements do not use up depth.
    std::string nested;
    for (int i = 0; i < OrvelEngine::data::kMaxElementDepth; ++i)
        nested += "<a x='>'><!-- <b> --><c/>";
    for (int i = 0; i < OrvelEngine::data::kMaxElementDepth; ++i)
        nested += "</a>";
    XmlDocument deepest;
    EXPECT_TRUE(deepest.parse(nested, "deepest.xml"));
    // One more enclosing element takes the same text just past the limit.
    EXPECT_FALSE(deepest.parse("<a>" + nested + "</a>", "deepest.xml"));
}

// Asking for a root of another name gives an element that tests false and logs the file and the
// wanted name. The document stays usable, and asking for its real root then works.
TEST_F(DataFiles, WrongRootAndMissingRequiredAttributeAreLogged) {
    XmlDocument document;
    ASSERT_TRUE(document.parse("<Other><Item/></Other>", "table.xml"));
    EXPECT_FALSE(document.root("Characters"));
    EXPECT_EQ(m_log.countWith({"table.xml", "Characters"}), 1);

    const XmlElement item = document.root("Other").child("Item");
    String name = "kept";
    EXPECT_FALSE(item.require("Name", name));
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(m_log.countWith({"table.xml", "line 1", "Item", "Name"}), 1);
}

TEST(SafeSave, WritesDeclarationAndReadsBack) {
    rktest::ScratchDir folder;
    XmlDocument out;
    OrvelEngine::data::XmlOutElement root = out.createRoot("Efxs");
    root.append("Efx").write("Id", -1).write("Name", "\xBB\xF0\xC7\xF2"); // GBK bytes pass through
    const String path = (folder.path() / "efx.xml").string();
    ASSERT_TRUE(out.save(path));

    const std::string text = folder.read("efx.xml");
    // rfind from position 0 can match at the very start only, so this is a starts-with test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"GB2312\" ?>", 0), 0u) << text;
    XmlDocument in;
    ASSERT_TRUE(in.loadFile(path));
    const XmlElement efx = in.root("Efxs").child("Efx");
    unsigned id = 0;
    efx.read("Id", id);
    EXPECT_EQ(id, 0xFFFFFFFFu);
    EXPECT_STREQ(efx.attribute("Name"), "\xBB\xF0\xC7\xF2");

    XmlDocument byOtherCase;
    // On disk the file is efx.xml; loadFile finds it although the path spells it in capitals.
    EXPECT_TRUE(byOtherCase.loadFile((folder.path() / "EFX.XML").string()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left";
}

TEST(SafeSave, FailedSaveKeepsTheOldFileWhole) {
    rktest::ScratchDir folder;
    const std::string old = "<Old/>";
    const String path = folder.write("table.xml", old).string();

    // Files may not grow past a few bytes, so the write of the new content fails midway.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // The default action of SIGXFSZ ends the process. Ignored, the signal lets the oversized write
    // fail with an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = previous;
    // Only the soft limit is lowered, so the process may raise it again afterwards. The 4096 bytes
    // saved below run far past these 16.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool saved = OrvelEngine::data::saveReplacing(path, std::string(4096, 'x'));
    // Restored before any check, because failure messages may go to a file too, and before the
    // signal handler, so no write meets the limit with the default action back.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(folder.read("table.xml"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary left";

    EXPECT_FALSE(OrvelEngine::data::saveReplacing((folder.path() / "absent/t.xml").string(), "x"));
    // A folder that is not empty stands where the file should go: the save has to fail and leave
    // its content alone.
    std::filesystem::create_directories(folder.path() / "busy/inner");
    EXPECT_FALSE(OrvelEngine::data::saveReplacing((folder.path() / "busy").string(), "x"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "busy/inner"));
}

} // namespace
