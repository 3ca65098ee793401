// The object commands of the context menus.
#include <string>
#include <vector>

#include "data/AreaDefinition.h"
#include "data/ComponentBlock.h"
#include "editing/ControlSelector.h"
#include "geometry/PlaneGeometry.h"
#include "objects/AreaContainer.h"
#include "objects/AreaSegment.h"
#include "objects/ObjectStub.h"
#include "shell/ObjectStoreServices.h"
#include "shell/UserInterface.h"

namespace {

// The limit includes the prefix "Clone of ", which takes 9 characters and leaves 11 for the
// source's name.
constexpr std::size_t CloneNameLength = 20;

// The length of the area's first side; 0 for an area without one.
double FirstSideLength(const AREA_CONTAINER& area)
{
    const AREA_SEGMENT* first = area.Member().SegmentCount() > 0 ? area.Member().GetSegmentAt(0) : nullptr;
    const dAREA2D_OBJECT* side = first ? first->GetGeometry() : nullptr;
    // A side without an end has no length yet; 0 then makes CloneArea's offset zero as well.
    if (!side || !side->GetEndPoint())
        return 0.0;
    return Distance(*side->GetStartPoint(), *side->GetEndPoint());
}

} // namespace

// Walks the selection forwards. With A, B and C listed, C is raised last and ends on top, so the
// three keep their order.
void CONTROL_SELECTOR::BringToFront()
{
    ObjectStoreServices* holder = Holder();
    if (!holder)
        return;
    LLIST selected;
    holder->ListObjectsWithSelection(selected);
    for (void* item = selected.First(); item; item = selected.Next())
        holder->BringToFront(static_cast<SELECTABLE_OBJECT*>(item));
}

void CONTROL_SELECTOR::SendToBack()
{
    ObjectStoreServices* holder = Holder();
    if (!holder)
        return;
    LLIST selected;
    holder->ListObjectsWithSelection(selected);
    // The list is walked forwards, so it is copied to be read in reverse. A, B and C are sent as
    // C, B, A; A goes last and ends rearmost, which keeps their order among themselves.
    std::vector<SELECTABLE_OBJECT*> objects;
    for (void* item = selected.First(); item; item = selected.Next())
        objects.push_back(static_cast<SELECTABLE_OBJECT*>(item));
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        holder->SendToBack(*it);
}

// Copies the area with its definition, makes the copy the selection and leaves it hanging on the
// cursor to be placed. Nothing changes when there is no store or it creates no object.
void CONTROL_SELECTOR::CloneArea(AREA_CONTAINER& source)
{
    ObjectStoreServices* holder = Holder();
    OBJECTSTUB* stub = holder ? holder->CreateObject(ObjectType::Area, holder->GetCurrentPage(), nullptr) : nullptr;
    if (!stub)
        return;
    auto* clone = static_cast<AREA_CONTAINER*>(stub->GetObject());
    clone->AssignArea(source);
    // The whole record: the post code and the line-colour choices at its
    // end belong to the clone as much as the name.
    AreaDefinition definition = *source.Member().GetDefinition();
    std::u16string name = u"Clone of " + DefinitionText(definition.name);
    // A source called "First Floor Living" gives "Clone of First Floor", exactly 20 characters.
    if (name.size() > CloneNameLength)
        name.resize(CloneNameLength);
    SetDefinitionText(definition.name, name);
    clone->SetDefinition(definition);
    // The editors of the old selection go before the clone is selected, so those opened below
    // belong to the new selection.
    RequestCloseEditors();
    CloseEditors();
    const double d = FirstSideLength(*clone);
    // Shifts the clone off its source in proportion to its size: a first side of 30 moves it by 10
    // and -10. A length of 0 leaves it exactly over the source.
    clone->MoveBy(d / 3.0, -d / 3.0);
    holder->SelectObject(clone);
    OpenSelectionEditors();
    // Comes last because the base tool's move takes hold of whatever is selected at that moment.
    cursor_.StartBaseMove();
}

void CONTROL_SELECTOR::EditAreaProperties(AREA_CONTAINER& area)
{
    if (USERINTERFACE* ui = Ui())
        ui->EditAreaProperties(area);
}
