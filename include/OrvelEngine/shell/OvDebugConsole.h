#pragma once
// The link to the external debug console and the short log drawn on the game's window.

#include "OrvelEngine/OvPrerequisites.h"

#include <OgreLog.h>
#include <OgreSingleton.h>

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace rk::os {
class ChildProcess;
class WindowTextPainter;
} // namespace rk::os

namespace OrvelEngine {

class OvDebugCmd;

/// The kind of a log line, sent with it to the console as a 32-bit number.
enum OvLogType : int {
    OvLog_Normal = 0, ///< the console link's own lines
    OvLog_Info = 1,
    OvLog_Debug = 2,
    OvLog_Warning = 3,
    OvLog_Error = 4,    ///< also shown on screen
    OvLog_Critical = 5, ///< Ogre's critical messages; also shown on screen
};

/// Receives the debug commands that the host hands to the console. Implemented by the host.
class OV_EXPORT OvDebugMsgListener {
public:
    virtual ~OvDebugMsgListener() = default;

    /// Does nothing in the base. Host thread; the command is borrowed for the call.
    virtual void onDebugMsgArrived(OvDebugCmd* /*cmd*/) {}
};

/// The link to the external debug console, a program that runs in its own window beside the game
/// and shows the log lines sent to it, plus a short log drawn on the game's window.
/// Created and destroyed by the host, which registers it as a listener of Ogre's log (and removes
/// it before destroying it), calls `startConsole` with its main window, and calls `UpdateScreenLog`
/// and `DrawScreenLog` each frame. Host thread, except `messageLogged` (any thread that writes to
/// Ogre's log) and `writeLog`, which may also be called there.
class OV_EXPORT OvDebugConsole : public Ogre::Singleton<OvDebugConsole>, public Ogre::LogListener {
public:
    /// One line of the on-screen log.
    struct ScreenLogLine {
        String text;    ///< GBK
        float timeLeft; ///< seconds until it goes
    };

    OvDebugConsole();
    ~OvDebugConsole() override;
    OvDebugConsole(const OvDebugConsole&) = delete;
    OvDebugConsole& operator=(const OvDebugConsole&) = delete;

    static OvDebugConsole& getSingleton();
    static OvDebugConsole* getSingletonPtr();

    /// Remembers the host window, starts the console program of the working directory for it and
    /// waits up to a second for it to listen, then greets it with two lines. False, with nothing
    /// started, when a console for this window already runs or the program is not there.
    bool startConsole(WindowHandle hostWindow);
    /// Asks the console of the host window to close. False when there is none.
    bool closeConsole();

    /// Formats a line printf-style (cut at 1,023 bytes) and sends it to the console. Nothing happens
    /// without a console; a line equal to the last one sent within the past second is dropped.
    /// Lines of kinds 4 and 5 also join the screen log while it is enabled, for 10 seconds.
    void writeLog(OvLogType kind, const char* format, ...) __attribute__((format(printf, 3, 4)));

    /// Forwards Ogre's critical messages as kind-5 lines, with a plea to fix them on a new line and,
    /// for a missing file, a note in front. The message is sent as it stands, never as a format.
    void messageLogged(const String& message, Ogre::LogMessageLevel lml, bool maskDebug, const String& logName,
                       bool& skipThisMessage) override;

    /// Appends a listener (borrowed; it must outlive its registration).
    void addDebugMsgListener(OvDebugMsgListener* listener);
    /// Hands a command to every listener in registration order.
    void onDebugMsgArrived(OvDebugCmd* cmd);

    /// Whether new important lines join the screen log; lines already there stay.
    void SetScreenLogEnable(bool enable);
    /// Ages the lines by `dt` seconds (at most 0.1), removes those whose time has run out, and
    /// removes the oldest one when the lines, 16 pixels each, do not fit a window `height` pixels
    /// high less one line.
    void UpdateScreenLog(float dt, int height);
    /// Draws the lines in yellow onto the window, oldest at the top, 16 pixels apart. Nothing for 0.
    void DrawScreenLog(WindowHandle window);
    /// A copy of the screen log, oldest line first.
    std::vector<ScreenLogLine> getScreenLog() const;

private:
    /// Sends a formatted line unless it repeats the last one too soon.
    void _sendLine(const String& title, OvLogType kind, const String& text);
    String _consoleTitle() const;
    void _waitUntilListening(const String& title);

    std::vector<OvDebugMsgListener*> m_listeners;
    WindowHandle m_hostWindow = 0;
    std::list<ScreenLogLine> m_screenLog;
    bool m_screenLogEnabled = true;
    String m_lastText;
    std::uint64_t m_lastSendTick = 0;

    /// Guards the members above but the listeners, which `messageLogged` shares with the host thread.
    mutable std::mutex m_lock;
    std::unique_ptr<rk::os::ChildProcess> m_consoleProcess;
    std::unique_ptr<rk::os::WindowTextPainter> m_painter;
    /// The screen log's texts as the last DrawScreenLog drew them; host thread only.
    std::vector<String> m_drawnLines;
};

} // namespace OrvelEngine
