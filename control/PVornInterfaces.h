// The interfaces of the integration control and its area objects, with
// their identities. Each derives directly from IDispatch; the member order
// is the vtable order hosts were built against.
#pragma once

#include "platform/com.h"

// These ids are the contract with hosts already built: COM finds the library, classes and
// interfaces by value, so a changed digit cuts those hosts off.
inline constexpr GUID LIBID_PVORNINTCONTROLLib{
    0x85A4DA38, 0xBEA3, 0x48CB, {0xB7, 0x1A, 0xBA, 0xCB, 0x26, 0xB5, 0xE3, 0x52}};
// The three area ids differ only in the last digit of the first field (0, 1, 2). Just
// IVORN_AreaObject3 has a C++ class here, as its vtable begins with the members of the older two.
inline constexpr IID IID_IVORN_AreaObject{
    0x4A0B2770, 0xD22E, 0x4841, {0xAC, 0x80, 0xC0, 0x63, 0x4B, 0xA6, 0x52, 0x99}};
inline constexpr IID IID_IVORN_AreaObject2{
    0x4A0B2771, 0xD22E, 0x4841, {0xAC, 0x80, 0xC0, 0x63, 0x4B, 0xA6, 0x52, 0x99}};
inline constexpr IID IID_IVORN_AreaObject3{
    0x4A0B2772, 0xD22E, 0x4841, {0xAC, 0x80, 0xC0, 0x63, 0x4B, 0xA6, 0x52, 0x99}};
inline constexpr CLSID CLSID_VORN_AreaObject{
    0x57C4AC30, 0x0405, 0x4B91, {0x8F, 0x77, 0x9D, 0x3B, 0x20, 0x8F, 0x3F, 0xB2}};
// IPVornIC and IPVornIC2 share one C++ class, so only the id tells them apart;
// OlderControlInterface compares against this one to choose the original area answers.
inline constexpr IID IID_IPVornIC{0x30F962C1, 0xFE26, 0x4850, {0x9E, 0x00, 0xAE, 0xA5, 0x66, 0xB1, 0x7E, 0x00}};
inline constexpr IID IID_IPVornIC2{0x30F962C2, 0xFE26, 0x4850, {0x9E, 0x00, 0xAE, 0xA5, 0x66, 0xB1, 0x7E, 0x00}};
inline constexpr IID IID_IPVornIC3{0x30F962C3, 0xFE26, 0x4850, {0x9E, 0x00, 0xAE, 0xA5, 0x66, 0xB1, 0x7E, 0x00}};
inline constexpr IID DIID__IPVornICEvents{
    0x0E94AC45, 0xE518, 0x424A, {0x86, 0x56, 0xD8, 0xAB, 0xC1, 0xCA, 0xAF, 0x1F}};
inline constexpr IID DIID__IPVornICEvents2{
    0x0E94AC46, 0xE518, 0x424A, {0x86, 0x56, 0xD8, 0xAB, 0xC1, 0xCA, 0xAF, 0x1F}};
inline constexpr CLSID CLSID_BrenkIC{0x01C5FF2A, 0x757E, 0x463D, {0xB8, 0x7E, 0x2F, 0x96, 0x62, 0x77, 0x5A, 0x26}};

// Event DISPIDs of _IPVornICEvents (1-5) and _IPVornICEvents2 (1-6).
enum PVornICEvent : DISPID {
    // Event numbers are separate from the ControlNotice codes. The two agree for 1 to 4, but
    // SmartMinimize is 7 there and 5 here, so a notice code cannot simply be cast to a DISPID.
    DISPID_OnSketchSave = 1,
    DISPID_OnSketchClose = 2,
    DISPID_OnSketchOpen = 3,
    DISPID_OnVornClose = 4,
    DISPID_OnSmartMinimize = 5,
    DISPID_OnSketchImport = 6,
};

// IVORN_AreaObject is the first five properties, IVORN_AreaObject2 adds
// Index and IVORN_AreaObject3 Multiplier: one vtable serves all three.
class IVORN_AreaObject3 : public IDispatch {
public:
    // IDispatch fills vtable slots 0 to 6, so this is slot 7. By COM convention a returned BSTR
    // belongs to the caller, who frees it.
    virtual HRESULT get_Code(BSTR* value) = 0;
    virtual HRESULT put_Code(BSTR value) = 0;
    virtual HRESULT get_Name(BSTR* value) = 0;
    virtual HRESULT put_Name(BSTR value) = 0;
    virtual HRESULT get_Size(double* value) = 0;
    virtual HRESULT put_Size(double value) = 0;
    virtual HRESULT get_Perimeter(double* value) = 0;
    virtual HRESULT put_Perimeter(double value) = 0;
    virtual HRESULT get_Page(LONG* value) = 0;
    virtual HRESULT put_Page(LONG value) = 0;
    // Slots 17 and 18, directly after the five property pairs in 7 to 16; Multiplier follows in 19
    // and 20.
    virtual HRESULT get_Index(LONG* value) = 0;
    virtual HRESULT put_Index(LONG value) = 0;
    virtual HRESULT get_Multiplier(double* value) = 0;
    virtual HRESULT put_Multiplier(double value) = 0;

protected:
    // Protected and not virtual: an object cannot be deleted through this pointer and must be let
    // go with Release.
    ~IVORN_AreaObject3() = default;
};

// IPVornIC and IPVornIC2: the first members of IPVornIC3, in its order.
class IPVornIC : public IDispatch {
public:
    virtual HRESULT OpenVorn() = 0;
    virtual HRESULT CloseVorn() = 0;
    virtual HRESULT Connect() = 0;
    virtual HRESULT Disconnect() = 0;
    virtual HRESULT BringVorntoFront() = 0;
    virtual HRESULT SendVorntoBack() = 0;
    // VARIANT_TRUE is -1, not 1, so compare the value with VARIANT_FALSE rather than with 1.
    virtual HRESULT get_PVornOpen(VARIANT_BOOL* value) = 0;
    virtual HRESULT get_Connected(VARIANT_BOOL* value) = 0;
    virtual HRESULT get_Menus(LONG* value) = 0;
    virtual HRESULT put_Menus(LONG value) = 0;
    virtual HRESULT get_DefineOnNew(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_DefineOnNew(VARIANT_BOOL value) = 0;
    virtual HRESULT LoadSketch(BSTR fileName) = 0;
    virtual HRESULT SketchData() = 0;
    virtual HRESULT ClearSketch() = 0;
    virtual HRESULT get_AreaCount(LONG* value) = 0;
    virtual HRESULT get_SketchPages(LONG* value) = 0;
    virtual HRESULT get_SketchFile(BSTR* value) = 0;
    // A returned area carries a reference that the caller releases. Through IID_IPVornIC the
    // pointer can be null although the result is S_OK.
    virtual HRESULT FindFirstArea(IVORN_AreaObject3** area) = 0;
    virtual HRESULT FindNextArea(IVORN_AreaObject3** area) = 0;
    virtual HRESULT IndexArea(LONG index, IVORN_AreaObject3** area) = 0;
    virtual HRESULT TotalAreas(BSTR code, IVORN_AreaObject3** area) = 0;
    virtual HRESULT get_AreaSuccess(VARIANT_BOOL* success) = 0;

protected:
    // A virtual destructor here would take vtable slots between get_AreaSuccess and
    // get_AutoConnect and shift the members of IPVornIC3.
    ~IPVornIC() = default;
};

// The same vtable as an interface of its own deriving from IDispatch, with
// six members after AreaSuccess.
class IPVornIC3 : public IPVornIC {
public:
    // Slot 30, as IPVornIC ends with get_AreaSuccess in slot 29. A member added to IPVornIC would
    // move this one and the five after it.
    virtual HRESULT get_AutoConnect(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_AutoConnect(VARIANT_BOOL value) = 0;
    virtual HRESULT ExportToPNG(BSTR fileName) = 0;
    virtual HRESULT ExportToBMP(BSTR fileName) = 0;
    virtual HRESULT CloseSketch() = 0;
    virtual HRESULT NewSketch() = 0;

protected:
    ~IPVornIC3() = default;
};
