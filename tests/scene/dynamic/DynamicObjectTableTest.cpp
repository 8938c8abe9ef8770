/*
 * Exercises the XML table behind DynamicObjectManager: reading attributes into DynamicObjectDesc,
 * looking templates up by id, and writing the table out again. Files pass through the put and
 * saved helpers of the fixture, and the tests look at the parsed descriptions without creating any
 * object. A missing attribute takes a default, while one that is present but unusable reads as
 * zero, so the two cases give different results. The round trip ties both halves together, because
 * what saveXMLFile writes has to load again unchanged.
 */
#include "TableFiles.h"

#include <OrvelEngine/scene/dynamic/DynamicObjectManager.h>

#include <gtest/gtest.h>

using OrvelEngine::DynamicObjectDesc;
using OrvelEngine::DynamicObjectManager;

namespace {

class DynamicObjectTableTest : public rktest::TableFiles {
protected:
    DynamicObjectManager objects;
};

// Rows for the reading rules: one before the first Object, a repeated id, two rows with id 0, old
// file extensions, a corner with too few numbers, and an event with no attributes.
const char* const kChests = R"(<?xml version="1.0" encoding="GB2312" ?>
<DynamicObjects>
    <Note Id="1"/>
    <Object Id="5" Name="chest" Group="box.grp" BiGroup="open.mesh" CanInteract="0" BiAniFile="open.skeleton"
            AiAniLoop="7" BiEfxId="-1" MinCorner="1 2" MaxCorner="1 2 3" NiScale="2.5" AiEfxPos="0.5 1 -2">
        <StateChangeEvent StateFrom="0" StateTo="1" EfxId="12" EfxBind="Lid" SoundFile="creak.wav"/>
        <StateChangeEvent/>
    </Object>
    <Object Id="5" Name="second chest"/>
    <Door Id="0" Name="door"/>
    <Object Id="0" Name="gate"/>
</DynamicObjects>)";

TEST_F(DynamicObjectTableTest, ReadsEachAttributeAsItsKindAndKeepsTheFirstOfAnId) {
    put("objects.xml", kChests);
    ASSERT_TRUE(objects.loadXMLFile("objects.xml"));
    // Only 5 and 0 are left of five rows: Note 1 is skipped, the second 5 is dropped and both id 0
    // rows share one entry.
    EXPECT_EQ(objects._getDynamicObjectDescMap().size(), 2u);

    const DynamicObjectDesc* chest = objects.getDynamicObjectDesc(5);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->Name, "chest");
    // The extensions grp and mesh are both turned into mdl, and skeleton into skl, while the file
    // is read.
    EXPECT_EQ(chest->Group, "box.mdl");
    EXPECT_EQ(chest->BiGroup, "open.mdl");
    EXPECT_EQ(chest->BiAniFile, "open.skl");
    EXPECT_FALSE(chest->CanInteract);
    // Any number other than zero would do; the file has 7.
    EXPECT_TRUE(chest->AiAniLoop);
    // This attribute is missing from the row and defaults to true.
    EXPECT_TRUE(chest->BiAniLoop);
    // The -1 of the file wraps round to the largest unsigned 32-bit value.
    EXPECT_EQ(chest->BiEfxId, 4294967295u);
    // "1 2" lacks a third number, so the whole vector is zero and the two readable numbers are not
    // used.
    EXPECT_EQ(chest->MinCorner, Ogre::Vector3::ZERO);
    EXPECT_EQ(chest->MaxCorner, Ogre::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(chest->NiScale, 2.5f);
    EXPECT_FLOAT_EQ(chest->AiScale, 1.0f);
    EXPECT_EQ(chest->AiEfxPos, Ogre::Vector3(0.5f, 1, -2));
    ASSERT_EQ(chest->StateChangeEvent.size(), 2u);
    EXPECT_EQ(chest->StateChangeEvent[0].EfxId, 12);
    EXPECT_EQ(chest->StateChangeEvent[0].EfxBind, "Lid");
    EXPECT_EQ(chest->StateChangeEvent[0].SoundFile, "creak.wav");
    const auto& blank = chest->StateChangeEvent[1];
    // An event without attributes gets 3 for both states, no effect and the bind node Scene_Root.
    EXPECT_EQ(blank.StateFrom, 3);
    EXPECT_EQ(blank.StateTo, 3);
    EXPECT_EQ(blank.EfxId, 0);
    EXPECT_EQ(blank.EfxBind, "Scene_Root");
    EXPECT_TRUE(blank.SoundFile.empty());

    // An element of another name after the first Object is read, and a later id 0 replaces an earlier one.
    ASSERT_NE(objects.getDynamicObjectDesc(0), nullptr);
    EXPECT_EQ(objects.getDynamicObjectDesc(0)->Name, "gate");
    // Id 7 is not in the table, so the lookup falls back to template 0.
    EXPECT_EQ(objects.getDynamicObjectDesc(7), objects.getDynamicObjectDesc(0));
}

TEST_F(DynamicObjectTableTest, NumbersOutsideTheirMeaningReadAsTextThatDoesNotRead) {
    put("objects.xml", R"(<DynamicObjects>
        <Object Id="1" MinCorner="0 3e38 0" MaxCorner="1 1 1" BiScale="3e38" AiScale="-3e38" NiScale="1e-30"
                BiEfxScale="0" AiEfxScale="-2" BiEfxPos="1 2 1e7" NiEfxPos="-1e6 0 1e6"/>
    </DynamicObjects>)");
    ASSERT_TRUE(objects.loadXMLFile("objects.xml"));
    const DynamicObjectDesc* desc = objects.getDynamicObjectDesc(1);
    ASSERT_NE(desc, nullptr);
    // One component out of range spoils the whole vector, although the other two are fine.
    EXPECT_EQ(desc->MinCorner, Ogre::Vector3::ZERO);
    EXPECT_EQ(desc->MaxCorner, Ogre::Vector3(1, 1, 1));
    // Unusable scales become 0, not the 1 that a missing attribute gives. This holds for 3e38,
    // -3e38 and 1e-30 alike.
    EXPECT_EQ(desc->BiScale, 0.0f);
    EXPECT_EQ(desc->AiScale, 0.0f);
    EXPECT_EQ(desc->NiScale, 0.0f);
    EXPECT_EQ(desc->BiEfxScale, 0.0f);
    EXPECT_EQ(desc->AiEfxScale, -2.0f) << "a mirror is a scale";
    EXPECT_EQ(desc->BiEfxPos, Ogre::Vector3::ZERO);
    // The limit is inclusive: 1e6 is accepted here, while 1e7 above turned its vector to zero.
    EXPECT_EQ(desc->NiEfxPos, Ogre::Vector3(-1e6f, 0, 1e6f)) << "the world's edge is in it";
}

TEST_F(DynamicObjectTableTest, UnknownIdWithoutTemplateZeroIsNull) {
    put("objects.xml", R"(<DynamicObjects><Object Id="5"/></DynamicObjects>)");
    ASSERT_TRUE(objects.loadXMLFile("objects.xml"));
    EXPECT_EQ(objects.getDynamicObjectDesc(7), nullptr);
    EXPECT_TRUE(objects.getDynamicObjectDesc(5)->StateChangeEvent.empty());
}

TEST_F(DynamicObjectTableTest, BadFilesLeaveTheTableAsItWas) {
    put("objects.xml", R"(<DynamicObjects><Object Id="5"/></DynamicObjects>)");
    ASSERT_TRUE(objects.loadXMLFile("objects.xml"));
    // Three ways to fail: an element that is never closed, a wrong root, and a file that is not
    // there. Both written files carry id 6, which would show in the table if rows were stored
    // before the check.
    put("broken.xml", "<DynamicObjects><Object Id=\"6\">");
    put("other.xml", R"(<Objects><Object Id="6"/></Objects>)");
    EXPECT_FALSE(objects.loadXMLFile("broken.xml"));
    EXPECT_FALSE(objects.loadXMLFile("other.xml"));
    EXPECT_FALSE(objects.loadXMLFile("missing.xml"));
    EXPECT_EQ(objects._getDynamicObjectDescMap().size(), 1u);
}

TEST_F(DynamicObjectTableTest, SavesTheFixedLayout) {
    DynamicObjectDesc desc;
    desc.Id = 2;
    desc.Name = "chest";
    desc.Group = "box.mdl";
    // The largest unsigned value must come out as -1, the form it has in table files.
    desc.BiEfxId = 4294967295u;
    // The float nearest to 1.005 lies slightly below it, so two decimals give 1.00 and not 1.01.
    desc.MaxCorner = Ogre::Vector3(1.005f, -0.5f, 2);
    desc.StateChangeEvent.push_back({0, 1, 12, "Lid", "creak.wav"});
    objects._getDynamicObjectDescMap()[2] = desc;
    const std::string text = saved("saved.xml", [&](const std::string& path) { return objects.saveXMLFile(path); });
    // The text is compared byte by byte, which fixes the attribute order, the indentation in steps
    // of three spaces, two decimals for vectors and six for scales. A change to any of these fails
    // here.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<DynamicObjects>\n"
                    "   <Object Id=\"2\" Name=\"chest\" Group=\"box.mdl\" CanInteract=\"1\" BiAniFile=\"\" "
                    "BiAniLoop=\"1\" AiAniFile=\"\" AiAniLoop=\"0\" BiEfxId=\"-1\" AiEfxId=\"0\" "
                    "MinCorner=\"0.00 0.00 0.00\" MaxCorner=\"1.00 -0.50 2.00\" NiAniFile=\"\" NiAniLoop=\"1\" "
                    "NiEfxId=\"0\" BiScale=\"1.000000\" AiScale=\"1.000000\" NiScale=\"1.000000\" "
                    "BiEfxScale=\"1.000000\" AiEfxScale=\"1.000000\" NiEfxScale=\"1.000000\" "
                    "BiEfxPos=\"0.00 0.00 0.00\" AiEfxPos=\"0.00 0.00 0.00\" NiEfxPos=\"0.00 0.00 0.00\" "
                    "BiGroup=\"\" AiGroup=\"\" NiGroup=\"\">\n"
                    "      <StateChangeEvent StateFrom=\"0\" StateTo=\"1\" EfxId=\"12\" EfxBind=\"Lid\" "
                    "SoundFile=\"creak.wav\" />\n"
                    "   </Object>\n</DynamicObjects>\n");
    // The parent folder does not exist, and the failed write must be reported.
    EXPECT_FALSE(objects.saveXMLFile((files.path() / "no such folder" / "saved.xml").string()));
}

TEST_F(DynamicObjectTableTest, SavedNamesWithQuotesAndAmpersandsLoadAgain) {
    put("objects.xml", kChests);
    ASSERT_TRUE(objects.loadXMLFile("objects.xml"));
    // Holds both kinds of quote, angle brackets and an ampersand, which would break the attribute
    // if they were written unescaped.
    objects._getDynamicObjectDescMap()[5].Name = "Tom's \"big\" <chest> & co";
    objects._getDynamicObjectDescMap()[5].StateChangeEvent[0].SoundFile = "a&b.wav";
    saved("saved.xml", [&](const std::string& path) { return objects.saveXMLFile(path); });

    // This has to be a copy, as the load rewrites the manager's own map. The reference taken
    // afterwards shows the new content.
    const DynamicObjectManager::DescMap before = objects._getDynamicObjectDescMap();
    ASSERT_TRUE(objects.loadXMLFile("saved.xml"));
    const DynamicObjectManager::DescMap& after = objects._getDynamicObjectDescMap();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.at(5).Name, before.at(5).Name);
    EXPECT_EQ(after.at(5).StateChangeEvent[0].SoundFile, "a&b.wav");
    EXPECT_EQ(after.at(5).Group, "box.mdl");
    EXPECT_EQ(after.at(5).BiEfxId, before.at(5).BiEfxId);
    // 0.5, 1 and -2 fit into two decimals, so they survive the text form exactly; finer values
    // would be rounded.
    EXPECT_EQ(after.at(5).AiEfxPos, before.at(5).AiEfxPos);
    EXPECT_EQ(after.at(5).StateChangeEvent.size(), 2u);
    EXPECT_TRUE(after.at(0).NiAniLoop);
}

} // namespace
