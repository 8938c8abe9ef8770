#pragma once
// Data files in a scratch folder that the resource groups search, for the character tests.

#include "TestSupport.h"

#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

namespace rktest {

class TableFiles : public ::testing::Test {
protected:
    void SetUp() override { index(); }

    /// Writes a data file and makes it findable.
    void put(const std::string& name, const std::string& text) {
        files.write(name, text);
        index();
    }
    /// Saves with `save` to a file of the folder, makes it findable and returns its text.
    template <class Save>
    std::string saved(const std::string& name, Save save) {
        EXPECT_TRUE(save((files.path() / name).string())) << name;
        index();
        return files.read(name);
    }

    OgreRootOnly ogre;
    ScratchDir files;

private:
    void index() {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        if (m_indexed)
            groups.removeResourceLocation(files.path().string());
        groups.addResourceLocation(files.path().string(), "FileSystem");
        m_indexed = true;
    }
    bool m_indexed = false;
};

} // namespace rktest
