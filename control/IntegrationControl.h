// The host's control over the sketching program: it starts, steers and
// closes the program, sends it requests over the window-message link,
// keeps the last answers and turns the program's notices into events.
//
// Everything runs on the thread that created the control; notices arrive
// as sent messages on the link's hidden window. A host may release its last
// reference from inside an event handler: the control is then destroyed
// when the event's round ends, and nothing of it is touched after that.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "control/AreaObject.h"
#include "control/OlderControlInterface.h"
#include "control/PVornInterfaces.h"
#include "controllink/ControlMessage.h"
#include "controllink/ICCommunicationData.h"
#include "controllink/Lifetime.h"
#include "controllink/WindowsMessagingCommunication.h"
#include "platform/olecontrol.h"

class IntegrationControl final : public IPVornIC3,
                                 public IConnectionPointContainer,
                                 private EventResponder,
                                 private OleControlFrame::Owner {
public:
    static constexpr const char16_t* MainWindowClass = u"POCKETPC2002";
    // The program's folder below the Program Files folder, and its file.
    static constexpr const char16_t* ProgramFolderName = u"Velumar";
    static constexpr const char16_t* ProgramFileName = u"Velumar.exe";
    // What the control asks of its container, registered under MiscStatus.
    static constexpr DWORD MiscStatus = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
                                        OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;

    IntegrationControl();
    IntegrationControl(const IntegrationControl&) = delete;
    IntegrationControl& operator=(const IntegrationControl&) = delete;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                   UINT* argumentError) override;

    HRESULT OpenVorn() override;
    HRESULT CloseVorn() override;
    HRESULT Connect() override;
    HRESULT Disconnect() override;
    HRESULT BringVorntoFront() override;
    HRESULT SendVorntoBack() override;
    HRESULT get_PVornOpen(VARIANT_BOOL* value) override;
    HRESULT get_Connected(VARIANT_BOOL* value) override;
    HRESULT get_Menus(LONG* value) override;
    HRESULT put_Menus(LONG value) override;
    HRESULT get_DefineOnNew(VARIANT_BOOL* value) override;
    HRESULT put_DefineOnNew(VARIANT_BOOL value) override;
    HRESULT LoadSketch(BSTR fileName) override;
    HRESULT SketchData() override;
    HRESULT ClearSketch() override;
    HRESULT get_AreaCount(LONG* value) override;
    HRESULT get_SketchPages(LONG* value) override;
    HRESULT get_SketchFile(BSTR* value) override;
    HRESULT FindFirstArea(IVORN_AreaObject3** area) override;
    HRESULT FindNextArea(IVORN_AreaObject3** area) override;
    HRESULT IndexArea(LONG index, IVORN_AreaObject3** area) override;
    HRESULT TotalAreas(BSTR code, IVORN_AreaObject3** area) override;
    HRESULT get_AreaSuccess(VARIANT_BOOL* success) override;
    HRESULT get_AutoConnect(VARIANT_BOOL* value) override;
    HRESULT put_AutoConnect(VARIANT_BOOL value) override;
    HRESULT ExportToPNG(BSTR fileName) override;
    HRESULT ExportToBMP(BSTR fileName) override;
    HRESULT CloseSketch() override;
    HRESULT NewSketch() override;

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

private:
    ~IntegrationControl() override;

    HWND FindMainWindow() const;
    bool IsMainProgramOpen();
    bool IsChannelConnected();
    bool IsLinkConnected() const { return link_ && link_->IsConnected(); }
    HRESULT SendRequest(const ControlRequestMessage& request);
    HRESULT SendPath(ControlRequest code, BSTR path);
    // Sends the request; keeps the value only when it went out and the
    // control is still there.
    template <class Value>
    HRESULT SendAndKeep(const ControlRequestMessage& request, Value& kept, Value value);
    // Asks the program for a value, then gives the cached one.
    template <class Value, class Cached>
    HRESULT AskThenGet(ControlRequest request, Value* value, const Cached& cached);
    // Looks a record up into a new area object; the object and whether a
    // record was found.
    template <class Lookup>
    HRESULT FindArea(IVORN_AreaObject3** area, Lookup lookup);

    // The program's notices.
    std::int32_t Respond(const EventType& event) override { return OnChannelMessage(event); }
    std::int32_t OnChannelMessage(const EventType& event);
    IUnknown& Identity() override { return *static_cast<IPVornIC3*>(this); }
    void OnDraw(HDC dc, const RECT& bounds) override;
    void OnNotice(const ControlNoticeMessage& notice);
    void Fire_OnSketchSave() { FireEvent(DISPID_OnSketchSave); }
    void Fire_OnSketchClose() { FireEvent(DISPID_OnSketchClose); }
    void Fire_OnSketchOpen() { FireEvent(DISPID_OnSketchOpen); }
    void Fire_OnVornClose() { FireEvent(DISPID_OnVornClose); }
    void Fire_OnSmartMinimize() { FireEvent(DISPID_OnSmartMinimize); }
    void Fire_OnSketchImport() { FireEvent(DISPID_OnSketchImport); }
    // What every event does; the six above name it.
    void FireEvent(DISPID id);
    // The points in the order hosts enumerate them.
    std::array<ConnectionPoint*, 2> Points() { return {&events2_, &events_}; }

    ULONG references_ = 0;
    std::unique_ptr<WindowsMessagingCommunication> link_;
    bool areaSuccess_ = false;
    LONG menus_ = 0;
    std::int16_t defineOnNew_ = 1;
    ICCommunicationData sketchData_;
    UINT minimizeMessage_;
    UINT quitMessage_;
    bool autoConnect_ = true;
    ConnectionPoint events_{*this, DIID__IPVornICEvents};
    ConnectionPoint events2_{*this, DIID__IPVornICEvents2};
    OlderControlInterface original_{*this, IID_IPVornIC};
    OlderControlInterface second_{*this, IID_IPVornIC2};
    OleControlFrame frame_{*this, CLSID_BrenkIC, MiscStatus};
    Lifetime life_;
};
