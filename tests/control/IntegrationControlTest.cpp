// The integration control loaded as a host loads it, against no program,
// against a fake program in this process and in a child process.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "control/PVornInterfaces.h"
#include "controllink/ControlMessage.h"
#include "controllink/WindowsMessagingCommunication.h"
#include "controllink/WindowsMessagingLink.h"
#include "platform/com.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/strings.h"
#include "platform/time.h"
#include "tests/control/RecordingSink.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RegistryText.h"
#include "tests/support/TempDevice.h"

namespace {

// Host calls and the fake program share this constant. FakeProgram acts on a LoadSketch request
// only when its path equals this text, so changing one use alone would leave loaded false.
constexpr const char16_t* SketchPath = u"\\My Documents\\House.vsk";

// Gives each test its own COM apartment, a freshly registered library and one control. The steps
// depend on each other in order: initialise, register, create, and on the way out release, unload,
// uninitialise.
class IntegrationControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // S_OK, not merely success, is demanded: COM answers S_FALSE when the thread is already
        // initialised, which would mean an earlier test left its apartment open.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
        // Must come before MakeControl, because CoCreateInstance finds the library through the
        // registry entries written here.
        ASSERT_EQ(RegisterServerLibrary(Utf8ToUtf16(VELMARKLINK).c_str()), S_OK);
        ASSERT_EQ(MakeControl(), S_OK);
    }
    void TearDown() override
    {
        // Null when a test, or a sink inside an event, has already given up this reference;
        // releasing again would touch an object that may be gone.
        if (control_)
            control_->Release();
        // Unloads only libraries with no live objects, so it follows the control's release and
        // still needs the apartment that the next call closes.
        CoFreeUnusedLibraries();
        CoUninitialize();
    }

    // Returns the result instead of asserting, so that a test can also make a second control. It
    // overwrites control_ without releasing it, so control_ must be null on entry.
    HRESULT MakeControl()
    {
        return CoCreateInstance(CLSID_BrenkIC, nullptr, CLSCTX_INPROC_SERVER, IID_IPVornIC3,
                                reinterpret_cast<void**>(&control_));
    }

    // Advises the sink on the control's point of the events interface; the
    // host keeps no reference to the point.
    void Advise(REFIID events, IDispatch* sink)
    {
        IConnectionPointContainer* container = nullptr;
        ASSERT_EQ(control_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
        IConnectionPoint* point = nullptr;
        EXPECT_EQ(container->FindConnectionPoint(events, &point), S_OK);
        // The cookie is dropped, so a sink advised here cannot be unadvised later. The connection
        // ends with the control, and the sink must live at least that long because its AddRef and
        // Release count nothing.
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        point->Release();
        container->Release();
    }

    // Takes the getter as a member pointer, so one helper reads any text property of an area. The
    // getter hands over the BSTR, which is copied by its stored length and then freed; a null BSTR
    // has length 0 and reads as empty.
    std::u16string Text(HRESULT (IVORN_AreaObject3::*get)(BSTR*), IVORN_AreaObject3* area)
    {
        BSTR text = nullptr;
        EXPECT_EQ((area->*get)(&text), S_OK);
        std::u16string result(text, SysStringLen(text));
        SysFreeString(text);
        return result;
    }

    VARIANT_BOOL AreaSuccess()
    {
        // Neither 0 nor 1, so a getter that returns S_OK without writing its result does not pass
        // for a real answer.
        VARIANT_BOOL success = -7;
        EXPECT_EQ(control_->get_AreaSuccess(&success), S_OK);
        return success;
    }

    TempDevice device_;
    // The fixture's one reference. RecordingSink may be given the address of this pointer and then
    // nulls it as it releases, so code that runs after an event must check it before use.
    IPVornIC3* control_ = nullptr;
};

TEST_F(IntegrationControlTest, RegistrationWritesBothClassesAndUnregisteringRemovesThem)
{
    const std::u16string control = u"CLSID\\" + GuidToText(CLSID_BrenkIC);
    EXPECT_EQ(RegistryText(control), u"PVornIC Class");
    EXPECT_EQ(RegistryText(control + u"\\InprocServer32"), Utf8ToUtf16(VELMARKLINK));
    EXPECT_EQ(RegistryText(control + u"\\InprocServer32", u"ThreadingModel"), u"Both");
    EXPECT_EQ(RegistryText(control + u"\\MiscStatus\\1"), u"131473");
    EXPECT_EQ(RegistryText(control + u"\\TypeLib"), u"{85A4DA38-BEA3-48CB-B71A-BACB26B5E352}");
    EXPECT_EQ(RegistryText(u"PVornIntControl.PVornIC\\CurVer"), u"PVornIntControl.PVornIC.1");

    CLSID area{};
    // Looks the class up by its name without a version number, while the removal check below uses
    // the numbered name, so both spellings are covered.
    ASSERT_EQ(CLSIDFromProgID(u"PVornIntControl.VORN_AreaObject", &area), S_OK);
    EXPECT_EQ(area, CLSID_VORN_AreaObject);
    IVORN_AreaObject3* made = nullptr;
    ASSERT_EQ(CoCreateInstance(area, nullptr, CLSCTX_INPROC_SERVER, IID_IVORN_AreaObject2,
                               reinterpret_cast<void**>(&made)),
              S_OK);
    EXPECT_EQ(Text(&IVORN_AreaObject3::get_Code, made), u"");
    // Null is not treated alike by the area's members: put_Name and get_Size reject it, while
    // get_Index accepts it and succeeds.
    EXPECT_EQ(made->put_Name(nullptr), E_POINTER);
    EXPECT_EQ(made->get_Size(nullptr), E_POINTER);
    EXPECT_EQ(made->get_Index(nullptr), S_OK);
    made->Release();

    // The fixture's control is still alive here. Only registry entries go, which matter for
    // creating objects and not for those that already exist, so TearDown can release it as usual.
    ASSERT_EQ(UnregisterServerLibrary(Utf8ToUtf16(VELMARKLINK).c_str()), S_OK);
    EXPECT_EQ(RegistryText(control), u"<missing>");
    EXPECT_EQ(RegistryText(u"PVornIntControl.VORN_AreaObject.1"), u"<missing>");
    EXPECT_EQ(RegistryText(u"CLSID\\" + GuidToText(CLSID_VORN_AreaObject)), u"<missing>");
}

TEST_F(IntegrationControlTest, WithoutTheProgramRequestsFailAndCachesAnswer)
{
    // The whole list runs with auto connect off and then on, and must give the same answers both
    // times, so a failed attempt to start the program may leave nothing behind that alters a later
    // call.
    for (VARIANT_BOOL autoConnect : {VARIANT_BOOL(0), VARIANT_BOOL(1)}) {
        // With auto connect on, starting the program fails: it is not installed.
        ASSERT_EQ(control_->put_AutoConnect(autoConnect), S_OK);
        BSTR path = SysAllocString(SketchPath);
        EXPECT_EQ(control_->LoadSketch(path), S_FALSE);
        SysFreeString(path);
        EXPECT_EQ(control_->put_Menus(MenuValues_Save), S_FALSE);
        EXPECT_EQ(control_->put_DefineOnNew(0), S_FALSE);
        EXPECT_EQ(control_->SketchData(), S_FALSE);
        EXPECT_EQ(control_->NewSketch(), S_FALSE);
        EXPECT_EQ(control_->Connect(), S_FALSE);
        EXPECT_EQ(control_->BringVorntoFront(), S_FALSE);
        EXPECT_EQ(control_->SendVorntoBack(), S_FALSE);
        // The exception in this list: with no program there is nothing to close, and that counts
        // as success.
        EXPECT_EQ(control_->CloseVorn(), S_OK);
        // The two failed puts above must not show in the caches: menus is still 0 and not
        // MenuValues_Save, and define on new is still 1 and not the 0 that was put.
        LONG menus = -1;
        EXPECT_EQ(control_->get_Menus(&menus), S_OK);
        EXPECT_EQ(menus, 0);
        VARIANT_BOOL flag = -7;
        EXPECT_EQ(control_->get_DefineOnNew(&flag), S_OK);
        EXPECT_EQ(flag, 1);
        flag = -7;
        EXPECT_EQ(control_->get_Connected(&flag), S_OK);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(control_->get_PVornOpen(&flag), S_OK);
        EXPECT_EQ(flag, 0);
    }
    EXPECT_EQ(control_->OpenVorn(), S_FALSE);
}

TEST_F(IntegrationControlTest, AreaMethodsOnEmptyDataAndNullPointers)
{
    // The methods that hand out an object reject a null pointer, while the plain getters below
    // accept one and report success.
    EXPECT_EQ(control_->FindFirstArea(nullptr), E_POINTER);
    EXPECT_EQ(control_->IndexArea(0, nullptr), E_POINTER);
    EXPECT_EQ(control_->get_AreaCount(nullptr), S_OK);
    EXPECT_EQ(control_->get_SketchFile(nullptr), S_OK);
    LONG count = -1;
    EXPECT_EQ(control_->get_AreaCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    BSTR file = nullptr;
    EXPECT_EQ(control_->get_SketchFile(&file), S_OK);
    EXPECT_EQ(SysStringLen(file), 0u);
    SysFreeString(file);

    // S_FALSE still comes with an object: an area with empty texts, which the caller owns and must
    // release. Whether an area was really found is told by AreaSuccess alone.
    IVORN_AreaObject3* area = nullptr;
    EXPECT_EQ(control_->FindFirstArea(&area), S_FALSE);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Text(&IVORN_AreaObject3::get_Name, area), u"");
    area->Release();
    EXPECT_EQ(AreaSuccess(), 0);
}

TEST_F(IntegrationControlTest, OlderInterfacesDifferOnlyInTheirAreaResults)
{
    IPVornIC* original = nullptr;
    IPVornIC* second = nullptr;
    ASSERT_EQ(control_->QueryInterface(IID_IPVornIC, reinterpret_cast<void**>(&original)), S_OK);
    ASSERT_EQ(control_->QueryInterface(IID_IPVornIC2, reinterpret_cast<void**>(&second)), S_OK);
    // COM requires one IUnknown pointer per object whichever interface is asked, so this
    // comparison proves that the older interface belongs to the same control and not to a wrapper
    // with its own identity.
    IUnknown* identity = nullptr;
    ASSERT_EQ(original->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, static_cast<IUnknown*>(control_));
    identity->Release();

    IVORN_AreaObject3* area = nullptr;
    // The same search over the same empty data gives S_OK here and S_FALSE through the second
    // interface below. Both still hand out an area to release.
    EXPECT_EQ(original->FindFirstArea(&area), S_OK);
    ASSERT_NE(area, nullptr);
    area->Release();
    // Nothing is made, and nothing kept, for a caller that wants no object.
    EXPECT_EQ(original->IndexArea(0, nullptr), S_OK);
    EXPECT_EQ(second->FindFirstArea(nullptr), E_POINTER);
    EXPECT_EQ(second->FindFirstArea(&area), S_FALSE);
    area->Release();
    LONG menus = -1;
    EXPECT_EQ(second->get_Menus(&menus), S_OK);
    EXPECT_EQ(menus, 0);
    // Each QueryInterface above added a reference. Without these two releases the control would
    // outlive TearDown's own release and keep the library loaded.
    original->Release();
    second->Release();
}

TEST_F(IntegrationControlTest, DispatchReachesTheSameMembers)
{
    // Written in lower case on purpose, to show that names are matched without regard to case. It
    // is a string object because LPOLESTR needs writable characters.
    std::u16string name = u"sketchfile";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(control_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK);
    EXPECT_EQ(id, 16);

    VARIANT value;
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_FALSE;
    // Automation passes the new value of a property as a named argument with this id, so the
    // parameters below count one argument and one named argument.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS putParams{&value, &put, 1, 1};
    // Member 22 keeps its value without a program: the put of false succeeds and the get that
    // follows returns 0.
    EXPECT_EQ(control_->Invoke(22, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &putParams, nullptr,
                               nullptr, nullptr),
              S_OK);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(control_->Invoke(22, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, nullptr, &result, nullptr,
                               nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, 0);
    // Invoke passes the member's own S_FALSE through instead of turning it into S_OK, and the area
    // object becomes the result. VariantClear below releases that object.
    EXPECT_EQ(control_->Invoke(17, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, nullptr, &result, nullptr,
                               nullptr),
              S_FALSE);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    VariantClear(&result);
}

// The fake program: a main window that a posted quit message ends, and the
// awaiting side of the link. It answers GetSketchData with two areas, a
// LoadSketch of the expected path with a "saved" and an "imported" notice
// and GetMenus with the mask 6; before any answer it sends the notices it
// was told to interrupt with.
LRESULT FakeMainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system gives the same number to every process that registers this text, so the sender
    // and this window agree without sharing a constant. The quit message posted here ends the loop
    // in RunFakeProgram.
    if (message == RegisterWindowMessageW(u"QuitMessage")) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Answers over the link the request came in on, from within Respond, so notices reach the host
// while its call is still running. The tests rely on this when they check sinks right after a
// call.
class FakeProgram : public EventResponder {
public:
    explicit FakeProgram(WindowsMessagingCommunication& link) : link_(link) {}
    std::int32_t Respond(const EventType& event) override
    {
        // Valid because FakeProgramSide subscribes this responder for WMCommunicationEvent only.
        const auto& framed = static_cast<const WMCommunicationEvent&>(event);
        auto request = ControlRequestMessage::Read(framed.Code(), framed.Payload());
        if (!request)
            return 0;
        // Recorded before anything is sent back, because a notice may make the host release its
        // control, and the request must still count as received.
        received.push_back(*request);
        WindowsMessagingLink sender(link_);
        // Sent ahead of the answer, so the host handles these events in the middle of its own
        // call. This is how a test gets a control released inside LoadSketch or get_Menus.
        for (ControlNotice notice : interruptions)
            ControlNoticeMessage{notice}.Send(sender);
        if (request->code == ControlRequest::LoadSketch && request->path == SketchPath) {
            loaded = true;
            ControlNoticeMessage{ControlNotice::SketchSaved}.Send(sender);
            ControlNoticeMessage{ControlNotice::SketchImported}.Send(sender);
        } else if (request->code == ControlRequest::GetSketchData) {
            ControlNoticeMessage notice{ControlNotice::SketchData};
            AreaCommunication first;
            first.code = u"GLA1";
            first.name = u"First floor";
            first.size = 120.5;
            // Copying keeps the code GLA1 on both areas, so a total by that code covers both:
            // 120.5 + 80.25 = 200.75.
            AreaCommunication second = first;
            second.name = u"Second floor";
            second.size = 80.25;
            notice.sketchData.GetAreas().Add(first);
            notice.sketchData.GetAreas().Add(second);
            notice.sketchData.SetSketchInfo(2, SketchPath);
            notice.Send(sender);
        } else if (request->code == ControlRequest::GetMenus) {
            ControlNoticeMessage answer{ControlNotice::MenusValue};
            answer.menus = 6;
            answer.Send(sender);
        }
        return 0;
    }
    // Set only by a LoadSketch with the expected path. In the child process it decides the exit
    // code, the one thing the parent can read of this object.
    bool loaded = false;
    std::vector<ControlNotice> interruptions;
    std::vector<ControlRequestMessage> received;

private:
    WindowsMessagingCommunication& link_;
};

// The fake program's side of the link; it may act once more when it has
// accepted a connection, before the connecting side goes on.
class FakeProgramLink : public WindowsMessagingCommunication {
public:
    FakeProgramLink() : WindowsMessagingCommunication(nullptr, u"PV_WMC_Await", u"PV_WMConnection") {}
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The base class goes first, so the connection is fully accepted by the time the callback
        // runs.
        const LRESULT result = WindowsMessagingCommunication::HandleMessage(window, message, wParam, lParam);
        // The member is emptied before the call, so the callback runs at most once, even if it
        // causes further messages to arrive here.
        if (message == ConnectMessage() && onConnected)
            std::exchange(onConnected, nullptr)();
        return result;
    }
    std::function<void()> onConnected;
};

// The fake program's windows, in whichever process makes them; they go with it.
class FakeProgramSide {
public:
    FakeProgramSide()
    {
        WNDCLASSW mainClass{};
        mainClass.lpfnWndProc = FakeMainProcedure;
        mainClass.lpszClassName = u"POCKETPC2002";
        RegisterClassW(&mainClass);
        // Subscribed before the main window exists. A parent process waits for that window as its
        // sign to start, so requests must already have a receiver when it appears.
        link.Subscribe(WMCommunicationEvent(), nullptr, &program);
        main_ = CreateWindowExW(0, u"POCKETPC2002", u"Velumar", 0, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
    }
    ~FakeProgramSide()
    {
        // The window has to go first, since a class cannot be unregistered while a window of it
        // exists. A test that makes one program after another needs the name free again.
        CloseMainWindow();
        UnregisterClassW(u"POCKETPC2002", nullptr);
    }
    // May be called from the connect callback and again by the destructor: the handle is nulled
    // before the window is destroyed, so the second call does nothing.
    void CloseMainWindow()
    {
        if (main_)
            DestroyWindow(std::exchange(main_, nullptr));
    }
    // The link holds the address of program and program refers to link, so a copy would be tied to
    // the original's members.
    FakeProgramSide(const FakeProgramSide&) = delete;
    FakeProgramSide& operator=(const FakeProgramSide&) = delete;

    // Declared before program, which takes a reference to it; members are constructed in this
    // order.
    FakeProgramLink link;
    FakeProgram program{link};

private:
    HWND main_ = nullptr;
};

int RunFakeProgram(ParentChannel&)
{
    FakeProgramSide side;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    // Exit code 0 tells the parent that the path arrived intact in another process.
    return side.program.loaded ? 0 : 1;
}

// Makes the routine available under this name, which must match the one given to ChildProcess.
const ChildRoutine fakeProgram("FakeProgram", RunFakeProgram);

TEST_F(IntegrationControlTest, RequestsReachTheProgramAndNoticesComeBackAsEvents)
{
    ChildProcess child("FakeProgram");
    // Without this wait the control could look for the program before it is up, and LoadSketch
    // would return S_FALSE.
    ASSERT_NE(child.AwaitWindow(u"POCKETPC2002", nullptr), nullptr);

    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(control_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    RecordingSink sink(DIID__IPVornICEvents2);
    RecordingSink firstSink(DIID__IPVornICEvents);
    IConnectionPoint* point = nullptr;
    IConnectionPoint* firstPoint = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(DIID__IPVornICEvents2, &point), S_OK);
    ASSERT_EQ(container->FindConnectionPoint(DIID__IPVornICEvents, &firstPoint), S_OK);
    DWORD cookie = 0;
    DWORD firstCookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    ASSERT_EQ(firstPoint->Advise(&firstSink, &firstCookie), S_OK);

    BSTR path = SysAllocString(SketchPath);
    // Both notices are delivered before this call returns, so the sinks are compared below without
    // running any messages.
    EXPECT_EQ(control_->LoadSketch(path), S_OK);
    SysFreeString(path);
    // The older events interface has no import event.
    EXPECT_EQ(sink.received, (std::vector<DISPID>{DISPID_OnSketchSave, DISPID_OnSketchImport}));
    EXPECT_EQ(firstSink.received, std::vector<DISPID>{DISPID_OnSketchSave});
    VARIANT_BOOL connected = 0;
    EXPECT_EQ(control_->get_Connected(&connected), S_OK);
    EXPECT_EQ(connected, 1);

    EXPECT_EQ(control_->SketchData(), S_OK);
    LONG count = 0;
    control_->get_AreaCount(&count);
    EXPECT_EQ(count, 2);
    IVORN_AreaObject3* area = nullptr;
    // Before any FindFirstArea there is no current area to move on from.
    EXPECT_EQ(control_->FindNextArea(&area), S_FALSE);
    EXPECT_EQ(AreaSuccess(), 0);
    area->Release();
    // S_FALSE even though an area is found; it is AreaSuccess that changes to 1 here.
    EXPECT_EQ(control_->FindFirstArea(&area), S_FALSE);
    EXPECT_EQ(AreaSuccess(), 1);
    EXPECT_EQ(Text(&IVORN_AreaObject3::get_Name, area), u"First floor");
    area->Release();
    EXPECT_EQ(control_->FindNextArea(&area), S_FALSE);
    EXPECT_EQ(Text(&IVORN_AreaObject3::get_Name, area), u"Second floor");
    area->Release();
    // Indexes start at 0, so with two areas 2 is the first one past the end.
    EXPECT_EQ(control_->IndexArea(2, &area), S_FALSE);
    EXPECT_EQ(AreaSuccess(), 0);
    area->Release();
    BSTR code = SysAllocString(u"GLA1");
    EXPECT_EQ(control_->TotalAreas(code, &area), S_FALSE);
    SysFreeString(code);
    double size = 0;
    EXPECT_EQ(area->get_Size(&size), S_OK);
    EXPECT_DOUBLE_EQ(size, 200.75);
    area->Release();

    // The sinks are locals and go before the fixture's control, so their connections are ended
    // here with the cookies kept for it.
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(firstPoint->Unadvise(firstCookie), S_OK);
    point->Release();
    firstPoint->Release();
    container->Release();
    // Closing ends the child's message loop; without it the wait below would have nothing to
    // finish it.
    EXPECT_EQ(control_->CloseVorn(), S_OK);
    EXPECT_EQ(child.Wait(), 0);
}

// Connecting on demand runs the program's messages: a program that closes
// its main window meanwhile still takes the request over the link it has
// just accepted. The value is kept when the request went out, and only then.
TEST_F(IntegrationControlTest, APutKeepsItsValueExactlyWhenItsRequestWentOut)
{
    // One row per cached property: how to put and get it through the control, which request the
    // put must send, and how to read the value back out of that request.
    struct Case {
        const char* what;
        LONG value;
        std::function<HRESULT(IPVornIC3&, LONG)> put;
        std::function<LONG(IPVornIC3&)> get;
        ControlRequest request;
        std::function<LONG(const ControlRequestMessage&)> sent;
    };
    const Case cases[] = {
        {"menus", MenuValues_Save, [](IPVornIC3& control, LONG value) { return control.put_Menus(value); },
         [](IPVornIC3& control) {
             LONG menus = -1;
             EXPECT_EQ(control.get_Menus(&menus), S_OK);
             return menus;
         },
         ControlRequest::SetMenus, [](const ControlRequestMessage& request) { return LONG{request.menus}; }},
        {"define on new", 0,
         [](IPVornIC3& control, LONG value) { return control.put_DefineOnNew(static_cast<VARIANT_BOOL>(value)); },
         [](IPVornIC3& control) {
             VARIANT_BOOL flag = -7;
             EXPECT_EQ(control.get_DefineOnNew(&flag), S_OK);
             return LONG{flag};
         },
         ControlRequest::SetDefineOnNew,
         [](const ControlRequestMessage& request) { return LONG{request.defineOnNew}; }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const LONG before = row.get(*control_);
        // If the cache already held the new value, a kept put and a dropped one would look the
        // same. Menus go from 0 to MenuValues_Save, define on new from 1 to 0.
        ASSERT_NE(before, row.value);
        FakeProgramSide program;
        // Takes the main window away in the middle of the put, after the link is accepted and
        // before the request is sent.
        program.link.onConnected = [&program] { program.CloseMainWindow(); };
        const HRESULT hr = row.put(*control_, row.value);
        const std::vector<ControlRequestMessage>& received = program.program.received;
        const bool sent = !received.empty() && received.back().code == row.request;
        EXPECT_TRUE(sent) << "the accepted link carries the request";
        EXPECT_EQ(hr, sent ? S_OK : S_FALSE);
        if (sent) {
            EXPECT_EQ(row.sent(received.back()), row.value);
        }
        // The program's window is gone: the value comes from the cache.
        EXPECT_EQ(row.get(*control_), sent ? row.value : before);
        // The fake program of this row ends with the loop body. The next row has to connect anew,
        // or its own callback would not run.
        control_->Disconnect();
    }
}

// Each sink of OnSmartMinimize is handed an empty result; what a sink
// answered before it is freed, not handed on.
TEST_F(IntegrationControlTest, EachSinkOfSmartMinimizeIsHandedAnEmptyResult)
{
    FakeProgramSide program;
    RecordingSink first(DIID__IPVornICEvents);
    RecordingSink second(DIID__IPVornICEvents);
    RecordingSink newer(DIID__IPVornICEvents2);
    // All three answer with a text, so a result passed on from one sink to the next would show up
    // as VT_BSTR in place of VT_EMPTY.
    for (RecordingSink* sink : {&first, &second, &newer}) {
        sink->answer = u"minimised";
        Advise(sink == &newer ? DIID__IPVornICEvents2 : DIID__IPVornICEvents, sink);
    }
    ASSERT_EQ(control_->Connect(), S_OK);
    WindowsMessagingLink sender(program.link);
    ControlNoticeMessage{ControlNotice::SmartMinimize}.Send(sender);
    for (RecordingSink* sink : {&first, &second, &newer})
        EXPECT_EQ(sink->resultsSeen, std::vector<VARTYPE>{VT_EMPTY});
    // The points hold the sinks, which go before the fixture.
    std::exchange(control_, nullptr)->Release();
}

// A host may let the control go from inside any of its events, also while
// the control is inside a call of its own: the control and its link touch
// nothing of theirs afterwards, the control raises nothing more, and the
// program sees the link end.
TEST_F(IntegrationControlTest, AHostMayReleaseTheControlFromInsideAnEvent)
{
    struct Case {
        const char* what;
        ControlNotice notice;
        DISPID releaseOn;
        // The host's call that the program sends the notice in; none: the
        // program sends it by itself, as when it closes.
        std::function<HRESULT(IPVornIC3&)> call;
        HRESULT result;
    };
    const Case cases[] = {
        {"closing, sent by the program alone", ControlNotice::ProgramClosing, DISPID_OnVornClose, nullptr, S_OK},
        {"saved, inside LoadSketch", ControlNotice::SketchSaved, DISPID_OnSketchSave,
         [](IPVornIC3& control) {
             BSTR path = SysAllocString(SketchPath);
             const HRESULT hr = control.LoadSketch(path);
             SysFreeString(path);
             return hr;
         },
         S_OK},
        // Sent, and nothing kept by a control that is gone.
        {"opened, inside put Menus", ControlNotice::SketchOpened, DISPID_OnSketchOpen,
         [](IPVornIC3& control) { return control.put_Menus(MenuValues_Save); }, S_OK},
        // The answer never reaches a control that is gone.
        {"opened, inside get Menus", ControlNotice::SketchOpened, DISPID_OnSketchOpen,
         [](IPVornIC3& control) {
             LONG menus = -1;
             const HRESULT hr = control.get_Menus(&menus);
             // The fake program does answer 6, so an unchanged -1 shows that the call gave up
             // without writing to the caller's variable.
             EXPECT_EQ(menus, -1);
             return hr;
         },
         E_UNEXPECTED},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // The row before ended with its control released from inside the event; only the first row
        // finds the one made by SetUp.
        if (!control_) {
            ASSERT_EQ(MakeControl(), S_OK);
        }
        FakeProgramSide program;
        if (row.call)
            program.program.interruptions = {row.notice};
        // Gets the address of control_, so its handler can null the fixture's pointer and drop the
        // last reference while the control is still raising the event.
        RecordingSink releasing(DIID__IPVornICEvents, &control_, row.releaseOn);
        // Listens on the other events interface and must hear nothing, which shows that the
        // control stops raising the event once the first sink has let it go.
        RecordingSink later(DIID__IPVornICEvents2);
        Advise(DIID__IPVornICEvents, &releasing);
        Advise(DIID__IPVornICEvents2, &later);
        ASSERT_EQ(control_->Connect(), S_OK);

        if (row.call) {
            EXPECT_EQ(row.call(*control_), row.result);
        } else {
            WindowsMessagingLink sender(program.link);
            ControlNoticeMessage{row.notice}.Send(sender);
        }
        // Null proves that the handler ran and took the fixture's reference, so the checks below
        // look at a control that is really gone.
        EXPECT_EQ(control_, nullptr);
        EXPECT_EQ(releasing.received, std::vector<DISPID>{row.releaseOn});
        EXPECT_TRUE(later.received.empty());
        // The fake program's own link window has the same class and is still there, so the search
        // must also name the title of the connecting side.
        EXPECT_EQ(FindWindowW(u"PV_WMConnection", u"PV_WMC_Connect"), nullptr);
        EXPECT_FALSE(program.link.IsConnected());
    }
}

} // namespace
