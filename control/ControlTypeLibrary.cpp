/*
 * Describes the control's type library as plain data and builds it once, on first use. Small
 * helpers make the member descriptions, and member lists are joined so that a newer interface
 * repeats the older one's members and adds its own. Describe gathers the types into one
 * description, from which ControlTypeLibrary makes the library that lives until the program ends.
 * ControlTypeInfo and GiveTypeInfo then look types up by GUID, the first lending the type info and
 * the second giving the caller a reference.
 */
#include "control/ControlTypeLibrary.h"

#include "control/PVornInterfaces.h"

namespace {

constexpr USHORT In = PARAMFLAG_FIN;
// Marks the parameter as the call's return value, so a late-bound caller gets it as the result and
// does not pass an argument for it.
constexpr USHORT Out = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
// Keeps a member out of property browsers; it can still be called by name or id.
constexpr WORD Hidden = FUNCFLAG_FNONBROWSABLE;
// Callable both through the virtual table and through IDispatch, with automation types only.
constexpr WORD Dual = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;

// For members called as functions. The default empty list serves those without parameters, such as
// Connect.
MemberDescription Method(const char16_t* name, MEMBERID id, const char16_t* help,
                         std::vector<ParameterDescription> parameters = {})
{
    return {name, id, INVOKE_FUNC, std::move(parameters), help};
}

// The type is that of the value itself, not of the pointer it is returned through: get_Code takes
// a BSTR* but is described as VT_BSTR with Out.
MemberDescription Get(const char16_t* name, MEMBERID id, VARTYPE type, const char16_t* help, WORD flags = 0,
                      const char16_t* parameter = u"pVal")
{
    return {name, id, INVOKE_PROPERTYGET, {{parameter, type, Out}}, help, flags};
}

// Shares its name and id with the matching Get; the invoke kind alone tells the two apart. The
// value's parameter has no name.
MemberDescription Put(const char16_t* name, MEMBERID id, VARTYPE type, const char16_t* help, WORD flags = 0)
{
    return {name, id, INVOKE_PROPERTYPUT, {{nullptr, type, In}}, help, flags};
}

// Both lists are taken by value, so the older interface's list is extended as a copy. The older
// members stay in front, as they do in the virtual table.
std::vector<MemberDescription> Joined(std::vector<MemberDescription> first, std::vector<MemberDescription> more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The entries give no table slot, so keep their order in step with the interface's declaration:
// for each property the get, then the put. The ids are what late-bound hosts hold on to and must
// not be renumbered.
std::vector<MemberDescription> AreaObjectMembers()
{
    return {
        Get(u"Code", 1, VT_BSTR, u"The area's code"),
        Put(u"Code", 1, VT_BSTR, u"The area's code"),
        Get(u"Name", 2, VT_BSTR, u"The area's name"),
        Put(u"Name", 2, VT_BSTR, u"The area's name"),
        Get(u"Size", 3, VT_R8, u"The area's size"),
        Put(u"Size", 3, VT_R8, u"The area's size"),
        Get(u"Perimeter", 4, VT_R8, u"The area's perimeter"),
        Put(u"Perimeter", 4, VT_R8, u"The area's perimeter"),
        Get(u"Page", 5, VT_I4, u"The area's page number"),
        Put(u"Page", 5, VT_I4, u"The area's page number"),
    };
}

// Index takes the next free id, 6, and leaves 1 to 5 as they were, so a call by an older id
// reaches the same property.
std::vector<MemberDescription> AreaObject2Members()
{
    return Joined(AreaObjectMembers(), {
                                           Get(u"Index", 6, VT_I4, u"The area's unique index in the file"),
                                           Put(u"Index", 6, VT_I4, u"The area's unique index in the file"),
                                       });
}

// With ten entries from the first interface and two from the second, this list comes to fourteen,
// a get and a put for each of seven properties.
std::vector<MemberDescription> AreaObject3Members()
{
    return Joined(AreaObject2Members(), {
                                            Get(u"Multiplier", 7, VT_R8, u"The area's multiplier"),
                                            Put(u"Multiplier", 7, VT_R8, u"The area's multiplier"),
                                        });
}

// The members IPVornIC and IPVornIC2 share with IPVornIC3.
std::vector<MemberDescription> ControlMembers()
{
    // Used by the four methods that return an area. It is typed as a plain IDispatch, so a script
    // can use the result without knowing the area interfaces.
    const ParameterDescription area{u"ppAreaObject", VT_DISPATCH, Out};
    return {
        Method(u"OpenVorn", 1, u"Opens an instance of pocket vorn."),
        Method(u"CloseVorn", 2, u"Closes the instance of pocket vorn"),
        Method(u"Connect", 3, u"Connects to pocket vorn"),
        Method(u"Disconnect", 4, u"Disconnects from pocket vorn"),
        Method(u"BringVorntoFront", 5, u"Makes pocket vorn visible"),
        Method(u"SendVorntoBack", 6, u"Hides pocket vorn"),
        Get(u"PVornOpen", 7, VT_BOOL, u"1 if pocket vorn is open, 0 if not"),
        Get(u"Connected", 8, VT_BOOL, u"1 if connected to pocket vorn, 0 if not"),
        Get(u"Menus", 9, VT_I4, u"Value indicating visible menu items", Hidden),
        Put(u"Menus", 9, VT_I4, u"Value indicating visible menu items", Hidden),
        Get(u"DefineOnNew", 10, VT_BOOL, u"Shows 'Define Area' when a sketch is created", Hidden),
        Put(u"DefineOnNew", 10, VT_BOOL, u"Shows 'Define Area' when a sketch is created", Hidden),
        Method(u"LoadSketch", 11, u"Opens a file in pocket vorn", {{u"FileName", VT_BSTR, In}}),
        Method(u"SketchData", 12, u"Updates the data with data from pocket vorn"),
        Method(u"ClearSketch", 13, u"Clears the data"),
        Get(u"AreaCount", 14, VT_I4, u"Indicates the number of areas", Hidden),
        Get(u"SketchPages", 15, VT_I4, u"Indicates the number of pages", Hidden),
        Get(u"SketchFile", 16, VT_BSTR, u"The name of the file", Hidden),
        Method(u"FindFirstArea", 17, u"Start a search of areas", {area}),
        Method(u"FindNextArea", 18, u"Continue a search of areas", {area}),
        Method(u"IndexArea", 19, u"Get an area from it's 0 based index", {{u"Index", VT_I4, In}, area}),
        Method(u"TotalAreas", 20, u"Find the totals of a an area type", {{u"Code", VT_BSTR, In}, area}),
        Get(u"AreaSuccess", 21, VT_BOOL, u"Returns wether the last area operation was successful", Hidden,
            u"Success"),
    };
}

// Ids go on from 22, after the last shared one, 21. These members are reachable only through
// IPVornIC3, as the two older interfaces are described with the shared list alone.
std::vector<MemberDescription> Control3Members()
{
    // One text for two members, CloseSketch and NewSketch, which keep separate ids.
    const char16_t* closes = u"Closes the sketch and clears data.";
    return Joined(ControlMembers(),
                  {
                      Get(u"AutoConnect", 22, VT_BOOL, u"True to launch Velumar when required", Hidden, u"AutoConnect"),
                      Put(u"AutoConnect", 22, VT_BOOL, u"True to launch Velumar when required", Hidden),
                      Method(u"ExportToPNG", 23, u"Exports all pages to numbered PNG images.",
                             {{u"FileName", VT_BSTR, In}}),
                      Method(u"ExportToBMP", 24, u"Exports all pages to numbered BMP images.",
                             {{u"FileName", VT_BSTR, In}}),
                      Method(u"CloseSketch", 25, closes),
                      Method(u"NewSketch", 26, closes),
                  });
}

// Events carry no parameters and by default return nothing; OnSmartMinimize is the one that asks
// for a result.
MemberDescription Event(const char16_t* name, MEMBERID id, const char16_t* help, VARTYPE result = VT_VOID)
{
    return {name, id, INVOKE_FUNC, {}, help, 0, result};
}

// Both event interfaces start from this list, and the second adds OnSketchImport. The ids are the
// DISPID constants, not literals, so an event is numbered in one place.
std::vector<MemberDescription> EventMembers()
{
    return {
        Event(u"OnSketchSave", DISPID_OnSketchSave, u"Fired when a sketch is saved"),
        Event(u"OnSketchClose", DISPID_OnSketchClose, u"Fired when a sketch is closed"),
        Event(u"OnSketchOpen", DISPID_OnSketchOpen, u"Fired when a sketch is opened"),
        Event(u"OnVornClose", DISPID_OnVornClose, u"Fired when pocket vorn is closed"),
        Event(u"OnSmartMinimize", DISPID_OnSmartMinimize, u"Fired when the smart minimize button is pressed",
              VT_HRESULT),
    };
}

// A coclass refers to its interfaces by name, so those names must match entries of this same list
// exactly. Among the interfaces a coclass implements, one is marked as the default; the control
// also has a default source interface, the one it fires events through. The constants of
// File_MenuValues are single bits, so a sum is unambiguous: 5 can only be New (1) and Save (4).
TypeLibraryDescription Describe()
{
    return {
        u"PVORNINTCONTROLLib",
        LIBID_PVORNINTCONTROLLib,
        1,
        0,
        0x409,
        u"PVornIntControl 1.0 Type Library",
        {
            {.name = u"File_MenuValues",
             .kind = TKIND_ENUM,
             .guid = IID_NULL,
             .help = nullptr,
             .flags = 0,
             .constants = {{u"MenuValues_New", 1},
                           {u"MenuValues_Open", 2},
                           {u"MenuValues_Save", 4},
                           {u"MenuValues_SaveAs", 8},
                           {u"MenuValues_Import", 2048}}},
            {u"IVORN_AreaObject", TKIND_INTERFACE, IID_IVORN_AreaObject, u"IVORN_AreaObject Interface", Dual,
             AreaObjectMembers()},
            {u"IVORN_AreaObject2", TKIND_INTERFACE, IID_IVORN_AreaObject2, u"IVORN_AreaObject2 Interface", Dual,
             AreaObject2Members()},
            {u"IVORN_AreaObject3", TKIND_INTERFACE, IID_IVORN_AreaObject3, u"IVORN_AreaObject3 Interface", Dual,
             AreaObject3Members()},
            {.name = u"VORN_AreaObject",
             .kind = TKIND_COCLASS,
             .guid = CLSID_VORN_AreaObject,
             .help = u"VORN_AreaObject Class",
             .flags = TYPEFLAG_FCANCREATE,
             .implemented = {{u"IVORN_AreaObject3", IMPLTYPEFLAG_FDEFAULT},
                             {u"IVORN_AreaObject2", 0},
                             {u"IVORN_AreaObject", 0}}},
            {u"IPVornIC", TKIND_INTERFACE, IID_IPVornIC, u"IPVornIC Interface", Dual, ControlMembers()},
            {u"IPVornIC2", TKIND_INTERFACE, IID_IPVornIC2, u"IPVornIC2 Interface", Dual, ControlMembers()},
            {u"IPVornIC3", TKIND_INTERFACE, IID_IPVornIC3, u"IPVornIC3 Interface", Dual, Control3Members()},
            {u"_IPVornICEvents", TKIND_DISPATCH, DIID__IPVornICEvents, u"_IPVornICEvents Interface", 0,
             EventMembers()},
            {u"_IPVornICEvents2", TKIND_DISPATCH, DIID__IPVornICEvents2, u"_IPVornICEvents2 Interface", 0,
             Joined(EventMembers(), {Event(u"OnSketchImport", DISPID_OnSketchImport,
                                           u"Fired when a sketch is imported")})},
            {.name = u"BrenkIC",
             .kind = TKIND_COCLASS,
             .guid = CLSID_BrenkIC,
             .help = u"BrenkIC Class",
             .flags = TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
             .implemented = {{u"IPVornIC3", IMPLTYPEFLAG_FDEFAULT},
                             {u"IPVornIC2", 0},
                             {u"IPVornIC", 0},
                             {u"_IPVornICEvents2", IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}}},
        },
    };
}

} // namespace

ITypeLib& ControlTypeLibrary()
{
    // Declared before the library built from it, so it is made first and destroyed last. Both are
    // made once, on the first call, and the reference returned is borrowed: a caller must not
    // release it.
    static const TypeLibraryDescription description = Describe();
    static const HeldTypeLibrary held(description);
    return *held;
}

ITypeInfo& ControlTypeInfo(REFIID iid)
{
    // The iid must be one that Describe lists, since the lookup's result is used without a check.
    ITypeInfo* info = nullptr;
    ControlTypeLibrary().GetTypeInfoOfGuid(iid, &info);
    // The library keeps it.
    info->Release();
    return *info;
}

// Follows the contract of IDispatch::GetTypeInfo: an object has one type info, at index 0, and
// other indexes are refused with the result already null. On success the reference belongs to the
// caller, who must release it, unlike the one from ControlTypeInfo.
HRESULT GiveTypeInfo(REFIID iid, UINT index, ITypeInfo** info)
{
    if (info == nullptr)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    return ControlTypeLibrary().GetTypeInfoOfGuid(iid, info);
}
