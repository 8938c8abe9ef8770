#pragma once
// The frame around every message on the launcher link, and the messages shown about the link.

#include "OrvelEngine/OvPrerequisites.h"

#include <cstddef>
#include <cstdint>

namespace OrvelEngine::launcher {

/// Type byte, three bytes written as zero, 32-bit little-endian body length.
constexpr std::size_t kFrameHeaderBytes = 8;

/// Frame types: a message's position in the schema, counted from 1, or the resources-over frame.
enum FrameType : unsigned int {
    kDownloadRequest = 3,  // GL_Download
    kDownloadResult = 4,   // LG_Download
    kProgressQuery = 7,    // GL_GetDownloadProgress
    kProgressReply = 8,    // LG_GetDownloadProgress
    kResourcesNotice = 11, // LG_NotifyResourcesInfo
    kResourcesOver = 12,   // no body
};

void writeFrameHeader(char* header, unsigned int type, std::uint32_t bodyLength);
unsigned int frameType(const char* header);
std::uint32_t frameBodyLength(const char* header);

/// Shows the UTF-8 text, converted to the engine's GBK, as an error or a warning.
void showLinkError(const char* utf8Text);
void showLinkWarning(const char* utf8Text);
/// A line in the engine log, when there is one.
void logLinkProblem(const String& line);

} // namespace OrvelEngine::launcher
