/*
 * Checks what an OvAvatarAppearance holds after entries are added, merged, removed and turned into
 * a list of resources. The tests fill fresh objects through the add methods and then read the
 * public maps and lists directly, so the position of an entry in a list is checked as well as its
 * presence. Maps hold one entry per channel, while lists replace an entry when its whole key
 * matches. Merging and taking out work on a second appearance, which stands for something put on
 * and taken off a wearer.
 */
#include "OrvelEngine/avatar/OvAvatarAppearance.h"

#include <gtest/gtest.h>

#include <vector>

using namespace OrvelEngine;

namespace {

OvAvatarDecal decal(int layer, const String& file, int channel = 0) {
    OvAvatarDecal entry;
    entry.Layer = layer;
    entry.File = file;
    entry.Channel = channel;
    return entry;
}

OvAvatarDecoration decoration(int channel, const String& link, const String& file) {
    OvAvatarDecoration entry;
    entry.Channel = channel;
    entry.Link = link;
    entry.File = file;
    return entry;
}

// Keeps the list's own order, so one comparison checks both which decals remain and where they
// stand.
std::vector<String> decalFiles(const OvAvatarAppearance& appearance) {
    std::vector<String> files;
    for (const OvAvatarDecal& entry : appearance.m_listDecalTextures)
        files.push_back(entry.File);
    return files;
}

TEST(AvatarAppearance, EffectsKeepTheFirstButMergingReplaces) {
    OvAvatarAppearance appearance;
    appearance.addEffectEx({3, "first.efx", "", "", true, true});
    appearance.addEffectEx({3, "second.efx", "", "", true, true});
    EXPECT_EQ(appearance.m_mapEffectsEx.at(3).File, "first.efx");

    OvAvatarAppearance other;
    other.addEffectEx({3, "merged.efx", "", "", true, true});
    // The merge has to overwrite channel 3. Passing the entries one by one through addEffectEx
    // would leave "first.efx" in place, because that method ignores an occupied key.
    appearance.addAppearance(other);
    EXPECT_EQ(appearance.m_mapEffectsEx.at(3).File, "merged.efx");
}

TEST(AvatarAppearance, ListsReplaceOnlyTheirOwnKey) {
    OvAvatarAppearance appearance;
    appearance.addMaterialOverride({1, 0, "A"});
    appearance.addMaterialOverride({1, 0, "B"});
    // The material name belongs to the key, so "B" did not replace "A". Adding "A" again drops the
    // old "A" and appends the new one, which turns A, B into B, A.
    appearance.addMaterialOverride({1, 0, "A"});
    ASSERT_EQ(appearance.m_listMaterialOverrides.size(), 2u);
    EXPECT_EQ(appearance.m_listMaterialOverrides.front().MaterialName, "B");
    EXPECT_EQ(appearance.m_listMaterialOverrides.back().MaterialName, "A");

    appearance.addSkinTexture({1, 0, 0, "old.dds"});
    appearance.addSkinTexture({1, 0, 1, "stage1.dds"});
    // Here the file is not part of the key: the three numbers match "old.dds", so that entry goes
    // and the new one lands behind "stage1.dds".
    appearance.addSkinTexture({1, 0, 0, "new.dds"});
    ASSERT_EQ(appearance.m_listSkinTextures.size(), 2u);
    EXPECT_EQ(appearance.m_listSkinTextures.back().File, "new.dds");
}

TEST(AvatarAppearance, DecalsStaySortedByLayerInTheOrderOfAdding) {
    OvAvatarAppearance appearance;
    appearance.addDecalTexture(decal(2, "first2"));
    appearance.addDecalTexture(decal(0, "zero"));
    // Channel 1 makes this a different key from "first2", so both decals stay on layer 2 in the
    // order they were added.
    appearance.addDecalTexture(decal(2, "second2", /*channel=*/1));
    appearance.addDecalTexture(decal(1, "one"));
    EXPECT_EQ(decalFiles(appearance), (std::vector<String>{"zero", "one", "first2", "second2"}));

    // The same four keys replace the old decal.
    appearance.addDecalTexture(decal(2, "replaced"));
    // "replaced" has the layer and channel of "first2". The old entry is erased and the new one
    // goes to the end of layer 2, behind "second2", rather than into the old position.
    EXPECT_EQ(decalFiles(appearance), (std::vector<String>{"zero", "one", "second2", "replaced"}));
}

TEST(AvatarAppearance, RecordRemoversCompareTheStoredEntry) {
    OvAvatarAppearance appearance;
    appearance.addSkin({1, "body.mdl"});
    // The overload taking a record removes the skin when the file matches too, so "body.mdl"
    // stays. The overload taking a channel number asks for no file.
    appearance.removeSkin(OvAvatarSkin{1, "other.mdl"});
    EXPECT_EQ(appearance.m_mapSkins.count(1), 1u);
    appearance.removeSkin(1);
    EXPECT_TRUE(appearance.m_mapSkins.empty());

    // Taking out what was merged leaves nothing; an entry replaced meanwhile survives.
    OvAvatarAppearance merged;
    merged.addSkin({1, "body.mdl"});
    merged.addDecoration(decoration(2, "hand", "sword.mdl"));
    merged.addSkinTexture({1, 0, 0, "skin.dds"});
    merged.addDecalTexture(decal(0, "scar.dds"));
    merged.addEffectEx({3, "glow.efx", "hand", "", true, true});
    merged.addMaterialOverride({1, 0, "Shiny"});
    OvAvatarAppearance wearer;
    wearer.addAppearance(merged);
    wearer.removeAppearance(merged);
    EXPECT_TRUE(wearer.m_mapSkins.empty() && wearer.m_mapDecorations.empty() && wearer.m_mapEffectsEx.empty());
    EXPECT_TRUE(wearer.m_listSkinTextures.empty() && wearer.m_listDecalTextures.empty() &&
                wearer.m_listMaterialOverrides.empty());

    wearer.addAppearance(merged);
    // Unlike addEffectEx, addSkin replaces the entry of an occupied channel. The removal that
    // follows finds a different file on channel 1 and leaves it.
    wearer.addSkin({1, "other_body.mdl"});
    wearer.removeAppearance(merged);
    EXPECT_EQ(wearer.m_mapSkins.at(1).File, "other_body.mdl");
}

TEST(AvatarAppearance, ResourcesNameModelsByTheirEngineExtension) {
    OvAvatarAppearance appearance;
    std::list<OvAvatarResource> out;
    EXPECT_FALSE(appearance.getResources(out));

    appearance.addSkin({0, "Body.mesh"});
    // An empty file name contributes no resource, so this skin is missing from the expected list.
    appearance.addSkin({1, ""});
    appearance.addDecoration(decoration(1, "", "Sword.GRP"));
    appearance.addDecoration(decoration(2, "", "axe.mesh"));
    appearance.addSkinTexture({0, 0, 0, "skin.dds"});
    appearance.addDecorationTexture({1, 0, 0, "skin.dds"});
    appearance.addDecalTexture(decal(0, "scar.dds"));
    // The list is not empty when it is handed over: getResources appends to it and skips what it
    // already holds. "Body.mesh" becomes "Body.mdl", which is present, and so appears once.
    out.push_back({"Body.mdl", "Mesh"});
    ASSERT_TRUE(appearance.getResources(out));
    // "skin.dds" is worn by both a skin and a decoration but is listed once. A group file keeps
    // its name and its upper-case extension.
    const std::list<OvAvatarResource> expected{{"Body.mdl", "Mesh"},
                                               {"Sword.GRP", "Group"},
                                               {"axe.mdl", "Mesh"},
                                               {"skin.dds", "Texture"},
                                               {"scar.dds", "Texture"}};
    EXPECT_EQ(out, expected);
}

TEST(AvatarAppearance, MergingIntoItselfChangesNothing) {
    OvAvatarAppearance appearance;
    appearance.addSkinTexture({1, 0, 0, "a.dds"});
    appearance.addDecalTexture(decal(0, "b.dds"));
    // Source and target are the same lists. A merge that erased and appended entries while walking
    // them would disturb its own iteration.
    appearance.addAppearance(appearance);
    EXPECT_EQ(appearance.m_listSkinTextures.size(), 1u);
    EXPECT_EQ(appearance.m_listDecalTextures.size(), 1u);
}

} // namespace
