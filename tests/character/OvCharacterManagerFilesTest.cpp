/*
 * Writes small XML tables into a scratch folder, loads them through a character manager and checks
 * what it keeps of repeated, missing and unreadable values. Most tests then save the table, look
 * for fragments in the text, load the saved file into the same manager and save again. The second
 * text must equal the first, so whatever a load normalises has to be settled by the first save.
 * The rules for duplicates differ between tables: in some the first entry stays, in others the
 * last. The final test covers loads and saves that fail.
 */
#include "OrvelEngine/character/OvCharacterManager.h"

#include "TableFiles.h"

using namespace OrvelEngine;

namespace {

/// "Old Zhang" in GBK.
const char* const kGbkName = "\xc0\xcf\xd5\xc5";

class CharacterFiles : public rktest::TableFiles {
protected:
    // Takes a pointer to one of the manager's save methods and wraps it as the callback that saved
    // expects, so that one helper serves every kind of table.
    template <class Save>
    std::string savedWith(const std::string& name, Save save) {
        return saved(name, [&](const std::string& path) { return (m_manager.*save)(path); });
    }
    // GoogleTest builds a new fixture for each test, so no table carries over from one test to
    // another.
    OvCharacterManager m_manager;
};

TEST_F(CharacterFiles, CharactersKeepTheirQuirks) {
    // The name is spliced in between two raw literals because escapes are not interpreted inside a
    // raw literal, and its bytes must reach the file unchanged.
    put("Characters.xml", std::string(R"(<Characters>
        <Character Id="1001" AvatarName="NPC_Guard" CharacterName=")") +
                              kGbkName + R"(" ClassTag="guard" AppearanceID="2"
            BoundsRadius="0.6 1.8 0.8" HasSkeleton="false" FollowGround="true" FaceToWhenTalk="0" Scale="abc"
            ArmorType="x3" DiffuseAlpha="inf">
          <TagPoint Id="1" Name="weapon" Type="hand" Default="3001"/>
          <Other Id="1" Name="weapon2" Type="hand"/>
          <TagPoint Id="2" Name="no type"/>
        </Character>
        <Character Id="1001" AvatarName="second"/>
        <Character Id="5" AvatarName="plain" HasSkeleton="0" BoundsOffset="1 2"/>
        <Character Id="6" ClassTag="no avatar"/>
      </Characters>)");
    // Asked for in another letter case than the file was put under; the load has to succeed all
    // the same.
    ASSERT_TRUE(m_manager.loadXMLFile("characters.xml"));
    // Four elements leave two entries: the second 1001 is dropped in favour of the first, and kind
    // 6 has no avatar name.
    EXPECT_EQ(m_manager.getCharacterDescList().size(), 2u);
    const OvCharacterDesc* guard = m_manager.getCharacterDesc(1001);
    ASSERT_NE(guard, nullptr);
    // The avatar name is lowered in case, while the display name below keeps its bytes.
    EXPECT_EQ(guard->AvatarName, "npc_guard");
    EXPECT_EQ(guard->CharacterName, kGbkName);
    EXPECT_EQ(guard->BoundsRadius, Ogre::Vector3(0.6f, 1.8f, 0.8f));
    // The radius is taken over the ground plane only: the root of 0.6² + 0.8² is 1.0, and the
    // height of 1.8 has no part in it.
    EXPECT_FLOAT_EQ(guard->BoundingRadius, 1.0f);
    // Half the height of 1.8, so the bounds stand on the character's origin.
    EXPECT_FLOAT_EQ(guard->BoundsCenter.y, 0.9f);
    EXPECT_TRUE(guard->HasSkeleton); // "false" is no stream flag
    EXPECT_TRUE(guard->FollowGround);
    EXPECT_FALSE(guard->FaceToWhenTalk);
    // Unreadable text gives a scale of 1 here, and the infinite alpha below also ends as 1, unlike
    // the armour type, which becomes 0.
    EXPECT_EQ(guard->Scale, 1.0f);
    EXPECT_EQ(guard->ArmorType, 0); // converted: unreadable text gives 0
    EXPECT_EQ(guard->DiffuseAlpha, 1.0f);
    ASSERT_EQ(guard->TagPoints.size(), 1u); // the later Id 1 replaces; one without Type is skipped
    // The replacing element is called Other, so the children are taken whatever their tag. Nothing
    // is merged from the replaced one: its default of 3001 is gone.
    EXPECT_EQ(guard->TagPoints.at(1).Name, "weapon2");
    EXPECT_EQ(guard->TagPoints.at(1).Default, 0u);

    const OvCharacterDesc* plain = m_manager.getCharacterDesc(5);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->HasSkeleton);
    EXPECT_EQ(plain->BoundsOffset, Ogre::Vector3::ZERO); // two numbers convert to zero
    // With no size in the file the radius is a plain 0.5, not one worked out from the default size
    // on the next line.
    EXPECT_EQ(plain->BoundingRadius, 0.5f);
    EXPECT_EQ(plain->BoundsRadius, Ogre::Vector3(0.5f, 1.0f, 0.5f));
    EXPECT_EQ(m_manager.getCharacterDesc(6), nullptr);

    const std::string text = savedWith("out.xml", &OvCharacterManager::saveXMLFile);
    EXPECT_NE(text.find(R"(<Character Id="5" ClassTag="" AvatarName="plain" CharacterName="" AppearanceID="0" )"
                        R"(BoundsRadius="0.5 1 0.5" BoundsOffset="0 0 0" HasSkeleton="0" />)"),
              std::string::npos);
    // No HasSkeleton stands between these attributes, although kind 5 has it: a skeleton flag that
    // is true is left out.
    EXPECT_NE(text.find(R"(BoundsRadius="0.6 1.8 0.8" BoundsOffset="0 0 0" FaceToWhenTalk="0" FollowGround="1">)"),
              std::string::npos);

    // Read back: the same table, but that the bounds radius of a kind without a size now comes from the size.
    ASSERT_TRUE(m_manager.loadXMLFile("out.xml"));
    // The save wrote the default size of 0.5 1 0.5, so the load now finds one and computes the
    // root of 0.25 + 0.25, about 0.707.
    EXPECT_FLOAT_EQ(m_manager.getCharacterDesc(5)->BoundingRadius, std::sqrt(0.5f));
    // The changed radius does not show in the text, because only the size is written.
    EXPECT_EQ(savedWith("again.xml", &OvCharacterManager::saveXMLFile), text);
}

TEST_F(CharacterFiles, EquipmentsCarryTrailIdsAndWingsOverride) {
    put("Equipments.xml", R"(<Equipments>
        <Equipment1 AvatarName="Human" AppearanceId="3001" WeaponType="2" Name="sword">
          <TagPoints SlashId="7" SlashType="1"><TagPoint Name="hilt"/><TagPoint Name="tip"/></TagPoints>
          <TagPoints><TagPoint Name="guard"/><TagPoint Id="1"/></TagPoints>
          <TagPoints SlashId="9"/>
        </Equipment1>
        <Equipment1 AvatarName="Human" AppearanceId="3001" Name="duplicate"/>
        <Equipment1 AvatarName="Human" AppearanceId="4" Name="wing to be"/>
      </Equipments>)");
    put("Wings.xml", R"(<Equipments><Avatar Name="Human"><Equipment1 AppearanceId="4">
          <Motions DefaultMotionId="3"><Motion Id="1" AniName="flap"/></Motions></Equipment1></Avatar>
          <Avatar><Equipment1 AppearanceId="6"><Motions DefaultMotionId="2"/></Equipment1></Avatar></Equipments>)");
    ASSERT_TRUE(m_manager.loadXMLFile_Weapon("Equipments.xml"));
    const OvEquipmentDesc* sword = m_manager.getEquipmentDesc("Human", 3001);
    ASSERT_NE(sword, nullptr);
    // Unlike the avatar names of characters, this key keeps its letter case and is compared
    // exactly.
    EXPECT_EQ(m_manager.getEquipmentDesc("human", 3001), nullptr);
    // Of two entries with the same avatar and appearance the first one stays.
    EXPECT_EQ(sword->Name, "sword");
    ASSERT_EQ(sword->TagPoints.size(), 2u); // the empty one is dropped
    // This group names no SlashId and takes over the 7 of the group before it.
    EXPECT_EQ(sword->TagPoints[1].SlashId, 7u);
    // The point that has an Id but no Name is left out.
    EXPECT_EQ(sword->TagPoints[1].Names, (std::vector<String>{"guard"}));

    const std::string text = savedWith("out.xml", &OvCharacterManager::saveXMLFile_Weapon);
    EXPECT_NE(text.find(R"(<TagPoints SlashId="7" SlashType="1">)"), std::string::npos);
    // Points are numbered by position when saved; the source gave this one no Id at all.
    EXPECT_NE(text.find(R"(<TagPoint Id="1" Name="tip" />)"), std::string::npos);
    ASSERT_TRUE(m_manager.loadXMLFile_Weapon("out.xml"));
    EXPECT_EQ(savedWith("again.xml", &OvCharacterManager::saveXMLFile_Weapon), text);

    ASSERT_TRUE(m_manager.loadXMLFile_WingMotion("wings.xml"));
    // Loading the wings adds to the equipment table instead of replacing it. Only the entry with
    // the same key is overwritten, which costs it its name, and the sword stays.
    EXPECT_EQ(m_manager.getEquipmentDesc("Human", 4)->Name, "");
    EXPECT_EQ(m_manager.getEquipmentDesc("Human", 3001)->Name, "sword");
    ASSERT_NE(m_manager.getWingMotionDesc("Human", 4), nullptr);
    EXPECT_EQ(m_manager.getWingMotionDesc("Human", 4)->DefaultMotionId, 3u);
    EXPECT_EQ(m_manager.getWingMotionDesc("Human", 5), nullptr);
    // An avatar without a name is kept under the empty name.
    ASSERT_NE(m_manager.getWingMotionDesc("", 6), nullptr);
    EXPECT_EQ(m_manager.getWingMotionDesc("", 6)->DefaultMotionId, 2u);
    // A wing entry also creates an equipment entry under the same key, even where there was none.
    EXPECT_NE(m_manager.getEquipmentDesc("", 6), nullptr);
}

TEST_F(CharacterFiles, WeaponMotionsAndLevels) {
    put("WeaponMotions.xml", R"(<Equipments>
        <Equipment1 AvatarName="sword" WeaponType="1"><Motions DefaultMotionId="9"><Motion Id="1"/></Motions></Equipment1>
        <Equipment1 AvatarName="sword" WeaponType="2">
          <Motions DefaultMotionId="5"><Motion Id="4"/></Motions>
          <Motions><Motion Id="1" DescName="swing" AniName="atk1" File="sword_atk.skeleton" WaitMotionEnd="true"
              FitTargetDist="no" NoScalingBones="a,,b"/><Motion Id="1" AniName="second"/></Motions>
        </Equipment1>
      </Equipments>)");
    ASSERT_TRUE(m_manager.loadXMLFile_WeaponMotion("WeaponMotions.xml"));
    const OvEquipMotionDesc* set = m_manager.getEquipMotionDesc("sword");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->WeaponType, 2u);      // the last set of a name stays
    // The default of 5 and motion 4 stood in the first Motions element, and neither survives the
    // second.
    EXPECT_EQ(set->DefaultMotionId, 0u); // and only its last Motions counts
    ASSERT_EQ(set->Motions.size(), 1u);
    const OvEquipMotion& swing = set->Motions.at(1);
    // Within one Motions element the first motion of an id stays, the reverse of the rule for
    // whole sets.
    EXPECT_EQ(swing.AniName, "atk1");
    EXPECT_EQ(swing.File, "sword_atk.skl");
    // Here the word "true" counts as set, and "no" for FitTargetDist is saved as 0 further down.
    EXPECT_TRUE(swing.WaitMotionEnd);
    // The empty piece between the commas is dropped from the list only; the original text is kept
    // beside it and saved as it was.
    EXPECT_EQ(swing.NoScalingBoneList, (std::vector<String>{"a", "b"}));

    const std::string text = savedWith("out.xml", &OvCharacterManager::saveXMLFile_WeaponMotion);
    EXPECT_NE(text.find(R"(<Motion Id="1" DescName="swing" AniName="atk1" File="sword_atk.skl" WaitMotionEnd="1" )"
                        R"(LockFaceTarget="0" FitTargetDist="0" NoScalingBones="a,,b" />)"),
              std::string::npos);
    ASSERT_TRUE(m_manager.loadXMLFile_WeaponMotion("out.xml"));
    EXPECT_EQ(savedWith("again.xml", &OvCharacterManager::saveXMLFile_WeaponMotion), text);

    put("Avatars.xml", R"(<Avatars><Avatar AvatarID="1"><Level LevelNum="1" AppearanceId="10"/>
        <Level LevelNum="1" AppearanceId="11"/><Level LevelNum="2" AppearanceId="12"/></Avatar>
        <Avatar AvatarID="1"><Level LevelNum="3" AppearanceId="13"/></Avatar></Avatars>)");
    ASSERT_TRUE(m_manager.loadXMLFile_WeaponSpec("Avatars.xml"));
    ASSERT_NE(m_manager.getEquipmentSpec(1), nullptr);
    // The second avatar with id 1 replaces the first as a whole, so levels 1 and 2 are gone and
    // are not merged with level 3.
    EXPECT_EQ(m_manager.getEquipmentSpec(1)->Levels, (std::map<int, int>{{3, 13}}));
}

TEST_F(CharacterFiles, SlashLooksSpanElementsAndCarryValues) {
    // Consecutive elements with the same Id make one look, each adding a texture. The last element
    // returns to Id 3 after other looks have come between, and is ignored.
    put("Slashes.xml", R"(<Slashes>
        <Slash Id="3" Strips="2" Texture="A" BlendMode="1" R="255" G="128" B="0"/>
        <Slash Id="3" Texture="B" BlendMode="2" R="0"/>
        <Slash Id="4" Strips="3" Texture="C"/><Slash Id="4" Texture="D"/><Slash Id="4" Texture="E"/>
        <Slash Id="4" Texture="F"/><Slash Id="4" Texture="G"/><Slash Id="4" Texture="H"/>
        <Slash Id="5" Texture="I"/>
        <Slash Id="3" Texture="ignored"/>
      </Slashes>)");
    ASSERT_TRUE(m_manager.loadXMLFile_Slash("Slashes.xml"));
    const OvSlashDesc* three = m_manager.getSlashDesc(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Textures[0], "A");
    EXPECT_EQ(three->Textures[1], "B");
    EXPECT_EQ(three->BlendModes[1], 2);
    EXPECT_EQ(three->Color, Ogre::ColourValue(1.0f, 128.0f / 255.0f, 0.0f, 1.0f)); // later elements give no colour
    EXPECT_EQ(m_manager.getSlashDesc(4)->Textures[4], "G");                        // a sixth element changes nothing
    // A new look starts from the values of the one before and overwrites what its element gives:
    // only the first texture is its own, the strips and the other textures come from look 4.
    const OvSlashDesc* five = m_manager.getSlashDesc(5);
    EXPECT_EQ(five->Textures[0], "I");
    EXPECT_EQ(five->Textures[2], "E"); // carried from look 4
    EXPECT_EQ(five->Strips, 3u);
    EXPECT_EQ(five->Color, Ogre::ColourValue::White);

    const std::string text = savedWith("out.xml", &OvCharacterManager::saveXMLFile_Slash);
    // One element is written per texture, with the shared strips and colour repeated in each, so
    // the second shows R as 255 although its source said 0. The 128 survives being divided by 255
    // and scaled back.
    EXPECT_NE(text.find(R"(<Slash Id="3" Strips="2" Texture="A" R="255" G="128" B="0" BlendMode="1" />)"
                        "\n    "
                        R"(<Slash Id="3" Strips="2" Texture="B" R="255" G="128" B="0" BlendMode="2" />)"),
              std::string::npos);
    ASSERT_TRUE(m_manager.loadXMLFile_Slash("out.xml"));
    EXPECT_EQ(savedWith("again.xml", &OvCharacterManager::saveXMLFile_Slash), text);
}

TEST_F(CharacterFiles, AFailedLoadKeepsTheTable) {
    put("Characters.xml", R"(<Characters><Character Id="1" AvatarName="a"/></Characters>)");
    // The inner element is never closed, so this is not well-formed XML, whereas the next file is
    // well formed but has the wrong root.
    put("Broken.xml", R"(<Characters><Character Id="2" AvatarName="b"></Characters>)");
    put("Wrong.xml", R"(<Slashes/>)");
    std::string deep;
    // Nesting this deep could exhaust the stack of a reader that recurses once per level; the load
    // has to return false instead.
    for (int i = 0; i < 100000; ++i)
        deep += "<Characters>";
    put("Deep.xml", deep);
    ASSERT_TRUE(m_manager.loadXMLFile("Characters.xml"));
    for (const char* name : {"", "Broken.xml", "Wrong.xml", "Deep.xml", "Absent.xml"}) {
        EXPECT_FALSE(m_manager.loadXMLFile(name)) << name;
        // Checked after each failure, so a load that empties the table before it has read the file
        // would be caught.
        EXPECT_NE(m_manager.getCharacterDesc(1), nullptr) << name;
    }
    EXPECT_FALSE(m_manager.loadXMLFile_Slash(""));
    // The folder does not exist; saving reports failure and does not count on creating it.
    EXPECT_FALSE(m_manager.saveXMLFile((files.path() / "no-folder" / "x.xml").string()));
}

} // namespace
