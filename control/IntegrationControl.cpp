/*
 * Carries a host's calls to the sketching program and brings the program's answers back. Requests
 * pass through SendRequest, which first has the program started and the channel connected when
 * automatic connection is on. Answers come in through OnChannelMessage, and OnNotice either stores
 * them in the cached members or fires an event. Value getters ask first and then read the cache,
 * while the area lookups read the cached sketch data alone. Calls that may run messages hold a
 * Lifetime watch, since a host can release the control during them.
 */
#include "control/IntegrationControl.h"

#include <new>

#include "control/ControlModule.h"
#include "control/ControlTypeLibrary.h"
#include "controllink/WindowsMessagingLink.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/time.h"

namespace {

// The control's own link window and the program's share this class; only the window names tell the
// two ends apart.
constexpr const char16_t* LinkClass = u"PV_WMConnection";
constexpr const char16_t* LinkWindow = u"PV_WMC_Connect";
constexpr const char16_t* ProgramLinkWindow = u"PV_WMC_Await";
// How long OpenVorn waits for the started program's main window.
constexpr DWORD LaunchWaitMs = 1000;

// Hosts were built against booleans of 1, not VARIANT_TRUE.
VARIANT_BOOL HostBool(bool value)
{
    // VARIANT_TRUE is -1, so a host that compares with it finds 1 unequal, while a test for
    // nonzero works with both.
    return value ? 1 : 0;
}

std::u16string TextOf(BSTR text)
{
    // A null BSTR stands for empty text. The length comes from the BSTR itself, so characters
    // after an embedded null are kept.
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

} // namespace

// The reference count starts at 0, so the creator has to take the first reference. Registering a
// message name yields the same number in every process of the session, which lets the program
// recognise both messages.
IntegrationControl::IntegrationControl()
    : minimizeMessage_(RegisterWindowMessageW(u"Message_AboutTOMinimize")),
      quitMessage_(RegisterWindowMessageW(u"QuitMessage"))
{
    ControlModule().Lock();
    link_ = std::make_unique<WindowsMessagingCommunication>(ControlInstance(), LinkWindow, LinkClass);
    // Without its window the link is of no use and is dropped. The control still works then:
    // Connect and the requests test link_ and answer S_FALSE.
    if (link_->Window() == nullptr)
        link_.reset();
    else
        link_->Subscribe(WMCommunicationEvent(), nullptr, this);
}

IntegrationControl::~IntegrationControl()
{
    // The link's hidden window goes with it, before the module may unload.
    link_.reset();
    ControlModule().Unlock();
}

HRESULT IntegrationControl::QueryInterface(REFIID iid, void** object)
{
    // IUnknown has to give the same pointer on each query, because hosts compare it to tell
    // objects apart. The older interfaces are served by member objects, and the frame is asked
    // last for whatever the control does not answer itself.
    if (object == nullptr)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IPVornIC3) {
        *object = static_cast<IPVornIC3*>(this);
    } else if (iid == IID_IPVornIC) {
        *object = static_cast<IPVornIC*>(&original_);
    } else if (iid == IID_IPVornIC2) {
        *object = static_cast<IPVornIC*>(&second_);
    } else if (iid == IID_IConnectionPointContainer) {
        *object = static_cast<IConnectionPointContainer*>(this);
    } else if (void* frame = frame_.Interface(iid)) {
        *object = frame;
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The reference is counted on the control, whichever part was handed out, so a part cannot
    // outlive the object that holds it.
    AddRef();
    return S_OK;
}

ULONG IntegrationControl::Release()
{
    // The count is copied out first because references_ is gone once the object has deleted
    // itself.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT IntegrationControl::GetTypeInfoCount(UINT* count)
{
    if (count)
        *count = 1;
    return S_OK;
}

HRESULT IntegrationControl::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    return GiveTypeInfo(IID_IPVornIC3, index, info);
}

HRESULT IntegrationControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    return ControlTypeInfo(IID_IPVornIC3).GetIDsOfNames(names, count, ids);
}

HRESULT IntegrationControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argumentError)
{
    return ControlTypeInfo(IID_IPVornIC3)
        .Invoke(static_cast<IPVornIC3*>(this), id, flags, params, result, exception, argumentError);
}

// The look a form designer and a container show of the control.
void IntegrationControl::OnDraw(HDC dc, const RECT& bounds)
{
    // The stock brush needs no deletion, but the container's own brush has to be selected again
    // afterwards, as the device context belongs to the container.
    HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
    SelectObject(dc, brush);
    // DrawTextW takes a rectangle it may write to, so it gets a copy. Vertical centring works only
    // together with DT_SINGLELINE.
    RECT text = bounds;
    DrawTextW(dc, u"ATL 3.0 : PVornIC", -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// ---- The program ------------------------------------------------------------

HWND IntegrationControl::FindMainWindow() const
{
    // Matches by class alone, whatever the title; null means that the program has no main window
    // at the moment.
    return FindWindowW(MainWindowClass, nullptr);
}

HRESULT IntegrationControl::OpenVorn()
{
    // A running program is left as it is, so repeated calls start no second one.
    if (FindMainWindow())
        return S_OK;
    WCHAR programs[MAX_PATH]{};
    if (!SHGetSpecialFolderPathW(nullptr, programs, CSIDL_PROGRAM_FILES, FALSE))
        return S_FALSE;
    const std::u16string folder = std::u16string(programs) + u"\\" + ProgramFolderName;
    const std::u16string file = folder + u"\\" + ProgramFileName;
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof(start);
    // A failed start shows no error box; the host learns of it through S_FALSE. The structure only
    // points at the two strings, so they have to live until the call returns.
    start.fMask = SEE_MASK_FLAG_NO_UI;
    start.lpFile = file.c_str();
    start.lpDirectory = folder.c_str();
    start.nShow = SW_SHOW;
    if (!ShellExecuteExW(&start))
        return S_FALSE;
    // Looks again after every 100 ms, at most ten times. A window that appears after 250 ms is
    // found after the third sleep, at about 300. Running out of time still ends in S_OK, so a
    // caller that needs the window has to look for it again.
    for (DWORD waited = 0; !FindMainWindow() && waited < LaunchWaitMs; waited += 100) {
        Sleep(0);
        Sleep(100);
    }
    return S_OK;
}

HRESULT IntegrationControl::CloseVorn()
{
    // The message is posted, so the call returns before the program has acted on it. S_OK also
    // covers the case that nothing was running.
    if (HWND main = FindMainWindow())
        PostMessageW(main, quitMessage_, 0, 0);
    return S_OK;
}

bool IntegrationControl::IsMainProgramOpen()
{
    if (FindMainWindow())
        return true;
    // With automatic connection on, this question may start the program and block for the launch
    // wait.
    if (!autoConnect_)
        return false;
    // The result is ignored because S_OK does not prove that the window exists; the second search
    // decides.
    OpenVorn();
    return FindMainWindow() != nullptr;
}

HRESULT IntegrationControl::Connect()
{
    // The link is tested first so that no program is started when there is nothing to connect
    // with. An explicit Connect also starts the program, but only while automatic connection is
    // on.
    if (!link_ || !IsMainProgramOpen())
        return S_FALSE;
    return link_->ConnectByName(LinkClass, ProgramLinkWindow) ? S_OK : S_FALSE;
}

HRESULT IntegrationControl::Disconnect()
{
    return IsLinkConnected() && link_->Disconnect() ? S_OK : S_FALSE;
}

bool IntegrationControl::IsChannelConnected()
{
    // The program is looked for before the link, so a link that still reports a connection does
    // not count once the main window is gone.
    if (!IsMainProgramOpen())
        return false;
    if (IsLinkConnected())
        return true;
    if (!autoConnect_)
        return false;
    // Connecting may run messages in which the host releases the control. The watch is a local and
    // has to be asked before IsLinkConnected, which reads link_.
    const Lifetime::Watch watch = life_.Watched();
    Connect();
    return !watch.expired() && IsLinkConnected();
}

HRESULT IntegrationControl::BringVorntoFront()
{
    HWND main = FindMainWindow();
    if (!main)
        return S_FALSE;
    // A minimized window is restored first; bringing it to the foreground alone would leave it
    // minimized.
    ShowWindow(main, SW_SHOWNORMAL);
    SetForegroundWindow(main);
    SetActiveWindow(main);
    return S_OK;
}

HRESULT IntegrationControl::SendVorntoBack()
{
    HWND main = FindMainWindow();
    if (!main)
        return S_FALSE;
    // Sent rather than posted: the program has handled the notice before its window is minimized.
    SendMessageW(main, minimizeMessage_, 0, 0);
    ShowWindow(main, SW_MINIMIZE);
    return S_OK;
}

HRESULT IntegrationControl::get_PVornOpen(VARIANT_BOOL* value)
{
    // Searches directly instead of through IsMainProgramOpen, so reading the property never starts
    // the program.
    if (value)
        *value = HostBool(FindMainWindow() != nullptr);
    return S_OK;
}

HRESULT IntegrationControl::get_Connected(VARIANT_BOOL* value)
{
    // Without a link the answer is "not connected", not an unwritten value.
    if (value)
        *value = HostBool(IsLinkConnected());
    return S_OK;
}

// ---- Requests -----------------------------------------------------------------

HRESULT IntegrationControl::SendRequest(const ControlRequestMessage& request)
{
    // If the control was destroyed while connecting, IsChannelConnected gives false and this
    // returns without touching a member. Otherwise S_OK means that the channel was up for the
    // send, not that the program carried out the request.
    if (!link_ || !IsChannelConnected())
        return S_FALSE;
    WindowsMessagingLink sender(*link_);
    request.Send(sender);
    return S_OK;
}

HRESULT IntegrationControl::SendPath(ControlRequest code, BSTR path)
{
    ControlRequestMessage request{code};
    // A null path becomes an empty one here; it is not the same as the omitted path that
    // CloseSketch sends.
    request.path = TextOf(path);
    return SendRequest(request);
}

// cached refers to the member itself, so a notice handled during the send is seen by the read
// below. If menus_ is 0 and the program answers 5 in time, the host gets 5; without an answer it
// gets 0, also with S_OK.
template <class Value, class Cached>
HRESULT IntegrationControl::AskThenGet(ControlRequest request, Value* value, const Cached& cached)
{
    const Lifetime::Watch watch = life_.Watched();
    SendRequest({request});
    // Released by the host meanwhile: there is no value left to give.
    if (watch.expired())
        return E_UNEXPECTED;
    if (value)
        *value = cached;
    return S_OK;
}

HRESULT IntegrationControl::get_Menus(LONG* value)
{
    return AskThenGet(ControlRequest::GetMenus, value, menus_);
}

template <class Value>
HRESULT IntegrationControl::SendAndKeep(const ControlRequestMessage& request, Value& kept, Value value)
{
    // The link is looked at once, by the send: connecting may run the
    // program's messages, and the link may be gone when it returns.
    const Lifetime::Watch watch = life_.Watched();
    const HRESULT sent = SendRequest(request);
    // kept refers to a member, so the watch is asked before the write. The write follows the send,
    // so it also replaces a value that a notice stored meanwhile.
    if (sent == S_OK && !watch.expired())
        kept = value;
    return sent;
}

HRESULT IntegrationControl::put_Menus(LONG value)
{
    ControlRequestMessage request{ControlRequest::SetMenus};
    request.menus = value;
    return SendAndKeep(request, menus_, value);
}

HRESULT IntegrationControl::get_DefineOnNew(VARIANT_BOOL* value)
{
    // The number is given as kept, not through HostBool: it starts as 1, and a VARIANT_TRUE put by
    // the host stays -1 until a notice replaces it.
    return AskThenGet(ControlRequest::GetDefineOnNew, value, defineOnNew_);
}

HRESULT IntegrationControl::put_DefineOnNew(VARIANT_BOOL value)
{
    ControlRequestMessage request{ControlRequest::SetDefineOnNew};
    request.defineOnNew = value;
    return SendAndKeep(request, defineOnNew_, std::int16_t{value});
}

HRESULT IntegrationControl::LoadSketch(BSTR fileName)
{
    return SendPath(ControlRequest::LoadSketch, fileName);
}

HRESULT IntegrationControl::ExportToPNG(BSTR fileName)
{
    return SendPath(ControlRequest::ExportPng, fileName);
}

HRESULT IntegrationControl::ExportToBMP(BSTR fileName)
{
    return SendPath(ControlRequest::ExportBmp, fileName);
}

HRESULT IntegrationControl::CloseSketch()
{
    // Closing is a load request without a path; the flag marks the path as left out rather than
    // empty.
    ControlRequestMessage request{ControlRequest::LoadSketch};
    request.pathOmitted = true;
    return SendRequest(request);
}

HRESULT IntegrationControl::NewSketch()
{
    return CloseSketch();
}

HRESULT IntegrationControl::SketchData()
{
    // Only asks. The data arrives as a SketchData notice, which fills the cache that the area and
    // page members read.
    return SendRequest({ControlRequest::GetSketchData});
}

HRESULT IntegrationControl::get_AutoConnect(VARIANT_BOOL* value)
{
    if (value)
        *value = HostBool(autoConnect_);
    return S_OK;
}

HRESULT IntegrationControl::put_AutoConnect(VARIANT_BOOL value)
{
    // Any nonzero value switches it on, so 1 and -1 both work. Nothing connects until the next
    // call that needs the program.
    autoConnect_ = value != 0;
    return S_OK;
}

// ---- The cached sketch data ------------------------------------------------------

HRESULT IntegrationControl::ClearSketch()
{
    // Empties the host's copy only; the program is told nothing and its sketch stays open.
    sketchData_ = ICCommunicationData();
    return S_OK;
}

HRESULT IntegrationControl::get_AreaCount(LONG* value)
{
    if (value)
        *value = sketchData_.GetAreas().Count();
    return S_OK;
}

HRESULT IntegrationControl::get_SketchPages(LONG* value)
{
    if (value)
        *value = sketchData_.GetPageCount();
    return S_OK;
}

HRESULT IntegrationControl::get_SketchFile(BSTR* value)
{
    if (value) {
        // Each call allocates a new string, which the caller has to free.
        const std::u16string& name = sketchData_.GetFileName();
        *value = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    }
    return S_OK;
}

HRESULT IntegrationControl::get_AreaSuccess(VARIANT_BOOL* success)
{
    // The lookups return S_FALSE whether or not they found an area, so this flag is how a host
    // tells the two apart. It describes the latest lookup.
    if (success)
        *success = HostBool(areaSuccess_);
    return S_OK;
}

template <class Lookup>
HRESULT IntegrationControl::FindArea(IVORN_AreaObject3** area, Lookup lookup)
{
    // A miss still hands out an object, one with no record set, so hosts can use the result
    // without a null test. lookup fills the record and returns whether it did.
    if (area == nullptr)
        return E_POINTER;
    *area = nullptr;
    // Cleared before the allocation, so a call that runs out of memory also reads as not found.
    areaSuccess_ = false;
    auto* made = new (std::nothrow) AreaObject;
    if (made == nullptr)
        return E_OUTOFMEMORY;
    // This reference passes to the host with the pointer.
    made->AddRef();
    AreaCommunication record;
    if (lookup(sketchData_.GetAreas(), record)) {
        made->SetFromRecord(record);
        areaSuccess_ = true;
    }
    *area = made;
    // Hosts were built against S_FALSE here, also after success.
    return S_FALSE;
}

HRESULT IntegrationControl::FindFirstArea(IVORN_AreaObject3** area)
{
    return FindArea(area, [](AreaCommunicationStore& store, AreaCommunication& record) {
        if (store.Count() == 0)
            return false;
        store.GetFirst(record);
        return true;
    });
}

HRESULT IntegrationControl::FindNextArea(IVORN_AreaObject3** area)
{
    // Found only when the cursor moved on: a store just read or cleared has
    // no current record, and its empty answer is no area.
    return FindArea(area, [](AreaCommunicationStore& store, AreaCommunication& record) {
        // With three records, position 3 ends the search at once. From 0, a step to 1 counts as
        // found, while a position that stays at 0 does not.
        const std::int32_t before = store.GetPosition();
        if (before >= store.Count())
            return false;
        store.GetNext(record);
        return store.GetPosition() != before;
    });
}

HRESULT IntegrationControl::IndexArea(LONG index, IVORN_AreaObject3** area)
{
    return FindArea(area, [index](AreaCommunicationStore& store, AreaCommunication& record) {
        // Indexes start at 0: with three records 0 to 2 are valid, and -1 and 3 are refused. The
        // negative test has to come before the unsigned cast.
        if (index < 0 || index >= store.Count())
            return false;
        store.GetAt(record, static_cast<std::uint32_t>(index));
        return true;
    });
}

HRESULT IntegrationControl::TotalAreas(BSTR code, IVORN_AreaObject3** area)
{
    AreaCommunication query;
    query.code = TextOf(code);
    return FindArea(area, [&query](AreaCommunicationStore& store, AreaCommunication& record) {
        // Success here means only that the cache holds records; a code that matches none of them
        // still sets the flag.
        if (store.Count() == 0)
            return false;
        store.Totals(record, query);
        return true;
    });
}

// ---- Notices and events -------------------------------------------------------------

std::int32_t IntegrationControl::OnChannelMessage(const EventType& event)
{
    // The type is checked before the cast below, which does no check of its own.
    if (event.GetTypeId() != WMCommunicationEvent::TypeId)
        return 0;
    const auto& framed = static_cast<const WMCommunicationEvent&>(event);
    // A message that does not read as a notice is dropped. A handler may release the control, so
    // no member is used after OnNotice.
    if (auto notice = ControlNoticeMessage::Read(framed.Code(), framed.Payload()))
        OnNotice(*notice);
    return 0;
}

void IntegrationControl::OnNotice(const ControlNoticeMessage& notice)
{
    // Values and sketch data are stored without telling the host; the other notices become events
    // and store nothing.
    switch (notice.code) {
    case ControlNotice::SketchData:
        sketchData_ = notice.sketchData;
        break;
    case ControlNotice::SketchSaved:
        Fire_OnSketchSave();
        break;
    case ControlNotice::SketchClosed:
        Fire_OnSketchClose();
        break;
    case ControlNotice::SketchOpened:
        Fire_OnSketchOpen();
        break;
    case ControlNotice::ProgramClosing:
        Fire_OnVornClose();
        break;
    case ControlNotice::MenusValue:
        menus_ = notice.menus;
        break;
    case ControlNotice::DefineOnNewValue:
        defineOnNew_ = notice.defineOnNew;
        break;
    case ControlNotice::SmartMinimize:
        Fire_OnSmartMinimize();
        break;
    case ControlNotice::SketchImported:
        Fire_OnSketchImport();
        break;
    }
}

void IntegrationControl::FireEvent(DISPID id)
{
    // A sink may release the host's last reference while it handles the
    // event; the control goes when that point's round ends.
    const Lifetime::Watch watch = life_.Watched();
    // Initialised so that the final VariantClear is valid even if no sink writes an answer.
    VARIANT result;
    VariantInit(&result);
    // Only this event offers its sinks a place for a return value. The answer itself is not used,
    // just cleared at the end.
    VARIANT* answer = id == DISPID_OnSmartMinimize ? &result : nullptr;
    // The import event goes to the second event interface alone; the others reach the older one
    // first and then the second.
    if (id != DISPID_OnSketchImport)
        events_.Fire(id, answer);
    // The second point is a member too, so it must not be reached once a sink of the first has
    // released the control.
    if (!watch.expired())
        events2_.Fire(id, answer);
    VariantClear(&result);
}

HRESULT IntegrationControl::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    // The cast picks one base, as the control inherits IUnknown along two paths.
    return EnumConnectionPointsOf(*static_cast<IPVornIC3*>(this), Points(), points);
}

HRESULT IntegrationControl::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    return FindConnectionPointIn(Points(), iid, point);
}
