/*
 * Describes the keypad's COM interfaces and its class as plain data and makes a type library from
 * that. The member lists feed Describe, and KeypadTypeLibrary turns the result into one library
 * object shared by all callers.
 */
#include "keypadcore/KeypadTypeLibrary.h"

#include "keypadcore/KeypadSelection.h"
#include "platform/sip.h"

namespace {

// The two flags can be joined, as for GetInfo, whose block is passed in both directions.
constexpr USHORT In = PARAMFLAG_FIN;
constexpr USHORT Out = PARAMFLAG_FOUT;

// Makes an ordinary function entry. The ids start again at 0x60010000 for each interface and rise
// by one per member, so an entry's id has to match its place in the list.
MemberDescription Method(const char16_t* name, MEMBERID id, std::vector<ParameterDescription> parameters = {})
{
    return {name, id, INVOKE_FUNC, std::move(parameters), nullptr};
}

// In the order of the interfaces' virtual tables.
std::vector<MemberDescription> CallbackMembers()
{
    return {
        Method(u"SendVirtualKey", 0x60010000, {{u"virtualKey", VT_UI1, In}, {u"flags", VT_UI4, In}}),
        Method(u"SendCharEvents", 0x60010001,
               {{u"virtualKey", VT_UINT, In},
                {u"keyFlags", VT_UINT, In},
                {u"count", VT_UINT, In},
                {u"shiftStates", VT_PTR, In},
                {u"characters", VT_PTR, In}}),
    };
}

std::vector<MemberDescription> InputMethodMembers()
{
    return {
        Method(u"Select", 0x60010000, {{u"inputPanel", VT_PTR, In}}),
        Method(u"Deselect", 0x60010001),
        Method(u"Showing", 0x60010002),
        Method(u"Hiding", 0x60010003),
        Method(u"GetInfo", 0x60010004, {{u"info", VT_PTR, In | Out}}),
        Method(u"ReceiveSipInfo", 0x60010005, {{u"info", VT_PTR, In}}),
        Method(u"RegisterCallback", 0x60010006, {{u"callback", VT_PTR, In}}),
        Method(u"GetImData", 0x60010007, {{u"size", VT_UI4, In}, {u"data", VT_PTR, Out}}),
        Method(u"SetImData", 0x60010008, {{u"size", VT_UI4, In}, {u"data", VT_PTR, In}}),
        Method(u"UserOptionsDlg", 0x60010009, {{u"parent", VT_PTR, In}}),
    };
}

// The Panel class refers to its default interface by name, so that text must stay equal to the
// name of the IInputMethod entry listed before it.
TypeLibraryDescription Describe()
{
    return {
        u"VelmarkPKeypadLib",
        LIBID_VelmarkPKeypadLib,
        1,
        0,
        0x409,
        u"Velumar Keypad 1.0 Type Library",
        {
            {u"IIMCallback", TKIND_INTERFACE, IID_IIMCallback, nullptr, 0, CallbackMembers()},
            {u"IInputMethod", TKIND_INTERFACE, IID_IInputMethod, nullptr, 0, InputMethodMembers()},
            {.name = u"Panel",
             .kind = TKIND_COCLASS,
             .guid = CLSID_Panel,
             .help = u"Panel Class",
             .flags = TYPEFLAG_FCANCREATE,
             .implemented = {{u"IInputMethod", IMPLTYPEFLAG_FDEFAULT}}},
        },
    };
}

} // namespace

ITypeLib& KeypadTypeLibrary()
{
    // Local statics are initialised once, even when several threads make the first call. The
    // description is declared first because the library is made from it; destruction runs in
    // reverse, so it also outlives the library.
    static const TypeLibraryDescription description = Describe();
    static const HeldTypeLibrary held(description);
    return *held;
}
