/*
 * Builds a tabbed sheet over one AreaDefinitionModel and, after an accepted run, writes the pages'
 * choices back into that model. The pages share the definition record that the Define page hands
 * out through CurrentDefinition(), so the constructor seeds that record before it creates the
 * others. Open runs the sheet and calls WriteResult, which converts the shared record first and
 * then lays the Name page's flags, sign and line colours over it. The Properties style reaches the
 * definition table last, and only on request.
 */
#include "dialogs/AreaDefinitionChoose.h"

#include <algorithm>
#include <string>

#include "data/AreaCodeConversions.h"
#include "data/AreaDefineTable.h"
#include "data/SketchSettings.h"
#include "geometry/StringConversions.h"
#include "objects/AreaContainer.h"
#include "platform/controls.h"

namespace {

std::string Narrow(const std::u16string& text)
{
    std::string narrow;
    WideToNarrow(narrow, text.data(), static_cast<std::int32_t>(text.size()));
    return narrow;
}

// Copies the three colour channels only; the font's other fields keep their values.
void TakeColour(FontRecord& font, const PenStyle& pen)
{
    font.red = pen.red;
    font.green = pen.green;
    font.blue = pen.blue;
}

} // namespace

AreaDefinitionChoose::AreaDefinitionChoose(AreaDefinitionModel* model, LPCWSTR caption)
    : FullScreenSheet(caption), model(model)
{
    // The caption only names the page object; the tab shows the template's.
    definePage = std::make_unique<ADC_Define>(model, 0, u"Draw Area");
    AddPage(definePage.get());
    VNFILE_DAT_MEMBER* current = definePage->CurrentDefinition();
    // Without an initial definition the record stays as the Define page set it up. With one, the
    // matching table entry is copied in first and the area's values are laid over it; a code that
    // this level doesn't list skips the first step only.
    if (model->initialDefinition) {
        model->definition = *model->initialDefinition;
        const std::string code = Narrow(DefinitionText(model->definition.code));
        if (const VNFILE_DAT_MEMBER* found = FindDefinition(model->levelDefinitions, code))
            *current = *found;
        // The area's own values win over the table's.
        RecordToAreaCode(&model->definition, current);
    }
    // NameStartValues reads model->definition and the Define page's record, so this has to follow
    // the seeding above.
    namePage = std::make_unique<ADC_Name>(NameStartValues(), 1, u"Name");
    AddPage(namePage.get());
    propertiesPage = std::make_unique<ADC_Properties>(current, 2, u"Properties");
    AddPage(propertiesPage.get());
    if (DisplayOption()) {
        displayPage = std::make_unique<ADC_Override>(&model->attributes, current, 3, u"Display");
        AddPage(displayPage.get());
    }
}

AreaDefinitionChoose::~AreaDefinitionChoose() = default;

bool AreaDefinitionChoose::DisplayOption() const
{
    return model->settings && model->settings->perDeviceAreaDisplay;
}

NamePageInit AreaDefinitionChoose::NameStartValues() const
{
    const AreaDefinition& definition = model->definition;
    NamePageInit values;
    values.definition = definePage->CurrentDefinition();
    values.dimensionsSameColor = model->settings && model->settings->dimensionsLineColor;
    values.labelsSameColor = model->settings && model->settings->labelsLineColor;
    values.postName = definition.postName != 0;
    values.postCode = definition.postCode != 0;
    values.postCalculation = definition.postAreaCalc != 0;
    // autoSubtract is tested first because ApplySign sets positive for a subtracted area too:
    // flags 1 and 1 must come back as 2, not 1.
    values.sign = definition.autoSubtract ? 2 : (definition.positive ? 1 : 0);
    values.areas = model->areas;
    values.allDefinitions = model->allDefinitions;
    values.editedAreaId = model->editedAreaId;
    values.subtractFrom = CurrentParent();
    return values;
}

AREA_CONTAINER* AreaDefinitionChoose::CurrentParent() const
{
    if (!model->definition.autoSubtract)
        return nullptr;
    // The link is stored on the parent, as a list of sub-area ids, so the parent is found by
    // searching every area for the edited id. The first match wins, and null comes back when no
    // area lists it.
    for (AREA_CONTAINER* area : model->areas) {
        const std::vector<std::int32_t>& ids = area->Member().SubAreaIdsRef();
        if (std::find(ids.begin(), ids.end(), model->editedAreaId) != ids.end())
            return area;
    }
    return nullptr;
}

std::int32_t AreaDefinitionChoose::Open(HWND owner)
{
    const std::int32_t result = FullScreenSheet::Open(owner);
    // The Define page decides acceptance, not the sheet's result; when it did not accept, the
    // model's definition is left alone.
    if (!definePage->IsAccepted())
        return result;
    accepted = true;
    WriteResult();
    return result;
}

void AreaDefinitionChoose::WriteResult()
{
    // This runs for categories as well, since it stands before the test for children. The page
    // exists only if the option was on at construction.
    if (displayPage && displayPage->IsApplied() && DisplayOption())
        displayPage->ApplyDisplayStyle();
    const VNFILE_DAT_MEMBER& current = *definePage->CurrentDefinition();
    // A category's nested sheet has written the model already.
    if (current.Children().empty()) {
        AreaDefinition& definition = model->definition;
        // The conversion comes before the assignments below, so nothing it writes can replace the
        // name flags, the sign or the line colours.
        AreaCodeToRecord(current, definition);
        definition.fillBrush.filled = 0;
        const NamePageInit& name = namePage->Values();
        definition.postName = name.postName ? 1 : 0;
        definition.postAreaCalc = name.postCalculation ? 1 : 0;
        definition.postCode = name.postCode ? 1 : 0;
        ApplySign();
        ApplyLineColours();
    }
    SaveStyleAsDefault();
}

void AreaDefinitionChoose::ApplySign()
{
    AreaDefinition& definition = model->definition;
    const NamePageInit& name = namePage->Values();
    // All three fields are cleared first, so an earlier choice can't linger. Sign 0 leaves
    // positive 0, autoSubtract 0 and no parent; 1 gives 1, 0 and none; 2 gives 1, 1 and the parent
    // picked on the Name page.
    model->subtractFrom = nullptr;
    definition.positive = 0;
    definition.autoSubtract = 0;
    if (name.sign == 1) {
        definition.positive = 1;
    } else if (name.sign == 2) {
        definition.positive = 1;
        definition.autoSubtract = 1;
        model->subtractFrom = name.subtractFrom;
    }
}

// A flag set by an earlier choice stays: the boxes start from the
// settings, not from the area, so an unchecked box may mean "untouched".
void AreaDefinitionChoose::ApplyLineColours()
{
    AreaDefinition& definition = model->definition;
    const NamePageInit& name = namePage->Values();
    if (name.dimensionsSameColor) {
        definition.dimensionsLineColour = 1;
        TakeColour(definition.dimensionFont, definition.linePen);
    }
    if (name.labelsSameColor) {
        definition.labelsLineColour = 1;
        TakeColour(definition.labelFont, definition.linePen);
    }
}

void AreaDefinitionChoose::SaveStyleAsDefault()
{
    if (!propertiesPage->IsApplied() || !propertiesPage->saveAsDefault || !model->definitionTable)
        return;
    const VNFILE_DAT_MEMBER& current = *definePage->CurrentDefinition();
    std::u16string code;
    NarrowToWide(code, current.code.text);
    // The table is searched by code, and a code it doesn't hold is skipped without saving.
    VNFILE_DAT_MEMBER* member = model->definitionTable->FindCode(code);
    if (!member)
        return;
    // Only width, type and colour are copied; the table entry's other fields stay as they were.
    member->lineWidth = current.lineWidth;
    member->lineType = current.lineType;
    member->colourA = current.colourA;
    model->definitionTable->Save();
}
