/*
 * Loads small XML files through Ogre's resource system and checks the option values that
 * `ViewManager` gives. The fixture writes the files and registers their folder before each test; a
 * test then loads by bare file name and queries by option name. Values depend on the parents: a
 * parent at 0 turns off the options nested in it.
 */
#include "OrvelEngine/shell/ViewManager.h"

#include "TestSupport.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

using namespace OrvelEngine;

namespace {

/// View-option files in a resource group, and a manager to load them.
class ViewOptions : public ::testing::Test {
protected:
    void SetUp() override {
        m_files.write("Nested.xml", R"(<ViewOptions>
            <ViewOption Name="A" Value="1"><ViewOption Name="B" Value="2"><ViewOption Name="C" Value="3"/></ViewOption></ViewOption>
            <Other Name="NoValue"/>
            <ViewOption Name="A" Value="9"><ViewOption Name="Shadowed" Value="4"/></ViewOption>
            <ViewOption Value="5"><ViewOption Name="Orphan" Value="6"/></ViewOption>
        </ViewOptions>)");
        m_files.write("Off.xml", R"(<ViewOptions><ViewOption Name="A" Value="0"><ViewOption Name="B" Value="2">
            <ViewOption Name="C" Value="3"/></ViewOption></ViewOption></ViewOptions>)");
        m_files.write("WrongRoot.xml", R"(<Options><ViewOption Name="A" Value="0"/></Options>)");
        m_files.write("Broken.xml", R"(<ViewOptions><ViewOption Name="A" Value="0"></ViewOptions>)");
        // Comes after the writes, because Ogre indexes a folder's files when it is added.
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(m_files.path().string(), "FileSystem");
    }

    // The root is declared first, so it outlives the scratch folder and the manager.
    rktest::OgreRootOnly m_ogre;
    rktest::ScratchDir m_files;
    ViewManager m_views;
};

TEST_F(ViewOptions, NestedOptionsFollowTheirParents) {
    ASSERT_TRUE(m_views.loadXMLFile("Nested.xml"));
    EXPECT_EQ(&ViewManager::getSingleton(), &m_views);
    EXPECT_EQ(m_views.getOptionValue("A"), 1);
    EXPECT_EQ(m_views.getOptionValue("B"), 2);
    EXPECT_EQ(m_views.getOptionValue("C"), 3);
    EXPECT_EQ(m_views.getViewOption("C")->parent, "B");
    EXPECT_EQ(m_views.getViewOption("A")->parent, "");
    EXPECT_EQ(m_views.getOptionValue("NoValue"), 0); // a sibling of any tag is an option
    // An unknown name reads as 1, not 0, yet has no entry.
    EXPECT_EQ(m_views.getOptionValue("NotInFile"), 1);
    EXPECT_EQ(m_views.getViewOption("NotInFile"), nullptr);
    // The second A and everything in it are ignored, as is an option without a name.
    EXPECT_EQ(m_views.getViewOption("Shadowed"), nullptr);
    EXPECT_EQ(m_views.getViewOption("Orphan"), nullptr);

    ASSERT_TRUE(m_views.loadXMLFile("Off.xml"));
    EXPECT_EQ(m_views.getOptionValue("A"), 0);
    // B and C are written as 2 and 3, but A is 0; the effect passes through B to C as well.
    EXPECT_EQ(m_views.getOptionValue("B"), 0);
    EXPECT_EQ(m_views.getOptionValue("C"), 0);
    EXPECT_EQ(m_views.getViewOption("NoValue"), nullptr); // a load replaces every option
}

TEST_F(ViewOptions, FailedLoadKeepsTheOptions) {
    ASSERT_TRUE(m_views.loadXMLFile("Nested.xml"));
    for (const char* name : {"WrongRoot.xml", "Broken.xml", "Absent.xml"}) {
        EXPECT_FALSE(m_views.loadXMLFile(name)) << name;
        // The two files on the list that exist hold A = 0, so a half-applied load would show here.
        EXPECT_EQ(m_views.getOptionValue("A"), 1) << name;
    }
}

} // namespace
