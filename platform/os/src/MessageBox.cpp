/*
 * Reports errors and warnings to the log and to the user. Each message is logged first, then goes
 * to the installed presenter or, when there is none, to an SDL message box. Text stays in GBK
 * until it reaches std::cerr or SDL, which get UTF-8.
 */
#include "rk/os/MessageBox.h"

#include "rk/os/Text.h"

#include <OgreLogManager.h>
#include <SDL_messagebox.h>

#include <iostream>
#include <mutex>

namespace rk::os {
namespace {

std::mutex& presenterMutex() {
    // A function-local static is built on first use, so a message sent during static
    // initialisation finds it ready.
    static std::mutex mutex;
    return mutex;
}

MessagePresenter& installedPresenter() {
    static MessagePresenter presenter;
    return presenter;
}

const std::string& captionOf(MessageKind kind) {
    static const std::string error = toGbk("错误");
    static const std::string warning = toGbk("警告");
    return kind == MessageKind::Error ? error : warning;
}

MessageIcon defaultIconOf(MessageKind kind) {
    return kind == MessageKind::Error ? MessageIcon::Error : MessageIcon::Warning;
}

Uint32 sdlFlagsOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
        break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

void writeLogLine(const std::string& line) {
    // Before Ogre has made its log manager and a default log, the line goes to std::cerr.
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr(); logs && logs->getDefaultLog())
        logs->logMessage(line, Ogre::LML_CRITICAL);
    else
        std::cerr << toUtf8(line) << std::endl;
}

void showDialog(const Message& message) {
    const std::string caption = toUtf8(message.caption);
    const std::string text = toUtf8(message.text);
    if (SDL_ShowSimpleMessageBox(sdlFlagsOf(message.icon), caption.c_str(), text.c_str(), nullptr) != 0)
        writeLogLine("The message could not be shown: " + std::string(SDL_GetError()));
}

} // namespace

void showMessage(MessageKind kind, const std::string& gbkText) {
    showMessage(kind, gbkText, defaultIconOf(kind));
}

void showMessage(MessageKind kind, const std::string& gbkText, MessageIcon icon) {
    const Message message{kind, icon, captionOf(kind), gbkText};
    writeLogLine("[" + message.caption + "] " + message.text);
    // The presenter is copied under the lock and called outside it, so it may itself call
    // showMessage or setMessagePresenter without a deadlock. In return, a replaced presenter can
    // still be running after setMessagePresenter has returned.
    MessagePresenter presenter;
    {
        std::lock_guard lock(presenterMutex());
        presenter = installedPresenter();
    }
    if (presenter)
        presenter(message);
    else
        showDialog(message);
}

MessagePresenter setMessagePresenter(MessagePresenter presenter) {
    std::lock_guard lock(presenterMutex());
    // The caller gets the old presenter back and can install it again later.
    MessagePresenter previous = std::move(installedPresenter());
    installedPresenter() = std::move(presenter);
    return previous;
}

} // namespace rk::os
