#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"

#include "TestSupport.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;

namespace {

/// "Villager" in GBK.
const char* const kGbkName = "\xb4\xe5\xc3\xf1";

/// Two avatar elements whose names differ only in case, repeated ids, an item after a first item whatever its
/// tag, names rewritten and lowered, decal blends read only under their switch, and a GBK appearance name.
const std::string kQuirks = std::string(R"(<?xml version="1.0" encoding="GB2312"?>
<AvatarAppearances>
  <Avatar Name="Human">
    <AppearanceGroup Name="Early" SuitID="4">
      <Appearance Id="1" Name="plain">
        <Skins><Skin Channel="0" File="Body.MESH"/><Other Channel="1" File="Head.mesh extra"/></Skins>
      </Appearance>
      <Appearance Id="2" Name="lost"/>
    </AppearanceGroup>
  </Avatar>
  <Avatar Name="HUMAN">
    <AppearanceGroup Name="new group" SuitID="x">
      <Appearance Id="7" Name=")") +
                            kGbkName + R"(">
        <Skins><Skin Channel="0" File="Body.mesh"/></Skins>
        <Decorations><Decoration Channel="9" File="Sword.GRP" Link="Bip01 R Hand" InheritRotate="true" ScaleBias="nan"/>
          <Decoration Channel="10" File=""/></Decorations>
        <DecalTextures>
          <DecalTexture Channel="0" Layer="1" File="scar.dds" SrcBlend="5"/>
          <DecalTexture Channel="0" Layer="0" File="tattoo.dds" AlphaBlend="0" SrcBlend="5" BlendColor="2" BlendColorR="300"/>
        </DecalTextures>
        <SkinTextures><SkinTexture Channel="0" File="  skin.dds  trailing"/></SkinTextures>
      </Appearance>
      <Appearance Id="7" Name="second"><Skins><Skin Channel="3" File="x.mesh"/></Skins></Appearance>
      <Appearance Id="1" Name="stops"/>
      <Appearance Id="8" Name="after"/>
    </AppearanceGroup>
  </Avatar>
  <Avatar><AppearanceGroup><Appearance Id="1"/></AppearanceGroup></Avatar>
</AvatarAppearances>)";

class AppearanceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_files.write("Appearances.xml", kQuirks);
        m_files.write("Broken.xml", "<AvatarAppearances><Avatar Name='a'></AvatarAppearances>");
        m_files.write("WrongRoot.xml", "<Appearances/>");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(m_files.path().string(), "FileSystem");
    }

    /// The manager's tables as the saver writes them; the file is then found through the resource groups.
    std::string savedText(const std::string& name) {
        EXPECT_TRUE(m_manager.saveXMLFile((m_files.path() / name).string()));
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.removeResourceLocation(m_files.path().string());
        groups.addResourceLocation(m_files.path().string(), "FileSystem");
        return m_files.read(name);
    }

    rktest::OgreRootOnly m_ogre;
    rktest::ScratchDir m_files;
    OvAvatarAppearanceManager m_manager;
};

TEST_F(AppearanceFiles, ReadsEveryQuirkOfTheFile) {
    ASSERT_TRUE(m_manager.loadXMLFile("appearances.XML"));
    EXPECT_EQ(&OvAvatarAppearanceManager::getSingleton(), &m_manager);
    EXPECT_EQ(m_manager.get_m_mapAppearanceGroups_size(), 1);

    // The second element replaced the first; its group stopped at the id the first had.
    const OvAvatarAppearanceManager::AppearanceMap* appearances = m_manager.getAppearanceMap("human");
    ASSERT_NE(appearances, nullptr);
    ASSERT_EQ(appearances->size(), 1u);
    const OvAvatarAppearance& look = appearances->at(7);

    EXPECT_EQ(look.m_mapSkins.at(0).File, "body.mdl"); // the first Id 7 stays
    EXPECT_EQ(look.m_mapSkins.count(3), 0u);
    const OvAvatarDecoration& sword = look.m_mapDecorations.at(9);
    EXPECT_EQ(sword.File, "sword.grp");
    EXPECT_EQ(sword.Link, "Bip01 R Hand"); // whole text
    EXPECT_TRUE(sword.InheritRotate);      // "true" is no flag: the default stays
    EXPECT_EQ(sword.ScaleBias, 1.0f);      // not a finite number
    EXPECT_EQ(look.m_mapDecorations.count(10), 0u);
    ASSERT_EQ(look.m_listSkinTextures.size(), 1u);
    EXPECT_EQ(look.m_listSkinTextures.front().File, "skin.dds"); // a word

    ASSERT_EQ(look.m_listDecalTextures.size(), 2u);
    const OvAvatarDecal& tattoo = look.m_listDecalTextures.front();
    const OvAvatarDecal& scar = look.m_listDecalTextures.back();
    EXPECT_EQ(tattoo.File, "tattoo.dds");
    EXPECT_EQ(scar.SrcBlend, 1); // without AlphaBlend its blends are not read
    EXPECT_EQ(tattoo.SrcBlend, 1);
    EXPECT_TRUE(tattoo.BlendColor);
    EXPECT_EQ(tattoo.BlendColorR, 300 & 0xFF);

    OvAvatarAppearance queried;
    EXPECT_TRUE(m_manager.queryAppearance("HUMAN", 7, queried));
    EXPECT_EQ(queried.m_mapSkins.at(0).File, "body.mdl");
    EXPECT_FALSE(m_manager.queryAppearance("human", 8, queried));
    EXPECT_FALSE(m_manager.queryAppearance("elf", 7, queried));

    // Resources are kept under the lower-case name, which is case-sensitive there.
    EXPECT_TRUE(m_manager.getAvatarResVec("Human").empty());
    const std::vector<OvAvatarResource>& resources = m_manager.getAvatarResVec("human");
    const std::vector<OvAvatarResource> expected{{"body.mdl", "Mesh"},
                                                 {"skin.dds", "Texture"},
                                                 {"scar.dds", "Texture"},
                                                 {"tattoo.dds", "Texture"},
                                                 {"x.mdl", "Mesh"}}; // a repeated id is read before it is dropped
    EXPECT_EQ(resources, expected);
}

TEST_F(AppearanceFiles, SavesAndReadsBackTheSameTables) {
    ASSERT_TRUE(m_manager.loadXMLFile("Appearances.xml"));
    const std::string first = savedText("first.xml");
    EXPECT_NE(first.find("encoding=\"GB2312\""), std::string::npos);
    EXPECT_NE(first.find(std::string("Name=\"") + kGbkName + "\""), std::string::npos);
    // Default flags are left out, attributes go in the file's order.
    EXPECT_NE(first.find(R"(<Decoration Channel="9" File="sword.grp" Link="Bip01 R Hand" />)"), std::string::npos);
    EXPECT_NE(first.find(R"(<DecalTexture Channel="0" MaterialIndex="0" TextureStageIndex="0" Layer="0" )"
                         R"(File="tattoo.dds" Left="0" Top="0" Right="0" Bottom="0" AlphaBlend="0" BlendFactor="255" )"
                         R"(BlendColor="1" BlendColorR="44" BlendColorG="255" BlendColorB="255" />)"),
              std::string::npos);

    OvAvatarAppearanceManager::AppearanceMap before = *m_manager.getAppearanceMap("human");
    m_manager.clearAppearanceGroups();
    ASSERT_TRUE(m_manager.loadXMLFile("first.xml"));
    // The one loss: a name lowered after the rewrite ("Sword.GRP" kept as "sword.grp") is rewritten when read again.
    std::string expected = first;
    expected.replace(expected.find("sword.grp"), 9, "sword.mdl");
    EXPECT_EQ(savedText("second.xml"), expected);
    EXPECT_EQ(m_manager.getAppearanceMap("human")->at(7).m_mapDecorations.at(9).Link,
              before.at(7).m_mapDecorations.at(9).Link);
}

TEST_F(AppearanceFiles, AFailedLoadKeepsEverything) {
    ASSERT_TRUE(m_manager.loadXMLFile("Appearances.xml"));
    for (const char* name : {"Broken.xml", "WrongRoot.xml", "Absent.xml"}) {
        EXPECT_FALSE(m_manager.loadXMLFile(name)) << name;
        EXPECT_NE(m_manager.getAppearanceMap("human"), nullptr) << name;
    }
    // A group joins only a known avatar.
    m_manager.addAppearanceIDGroup("elf", OvAvatarAppIDGroup());
    EXPECT_EQ(savedText("saved.xml").find("elf"), std::string::npos);
    EXPECT_FALSE(m_manager.saveXMLFile((m_files.path() / "missing-folder" / "x.xml").string()));
}

} // namespace
