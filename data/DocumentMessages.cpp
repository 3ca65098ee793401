/*
 * Sends a document message to one of three places: the installed sink, a Win32 message box, or the
 * standard error. ShowDocumentMessage tries the sink first; only when it is empty does
 * CanShowMessageBoxes choose between the other two. SetDocumentMessageSink swaps the one sink that
 * all callers share.
 */
#include "data/DocumentMessages.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

DocumentMessageSink& Sink()
{
    static DocumentMessageSink sink;
    return sink;
}

// Without a user interface to ask, a question is answered No.
MessageAnswer PrintMessage(const DocumentMessage& message)
{
    std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(message.caption).c_str(), Utf16ToUtf8(message.text).c_str());
    return message.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

MessageAnswer BoxMessage(const DocumentMessage& message)
{
    // MessageBoxW needs null-terminated text, which a string view does not promise, hence the
    // copies.
    const std::u16string text(message.text);
    const std::u16string caption(message.caption);
    UINT type = message.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
    if (message.topmost)
        type |= MB_SETFOREGROUND | MB_TOPMOST;
    switch (MessageBoxW(message.owner, text.c_str(), caption.c_str(), type)) {
    case IDYES: return MessageAnswer::Yes;
    case IDOK: return MessageAnswer::Ok;
    // Also reached when MessageBoxW fails and returns 0, so a question that was never shown counts
    // as No.
    default: return message.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer ShowDocumentMessage(const DocumentMessage& message)
{
    const DocumentMessageSink& sink = Sink();
    if (sink)
        return sink(message);
    return CanShowMessageBoxes() ? BoxMessage(message) : PrintMessage(message);
}

DocumentMessageSink SetDocumentMessageSink(DocumentMessageSink sink)
{
    DocumentMessageSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}
