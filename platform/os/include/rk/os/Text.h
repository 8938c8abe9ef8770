#pragma once
// Conversion between the UTF-8 of the sources and the GBK bytes of the engine's data and messages.

#include "rk/os/Export.h"

#include <string>
#include <string_view>

namespace rk::os {

/// The GBK bytes of a UTF-8 text: the one way a literal of the sources becomes engine text.
/// Characters outside GBK take GB18030's four-byte forms, so the round trip loses nothing.
/// A byte that is not UTF-8 becomes '?'. Any thread.
RK_EXPORT std::string toGbk(std::string_view utf8);

/// The UTF-8 of GBK (or GB18030) bytes, for text shown to a person. A byte sequence that is not
/// GBK becomes '?'. Any thread.
RK_EXPORT std::string toUtf8(std::string_view gbk);

} // namespace rk::os
