/*
 * Edits copies of the current page's frame and of the form id, and touches the document only on
 * OK. The constructor loads the copies; the radios and the custom field then write frame.scale,
 * and the form list writes formId. On OK, Accept checks the scale first, StoreDefaults and
 * ApplyToPages follow, and the dialog ends last, so a refused scale leaves it open with nothing
 * stored. The sketch's unit picks one of two scale tables, both indexed by a radio's distance from
 * FirstScale.
 */
#include "dialogs/PagePropWnd.h"

#include <cmath>
#include <string>

#include "data/ComponentBlock.h"
#include "data/Help.h"
#include "data/PageForms.h"
#include "data/SketchSettings.h"
#include "dialogs/DialogNumbers.h"
#include "dialogs/TextEntryInput.h"
#include "document/ObjectHolder.h"
#include "document/World.h"
#include "geometry/Numeric.h"
#include "platform/dialog.h"
#include "platform/strings.h"

namespace {

// Entry i must name the ratio in MetricScales[i]: the label comes from here, the value from there.
constexpr LPCWSTR MetricCaptions[] = {u"1:50",  u"1:60",  u"1:75",  u"1:100", u"1:150", u"1:200",
                                      u"1:250", u"1:300", u"1:350", u"1:400", u"1:450", u"1:500"};

// What a form is called in the list: its title and its code up to the
// first "-".
std::u16string FormText(const PVN_FormInfo& form)
{
    // A code "X1-2" is shown as "X1"; without a "-", find returns npos and substr keeps the whole
    // code.
    return form.title + u" - " + form.code.substr(0, form.code.find(u'-'));
}

} // namespace

// The order is that of the radio ids: positions 12 and 13 belong to EighthScale (1120 + 12) and
// QuarterScale. Both fractions are exact in binary, so CheckInitialScale can compare them with ==.
const std::array<double, 14> PagePropWnd::ImperialScales = {10, 12, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100,
                                                            0.125, 0.25};
const std::array<double, 12> PagePropWnd::MetricScales = {50, 60, 75, 100, 150, 200, 250, 300, 350, 400, 450, 500};

PagePropWnd::PagePropWnd(ComponentBlock* block, LPCWSTR caption) : DefaultWindowClass(caption, ByCaption), block(block)
{
    WORLD* world = block ? block->world : nullptr;
    const OBJECT_HOLDER* holder = world ? world->Holder() : nullptr;
    if (holder)
        formId = holder->GetPaperForm();
    if (WORLDSCREEN* screen = block ? block->worldScreen : nullptr) {
        // Without a holder there is no current page to look up, and end() sends that case down the
        // same path as a page with no stored frame.
        const auto found = holder ? screen->pages.find(holder->GetCurrentPage()) : screen->pages.end();
        if (found != screen->pages.end())
            frame = found->second;
        else
            screen->GetFrameScale(frame.scale);
    }
    // Kept apart from frame.scale, which the controls overwrite, so that Accept can tell an
    // unchanged scale from a new one.
    pageScale = frame.scale;
}

std::int32_t PagePropWnd::Open(HWND parent)
{
    PrepareTextEntryDialog();
    return RunDialogResource(Template, parent);
}

SKETCH_SETTINGS* PagePropWnd::Settings() const
{
    return DocumentSettings(block);
}

bool PagePropWnd::Metric() const
{
    const SKETCH_SETTINGS* settings = Settings();
    // Without settings the sketch counts as imperial.
    return settings && IsMetricUnit(settings->currentUnit);
}

LRESULT PagePropWnd::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        Initialise(hwnd);
        return FALSE; // the form list has the focus
    case WM_HELP:
        ShowHelp(u"");
        return TRUE;
    case WM_COMMAND:
        return Command(hwnd, LOWORD(wParam), HIWORD(wParam));
    default:
        return FALSE;
    }
}

void PagePropWnd::Initialise(HWND hwnd)
{
    StartTextEntryDialog(hwnd, sip);
    FillForms(hwnd);
    if (Metric())
        LabelMetricScales(hwnd);
    const SKETCH_SETTINGS* settings = Settings();
    CheckDlgButton(hwnd, SetAsDefault, settings && settings->pageSetAsDefault ? BST_CHECKED : BST_UNCHECKED);
    // Disabled before the scale is checked, since CheckInitialScale enables the field again for a
    // custom scale.
    EnableWindow(GetDlgItem(hwnd, ScaleEdit), FALSE);
    CheckInitialScale(hwnd);
    // Comes last because ChooseCustomScale, run for an unlisted scale, moves the focus to its edit
    // field.
    SetFocus(GetDlgItem(hwnd, FormList));
}

// The titled forms in the order of their ids.
void PagePropWnd::FillForms(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, FormList);
    for (const auto& [id, form] : GetFormStore().Forms()) {
        if (form.title.empty())
            continue;
        const std::u16string text = FormText(form);
        const LRESULT item = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The id travels as item data, so FormChosen need not work it out from the text.
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(id));
        // When the document's form is not listed, nothing is selected and formId keeps its value
        // until the user picks a form.
        if (id == formId)
            SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    }
}

void PagePropWnd::LabelMetricScales(HWND hwnd)
{
    for (std::size_t i = 0; i < MetricScales.size(); ++i)
        SetDlgItemTextW(hwnd, FirstScale + static_cast<int>(i), MetricCaptions[i]);
    SetDlgItemTextW(hwnd, CustomScale, u"1:");
    // These two radios stand past the twelve entries of MetricScales and would have no value to
    // give.
    EnableWindow(GetDlgItem(hwnd, EighthScale), FALSE);
    EnableWindow(GetDlgItem(hwnd, QuarterScale), FALSE);
}

// Metric scales are matched by their whole part, imperial ones exactly;
// any other scale is a custom one.
void PagePropWnd::CheckInitialScale(HWND hwnd)
{
    const bool metric = Metric();
    // A metric scale of 50.4 checks the 1:50 radio, yet frame.scale stays 50.4 until the user
    // picks a scale. In an imperial sketch the same 50.4 matches nothing and opens as custom.
    const double compared = metric ? std::trunc(frame.scale) : frame.scale;
    const double* scales = metric ? MetricScales.data() : ImperialScales.data();
    const std::size_t count = metric ? MetricScales.size() : ImperialScales.size();
    for (std::size_t i = 0; i < count; ++i)
        if (scales[i] == compared) {
            CheckRadioButton(hwnd, FirstScale, CustomScale, FirstScale + static_cast<int>(i));
            return;
        }
    ChooseCustomScale(hwnd);
}

void PagePropWnd::ChooseCustomScale(HWND hwnd)
{
    CheckRadioButton(hwnd, FirstScale, CustomScale, CustomScale);
    HWND edit = GetDlgItem(hwnd, ScaleEdit);
    EnableWindow(edit, TRUE);
    DialogNumberText(edit, frame.scale, 0);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

// The metric sketch has no eighth and quarter scales.
void PagePropWnd::ChooseFixedScale(HWND hwnd, int id)
{
    // Id 1123 gives index 3, which is 100 in a metric sketch and 20 in an imperial one. Command
    // passes only ids below CustomScale, so the index is at most 13, the last imperial entry.
    const auto index = static_cast<std::size_t>(id - FirstScale);
    const bool metric = Metric();
    if (metric && index >= MetricScales.size())
        return;
    EnableWindow(GetDlgItem(hwnd, ScaleEdit), FALSE);
    CheckRadioButton(hwnd, FirstScale, CustomScale, id);
    frame.scale = metric ? MetricScales[index] : ImperialScales[index];
}

void PagePropWnd::FormChosen(HWND hwnd)
{
    HWND list = GetDlgItem(hwnd, FormList);
    const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // With nothing selected the form stays as it was.
    if (selected != CB_ERR)
        formId = static_cast<std::int32_t>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
}

// A scale of 0 or below (what the custom field gives for a text that is no
// number) would leave every page without a size to draw on; a huge one
// would take the drawing's coordinates with it when it is centred. A page
// keeps the scale it has.
bool PagePropWnd::Accept(HWND hwnd)
{
    std::u16string refused;
    // Written as a negation so that a NaN, for which every comparison is false, is refused too.
    if (!(frame.scale > 0))
        refused = u"The scale must be a number greater than 0.";
    else if (frame.scale > MaxPageScale && frame.scale != pageScale)
        refused = u"The scale must be a number no greater than " +
                  Utf8ToUtf16(std::to_string(static_cast<long long>(MaxPageScale))) + u".";
    if (refused.empty())
        return true;
    MessageBoxW(hwnd, refused.c_str(), u"Page Properties", MB_OK);
    // Takes the user back to the field with its text selected, ready to be typed over.
    ChooseCustomScale(hwnd);
    return false;
}

void PagePropWnd::StoreDefaults(HWND hwnd)
{
    SKETCH_SETTINGS* settings = Settings();
    if (!settings)
        return;
    if (IsDlgButtonChecked(hwnd, SetAsDefault) == BST_CHECKED) {
        settings->defaultPageScale = frame.scale;
        settings->defaultPageForm = formId;
        if (block->worldScreen)
            block->worldScreen->SetPageScale(frame.scale);
        settings->pageSetAsDefault = 1;
    } else {
        // Only the flag is cleared; the default scale and form stored earlier remain in the
        // settings.
        settings->pageSetAsDefault = 0;
    }
    // Runs for both states of the box, so that clearing it is remembered as well.
    settings->SaveToRegistry();
}

// The current page takes the scale, the document the form, and every page
// its frame on that form at its own scale.
void PagePropWnd::ApplyToPages()
{
    WORLD* world = block ? block->world : nullptr;
    WORLDSCREEN* screen = block ? block->worldScreen : nullptr;
    OBJECT_HOLDER* holder = world ? world->Holder() : nullptr;
    if (!world || !screen || !holder)
        return;
    double currentScale = 0;
    screen->GetFrameScale(currentScale);
    // Compared first so that OK without a change does not mark the document as modified.
    if (frame.scale != currentScale) {
        screen->pages[holder->GetCurrentPage()] = frame;
        world->SetModified();
    }
    if (formId != holder->GetPaperForm()) {
        screen->SetPaperForm(formId);
        // The screen and the document are both told the form; the constructor reads it from the
        // document's holder next time.
        holder->SetPaperForm(formId);
        world->SetModified();
    }
    // Must follow both assignments above, so that the new scale and the new form reach the frames
    // together. Pages at 50 and 100 keep those scales on the new form.
    for (auto& [page, pageFrame] : screen->pages)
        pageFrame = MakePageFrame(formId, pageFrame.scale);
    // Centring waits until the frames have been made again.
    if (const SKETCH_SETTINGS* settings = Settings(); settings && settings->autoCenter)
        world->CenterDrawing();
    LayOutView();
    screen->Refit();
}

// The view set again to where it is, so that it lays itself out anew.
void PagePropWnd::LayOutView() const
{
    // Relies on the caller having checked block and worldScreen, as ApplyToPages does.
    HWND view = block->worldScreen->GetWindowSurface().GetWindow();
    RECT place{};
    if (!view || !GetWindowRect(view, &place))
        return;
    if (HWND parent = GetParent(view)) {
        // GetWindowRect gives screen coordinates, but MoveWindow places a child relative to its
        // parent's client area. With that area starting at y = 26 on the screen, a view at screen
        // y 26 must be moved to 0; unconverted, it would slide down by 26.
        POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
        ScreenToClient(parent, &corners[0]);
        ScreenToClient(parent, &corners[1]);
        place = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }
    MoveWindow(view, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

LRESULT PagePropWnd::Command(HWND hwnd, int id, int notification)
{
    if (id == FormList) {
        if (notification == CBN_CLOSEUP)
            FormChosen(hwnd);
        return TRUE;
    }
    if (id == ScaleEdit) {
        // Every edit goes straight into frame.scale, so Accept need not read the field. Half-typed
        // values are let through here and judged at OK.
        if (notification == EN_UPDATE)
            DialogNumberValue(GetDlgItem(hwnd, ScaleEdit), frame.scale);
        return TRUE;
    }
    if (id == CustomScale) {
        ChooseCustomScale(hwnd);
        return TRUE;
    }
    if (id >= FirstScale && id < CustomScale) {
        ChooseFixedScale(hwnd, id);
        return TRUE;
    }
    if (id == IDOK) {
        if (!Accept(hwnd))
            return TRUE;
        result = true;
        StoreDefaults(hwnd);
        ApplyToPages();
    } else if (id != IDCANCEL) {
        // Other ids, the default check box among them, are left to the dialog manager;
        // StoreDefaults reads that box at OK.
        return FALSE;
    }
    // Cancel comes straight here, with result still false and nothing stored.
    EndTextEntryDialog(hwnd, sip, id);
    return TRUE;
}
