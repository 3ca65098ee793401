// The view's open and save file dialogs: the sketch types they offer, the
// name the save dialog proposes, and its hook that keeps the name's
// extension in step with the chosen type.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/dialog.h"
#include "platform/files.h"
#include "views/DrawWindow.h"
#include "views/WindowQueries.h"

namespace {

// Pairs of a type's text and its patterns; the literal's own zero ends the list.
constexpr char16_t OpenFilter[] = u"All Supported Vorn files (*.vnf,*.vn3,*.vn2,*.pvn)\0*.vnf;*.vn3;*.vn2;*.pvn\0"
                                  u"Vorn Files (*.vnf)\0*.vnf\0"
                                  u"Vorn IV v.3.x Files (*.vn3)\0*.vn3\0"
                                  u"Vorn IV v.2.x Files (*.vn2)\0*.vn2\0"
                                  u"Pocket Vorn Files (*.pvn)\0*.pvn\0";
constexpr char16_t SaveFilter[] = u"Vorn IV v.3.1 (*.vn3)\0*.vn3\0"
                                  u"Vorn IV v.2.9 (*.vn2)\0*.vn2\0";

// The dialogs' path buffer, its terminator included.
constexpr std::size_t PathUnits = MAX_PATH;

constexpr DWORD NewerType = 1;
constexpr DWORD OlderType = 2;

// The dialog's buffer, holding the path cut to what it takes.
class PathBuffer {
public:
    explicit PathBuffer(std::u16string_view path)
    {
        std::copy_n(path.begin(), std::min(path.size(), units_.size() - 1), units_.begin());
    }
    LPWSTR Data() { return units_.data(); }
    DWORD Size() const { return static_cast<DWORD>(units_.size()); }

private:
    std::array<char16_t, PathUnits> units_{};
};

bool IsNewerFormat(std::int32_t format) { return format >= 30 && format <= 32; }

// The path without a short extension (the dot and at most three
// characters) of its file name, and with the format's, which the dialog's
// buffer always has room for.
std::u16string ProposedName(std::u16string path, bool newer)
{
    const std::u16string_view extension = newer ? u".vn3" : u".vn2";
    if (path.empty())
        path = u"New Document";
    path.resize(std::min(path.size(), PathUnits - 1));
    const std::size_t dot = path.rfind(u'.');
    const std::size_t folder = path.rfind(u'\\');
    if (dot != std::u16string::npos && (folder == std::u16string::npos || dot > folder) && path.size() - dot <= 4)
        path.erase(dot);
    path.resize(std::min(path.size(), PathUnits - 1 - extension.size()));
    return path += extension;
}

std::u16string_view ExtensionOfType(DWORD type)
{
    switch (type) {
    case NewerType: return u".vn3";
    case OlderType: return u".vn2";
    default: return u".pvn";
    }
}

// The name field (or, when it is empty, control 1136) takes the extension of
// the type just chosen.
UINT_PTR KeepExtensionInStep(HWND hook, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY || !lParam)
        return 0;
    const auto& notice = *reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notice.hdr.code != CDN_TYPECHANGE || !notice.lpOFN)
        return 0;
    HWND dialog = GetParent(hook);
    int field = edt1;
    std::u16string name = WindowText(GetDlgItem(dialog, field));
    if (name.empty()) {
        field = cmb1;
        name = WindowText(GetDlgItem(dialog, field));
    }
    name = name.substr(0, name.rfind(u'.'));
    name += ExtensionOfType(notice.lpOFN->nFilterIndex);
    SetDlgItemTextW(dialog, field, name.c_str());
    return 0;
}

} // namespace

bool DrawWindow::OpenFileDialog(HWND owner, std::u16string& path)
{
    PathBuffer file(path);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = OpenFilter;
    ofn.lpstrFile = file.Data();
    ofn.nMaxFile = file.Size();
    ofn.lpstrInitialDir = u"Vorn";
    if (!GetOpenFileNameW(&ofn))
        return false;
    path = file.Data();
    return true;
}

bool DrawWindow::SaveFileDialog(HWND owner, std::u16string& path, std::int32_t& format)
{
    const bool newer = IsNewerFormat(format);
    PathBuffer file(ProposedName(path, newer));
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = SaveFilter;
    ofn.nFilterIndex = newer ? NewerType : OlderType;
    ofn.lpstrFile = file.Data();
    ofn.nMaxFile = file.Size();
    ofn.lpstrInitialDir = u"\\My Documents\\Vorn";
    ofn.Flags = OFN_EXPLORER | OFN_CREATEPROMPT | OFN_ENABLEHOOK | OFN_OVERWRITEPROMPT;
    ofn.lpfnHook = &KeepExtensionInStep;
    if (!GetSaveFileNameW(&ofn))
        return false;
    path = file.Data();
    format = ofn.nFilterIndex == NewerType ? 32 : 24;
    return true;
}
