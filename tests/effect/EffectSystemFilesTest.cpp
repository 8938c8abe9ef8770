// The effect system without its library, and its description file, on an Ogre root without a window.
#include "TestSupport.h"

#include <OrvelEngine/effect/OvCharacterEffect.h>
#include <OrvelEngine/effect/OvEffectExSystem.h>
#include <OrvelEngine/scene/object/OvSceneEffectExObj.h>

#include <rk/os/MessageBox.h>

#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;

namespace {

/// The effect system loading a library of another name.
class OtherLibrarySystem : public OvEffectExSystem {
public:
    explicit OtherLibrarySystem(String name) : m_name(std::move(name)) {}

protected:
    // Gives Initial the name to load, which also appears in the warning when there is no such
    // library.
    String libraryName() const override { return m_name; }

private:
    String m_name;
};

class EffectSystemFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages are collected instead of shown, so a test can count them. The presenter
        // captures this fixture, so TearDown must put the previous one back before the fixture
        // goes away.
        m_previous = rk::os::setMessagePresenter([this](const rk::os::Message& message) { shown.push_back(message); });
    }
    /// Makes the files written so far known to the resource groups, which index a folder when it is added.
    void publish() {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // Neither call names a group, so both act on Ogre's default one. Files written after the
        // last publish are not found until it is called again.
        groups.removeResourceLocation(data.path().string());
        groups.addResourceLocation(data.path().string(), "FileSystem");
    }
    void TearDown() override { rk::os::setMessagePresenter(m_previous); }

    // Declared first, so it is built before the other members and destroyed after them.
    rktest::OgreRootOnly root;
    rktest::ScratchDir data;
    std::vector<rk::os::Message> shown;

private:
    rk::os::MessagePresenter m_previous;
};

TEST_F(EffectSystemFiles, WithoutTheLibraryOrItsExportEveryOperationIsHarmless) {
    // Two ways to fail: a library that does not exist, and one that loads but has no effect
    // export. Only the first warns the user.
    for (const char* name : {"RK_NoSuchEffects.dll", "RK_OS.dll"}) {
        SCOPED_TRACE(name);
        shown.clear();
        OtherLibrarySystem system(name);
        EXPECT_FALSE(system.Initial());
        EXPECT_EQ(system.GetEffectManager(), nullptr);
        if (String(name) == "RK_NoSuchEffects.dll") {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "RK_NoSuchEffects.dll not exist");
            EXPECT_EQ(shown[0].icon, rk::os::MessageIcon::Warning);
        } else {
            EXPECT_TRUE(shown.empty()) << "the library is there, it only lacks the export";
        }
        Ogre::SceneNode* noNode = nullptr;
        // From here on there is no effect manager behind the system. Calls that give an effect
        // must return null, the rest must do nothing.
        EXPECT_EQ(system.Create("spark", noNode, OrvelEffect::ET_SCENE, false, false, false, false, false), nullptr);
        EXPECT_EQ(system.CreateSceneEffect(nullptr, noNode, "spark", false), nullptr);
        EXPECT_EQ(system.GetById(1), nullptr);
        system.SetScene(nullptr);
        // The casts choose between the overloads for an effect and for a scene object.
        system.Remove(static_cast<OrvelEffect::IEffect*>(nullptr), true);
        system.Remove(static_cast<OvSceneEffectExObj*>(nullptr), true);
        EXPECT_EQ(system.Remove(7u, true), system.Remove(8u, true));
        system.RemoveAll();
        system.Update(0.1f);
        system.SetVisible(false);
        system.SetSkillEffectMaxNum(3);
        system.OnBeginReflection();
        EXPECT_EQ(system.GetActiveSceneEffectCount() + system.GetFreeEffectListTotalCount(), 0);
        EXPECT_EQ(OvEffectHandle(nullptr).get(), nullptr);
        // Release must also cope with an Initial that failed.
        system.Release();
    }
}

TEST_F(EffectSystemFiles, DescriptionsLoadAndSaveAsTheFileHasThem) {
    data.write("efx.xml", R"(<?xml version="1.0" encoding="GB2312"?>
<Efxs>
  <Efx Id="12" Name="fire ball" File="skill/fire ball.Efx2" Scale="1.0000001" TrackReverse="0" Follow="2"
       OnHitTriggerEfxSpeed="7.5" TrackAngle="30" CustomParamList="0.5 30" SrcBind="5" SrcDummy="hand bone"/>
  <Efx Id="12" Name="second" File="other.efx2"/>
  <Other Id="13" File="hit.efx2" Length="2" Self="1" Loop="x"/>
</Efxs>)");
    data.write("bad.xml", "<Effects><Efx Id=\"1\"/></Effects>");
    publish();
    OvEffectExSystem system;
    ASSERT_TRUE(system.LoadXMLFile("efx.xml"));
    // Three elements give two entries: the second one with id 12 is dropped and the first stands.
    // The element's own name does not matter, as Other is read like Efx.
    ASSERT_EQ(system.GetDescMap().size(), 2u);
    const OvEffectDesc& ball = *system.GetDesc(12);
    EXPECT_EQ(ball.Name, "fire") << "a word";
    EXPECT_EQ(ball.File, "skill/fire ball.Efx2") << "the whole text";
    EXPECT_EQ(ball.SrcDummy, "hand");
    EXPECT_FALSE(ball.TrackReverse);
    EXPECT_FLOAT_EQ(ball.OnHitTriggerEfxSpeed, 7.5f);
    const OvEffectDesc& hit = *system.GetDesc(13);
    EXPECT_TRUE(hit.TrackReverse) << "absent is true";
    EXPECT_TRUE(hit.Self);
    // The text "x" is no flag, so Loop stays false just as if it were absent.
    EXPECT_FALSE(hit.Loop) << "a flag that does not read keeps its default";
    EXPECT_EQ(system.GetDesc(14), nullptr);

    ASSERT_TRUE(system.SaveXMLFile((data.path() / "saved.xml").string()));
    const std::string saved = data.read("saved.xml");
    // Values equal to their default are left out: Scale, read as 1.0000001, counts as 1 and is
    // missing, while TrackReverse is written because its default is true. The angle gets six
    // decimals, the follow-up speed is written as a whole number, and the attributes have an order
    // of their own.
    EXPECT_NE(saved.find(R"(<Efx Id="12" Name="fire" File="skill/fire ball.Efx2" SrcBind="5" SrcDummy="hand" )"
                         R"(Follow="2" TrackAngle="30.000000" CustomParamList="0.5 30" TrackReverse="0" )"
                         R"(OnHitTriggerEfxSpeed="7" />)"),
              std::string::npos)
        << saved;
    // Id, Name and File are written even when empty, as Name is here. The element was called Other
    // in the source and is saved as Efx.
    EXPECT_NE(saved.find(R"(<Efx Id="13" Name="" File="hit.efx2" Self="1" Length="2.000000" />)"), std::string::npos)
        << saved;

    // A file of another root changes nothing.
    EXPECT_FALSE(system.LoadXMLFile("bad.xml"));
    // Neither failed load clears what was read before, so both entries are still there.
    EXPECT_FALSE(system.LoadXMLFile("absent.xml"));
    EXPECT_EQ(system.GetDescMap().size(), 2u);
}

TEST_F(EffectSystemFiles, NumbersOutsideTheirMeaningKeepTheirDefaults) {
    // 3e38 still fits in a float, so the first row shows that a value can be refused for its size
    // alone. Tiny scales are refused too, as are negative or huge lengths.
    data.write("efx.xml", R"(<Efxs>
  <Efx Id="1" File="a.efx2" Scale="3e38" Length="-1" TrackAngle="1e30" OnHitTriggerEfxSpeed="3e38"/>
  <Efx Id="2" File="b.efx2" Scale="1e-30" Length="1e7" TrackAngle="-720" OnHitTriggerEfxSpeed="-5"/>
  <Efx Id="3" File="c.efx2" Scale="-2" Length="0" OnHitTriggerEfxSpeed="12"/>
</Efxs>)");
    publish();
    OvEffectExSystem system;
    ASSERT_TRUE(system.LoadXMLFile("efx.xml"));
    // The expected defaults are 1 for scale and length and 0 for angle and speed. The third row
    // keeps its scale of -2 and its length of 0, so neither a negative scale nor a zero length is
    // out of range.
    const struct {
        unsigned int id;
        float scale, length, trackAngle, followUpSpeed;
    } expected[] = {
        {1, 1, 1, 0, 0},
        // Two turns back is an angle, and a follow-up speed of none is no follow-up.
        {2, 1, 1, -720, -5},
        {3, -2, 0, 0, 12},
    };
    for (const auto& e : expected) {
        const OvEffectDesc* desc = system.GetDesc(e.id);
        ASSERT_NE(desc, nullptr) << e.id;
        // Exact comparison works because all the expected numbers are small whole ones, which a
        // float holds exactly.
        EXPECT_EQ(desc->Scale, e.scale) << e.id;
        EXPECT_EQ(desc->Length, e.length) << e.id;
        EXPECT_EQ(desc->TrackAngle, e.trackAngle) << e.id;
        EXPECT_EQ(desc->OnHitTriggerEfxSpeed, e.followUpSpeed) << e.id;
    }
}

TEST_F(EffectSystemFiles, CustomParameterListsGiveTheirNumbersOrFourZerosWhenEmpty) {
    struct Case {
        const char* list;
        std::vector<float> numbers;
    };
    // Only a truly empty list gives four zeros; one of blanks gives no numbers. A word that does
    // not read, or nan, becomes 0 but keeps its place, so "1 2 x" has three numbers. The list may
    // also be longer than four.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},        {"  \t ", {}},           {"0.5", {0.5f}},
        {"0.5\t30\n", {0.5f, 30}}, {" 1  2 x ", {1, 2, 0}}, {"nan 4 5 6 7", {0, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // A new effect for each case, so no numbers are left from the list before.
        OvCharacterEffect effect;
        effect.SetCustomParamList(c.list);
        // The count bounds the read; for the list of blanks it is 0 and the range is empty.
        const std::vector<float> read(effect.GetCustomParams(),
                                      effect.GetCustomParams() + effect.GetCustomParamCount());
        EXPECT_EQ(read, c.numbers) << '"' << c.list << '"';
    }
}

} // namespace
