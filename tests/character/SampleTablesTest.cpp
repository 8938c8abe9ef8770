/*
 * Loads the village sample's tables through the real managers and follows their cross references,
 * so that a row pointing at an absent appearance, motion, equipment or slash fails here. The Ogre
 * root has to exist first, then the media folder is registered, then the three managers load their
 * files. The character rows drive the checks: from a row to its look and motion, and from its
 * default equipment on to that equipment's look and slash.
 */
#include "OrvelEngine/avatar/OvAvatarAppearanceManager.h"
#include "OrvelEngine/character/OvCharacterManager.h"
#include "OrvelEngine/character/OvCharacterMotionManager.h"

#include "TestSupport.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace OrvelEngine;

namespace {

/// The village sample's tables load whole and fit together: every kind's appearance, motions and equipment exist.
TEST(SampleTables, TheVillageTablesLoadAndFitTogether) {
    rktest::OgreRootOnly ogre;
    // The source tree, found lexically: the fixtures folder need not exist.
    const std::filesystem::path sources =
        std::filesystem::path(rktest::fixturePath("any")).parent_path().parent_path().parent_path();
    // Registered before the loads below, which ask for the tables by bare file name.
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation((sources / "samples/village/media").string(),
                                                                   "FileSystem");
    OvAvatarAppearanceManager appearances;
    OvCharacterMotionManager motions;
    OvCharacterManager characters;
    ASSERT_TRUE(appearances.loadXMLFile("AvatarAppearances.xml"));
    ASSERT_TRUE(motions.loadXMLFile("AvatarMotions.xml"));
    ASSERT_TRUE(motions.loadXMLFile_Event("AvatarMotionEvent.xml"));
    ASSERT_TRUE(characters.loadXMLFile("Characters.xml"));
    ASSERT_TRUE(characters.loadXMLFile_Weapon("Equipments.xml"));
    ASSERT_TRUE(characters.loadXMLFile_WeaponMotion("WeaponMotions.xml"));
    ASSERT_TRUE(characters.loadXMLFile_Slash("Slashes.xml"));
    ASSERT_TRUE(characters.loadXMLFile_WeaponSpec("Avatars.xml"));

    // Without a minimum, an empty list would skip the loop and pass with nothing checked.
    ASSERT_GE(characters.getCharacterDescList().size(), 4u);
    for (const auto& [id, desc] : characters.getCharacterDescList()) {
        OvAvatarAppearance look;
        EXPECT_TRUE(appearances.queryAppearance(desc.AvatarName, static_cast<unsigned int>(desc.AppearanceID), look))
            << id;
        EXPECT_NE(motions.queryMotion(desc.AvatarName, 1), nullptr) << id;
        for (const auto& [part, tagPoint] : desc.TagPoints) {
            // A default of 0 names no equipment, so there is nothing to look up for this tag
            // point.
            if (tagPoint.Default == 0)
                continue;
            const OvEquipmentDesc* equipment = characters.getEquipmentDesc(desc.AvatarName, tagPoint.Default);
            ASSERT_NE(equipment, nullptr) << id;
            EXPECT_TRUE(appearances.queryAppearance(desc.AvatarName, equipment->AppearanceId, look)) << id;
            // Stops the test here, because front() on an empty list is undefined behaviour.
            ASSERT_FALSE(equipment->TagPoints.empty());
            EXPECT_NE(characters.getSlashDesc(equipment->TagPoints.front().SlashId), nullptr) << id;
            EXPECT_NE(characters.getEquipMotionDesc(desc.AvatarName), nullptr) << id;
        }
    }
    EXPECT_NE(motions.queryMotionEvent(1, 10), nullptr);
}

} // namespace
