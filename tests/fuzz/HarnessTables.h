/*
 * Keeps small XML-style tables as raw string constants and pairs each with a file name in one
 * array, so a loop over that array takes in a new entry unchanged. The array points at the
 * constants, so each table has to be declared above it.
 */
#pragma once
// Tables that the village has no use for, written in the form that their readers take. The harnesses write them
// into the content folder under the names in kWrittenTables.

namespace badinput {

// The text starts right at the opening parenthesis because an XML declaration must come first in
// its document. A value ending in a closing parenthesis just before its quote would end the raw
// string early.
inline constexpr const char* kWingMotions = R"(<?xml version="1.0" encoding="GB2312" ?>
<Equipments>
    <Avatar Name="human">
        <Equipment1 AppearanceId="123">
            <Motions DefaultMotionId="1">
                <Motion Id="1" DescName="flap" AniName="sword_idle" File="villager.skl" NoScalingBones="Bip01,Bip01 Spine"/>
            </Motions>
        </Equipment1>
    </Avatar>
</Equipments>
)";
inline constexpr const char* kObjects = R"(<?xml version="1.0" encoding="GB2312" ?>
<DynamicObjects>
    <Object Id="1" Name="chest" Group="house_c.mdl" BiGroup="house_b.mdl" BiScale="0.25" NiScale="0.25"
            MinCorner="-4 0 -4" MaxCorner="4 6 4" BiAniFile="tree_sway.skl" BiAniLoop="1" BiEfxId="4" BiEfxPos="0 1 0">
        <StateChangeEvent StateFrom="0" StateTo="1" EfxId="4" EfxBind="Scene_Root" SoundFile="sounds/chest_open.wav"/>
    </Object>
</DynamicObjects>
)";
inline constexpr const char* kCombinations = R"(<?xml version="1.0" encoding="GB2312" ?>
<CombinationList>
    <Combination Name="houses" ColorR="255" ColorG="51" ColorB="0" Frozen="1">
        <Member Uid="1"/><Member Uid="2"/>
    </Combination>
</CombinationList>
)";
// The camera direction is not a unit vector: (0, -0.5, -1) has a length of about 1.118.
inline constexpr const char* kSettings = R"(<?xml version="1.0" encoding="GB2312" ?>
<Settings>
    <Fog r="0.5" g="0.25" b="0.5" start="10" end="900" density="0.5" mode="3"/>
    <Ambient r="0.5" g="0.5" b="0.5"/>
    <Camera posx="250" posy="30" posz="140" dirx="0" diry="-0.5" dirz="-1" fov="0.9"/>
</Settings>
)";
// "soft" sits inside "shadows", so the top level has two options and a full walk finds three.
inline constexpr const char* kViewOptions = R"(<?xml version="1.0" encoding="GB2312" ?>
<ViewOptions>
    <ViewOption Name="shadows" Value="1">
        <ViewOption Name="soft" Value="2"/>
    </ViewOption>
    <ViewOption Name="distance" Value="300"/>
</ViewOptions>
)";
// Two root elements and no declaration: this is a run of fragments, not one well-formed XML
// document. The second zone leaves out the music, BanPK and MountLevel attributes.
inline constexpr const char* kZones =
    R"(<Zone Id="1" Name="village" Music="sounds/village_theme.ogg" BanPK="1" MountLevel="3"/>
<Zone Id="2" Name="hills"/>
)";

/// The written tables by the file name they are written under.
struct WrittenTable {
    const char* file;
    const char* text;
};
inline constexpr WrittenTable kWrittenTables[] = {
    {"WingMotions.xml", kWingMotions},   {"objects.xml", kObjects},   {"houses.cmb", kCombinations},
    {"village_settings.xml", kSettings}, {"views.xml", kViewOptions}, {"weather_zones.zon", kZones},
};

} // namespace badinput
