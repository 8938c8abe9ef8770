#pragma once
// Messages that a user must see: a dialog with no owner window and an OK button.

#include "rk/os/Export.h"

#include <functional>
#include <string>

namespace rk::os {

/// Chooses the caption: "错误" for Error, "警告" for Warning.
enum class MessageKind { Error, Warning };

/// The icon beside the text; by default the one of the kind.
enum class MessageIcon { Error, Warning, Information };

/// One message as a presenter receives it. Caption and text are GBK bytes.
struct Message {
    MessageKind kind = MessageKind::Error;
    MessageIcon icon = MessageIcon::Error;
    std::string caption;
    std::string text;
};

/// Shows a message and returns once it is dismissed. Installed by a host or a test.
using MessagePresenter = std::function<void(const Message&)>;

/// Writes the message to Ogre's default log (or the standard error stream when there is no log)
/// and hands it to the presenter; the default presenter shows a real dialog and blocks until the
/// user closes it, and only logs when no dialog can be shown. Host thread: the log has no lock.
RK_EXPORT void showMessage(MessageKind kind, const std::string& gbkText);
RK_EXPORT void showMessage(MessageKind kind, const std::string& gbkText, MessageIcon icon);

/// Replaces the presenter and returns the one it replaces; an empty presenter restores the dialog.
/// The presenter is called on the thread that shows the message.
RK_EXPORT MessagePresenter setMessagePresenter(MessagePresenter presenter);

} // namespace rk::os
