/*
 * Checks that a message reaches the installed presenter with the right caption, icon and text, and
 * that it is also logged. The fixture swaps in a presenter that collects messages instead of
 * showing them, and puts the former one back after each test.
 */
#include "TestSupport.h"

#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <OgreLogManager.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log must be there before m_log is made. It is the default one and writes no file.
        m_logs.createLog("messages.log", /*defaultLog=*/true, /*debuggerOutput=*/false, /*suppressFileOutput=*/true);
        m_log.emplace();
        // The presenter captures this, so it must not stay installed once the fixture is gone;
        // TearDown sees to that.
        m_previous =
            rk::os::setMessagePresenter([this](const rk::os::Message& message) { m_shown.push_back(message); });
    }
    void TearDown() override { rk::os::setMessagePresenter(m_previous); }

    // Declared before m_log, so it is destroyed after it.
    Ogre::LogManager m_logs;
    std::optional<rktest::LogLines> m_log; // once the log exists
    rk::os::MessagePresenter m_previous;
    std::vector<rk::os::Message> m_shown;
};

TEST_F(MessageBoxTest, PresenterGetsCaptionIconAndTextAndTheLogGetsALine) {
    const std::string text = rk::os::toGbk("resName=a 不存在!");
    rk::os::showMessage(rk::os::MessageKind::Error, text);
    rk::os::showMessage(rk::os::MessageKind::Warning, "w");
    // An icon given by the caller replaces the kind's own, but the caption still follows the kind.
    rk::os::showMessage(rk::os::MessageKind::Error, "RK_Effect.dll not exist", rk::os::MessageIcon::Warning);

    ASSERT_EQ(m_shown.size(), 3u);
    EXPECT_EQ(m_shown[0].caption, rk::os::toGbk("错误"));
    EXPECT_EQ(m_shown[0].icon, rk::os::MessageIcon::Error);
    EXPECT_EQ(m_shown[0].text, text);
    EXPECT_EQ(m_shown[1].caption, rk::os::toGbk("警告"));
    EXPECT_EQ(m_shown[1].icon, rk::os::MessageIcon::Warning);
    EXPECT_EQ(m_shown[2].caption, rk::os::toGbk("错误"));
    EXPECT_EQ(m_shown[2].icon, rk::os::MessageIcon::Warning);

    ASSERT_EQ(m_log->lines.size(), 3u);
    EXPECT_NE(m_log->lines[0].find(text), std::string::npos);
    EXPECT_NE(m_log->lines[0].find(rk::os::toGbk("错误")), std::string::npos);
}

TEST_F(MessageBoxTest, ReplacingThePresenterHandsBackThePreviousOne) {
    int calls = 0;
    // Holds the fixture's presenter, the one just replaced, and not the counting lambda.
    // Installing it again below sends "y" to m_shown and leaves calls at 1.
    rk::os::MessagePresenter mine = rk::os::setMessagePresenter([&calls](const rk::os::Message&) { ++calls; });
    rk::os::showMessage(rk::os::MessageKind::Warning, "x");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m_shown.empty());

    rk::os::setMessagePresenter(mine);
    rk::os::showMessage(rk::os::MessageKind::Warning, "y");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_shown.size(), 1u);
}

} // namespace
