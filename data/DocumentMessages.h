// The message boxes of the document root: no owner window, a text and a
// caption, OK or Yes and No. They go through one function so that the
// window layer can show them and tests can answer them.
#pragma once

#include <functional>
#include <string_view>

#include "platform/types.h"

enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct DocumentMessage {
    std::u16string_view text;
    std::u16string_view caption;
    MessageButtons buttons = MessageButtons::Ok;
    // Brought to the foreground and kept on top of other windows.
    bool topmost = false;
    // The window the box belongs to; none for a box of its own.
    HWND owner = nullptr;
};

// Shows the message and returns the answer: a message box when the thread
// can show one (platform/dialog.h, CanShowMessageBoxes); otherwise the
// message goes to the standard error and a question is answered No, so that
// nothing is done unasked.
MessageAnswer ShowDocumentMessage(const DocumentMessage& message);

// Replaces where the messages go; an empty function restores the default.
// Returns the previous one.
using DocumentMessageSink = std::function<MessageAnswer(const DocumentMessage&)>;
DocumentMessageSink SetDocumentMessageSink(DocumentMessageSink sink);
