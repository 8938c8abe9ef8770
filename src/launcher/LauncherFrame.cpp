/*
 * Builds and reads the fixed header in front of a message on the launcher link, byte by byte so
 * that the layout does not depend on the machine's byte order, and passes link problems to message
 * boxes or the engine log.
 */
#include "LauncherFrame.h"

#include <rk/os/MessageBox.h>
#include <rk/os/Text.h>

#include <OgreLogManager.h>

namespace OrvelEngine::launcher {

void writeFrameHeader(char* header, unsigned int type, std::uint32_t bodyLength) {
    header[0] = static_cast<char>(type);
    header[1] = header[2] = header[3] = 0;
    // Lowest byte first: a length of 300 (0x12C) is written as 2C 01 00 00, and frameBodyLength
    // folds it back from the last byte.
    for (int i = 0; i < 4; ++i)
        header[4 + i] = static_cast<char>((bodyLength >> (8 * i)) & 0xFF);
}

unsigned int frameType(const char* header) {
    return static_cast<unsigned char>(header[0]);
}

std::uint32_t frameBodyLength(const char* header) {
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(header[4 + i]);
    return length;
}

void showLinkError(const char* utf8Text) {
    rk::os::showMessage(rk::os::MessageKind::Error, rk::os::toGbk(utf8Text));
}

void showLinkWarning(const char* utf8Text) {
    rk::os::showMessage(rk::os::MessageKind::Warning, rk::os::toGbk(utf8Text));
}

void logLinkProblem(const String& line) {
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage("Launcher link: " + line);
}

} // namespace OrvelEngine::launcher
