#pragma once
// Message boxes go through a sink so that tests can see them: a real box under a virtual X server
// with no window manager would wait forever for a click.

#include <functional>
#include <string>

namespace platform {

enum MessageBoxKind { kMessageInfo = 0, kMessageError = 1, kMessageWarning = 2 };

// `button` is the label of the box's one button: "OK" on a plain box.
using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text,
                                          MessageBoxKind kind, const std::string& button)>;

// Shows a modal message box (or hands it to the installed sink).
void ShowMessageBox(const std::string& caption, const std::string& text,
                    MessageBoxKind kind = kMessageError);

// As ShowMessageBox with one button labelled `button`; the sink sees it like any other box.
void ShowMessageBoxWithButton(const std::string& caption, const std::string& text,
                              const std::string& button, MessageBoxKind kind = kMessageError);

// Replaces the sink; an empty function restores the real message box.
void SetMessageBoxSink(MessageBoxSink sink);
// Whether boxes go to a sink: the other report windows then go there too.
bool MessageBoxSinkInstalled();

}  // namespace platform
