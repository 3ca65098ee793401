/*
 * Tests the COM layer from its plain parts up to a real server library: identifiers as text and
 * bytes, counted strings, variants, dispatch arguments, then registration, creation, calls and
 * events. The server tests share a fixture that initialises COM, registers the library and creates
 * a counter through the registry as a program would. Calls reach the counter both through its
 * vtable and through Invoke, and its events come back to sinks through a connection point.
 * Reference counts run through all of this: the test objects count but never delete themselves,
 * and the library may only be unloaded once its last object is gone.
 */
#include "ComTestServer.h"

#include "platform/com.h"
#include "platform/registry.h"
#include "tests/support/TempDevice.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Widens each byte to one UTF-16 unit, so the path has to be plain ASCII.
std::u16string HostText(const std::string& path)
{
    return std::u16string(path.begin(), path.end());
}

// The first three groups of the text are numbers stored low byte first, the last two are bytes in
// reading order: 85A4DA38 is stored as 38 DA A4 85, while B71A stays B7 1A.
struct GuidRow {
    const char16_t* text;
    std::array<BYTE, 16> bytes;
};

// Identifiers of the integration control and the keypad with their bytes in memory.
const GuidRow guidRows[] = {
    {u"{85A4DA38-BEA3-48CB-B71A-BACB26B5E352}",
     {0x38, 0xDA, 0xA4, 0x85, 0xA3, 0xBE, 0xCB, 0x48, 0xB7, 0x1A, 0xBA, 0xCB, 0x26, 0xB5, 0xE3, 0x52}},
    {u"{4A0B2772-D22E-4841-AC80-C0634BA65299}",
     {0x72, 0x27, 0x0B, 0x4A, 0x2E, 0xD2, 0x41, 0x48, 0xAC, 0x80, 0xC0, 0x63, 0x4B, 0xA6, 0x52, 0x99}},
    {u"{57C4AC30-0405-4B91-8F77-9D3B208F3FB2}",
     {0x30, 0xAC, 0xC4, 0x57, 0x05, 0x04, 0x91, 0x4B, 0x8F, 0x77, 0x9D, 0x3B, 0x20, 0x8F, 0x3F, 0xB2}},
    {u"{30F962C1-FE26-4850-9E00-AEA566B17E00}",
     {0xC1, 0x62, 0xF9, 0x30, 0x26, 0xFE, 0x50, 0x48, 0x9E, 0x00, 0xAE, 0xA5, 0x66, 0xB1, 0x7E, 0x00}},
    {u"{0E94AC46-E518-424A-8656-D8ABC1CAAF1F}",
     {0x46, 0xAC, 0x94, 0x0E, 0x18, 0xE5, 0x4A, 0x42, 0x86, 0x56, 0xD8, 0xAB, 0xC1, 0xCA, 0xAF, 0x1F}},
    {u"{01C5FF2A-757E-463D-B87E-2F9662775A26}",
     {0x2A, 0xFF, 0xC5, 0x01, 0x7E, 0x75, 0x3D, 0x46, 0xB8, 0x7E, 0x2F, 0x96, 0x62, 0x77, 0x5A, 0x26}},
    {u"{7D2F3A31-65CA-446E-8462-76D89069F1CD}",
     {0x31, 0x3A, 0x2F, 0x7D, 0xCA, 0x65, 0x6E, 0x44, 0x84, 0x62, 0x76, 0xD8, 0x90, 0x69, 0xF1, 0xCD}},
    {u"{FE2CFE64-1BC3-4D0A-84B7-F2059A8D662C}",
     {0x64, 0xFE, 0x2C, 0xFE, 0xC3, 0x1B, 0x0A, 0x4D, 0x84, 0xB7, 0xF2, 0x05, 0x9A, 0x8D, 0x66, 0x2C}},
};

TEST(ComGuid, TextAndMemoryBytesRoundTrip)
{
    for (const auto& row : guidRows) {
        // 38 characters: 32 digits, four hyphens and two braces.
        SCOPED_TRACE(std::string(row.text, row.text + 38));
        GUID guid{};
        ASSERT_EQ(CLSIDFromString(row.text, &guid), S_OK);
        std::array<BYTE, 16> bytes{};
        // Copied as raw memory, so the layout is checked and not only the value of each field.
        std::memcpy(bytes.data(), &guid, sizeof guid);
        EXPECT_EQ(bytes, row.bytes);
        EXPECT_EQ(GuidToText(guid), row.text);
        char16_t buffer[GuidTextLength];
        // The returned count includes the terminating null, so a buffer of exactly this length is
        // enough.
        EXPECT_EQ(StringFromGUID2(guid, buffer, GuidTextLength), GuidTextLength);
        EXPECT_EQ(std::u16string(buffer), row.text);
    }
}

TEST(ComGuid, ReadsEitherCaseAndRefusesMalformedText)
{
    GUID lower{};
    GUID upper{};
    ASSERT_EQ(CLSIDFromString(u"{7D2F3A31-65CA-446e-8462-76D89069f1cd}", &lower), S_OK);
    ASSERT_EQ(CLSIDFromString(u"{7D2F3A31-65CA-446E-8462-76D89069F1CD}", &upper), S_OK);
    EXPECT_EQ(lower, upper);

    // Each text breaks one rule: nothing at all, no braces, a digit too few, a digit too many, a
    // character after the brace, a wrong separator, a digit that is not hexadecimal. The last has
    // the right length of 38 but lacks a hyphen, so counting characters alone would not catch it.
    const char16_t* bad[] = {
        u"",
        u"7D2F3A31-65CA-446E-8462-76D89069F1CD",
        u"{7D2F3A31-65CA-446E-8462-76D89069F1C}",
        u"{7D2F3A31-65CA-446E-8462-76D89069F1CDE}",
        u"{7D2F3A31-65CA-446E-8462-76D89069F1CD}x",
        u"{7D2F3A31_65CA-446E-8462-76D89069F1CD}",
        u"{7D2F3A3G-65CA-446E-8462-76D89069F1CD}",
        u"{7D2F3A31-65CA-446E-846276D89069F1CD0}",
    };
    for (const char16_t* text : bad) {
        // Starts as a valid identifier, so that finding IID_NULL afterwards shows the failed call
        // cleared it.
        GUID guid = upper;
        EXPECT_EQ(CLSIDFromString(text, &guid), CO_E_CLASSSTRING);
        EXPECT_EQ(guid, IID_NULL);
    }
    EXPECT_EQ(CLSIDFromString(nullptr, &lower), CO_E_CLASSSTRING);

    // One character short: nothing is cut off to fit, the call returns 0.
    char16_t small[GuidTextLength - 1];
    EXPECT_EQ(StringFromGUID2(upper, small, GuidTextLength - 1), 0);
}

TEST(ComBstr, LengthPrefixAndEmbeddedNulls)
{
    BSTR text = SysAllocString(u"Area");
    ASSERT_NE(text, nullptr);
    std::uint32_t prefix = 0;
    // The four bytes before the text hold its length in bytes without the terminating null: four
    // characters of two bytes give 8.
    std::memcpy(&prefix, reinterpret_cast<BYTE*>(text) - 4, 4);
    EXPECT_EQ(prefix, 8u);
    EXPECT_EQ(SysStringLen(text), 4u);
    EXPECT_EQ(SysStringByteLen(text), 8u);
    EXPECT_EQ(text[4], u'\0');
    SysFreeString(text);

    // The length is given, so the null in the middle counts as a character; a search for the end
    // would stop after the "a".
    BSTR withNull = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(withNull), 3u);
    EXPECT_EQ(std::u16string(withNull, 3), std::u16string(u"a\0b", 3));
    SysFreeString(withNull);

    // Without a source the characters asked for are zeros.
    BSTR zeros = SysAllocStringLen(nullptr, 2);
    EXPECT_EQ(zeros[0], u'\0');
    EXPECT_EQ(SysStringLen(zeros), 2u);
    SysFreeString(zeros);

    // A null string is allowed throughout: it allocates nothing, has length 0 and can be freed.
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

// An object that counts its references and is never deleted by them.
class CountedUnknown final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    // Starts at 1 for the test's own hold; the object lives on the stack and is not destroyed when
    // the count reaches 0.
    ULONG references = 1;
};

TEST(ComVariant, CopyOwnsItsStringAndReference)
{
    VARIANT source;
    VariantInit(&source);
    EXPECT_EQ(source.vt, VT_EMPTY);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(u"GBA1");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    // The source is cleared before the copy is read, so the copy must have its own characters.
    VariantClear(&source);
    EXPECT_EQ(source.vt, VT_EMPTY);
    EXPECT_EQ(std::u16string(copy.bstrVal), u"GBA1");

    CountedUnknown object;
    VARIANT holder;
    VariantInit(&holder);
    holder.vt = VT_UNKNOWN;
    holder.punkVal = &object;
    // The pointer was stored by hand, so the reference that VariantClear will give back has to be
    // taken by hand too.
    object.AddRef();
    // Copying over a string frees it and takes a reference.
    ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
    // One each for the test, the holder and the copy.
    EXPECT_EQ(object.references, 3u);
    VariantClear(&copy);
    VariantClear(&holder);
    EXPECT_EQ(object.references, 1u);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. 3e9 is beyond the
// largest LONG, 2147483647, and is refused instead of wrapping. Any nonzero number becomes
// VARIANT_TRUE, which is -1 and reads as -1 when turned back into a number.
TEST(ComVariant, ChangeTypeAmongNumbers)
{
    struct Row {
        VARTYPE from;
        double value;
        VARTYPE to;
        HRESULT result;
        double expected;
    };
    const Row rows[] = {
        {VT_I4, 7, VT_R8, S_OK, 7},
        {VT_R8, 2.5, VT_I4, S_OK, 2},
        {VT_R8, 3.5, VT_I4, S_OK, 4},
        {VT_R8, -2.5, VT_I4, S_OK, -2},
        {VT_R8, 3e9, VT_I4, DISP_E_TYPEMISMATCH, 0},
        {VT_I4, 5, VT_BOOL, S_OK, VARIANT_TRUE},
        {VT_I4, 0, VT_BOOL, S_OK, VARIANT_FALSE},
        {VT_BOOL, VARIANT_TRUE, VT_I4, S_OK, -1},
        {VT_I4, 1, VT_BSTR, DISP_E_TYPEMISMATCH, 0},
    };
    for (const Row& row : rows) {
        VARIANT source;
        VariantInit(&source);
        source.vt = row.from;
        // The table keeps its values as doubles; each goes into the union member that the type
        // names, as reading another one would give unrelated bits.
        if (row.from == VT_I4) {
            source.lVal = static_cast<LONG>(row.value);
        } else if (row.from == VT_BOOL) {
            source.boolVal = static_cast<VARIANT_BOOL>(row.value);
        } else {
            source.dblVal = row.value;
        }
        VARIANT target;
        VariantInit(&target);
        EXPECT_EQ(VariantChangeType(&target, &source, 0, row.from == row.to ? row.from : row.to), row.result)
            << row.from << " " << row.value << " " << row.to;
        if (row.result == S_OK) {
            EXPECT_EQ(target.vt, row.to);
            double got = row.to == VT_I4 ? target.lVal : row.to == VT_BOOL ? target.boolVal : target.dblVal;
            EXPECT_EQ(got, row.expected) << row.value;
        } else {
            // A refused conversion leaves no half-made value in the target.
            EXPECT_EQ(target.vt, VT_EMPTY);
        }
    }
}

// An object that answers only IUnknown and IDispatch.
class CountedDispatch final : public IDispatch {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        *object = (iid == IID_IUnknown || iid == IID_IDispatch) ? this : nullptr;
        // A pointer handed out carries a reference of its own, so the count rises before success
        // is returned.
        return *object ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    ULONG references = 1;
};

TEST(ComDispatch, ArgumentsAreTakenFirstToLastAndConverted)
{
    CountedDispatch object;
    CountedUnknown plain;
    VARIANT given[4];
    for (VARIANT& v : given) {
        VariantInit(&v);
    }
    // Stored last to first: the first argument is the last element.
    given[3].vt = VT_BOOL;
    given[3].boolVal = VARIANT_TRUE;
    given[2].vt = VT_EMPTY;
    given[1].vt = VT_UNKNOWN;
    given[1].punkVal = &object;
    given[0].vt = VT_UNKNOWN;
    given[0].punkVal = &plain;
    // Four arguments, none of them named.
    DISPPARAMS params{given, nullptr, 4, 0};

    VARIANT value;
    // Argument 0 is given[3], the last element, and VARIANT_TRUE converts to -1.
    ASSERT_EQ(GetDispatchArgument(params, 0, VT_I4, &value), S_OK);
    EXPECT_EQ(value.lVal, -1);
    // A missing string reads as a null one.
    ASSERT_EQ(GetDispatchArgument(params, 1, VT_BSTR, &value), S_OK);
    EXPECT_EQ(value.bstrVal, nullptr);
    // The argument is stored as a plain IUnknown, so a dispatch pointer has to be asked of the
    // object itself. That adds a reference, which the caller gives back with VariantClear.
    ASSERT_EQ(GetDispatchArgument(params, 2, VT_DISPATCH, &value), S_OK);
    EXPECT_EQ(value.pdispVal, &object);
    EXPECT_EQ(object.references, 2u);
    VariantClear(&value);
    EXPECT_EQ(object.references, 1u);
    // This object answers no interface, so the conversion fails and the value is left empty.
    EXPECT_EQ(GetDispatchArgument(params, 3, VT_DISPATCH, &value), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(value.vt, VT_EMPTY);
    // Indexes run from 0 to 3 here, so 4 is past the end.
    EXPECT_EQ(GetDispatchArgument(params, 4, VT_I4, &value), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(GetDispatchArgument(params, 0, VT_BSTR, &value), DISP_E_TYPEMISMATCH);
}

// The server library loaded as the tests see it, without loading it.
HRESULT ServerCanUnloadNow(const std::string& path, bool* loaded)
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process. The handle still
    // counts as a use, so without the dlclose below the question itself would keep the library
    // loaded.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    *loaded = handle != nullptr;
    if (!handle) {
        return E_FAIL;
    }
    auto canUnload = reinterpret_cast<DllFunction>(dlsym(handle, "DllCanUnloadNow"));
    HRESULT hr = canUnload ? canUnload() : E_FAIL;
    dlclose(handle);
    return hr;
}

class ComServer : public ::testing::Test {
protected:
    // S_OK, not S_FALSE, is required: it shows that no earlier test left COM initialised on this
    // thread.
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK); }
    void TearDown() override
    {
        // Libraries are freed while COM is still initialised, before the fixture gives up its own
        // initialisation.
        CoFreeUnusedLibraries();
        CoUninitialize();
    }

    // The class has to be registered first. The pointer carries one reference that the caller
    // releases; it is null if creation failed.
    ICounter* Create()
    {
        ICounter* counter = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ICounter,
                                   reinterpret_cast<void**>(&counter)),
                  S_OK);
        return counter;
    }

    ICounter* CreateRegistered()
    {
        EXPECT_EQ(RegisterServerLibrary(HostText(server_).c_str()), S_OK);
        return Create();
    }

    // The counter's events point, holding a reference on the counter.
    static IConnectionPoint* EventsPoint(ICounter* counter)
    {
        // The container is only a way to the point and is released here; the caller releases the
        // point. Null is returned if either step fails.
        IConnectionPointContainer* container = nullptr;
        IConnectionPoint* point = nullptr;
        if (SUCCEEDED(counter->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))) {
            container->FindConnectionPoint(DIID_ICounterEvents, &point);
            container->Release();
        }
        return point;
    }

    const std::string server_ = COM_TEST_SERVER;
    TempDevice device_;
};

TEST_F(ComServer, UnregisteredAndUninitialisedClassesAreRefused)
{
    // Points at itself so that it starts non-null: the null found after the refusal must have been
    // written by the call.
    void* object = &object;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);

    // Gives up the fixture's initialisation for one call; the S_OK below takes it back, so that
    // TearDown has something to undo.
    CoUninitialize();
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    // A repeated initialisation answers S_FALSE but still counts, so it needs the CoUninitialize
    // that follows.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    CoUninitialize();

    // A registration naming a missing library.
    HKEY key = nullptr;
    std::u16string path = u"CLSID\\" + GuidToText(CLSID_TestCounter) + u"\\InprocServer32";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), 0);
    const char16_t missing[] = u"\\Windows\\missing.dll";
    // A null name means the key's default value; the size is in bytes and includes the terminating
    // null.
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(missing), sizeof missing);
    RegCloseKey(key);
    // The class is found this time but its library is not, so the error differs from that of an
    // unregistered class.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              CO_E_DLLNOTFOUND);
    EXPECT_EQ(RegisterServerLibrary(missing), CO_E_DLLNOTFOUND);
}

TEST_F(ComServer, RegisteredServerCreatesObjectsAndUnloadsWhenUnused)
{
    ASSERT_EQ(RegisterServerLibrary(HostText(server_).c_str()), S_OK);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(CounterProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestCounter);
    EXPECT_EQ(CLSIDFromProgID(u"VelumarTest.Missing", &clsid), CO_E_CLASSSTRING);
    // A name that only names its current version.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"VelumarTest.Current\\CurVer", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              0);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(CounterProgId), sizeof CounterProgId);
    RegCloseKey(key);
    // Cleared, so that the identifier checked below can only come from this lookup.
    clsid = IID_NULL;
    ASSERT_EQ(CLSIDFromProgID(u"VelumarTest.Current", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestCounter);

    ICounter* counter = Create();
    ASSERT_NE(counter, nullptr);
    bool loaded = false;
    EXPECT_EQ(ServerCanUnloadNow(server_, &loaded), S_FALSE);

    IUnknown* unknown = nullptr;
    ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    // Both pointers share one count: the reference just taken goes and the counter's own remains.
    EXPECT_EQ(unknown->Release(), 1u);
    void* none = &none;
    EXPECT_EQ(counter->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    void* object = nullptr;
    // Passing an outer object asks for aggregation, which the class refuses.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, counter, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              CLASS_E_NOAGGREGATION);
    // The class exists but lacks the interface. An object made for this request must not stay
    // behind, or the server would still report itself in use after the counter is released below.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory, &object),
              E_NOINTERFACE);

    // A live object keeps the library loaded.
    CoFreeUnusedLibraries();
    EXPECT_EQ(ServerCanUnloadNow(server_, &loaded), S_FALSE);
    EXPECT_EQ(counter->Release(), 0u);
    // Permission to unload is not unloading: the library stays in the process until
    // CoFreeUnusedLibraries is called.
    EXPECT_EQ(ServerCanUnloadNow(server_, &loaded), S_OK);
    CoFreeUnusedLibraries();
    // Only the flag matters here; with the library gone the result is just E_FAIL.
    ServerCanUnloadNow(server_, &loaded);
    EXPECT_FALSE(loaded);

    ASSERT_EQ(UnregisterServerLibrary(HostText(server_).c_str()), S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ComServer, DevicePathRegistrationLoadsTheMappedLibrary)
{
    std::filesystem::create_directories(device_.Host("Windows"));
    std::filesystem::copy_file(server_, device_.Host("Windows/counter.dll"));
    // The case differs from that of the copied file, so finding it shows that device paths ignore
    // case.
    ASSERT_EQ(RegisterServerLibrary(u"\\windows\\Counter.dll"), S_OK);
    ICounter* counter = Create();
    ASSERT_NE(counter, nullptr);
    counter->Release();

    // A class key written with lower-case hex digits is found as well.
    std::u16string upper = u"CLSID\\" + GuidToText(CLSID_TestCounter);
    std::u16string lower = upper;
    for (char16_t& c : lower) {
        // The loop runs over the whole path and also changes the C and D of the prefix, giving
        // cLSId, so the lookup has to ignore case in every part of the key.
        c = (c >= u'A' && c <= u'F') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    // The key written by the registration goes first, or the creation below could succeed through
    // it instead of the new one.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, upper.c_str()), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, (lower + u"\\InprocServer32").c_str(), 0, nullptr, 0, KEY_WRITE,
                              nullptr, &key, nullptr),
              0);
    const char16_t path[] = u"\\Windows\\counter.dll";
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
    RegCloseKey(key);
    counter = Create();
    ASSERT_NE(counter, nullptr);
    counter->Release();
}

TEST_F(ComServer, VtableAndDispatchReachTheSameMembers)
{
    ICounter* counter = CreateRegistered();
    ASSERT_NE(counter, nullptr);

    // Upper and lower case are mixed on purpose: names are matched without regard to case, and the
    // ids follow the order of this list.
    const char16_t* names[] = {u"value", u"INCREMENT", u"Name", u"add"};
    const DISPID expected[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        LPOLESTR name = const_cast<LPOLESTR>(names[i]);
        DISPID id = 0;
        EXPECT_EQ(counter->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, expected[i]);
    }
    // One letter longer than a known name, so a match on the beginning alone would wrongly accept
    // it.
    LPOLESTR unknown = const_cast<LPOLESTR>(u"Values");
    DISPID id = 0;
    EXPECT_EQ(counter->GetIDsOfNames(IID_NULL, &unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);

    // A property put passes the new value as a named argument with this id; the same call without
    // it is refused further down.
    DISPID putId = DISPID_PROPERTYPUT;
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_I4;
    argument.lVal = 41;
    DISPPARAMS put{&argument, &putId, 1, 1};
    ASSERT_EQ(counter->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                              nullptr),
              S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Raises the 41 just stored to 42, with no place given for a result.
    ASSERT_EQ(counter->Invoke(2, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              S_OK);
    LONG value = 0;
    counter->get_Value(&value);
    EXPECT_EQ(value, 42);

    VARIANT result;
    VariantInit(&result);
    // Callers that cannot tell a property read from a method call pass both flags, and the read
    // has to work for them too.
    EXPECT_EQ(counter->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none,
                              &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);

    // A number argument of another type is converted.
    argument.vt = VT_R8;
    argument.dblVal = 2.0;
    DISPPARAMS add{&argument, nullptr, 1, 0};
    // The double 2.0 is taken as 2, and 42 + 2 = 44 is returned and stored.
    EXPECT_EQ(counter->Invoke(4, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &add, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.lVal, 44);

    BSTR name = SysAllocString(u"GLA");
    ASSERT_EQ(counter->put_Name(name), S_OK);
    // Freed before the name is read back, so the counter must have kept a copy.
    SysFreeString(name);
    ASSERT_EQ(counter->Invoke(3, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                              nullptr),
              S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"GLA");
    // The returned string belongs to the caller.
    VariantClear(&result);

    struct Refused {
        DISPID id;
        WORD flags;
        DISPPARAMS params;
        HRESULT result;
    };
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"x");
    // In order: no such member, a method read as a property, a put without its named value, a
    // missing argument, a named argument where none is taken, and a string that does not become a
    // number.
    const Refused refused[] = {
        {9, DISPATCH_METHOD, none, DISP_E_MEMBERNOTFOUND},
        {2, DISPATCH_PROPERTYGET, none, DISP_E_MEMBERNOTFOUND},
        {1, DISPATCH_PROPERTYPUT, {&argument, nullptr, 1, 0}, DISP_E_PARAMNOTFOUND},
        {4, DISPATCH_METHOD, none, DISP_E_BADPARAMCOUNT},
        {4, DISPATCH_METHOD, {&argument, &putId, 1, 1}, DISP_E_NONAMEDARGS},
        {4, DISPATCH_METHOD, {&text, nullptr, 1, 0}, DISP_E_TYPEMISMATCH},
    };
    // Copied from the constant table because Invoke takes its parameters through a non-const
    // pointer.
    for (Refused row : refused) {
        EXPECT_EQ(counter->Invoke(row.id, IID_NULL, LOCALE_USER_DEFAULT, row.flags, &row.params, nullptr, nullptr,
                                  nullptr),
                  row.result)
            << row.id;
    }
    VariantClear(&text);
    counter->get_Value(&value);
    // Still 44, so none of the refused calls changed the counter.
    EXPECT_EQ(value, 44);
    counter->Release();
}

// An events sink that records the calls it receives.
class RecordingSink final : public IDispatch {
public:
    // With false the sink still answers IUnknown and IDispatch but not the events interface, which
    // makes Advise refuse it.
    explicit RecordingSink(bool answersEvents = true) : answersEvents_(answersEvents) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || (answersEvents_ && iid == DIID_ICounterEvents)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                   UINT*) override
    {
        EXPECT_EQ(iid, IID_NULL);
        EXPECT_EQ(locale, LOCALE_USER_DEFAULT);
        EXPECT_EQ(flags, DISPATCH_METHOD);
        EXPECT_EQ(params->cArgs, 0u);
        EXPECT_GT(references, 1u);  // held while called
        calls.push_back(id);
        if (releaseOnEvent) {
            // The pointer is cleared before the release, so a later event, or one raised during
            // the release, cannot release the object twice.
            std::exchange(releaseOnEvent, nullptr)->Release();
        }
        return S_OK;
    }

    ULONG references = 1;
    std::vector<DISPID> calls;
    // Takes over one reference from whoever sets it; the next event gives it up.
    IUnknown* releaseOnEvent = nullptr;

private:
    bool answersEvents_;
};

TEST_F(ComServer, ConnectionPointDeliversEventsUntilUnadvised)
{
    ICounter* counter = CreateRegistered();
    ASSERT_NE(counter, nullptr);
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(counter->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    // The counter implements this interface but raises no events through it, so there is no point
    // for it.
    EXPECT_EQ(container->FindConnectionPoint(IID_ICounter, &point), CONNECT_E_NOCONNECTION);
    ASSERT_EQ(container->FindConnectionPoint(DIID_ICounterEvents, &point), S_OK);
    IID events{};
    point->GetConnectionInterface(&events);
    EXPECT_EQ(events, DIID_ICounterEvents);

    RecordingSink first;
    RecordingSink second;
    RecordingSink deaf(false);
    DWORD firstCookie = 0;
    DWORD secondCookie = 0;
    // Starts nonzero, so that 0 afterwards shows the refused Advise cleared it.
    DWORD deafCookie = 7;
    ASSERT_EQ(point->Advise(&first, &firstCookie), S_OK);
    ASSERT_EQ(point->Advise(&second, &secondCookie), S_OK);
    EXPECT_NE(firstCookie, secondCookie);
    EXPECT_EQ(point->Advise(&deaf, &deafCookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(deafCookie, 0u);
    // A refused sink is left with only the test's reference, while an accepted one is held once
    // more.
    EXPECT_EQ(deaf.references, 1u);
    EXPECT_EQ(first.references, 2u);

    counter->Increment();
    EXPECT_EQ(first.calls, std::vector<DISPID>{1});
    EXPECT_EQ(second.calls, std::vector<DISPID>{1});

    ASSERT_EQ(point->Unadvise(firstCookie), S_OK);
    EXPECT_EQ(first.references, 1u);
    // A cookie works once. One already used, 0 and one never handed out are all refused alike.
    EXPECT_EQ(point->Unadvise(firstCookie), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(point->Unadvise(99), CONNECT_E_NOCONNECTION);
    // Setting the value raises an event as well: the remaining sink reaches two calls and the
    // removed one stays at one.
    counter->put_Value(5);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 2u);

    // The emptied place is taken again.
    DWORD again = 0;
    ASSERT_EQ(point->Advise(&first, &again), S_OK);
    // Cookies are reused with their place, so one kept after Unadvise may come to name a newer
    // connection.
    EXPECT_EQ(again, firstCookie);

    // Releasing the object releases the sinks still advised.
    point->Release();
    // The point and the container have to be released as well, so that the counter's own release
    // reaches 0 and destroys it.
    container->Release();
    EXPECT_EQ(counter->Release(), 0u);
    EXPECT_EQ(first.references, 1u);
    EXPECT_EQ(second.references, 1u);
}

TEST_F(ComServer, ASinkMayReleaseTheObjectWhileAnEventIsDelivered)
{
    ICounter* counter = CreateRegistered();
    ASSERT_NE(counter, nullptr);
    IConnectionPoint* point = EventsPoint(counter);
    ASSERT_NE(point, nullptr);
    RecordingSink releasing;
    RecordingSink later;
    DWORD cookie = 0;
    // Advised first and so called first: the object loses its last reference while the other sink
    // is still waiting for its call.
    point->Advise(&releasing, &cookie);
    point->Advise(&later, &cookie);
    // The point holds a reference on the counter; kept, it would stop the sink's release from
    // being the last.
    point->Release();

    // The last reference goes with the first sink's handler; the round
    // still reaches the second sink, and the object goes after it.
    releasing.releaseOnEvent = counter;
    // The counter's reference is spent in this call, so the pointer must not be used or released
    // afterwards.
    counter->Increment();
    EXPECT_EQ(later.calls, std::vector<DISPID>{1});
    bool loaded = false;
    // S_OK shows that the object is gone although it was in the middle of its own method when
    // released.
    EXPECT_EQ(ServerCanUnloadNow(server_, &loaded), S_OK);
    EXPECT_EQ(releasing.references, 1u);
    EXPECT_EQ(later.references, 1u);
}

}  // namespace
