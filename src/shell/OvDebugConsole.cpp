/*
 * Sends log lines to a separate console program and keeps recent errors for drawing over the game
 * window. The console is found by its window title, which is built from the host window's handle,
 * so startConsole() has to store that handle before lines can reach it. Lines pass from writeLog()
 * to _sendLine(), which drops quick repeats, queues errors for the screen and sends the record.
 * UpdateScreenLog() ages the queued lines and DrawScreenLog() paints them; m_lock guards the state
 * that these share with logging threads.
 */
#include "OrvelEngine/shell/OvDebugConsole.h"

#include "OrvelEngine/shell/OvDebugCmd.h"

#include <rk/os/ChildProcess.h>
#include <rk/os/Clock.h>
#include <rk/os/ConsoleChannel.h>
#include <rk/os/Text.h>
#include <rk/os/WindowText.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>

template <>
OrvelEngine::OvDebugConsole* Ogre::Singleton<OrvelEngine::OvDebugConsole>::msSingleton = nullptr;

namespace OrvelEngine {
namespace {

constexpr const char* kConsoleProgram = "DebugConsole.exe";
constexpr const char* kMissingFileMarker = "FileNotFoundException";
constexpr std::uint64_t kRepeatIntervalMs = 1000;
constexpr auto kConsoleStartWait = std::chrono::milliseconds(1000);
constexpr auto kConsoleStartPoll = std::chrono::milliseconds(10);
constexpr float kScreenLineSeconds = 10.0f;
constexpr float kMaxScreenLogStep = 0.1f;
constexpr int kScreenLineHeight = 16;
constexpr std::uint32_t kScreenLogColour = 0xFFFF00; // yellow, as 0xRRGGBB

/// The GBK texts of the console link, converted once.
struct ConsoleTexts {
    String titlePrefix = rk::os::toGbk("调试控制台[");
    String titleSuffix = "]";
    String welcome = rk::os::toGbk("欢迎来到RKClient控制台");
    String rule = "----------------------";
    String fixItSuffix = rk::os::toGbk("\n( **** 请赶快修复上方问题 **** )");
    String missingFilePrefix = rk::os::toGbk("[资源丢失,将加载缓慢]");
};

// Built on the first call, so the conversion to GBK happens once and not before it is needed.
const ConsoleTexts& texts() {
    static const ConsoleTexts instance;
    return instance;
}

/// The window handle as the signed 32-bit number that the console's title and argument carry.
String handleNumber(WindowHandle window) {
    return std::to_string(static_cast<std::int32_t>(window));
}

String titleFor(WindowHandle window) {
    return texts().titlePrefix + handleNumber(window) + texts().titleSuffix;
}

bool isShownOnScreen(OvLogType kind) {
    return kind == OvLog_Error || kind == OvLog_Critical;
}

} // namespace

OvDebugConsole::OvDebugConsole() = default;
OvDebugConsole::~OvDebugConsole() = default;

// Needs a live instance; getSingletonPtr() is the one to use where there may be none.
OvDebugConsole& OvDebugConsole::getSingleton() {
    return *msSingleton;
}

OvDebugConsole* OvDebugConsole::getSingletonPtr() {
    return msSingleton;
}

// Returns true only when this call started the program; a console that is already open gives
// false. The handle is stored before that check, so writeLog() reaches the open console too. The
// lock is released early because writeLog() takes it again.
bool OvDebugConsole::startConsole(WindowHandle hostWindow) {
    {
        std::lock_guard lock(m_lock);
        m_hostWindow = hostWindow;
    }
    const String title = titleFor(hostWindow);
    if (rk::os::consoleExists(title))
        return false;
    const String argument = "-" + handleNumber(hostWindow);
    auto process = rk::os::ChildProcess::startInWorkingDirectory(kConsoleProgram, {argument});
    if (!process)
        return false;
    m_consoleProcess = std::move(process);
    _waitUntilListening(title);
    writeLog(OvLog_Normal, "%s", texts().welcome.c_str());
    writeLog(OvLog_Normal, "%s", texts().rule.c_str());
    return true;
}

// Gives the new process up to 1000 ms to open its window. Waiting for its exit in slices of 10 ms
// serves as the sleep between looks, and ends the wait at once if the program dies. Running out of
// time is not reported: writeLog() looks for the console again by itself.
void OvDebugConsole::_waitUntilListening(const String& title) {
    const auto deadline = std::chrono::steady_clock::now() + kConsoleStartWait;
    while (!rk::os::consoleExists(title) && std::chrono::steady_clock::now() < deadline) {
        if (m_consoleProcess->waitForExit(kConsoleStartPoll))
            return;
    }
}

// Only asks the console to close; it does not wait for the process to end.
bool OvDebugConsole::closeConsole() {
    return rk::os::requestConsoleClose(_consoleTitle());
}

String OvDebugConsole::_consoleTitle() const {
    std::lock_guard lock(m_lock);
    return titleFor(m_hostWindow);
}

// With no console open the line is dropped before it is formatted, and so does not reach the
// screen log either. Longer texts are cut to the buffer, terminator included. Text from elsewhere
// should be passed as an argument to "%s", as messageLogged() does, so that a percent sign in it
// is not read as a format.
void OvDebugConsole::writeLog(OvLogType kind, const char* format, ...) {
    const String title = _consoleTitle();
    if (!rk::os::consoleExists(title))
        return;
    char text[rk::os::kConsoleTextCapacity];
    va_list arguments;
    va_start(arguments, format);
    if (std::vsnprintf(text, sizeof(text), format, arguments) < 0)
        text[0] = '\0'; // an encoding error leaves the buffer undefined
    va_end(arguments);
    _sendLine(title, kind, text);
}

void OvDebugConsole::_sendLine(const String& title, OvLogType kind, const String& text) {
    {
        std::lock_guard lock(m_lock);
        const std::uint64_t now = rk::os::tickCount();
        // A repeat within the interval is dropped without renewing the tick, so a line logged
        // every frame still gets through about once a second. After a send at tick 5000 the same
        // text is dropped at 6000 and sent at 6001. A different text in between ends the
        // suppression.
        if (text == m_lastText && now - m_lastSendTick <= kRepeatIntervalMs)
            return;
        m_lastText = text;
        m_lastSendTick = now;
        if (m_screenLogEnabled && isShownOnScreen(kind))
            m_screenLog.push_back(ScreenLogLine{text, kScreenLineSeconds});
    }
    // Sent outside the lock: the console may take its time, and the host thread must not wait on it.
    rk::os::sendConsoleRecord(title, kind, text);
}

// Forwards only Ogre's critical messages. skipThisMessage is left alone, so Ogre's own log still
// gets them.
void OvDebugConsole::messageLogged(const String& message, Ogre::LogMessageLevel lml, bool /*maskDebug*/,
                                   const String& /*logName*/, bool& /*skipThisMessage*/) {
    if (lml != Ogre::LML_CRITICAL)
        return;
    String text;
    if (message.find(kMissingFileMarker) != String::npos)
        text = texts().missingFilePrefix;
    text += message;
    text += texts().fixItSuffix;
    writeLog(OvLog_Critical, "%s", text.c_str());
}

// Keeps the bare pointer without taking ownership, so the listener has to outlive its use here.
// One added twice is called twice.
void OvDebugConsole::addDebugMsgListener(OvDebugMsgListener* listener) {
    m_listeners.push_back(listener);
}

void OvDebugConsole::onDebugMsgArrived(OvDebugCmd* cmd) {
    for (OvDebugMsgListener* listener : m_listeners)
        listener->onDebugMsgArrived(cmd);
}

// Switching off only stops new lines from being queued; those already there still age and are
// drawn.
void OvDebugConsole::SetScreenLogEnable(bool enable) {
    std::lock_guard lock(m_lock);
    m_screenLogEnabled = enable;
}

void OvDebugConsole::UpdateScreenLog(float dt, int height) {
    // A long stall counts as 0.1 s at most, so that it does not wipe out lines nobody has had time
    // to read.
    dt = std::min(dt, kMaxScreenLogStep);
    std::lock_guard lock(m_lock);
    for (auto line = m_screenLog.begin(); line != m_screenLog.end();) {
        // Tested before the time is taken off, so a line goes on the call after its time has
        // dropped below zero.
        if (line->timeLeft < 0.0f) {
            line = m_screenLog.erase(line);
        } else {
            line->timeLeft -= dt;
            ++line;
        }
    }
    // One line's height is kept free at the bottom, and at most one line, the oldest, is removed
    // per call. With a height of 600 the limit is 584: 36 lines take 576 and stay, 37 take 592 and
    // lose one.
    const int linesHeight = kScreenLineHeight * static_cast<int>(m_screenLog.size());
    if (!m_screenLog.empty() && linesHeight > height - kScreenLineHeight)
        m_screenLog.pop_front();
}

// m_drawnLines and m_painter are used outside the lock, so two threads must not draw at the same
// time.
void OvDebugConsole::DrawScreenLog(WindowHandle window) {
    if (window == 0)
        return;
    {
        // Copied under the lock and drawn outside it, so that a thread writing to the log never waits on the X
        // server. The copies keep their storage from frame to frame.
        std::lock_guard lock(m_lock);
        m_drawnLines.resize(m_screenLog.size());
        auto copy = m_drawnLines.begin();
        for (const ScreenLogLine& line : m_screenLog)
            *copy++ = line.text;
    }
    if (m_drawnLines.empty())
        return;
    if (!m_painter)
        m_painter = std::make_unique<rk::os::WindowTextPainter>();
    m_painter->drawLines(window, /*x=*/0, /*top=*/0, kScreenLineHeight, m_drawnLines, kScreenLogColour);
}

// Returns a copy, which stays valid while other threads go on logging.
std::vector<OvDebugConsole::ScreenLogLine> OvDebugConsole::getScreenLog() const {
    std::lock_guard lock(m_lock);
    return {m_screenLog.begin(), m_screenLog.end()};
}

} // namespace OrvelEngine
