// A script host drives the running program through the integration control:
// it knows no interface but IDispatch, finds every member by its name and
// calls it with variants, as a script's interpreter does.
#include "tests/program/ProgramFixture.h"

#include <stdlib.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "data/SketchSettings.h"
#include "platform/com.h"
#include "platform/strings.h"

namespace {

constexpr const char16_t* TwoPath = u"\\My Documents\\Two.vn3";

// A variant that clears itself.
struct Value {
    // VariantInit marks the variant empty, so the destructor's VariantClear is harmless even when
    // nothing was ever stored.
    Value() { VariantInit(&v); }
    // Delegating first leaves the variant initialised before its type and string are set.
    // SysAllocString makes a copy of the text that this object then owns.
    explicit Value(const char16_t* text) : Value()
    {
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(text);
    }
    // Frees the string or releases the object still held. Code that keeps such a pointer must
    // first take it out of the variant.
    ~Value() { VariantClear(&v); }
    // A copy would hold the same string or object pointer, and both destructors would free it.
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    // A number or a flag; -1 for anything else.
    LONG Long() const
    {
        if (v.vt == VT_I4)
            return v.lVal;
        // A flag comes back as stored, not turned into 0 or 1: VARIANT_TRUE reads as -1.
        return v.vt == VT_BOOL ? v.boolVal : -1;
    }
    double Double() const { return v.vt == VT_R8 ? v.dblVal : -1; }
    std::u16string Text() const { return v.vt == VT_BSTR && v.bstrVal ? v.bstrVal : u"<none>"; }

    VARIANT v;
};

// An object as a script holds it: a dispatch pointer and names.
class ScriptObject {
public:
    // Takes over the caller's reference without AddRef; the destructor or Reset gives it back.
    explicit ScriptObject(IDispatch* object = nullptr) : object_(object) {}
    ~ScriptObject()
    {
        if (object_)
            object_->Release();
    }
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    void Reset(IDispatch* object)
    {
        if (object_)
            object_->Release();
        object_ = object;
    }

    // object.name(arguments...), its result in *result when given.
    HRESULT Call(const char16_t* name, std::initializer_list<const Value*> arguments = {}, Value* result = nullptr)
    {
        return Invoke(name, DISPATCH_METHOD, arguments, result);
    }
    HRESULT Get(const char16_t* name, Value& result) { return Invoke(name, DISPATCH_PROPERTYGET, {}, &result); }
    // The object a method hands back; none when it gave none.
    IDispatch* CallForObject(const char16_t* name)
    {
        Value result;
        // FAILED lets S_FALSE pass, so an object handed back with that code still counts.
        if (FAILED(Call(name, {}, &result)) || result.v.vt != VT_DISPATCH)
            return nullptr;
        // The caller gets the reference. The null left behind keeps the variant's destructor from
        // releasing the object as well.
        return std::exchange(result.v.pdispVal, nullptr);
    }

private:
    // Looks the name up on each call, then invokes by the number found. The object pointer is not
    // checked here, so test an object before using it.
    HRESULT Invoke(const char16_t* name, WORD kind, std::initializer_list<const Value*> arguments, Value* result)
    {
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names = const_cast<LPOLESTR>(name);
        HRESULT hr = object_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
        // An unknown name ends here with the lookup's error, and nothing is invoked.
        if (FAILED(hr))
            return hr;
        // Arguments go last to first.
        std::vector<VARIANT> reversed;
        // DISPPARAMS wants the last argument at index 0: (a, b) is passed as {b, a}. These are
        // shallow copies; the caller's Values keep owning their strings, so the vector must not
        // clear them.
        for (auto it = std::rbegin(arguments); it != std::rend(arguments); ++it)
            reversed.push_back((*it)->v);
        DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        // Neither exception details nor the index of a bad argument is asked for, so a failure
        // shows only in the HRESULT.
        return object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, result ? &result->v : nullptr,
                               nullptr, nullptr);
    }

    IDispatch* object_;
};

struct Area {
    std::u16string code;
    double size = 0;
    double perimeter = 0;
    // Compares the doubles exactly, with no tolerance.
    bool operator==(const Area&) const = default;
};

// GoogleTest finds this by its name and argument type and prints areas readably when a comparison
// fails.
void PrintTo(const Area& area, std::ostream* out)
{
    *out << Utf16ToUtf8(area.code) << " " << area.size << " " << area.perimeter;
}

class ScriptHostTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        // The program the control starts takes this process's environment.
        ::setenv("VELUMAR_TEST_PROBE", probe_.c_str(), 1);
        MarkRunBefore();
        SKETCH_SETTINGS settings;
        // Loading first keeps the other settings as they were when the changed one is saved.
        settings.LoadFromRegistry();
        settings.defineAreaOnCreation = 0;
        settings.SaveToRegistry();
        WriteSketch(TwoPath);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    }

    void TearDown() override
    {
        // The script objects are locals of the test body, so they are released before this runs
        // and no longer keep the control's library in use.
        CoFreeUnusedLibraries();
        CoUninitialize();
        ::unsetenv("VELUMAR_TEST_PROBE");
        ProgramFixture::TearDown();
    }

    // CreateObject("PVornIntControl.PVornIC").
    static IDispatch* CreateObject(const char16_t* progId)
    {
        CLSID clsid{};
        IDispatch* object = nullptr;
        // A failure in either step leaves the pointer null, which the caller has to test.
        if (SUCCEEDED(CLSIDFromProgID(progId, &clsid)))
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
        return object;
    }

    // Every area by FindFirstArea and FindNextArea while AreaSuccess says so.
    static std::vector<Area> Areas(ScriptObject& control)
    {
        std::vector<Area> areas;
        for (ScriptObject area(control.CallForObject(u"FindFirstArea")); area;) {
            // The flag belongs to the control, not to the area, and is read after each find before
            // that area's values are taken.
            Value success;
            if (FAILED(control.Get(u"AreaSuccess", success)) || success.Long() == 0)
                break;
            Value code;
            Value size;
            Value perimeter;
            EXPECT_EQ(area.Get(u"Code", code), S_OK);
            EXPECT_EQ(area.Get(u"Size", size), S_OK);
            EXPECT_EQ(area.Get(u"Perimeter", perimeter), S_OK);
            areas.push_back({code.Text(), size.Double(), perimeter.Double()});
            // The next area is fetched before Reset releases the current one.
            area.Reset(control.CallForObject(u"FindNextArea"));
        }
        return areas;
    }
};

} // namespace

TEST_F(ScriptHostTest, AScriptOpensTheProgramLoadsASketchReadsItsAreasAndClosesIt)
{
    ScriptObject control(CreateObject(u"PVornIntControl.PVornIC"));
    ASSERT_TRUE(control);

    EXPECT_EQ(control.Call(u"OpenVorn"), S_OK);
    HWND main = WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    DWORD process = 0;
    // The control started the program, so its process id is learned from the window.
    GetWindowThreadProcessId(main, &process);
    ASSERT_NE(process, 0u);
    KillAtEnd(static_cast<pid_t>(process));
    Value open;
    EXPECT_EQ(control.Get(u"PVornOpen", open), S_OK);
    EXPECT_EQ(open.Long(), 1);

    const Value path(TwoPath);
    EXPECT_EQ(control.Call(u"LoadSketch", {&path}), S_OK);
    // The title naming the sketch shows that it is loaded before its data is asked for.
    EXPECT_EQ(WaitForText(main, u"Vorn - Two - Page 1:1"), u"Vorn - Two - Page 1:1");
    EXPECT_EQ(control.Call(u"SketchData"), S_OK);
    Value count;
    Value pages;
    Value file;
    EXPECT_EQ(control.Get(u"AreaCount", count), S_OK);
    EXPECT_EQ(control.Get(u"SketchPages", pages), S_OK);
    EXPECT_EQ(control.Get(u"SketchFile", file), S_OK);
    EXPECT_EQ(count.Long(), 2);
    EXPECT_EQ(pages.Long(), 1);
    EXPECT_EQ(file.Text(), TwoPath);
    // The sizes are equal but the perimeters differ: 140 fits a rectangle of 30 by 40, 160 one of
    // 20 by 60.
    EXPECT_EQ(Areas(control), (std::vector<Area>{{u"GLA1", 1200, 140}, {u"GAR", 1200, 160}}));

    // The second area by its index: the control answers S_FALSE also when
    // it found it, as hosts were built against.
    Value index;
    index.v.vt = VT_I4;
    // Indexes count from 0, so 1 is GAR, the second area listed above.
    index.v.lVal = 1;
    Value found;
    EXPECT_EQ(control.Call(u"IndexArea", {&index}, &found), S_FALSE);
    // Stops the test unless the variant holds an object, since its pointer is taken out next.
    ASSERT_EQ(found.v.vt, VT_DISPATCH);
    ScriptObject indexed(std::exchange(found.v.pdispVal, nullptr));
    Value code;
    EXPECT_EQ(indexed.Get(u"Code", code), S_OK);
    EXPECT_EQ(code.Text(), u"GAR");

    // The host closes the sketch, then the program.
    EXPECT_EQ(control.Call(u"CloseSketch"), S_OK);
    // SketchData is called again after the close, before the count is read anew.
    EXPECT_EQ(control.Call(u"SketchData"), S_OK);
    Value left;
    EXPECT_EQ(control.Get(u"AreaCount", left), S_OK);
    EXPECT_EQ(left.Long(), 0);
    EXPECT_EQ(control.Call(u"CloseVorn"), S_OK);
    EXPECT_TRUE(WaitUntilGone(main));
    Value connected;
    // The control outlives the program and still answers, now reporting no connection.
    EXPECT_EQ(control.Get(u"Connected", connected), S_OK);
    EXPECT_EQ(connected.Long(), 0);
}
