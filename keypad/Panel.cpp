/*
 * Implements the input method that the host drives through selection, showing and deselection.
 * Select creates the image lists and the panel window, Showing refreshes the layout, and Deselect
 * takes both down. The layout summaries are built once in the constructor and copied out for the
 * options dialog, both under a named mutex. The object counts its own references and holds its
 * module from construction to destruction.
 */
#include "keypad/Panel.h"

#include <cstring>

#include "keypadcore/LayoutRegistry.h"
#include "keypadcore/OptionsWindowClass.h"
#include "platform/controls.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "platform/sync.h"

namespace {

// Owns the named mutex for a scope; the handle is closed on the way out.
class SummariesLock {
public:
    SummariesLock()
    {
        // A newly created mutex belongs to this thread at once, because initial ownership is
        // requested.
        handle = CreateMutexW(nullptr, TRUE, CPanel::SummariesMutexName);
        if (!handle)
            return;
        // An existing mutex is opened without being granted.
        if (GetLastError() == ERROR_ALREADY_EXISTS && WaitForSingleObject(handle, INFINITE) == WAIT_FAILED) {
            // Only a failed wait gives up the handle. A mutex abandoned by a thread that ended is
            // still granted, so it counts as held and is released later.
            CloseHandle(handle);
            handle = nullptr;
        }
    }
    ~SummariesLock()
    {
        if (handle) {
            // Ownership is given back before the handle is closed; closing alone would not release
            // it for others who wait.
            ReleaseMutex(handle);
            CloseHandle(handle);
        }
    }
    SummariesLock(const SummariesLock&) = delete;
    SummariesLock& operator=(const SummariesLock&) = delete;

    bool Held() const { return handle != nullptr; }

private:
    HANDLE handle = nullptr;
};

// A masked list of one button image from the module's picture and mask;
// empty when either is missing.
HIMAGELIST ButtonImages(HINSTANCE instance, int width, LPCWSTR picture, LPCWSTR mask)
{
    HIMAGELIST list = ImageList_Create(width, 16, ILC_MASK | ILC_COLOR, 1, 0);
    HBITMAP image = LoadBitmapW(instance, picture);
    HBITMAP imageMask = LoadBitmapW(instance, mask);
    // The list takes copies of the bitmaps, so both can be deleted below whether or not they were
    // added.
    if (list && image && imageMask)
        ImageList_Add(list, image, imageMask);
    if (image)
        DeleteObject(image);
    if (imageMask)
        DeleteObject(imageMask);
    return list;
}

} // namespace

CPanel::CPanel() : CPanel(nullptr, nullptr) {}

// The reference count starts at 0, so the creator must take a reference, for example through
// QueryInterface, before anything calls Release.
CPanel::CPanel(ModuleLock* owner, HINSTANCE moduleInstance) : module(owner), instance(moduleInstance)
{
    if (module)
        module->Lock();
    BuildSummaries();
}

CPanel::~CPanel()
{
    // The window goes before the image lists, and the module is unlocked last, so it stays held
    // during the teardown.
    if (panel.Window())
        panel.Destroy();
    DestroyImageLists();
    if (module)
        module->Unlock();
}

void CPanel::BuildSummaries()
{
    SummariesLock lock;
    // Without the mutex the summaries stay empty and the panel still works.
    if (!lock.Held())
        return;
    summaries.reserve(panel.Layouts().size());
    for (const auto& layout : panel.Layouts())
        summaries.emplace_back(layout->name, layout->style.recolourable);
}

bool CPanel::CopySummaries(std::vector<KeyboardSummary>& out) const
{
    SummariesLock lock;
    if (!lock.Held())
        return false;
    out = summaries;
    return true;
}

HRESULT CPanel::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IInputMethod) {
        *object = static_cast<IInputMethod*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CPanel::AddRef() { return ++references; }

// The count after the decrement is kept in a local because no member may be touched once the
// object is deleted. The atomic decrement lets just one caller see 0.
ULONG CPanel::Release()
{
    const ULONG left = --references;
    if (left == 0)
        delete this;
    return left;
}

// The lists belong to the panel until Deselect destroys them.
void CPanel::MakeImageLists()
{
    // Lists left over from a Select that failed at the window are destroyed before new ones
    // replace them.
    DestroyImageLists();
    narrowImages = ButtonImages(instance, 16, u"NarrowBmp", u"NarrowMask");
    wideImages = ButtonImages(instance, 32, u"WideBmp", u"WideMask");
}

bool CPanel::DestroyImageLists()
{
    // A handle that could not be destroyed is kept, so a later call tries again and the result
    // stays false.
    for (HIMAGELIST* list : {&narrowImages, &wideImages})
        if (*list && ImageList_Destroy(*list))
            *list = nullptr;
    return !narrowImages && !wideImages;
}

HRESULT CPanel::Select(HWND inputPanel)
{
    // A second Select without a Deselect between is refused, which keeps the existing window and
    // its lists.
    if (panel.Window() || !inputPanel || !instance)
        return E_FAIL;
    MakeImageLists();
    if (!panel.Create(instance, inputPanel))
        return E_FAIL;
    InvalidateRect(panel.Window(), nullptr, TRUE);
    return S_OK;
}

HRESULT CPanel::Deselect()
{
    // Both steps run before their results are combined, so a failure to destroy the window does
    // not leave the lists behind.
    const bool destroyed = panel.Destroy();
    const bool released = DestroyImageLists();
    return destroyed && released ? S_OK : E_FAIL;
}

HRESULT CPanel::Showing()
{
    if (panel.Window()) {
        // The layout name is read anew at each showing instead of being kept from Select.
        panel.SelectLayout(ReadLayoutName());
        InvalidateRect(panel.Window(), nullptr, TRUE);
    }
    return S_OK;
}

HRESULT CPanel::Hiding() { return S_OK; }

HRESULT CPanel::GetInfo(IMINFO* info)
{
    if (!info)
        return S_OK;
    info->cbSize = sizeof(IMINFO);
    // A missing list leaves the host's own handle in the structure as it was.
    if (narrowImages)
        info->hImageNarrow = narrowImages;
    if (wideImages)
        info->hImageWide = wideImages;
    info->iNarrow = 0;
    info->iWide = 0;
    info->rcSipRect = lastInfo.rcSipRect;
    lastInfo = *info;
    return S_OK;
}

HRESULT CPanel::ReceiveSipInfo(SIPINFO* info)
{
    if (info)
        sipInfo = *info;
    return S_OK;
}

HRESULT CPanel::RegisterCallback(IIMCallback* callback)
{
    panel.SetCallback(callback);
    return S_OK;
}

HRESULT CPanel::GetImData(DWORD, void*) { return E_NOTIMPL; }

HRESULT CPanel::SetImData(DWORD size, void* data)
{
    // The block must have exactly the expected size; any other gets the answer for unsupported
    // data, and nothing is changed.
    if (size != sizeof(KeypadImData) || !data)
        return E_NOTIMPL;
    // Copying bytes makes no demand on the alignment of the host's block. Bytes 0 to 3 go to
    // reserved, bytes 4 to 7 to latchCommand.
    std::memcpy(&imData.reserved, data, 4);
    std::memcpy(&imData.latchCommand, static_cast<const std::uint8_t*>(data) + 4, 4);
    panel.ApplyHostLatch(imData.latchCommand);
    return S_OK;
}

HRESULT CPanel::UserOptionsDlg(HWND parent)
{
    std::vector<KeyboardSummary> listed;
    // The dialog gets its own copy, so the mutex is already free while it is used. If the copy
    // fails, no dialog appears and the call still succeeds.
    if (!CopySummaries(listed))
        return S_OK;
    OptionsWindowClass options(std::move(listed));
    options.Create(instance, parent);
    return S_OK;
}
