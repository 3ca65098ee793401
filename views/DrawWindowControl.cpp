// What a host's control asks of the view, and what the view tells it. Each
// request is handled whole, replies included, while the control waits in
// its send; message boxes and pumping inside may bring further requests.
// A LoadSketch among them, or an Exit, waits until this one is done
// (CommandDeferral.h); the document is still looked at anew after each, as
// it may never have been made.
#include "controllink/ControlMessage.h"
#include "controllink/WindowsMessagingLink.h"
#include "data/SketchSettings.h"
#include "distometer/DistoDevice.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "views/DrawWindow.h"

namespace {

constexpr std::int32_t DocumentWaitMs = 30;

bool QuitPending()
{
    MSG quit;
    return PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

} // namespace

std::int32_t DrawWindow::Respond(const EventType& event)
{
    if (event.GetTypeId() != WMCommunicationEvent::TypeId)
        return 0;
    const auto& framed = static_cast<const WMCommunicationEvent&>(event);
    const auto request = ControlRequestMessage::Read(framed.Code(), framed.Payload());
    if (!request)
        return 0;
    ControlNoticeMessage reply;
    switch (request->code) {
    case ControlRequest::LoadSketch: return LoadSketch(request->path);
    case ControlRequest::SetMenus:
        menuMask = request->menus;
        if (menuChanger)
            menuChanger->ChangeMenus(static_cast<std::uint32_t>(menuMask));
        return 0;
    case ControlRequest::GetSketchData:
        if (!document)
            return 0;
        reply.code = ControlNotice::SketchData;
        reply.sketchData = document->BuildCommunicationData();
        return SendNotice(reply);
    case ControlRequest::GetMenus:
        reply.code = ControlNotice::MenusValue;
        reply.menus = menuMask;
        return SendNotice(reply);
    case ControlRequest::SetDefineOnNew: defineOnNew = request->defineOnNew; return 0;
    case ControlRequest::GetDefineOnNew:
        reply.code = ControlNotice::DefineOnNewValue;
        reply.defineOnNew = defineOnNew;
        return SendNotice(reply);
    case ControlRequest::ExportPng:
    case ControlRequest::ExportBmp:
        if (document) {
            const bool bitmaps = request->code == ControlRequest::ExportBmp;
            document->ExportPageImages(Utf16ToUtf8(request->path), bitmaps, !bitmaps);
        }
        return 0;
    }
    return 0;
}

void DrawWindow::NotifyControl(ControlNotice code)
{
    ControlNoticeMessage notice;
    notice.code = code;
    SendNotice(notice);
}

std::int32_t DrawWindow::SendNotice(const ControlNoticeMessage& notice)
{
    if (!IsLinkConnected())
        return 0;
    WindowsMessagingLink transport(*link);
    return static_cast<std::int32_t>(notice.Send(transport));
}

std::int32_t DrawWindow::LoadSketch(const std::u16string& path)
{
    suppressDefineArea = true;
    if (!WaitForDocument())
        return 0;
    CancelDefineArea();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return NewSketchAt(path);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    const bool opened = OpenFile(path, false);
    if (document)
        UpdateTitles();
    return opened ? 1 : 0;
}

bool DrawWindow::WaitForDocument()
{
    // A document being made further up this very call cannot come while it
    // waits; a quit ends the waiting, and stays for the loop that owns it.
    while (!document && !buildingDocument && !QuitPending())
        PumpMessagesFor(DocumentWaitMs);
    return document != nullptr;
}

std::int32_t DrawWindow::NewSketchAt(const std::u16string& path)
{
    // Unsaved work is offered for saving first, and stays when the user
    // cancels or the save fails.
    bool proceed = true;
    if (AskSave(&proceed) == IDCANCEL || !proceed || !document || !StartNewSketch())
        return 0;
    // An empty path names no file: the new sketch stays without one.
    const std::int32_t saved = path.empty() ? 0 : document->Save(path);
    if (!document)
        return saved;
    // The file is the sketch's own, which Save writes again without asking.
    if (saved == 1)
        ownFile = document->GetCurrentPath();
    UpdateTitles();
    const SKETCH_SETTINGS* settings = GetSettings();
    if (IsLinkConnected() && defineOnNew != 0 && settings && settings->defineAreaOnCreation)
        RequestDefineArea();
    return saved;
}
