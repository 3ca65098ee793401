/*
 * Passes document messages to one replaceable process-wide sink and returns its answer. With no
 * sink set, the message is printed to the standard error and answered by default.
 */
#include "document/DocumentMessages.h"

#include <cstdio>
#include <utility>

#include "platform/strings.h"

namespace {

DocumentMessageSink& Sink()
{
    static DocumentMessageSink sink;
    return sink;
}

MessageAnswer PrintMessage(const DocumentMessage& message)
{
    std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(message.caption).c_str(), Utf16ToUtf8(message.text).c_str());
    // Nobody can answer a printed question, so a yes/no message counts as declined.
    return message.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

} // namespace

MessageAnswer ShowDocumentMessage(const DocumentMessage& message)
{
    const DocumentMessageSink& sink = Sink();
    return sink ? sink(message) : PrintMessage(message);
}

DocumentMessageSink SetDocumentMessageSink(DocumentMessageSink sink)
{
    DocumentMessageSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}
