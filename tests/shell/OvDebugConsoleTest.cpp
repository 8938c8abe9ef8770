/*
 * Tests the debug console in three settings: with the real console program, with a listener inside
 * the test process, and alone. The fixture moves into a scratch folder linked to the program;
 * tests that inspect printed text start the program themselves, redirect its output to a file and
 * then attach the console object to it. Window number and title tie the two sides together, so
 * both must be built from the same number. Other tests cover the on-screen log, command splitting,
 * listener dispatch and logging from two threads.
 */
#include <OrvelEngine/shell/OvDebugCmd.h>
#include <OrvelEngine/shell/OvDebugConsole.h>

#include "TestSupport.h"

#include <rk/os/ChildProcess.h>
#include <rk/os/ConsoleChannel.h>
#include <rk/os/Text.h>

#include <OgreLogManager.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

using OrvelEngine::OvDebugCmd;
using OrvelEngine::OvDebugConsole;
using OrvelEngine::WindowHandle;

namespace {

namespace fs = std::filesystem;

constexpr auto kConsoleExitWait = std::chrono::seconds(10);
constexpr float kSmallStep = 0.01f;

/// A window number that no other test run uses at the same time.
WindowHandle uniqueWindow() {
    std::random_device seed;
    // Gives 100000 to 1000099999. The number is random, so a clash with a parallel run is very
    // unlikely rather than impossible.
    return 100000 + seed() % 1000000000;
}

// The title is the key by which a running console is found and closed, so its GBK bytes must match
// those the program uses.
std::string titleOf(WindowHandle window) {
    return rk::os::toGbk("调试控制台[") + std::to_string(window) + "]";
}

// Counts without overlap: "aa" occurs twice in "aaaa". The part must not be empty, or the search
// would never advance.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// Works in a scratch folder that holds the console program, as the game's folder does.
class DebugConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before anything can fail, because gtest runs TearDown even when an assertion in
        // SetUp ends it early.
        m_previousFolder = fs::current_path();
        const fs::path program = fs::canonical("/proc/self/exe").parent_path() / "rk_debug_console";
        ASSERT_TRUE(fs::exists(program)) << program;
        fs::create_symlink(program, m_folder.path() / "rk_debug_console");
        fs::current_path(m_folder.path());
    }
    void TearDown() override {
        // Set only by attachPrintingConsole; a test that calls startConsole successfully has to
        // close that console itself.
        if (m_console) {
            rk::os::requestConsoleClose(titleOf(m_window));
            EXPECT_TRUE(m_console->waitForExit(kConsoleExitWait));
            EXPECT_EQ(m_console->exitCode(), 0);
        }
        // Leaves the scratch folder before m_folder is destroyed.
        fs::current_path(m_previousFolder);
    }

    /// Starts the console program with its output in a file, and points `console` at it: a console
    /// already running for the window makes `startConsole` fail but remember the window.
    void attachPrintingConsole(OvDebugConsole& console) {
        std::string reason;
        m_console = rk::os::ChildProcess::startInWorkingDirectory("DebugConsole.exe", {"-" + std::to_string(m_window)},
                                                                  &reason, (m_folder.path() / "out.txt").string());
        ASSERT_NE(m_console, nullptr) << reason;
        // The 10 ms wait for an exit also paces the polling, and a console that dies early fails
        // the test instead of hanging it.
        while (!rk::os::consoleExists(titleOf(m_window)))
            ASSERT_FALSE(m_console->waitForExit(std::chrono::milliseconds(10))) << "the console ended early";
        EXPECT_FALSE(console.startConsole(m_window));
    }
    // Converts the output to GBK so that it can be compared with expected text built by toGbk.
    std::string printed() const { return rk::os::toGbk(m_folder.read("out.txt")); }

    rktest::ScratchDir m_folder;
    fs::path m_previousFolder;
    // gtest builds a new fixture object for each test, so each gets its own window number.
    WindowHandle m_window = uniqueWindow();
    std::unique_ptr<rk::os::ChildProcess> m_console;
};

TEST_F(DebugConsoleTest, StartsTheProgramOnceAndClosesIt) {
    OvDebugConsole console;
    ASSERT_TRUE(console.startConsole(m_window));
    EXPECT_TRUE(rk::os::consoleExists(titleOf(m_window)));
    EXPECT_FALSE(console.startConsole(m_window)) << "a console already runs for this window";

    EXPECT_TRUE(console.closeConsole());
    // The close request does not wait for the console to go, so the test polls until its title has
    // disappeared before closing again.
    while (rk::os::consoleExists(titleOf(m_window)))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(console.closeConsole());
}

TEST_F(DebugConsoleTest, WithoutTheProgramNothingStarts) {
    // Removes only the link in the scratch folder; the program it points to stays for the other
    // tests.
    fs::remove(m_folder.path() / "rk_debug_console");
    OvDebugConsole console;
    EXPECT_FALSE(console.startConsole(m_window));
    EXPECT_FALSE(rk::os::consoleExists(titleOf(m_window)));
    console.writeLog(OrvelEngine::OvLog_Error, "lost");
    EXPECT_TRUE(console.getScreenLog().empty()) << "without a console the screen log gets nothing";
}

TEST_F(DebugConsoleTest, PrintsLinesAndDropsQuickRepeats) {
    OvDebugConsole console;
    attachPrintingConsole(console);
    console.writeLog(OrvelEngine::OvLog_Info, "value %d of %s", 7, "ten");
    console.writeLog(OrvelEngine::OvLog_Info, "value %d of %s", 7, "ten");
    EXPECT_EQ(occurrences(printed(), "[1] value 7 of ten\n"), 1);

    // Just over a second, after which the same text counts as new and is printed again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    console.writeLog(OrvelEngine::OvLog_Info, "value %d of %s", 7, "ten");
    EXPECT_EQ(occurrences(printed(), "[1] value 7 of ten\n"), 2);

    // Of the 3000 characters 1023 are printed, so an overlong line is cut rather than dropped.
    console.writeLog(OrvelEngine::OvLog_Warning, "%s", std::string(3000, 'z').c_str());
    EXPECT_EQ(occurrences(printed(), "[3] " + std::string(1023, 'z') + "\n"), 1);
}

TEST_F(DebugConsoleTest, ForwardsOnlyCriticalOgreMessagesAsLiteralText) {
    OvDebugConsole console;
    attachPrintingConsole(console);
    Ogre::LogManager logs;
    // With the file suppressed, the log exists only to pass messages to its listeners.
    Ogre::Log* log = logs.createLog("test.log", /*defaultLog=*/true, /*debuggerOutput=*/false, /*suppressFile=*/true);
    log->addListener(&console);
    // The percent signs check that Ogre's text is never used as a format string: with no arguments
    // behind them, %s or %d would read garbage.
    logs.logMessage("OGRE EXCEPTION(6:FileNotFoundException): x.mdl %d", Ogre::LML_CRITICAL);
    logs.logMessage("plain %s %d problem", Ogre::LML_CRITICAL);
    logs.logMessage("ordinary line", Ogre::LML_NORMAL);
    log->removeListener(&console);

    const std::string suffix = rk::os::toGbk("\n( **** 请赶快修复上方问题 **** )\n");
    const std::string out = printed();
    // Only the missing-file exception gets the extra prefix about a lost resource; the plain
    // critical message below gets just the level and the suffix.
    EXPECT_EQ(occurrences(out, "[5] " + rk::os::toGbk("[资源丢失,将加载缓慢]") +
                                   "OGRE EXCEPTION(6:FileNotFoundException): x.mdl %d" + suffix),
              1)
        << rk::os::toUtf8(out);
    EXPECT_EQ(occurrences(out, "[5] plain %s %d problem" + suffix), 1) << rk::os::toUtf8(out);
    EXPECT_EQ(occurrences(out, "ordinary line"), 0);
    EXPECT_EQ(console.getScreenLog().size(), 2u);
}

TEST_F(DebugConsoleTest, ImportantLinesStayOnScreenForTenSeconds) {
    OvDebugConsole console;
    attachPrintingConsole(console);
    console.writeLog(OrvelEngine::OvLog_Error, "shown");
    console.writeLog(OrvelEngine::OvLog_Warning, "not shown");
    // A line logged while the screen log is off is not kept for later, so switching it on again
    // leaves just "shown".
    console.SetScreenLogEnable(false);
    console.writeLog(OrvelEngine::OvLog_Critical, "while disabled");
    console.SetScreenLogEnable(true);

    ASSERT_EQ(console.getScreenLog().size(), 1u);
    EXPECT_EQ(console.getScreenLog()[0].text, "shown");
    EXPECT_FLOAT_EQ(console.getScreenLog()[0].timeLeft, 10.0f);

    // Long frames count as 0.1 s: 99 of them leave a tenth of a second, three more end the line.
    for (int frame = 0; frame < 99; ++frame)
        console.UpdateScreenLog(/*dt=*/5.0f, /*height=*/600);
    ASSERT_EQ(console.getScreenLog().size(), 1u);
    EXPECT_NEAR(console.getScreenLog()[0].timeLeft, 0.1f, 1e-3f);
    // Rounding in the repeated float subtraction may leave a sliver after one frame, hence more
    // than one.
    for (int frame = 0; frame < 3; ++frame)
        console.UpdateScreenLog(5.0f, 600);
    EXPECT_TRUE(console.getScreenLog().empty());
}

TEST_F(DebugConsoleTest, TooManyLinesLoseTheOldestOnePerUpdate) {
    OvDebugConsole console;
    attachPrintingConsole(console);
    // The number makes each text different, so the filter for quick repeats drops none of them.
    for (int i = 0; i < 40; ++i)
        console.writeLog(OrvelEngine::OvLog_Error, "line %d", i);
    ASSERT_EQ(console.getScreenLog().size(), 40u);

    // 16 pixels a line must fit 600 - 16: at most 36 lines.
    for (const std::size_t expected : {39u, 38u, 37u, 36u, 36u}) {
        console.UpdateScreenLog(kSmallStep, 600);
        ASSERT_EQ(console.getScreenLog().size(), expected);
    }
    EXPECT_EQ(console.getScreenLog().front().text, "line 4");

    // Drawing on no window, or on one that does not exist, leaves the program running.
    console.DrawScreenLog(0);
    console.DrawScreenLog(0x7FFFFFF);
    EXPECT_EQ(console.getScreenLog().size(), 36u);
}

TEST(OvDebugCmd, SplitsAtTabsNewlinesAndSpaces) {
    struct Case {
        std::string line;
        std::string name;
        std::vector<std::string> params;
    };
    // Runs of separators count as one and those at either end are ignored, so a blank line gives
    // an empty name and no parameters.
    const std::vector<Case> cases{
        {"  move   10 20\n", "move", {"10", "20"}}, {"", "", {}}, {" \t\n ", "", {}}, {"look", "look", {}},
        {"a\tb\nc  d ", "a", {"b", "c", "d"}},
    };
    for (const Case& c : cases) {
        const OvDebugCmd cmd(c.line);
        EXPECT_EQ(cmd.getCmdName(), c.name) << c.line;
        ASSERT_EQ(cmd.getParamCount(), static_cast<int>(c.params.size())) << c.line;
        for (std::size_t i = 0; i < c.params.size(); ++i)
            EXPECT_EQ(cmd.getParam(static_cast<int>(i)), c.params[i]) << c.line;
        // An index on either side of the valid range yields an empty string.
        EXPECT_EQ(cmd.getParam(-1), "");
        EXPECT_EQ(cmd.getParam(static_cast<int>(c.params.size())), "");
    }
}

/// Counts the commands it is handed, in order.
class CommandRecorder : public OrvelEngine::OvDebugMsgListener {
public:
    void onDebugMsgArrived(OvDebugCmd* cmd) override { names.push_back(cmd->getCmdName()); }
    std::vector<std::string> names;
};

TEST(OvDebugConsoleCommands, GoToEveryListenerInOrder) {
    OvDebugConsole console;
    EXPECT_EQ(OvDebugConsole::getSingletonPtr(), &console);
    CommandRecorder first;
    CommandRecorder second;
    console.addDebugMsgListener(&first);
    console.addDebugMsgListener(&second);
    OvDebugCmd cmd("teleport 1 2");
    // Called directly, so dispatch is tested without a console process.
    console.onDebugMsgArrived(&cmd);
    EXPECT_EQ(first.names, std::vector<std::string>{"teleport"});
    EXPECT_EQ(second.names, std::vector<std::string>{"teleport"});
}

TEST(OvDebugConsoleThreads, LogThreadAndHostThreadShareTheScreenLog) {
    const WindowHandle window = uniqueWindow();
    // Stands in for the console program under the same title, so startConsole below returns false
    // but still attaches to it.
    auto listener = rk::os::ConsoleListener::listen(titleOf(window));
    ASSERT_NE(listener, nullptr);
    // A plain int is enough: the listener thread alone writes it, and it is read only after that
    // thread is joined.
    int received = 0;
    std::thread consoleThread([&] { listener->run([&](const rk::os::ConsoleRecord&) { ++received; }); });

    constexpr int kLines = 100;
    {
        OvDebugConsole console;
        EXPECT_FALSE(console.startConsole(window));
        std::thread logThread([&] {
            bool skip = false;
            for (int i = 0; i < kLines; ++i)
                console.messageLogged("problem " + std::to_string(i), Ogre::LML_CRITICAL, false, "x", skip);
        });
        for (int i = 0; i < kLines; ++i) {
            console.writeLog(OrvelEngine::OvLog_Error, "host %d", i);
            // A height of 100000 has room for over 6000 lines, and 100 steps of 0.01 s make one
            // second, so no line is crowded out or expires.
            console.UpdateScreenLog(kSmallStep, 100000);
        }
        logThread.join();
        // Each thread adds at most 100 lines, so more than 100 proves that lines from both are
        // present.
        EXPECT_GT(console.getScreenLog().size(), static_cast<std::size_t>(kLines));
        EXPECT_TRUE(console.closeConsole());
    }
    // The listener's run ends once the console is closed, so closeConsole must come before this
    // join.
    consoleThread.join();
    // 100 lines from each thread make 200 records: none is lost, and closing does not count as
    // one.
    EXPECT_EQ(received, 2 * kLines);
}

} // namespace
