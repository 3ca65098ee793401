/*
 * Connects a drawing object to its document and to the shell's drawing list. Attaching stores the
 * two contexts through which the user interface and the object store are reached, so list and page
 * operations do nothing while these are unset. Draw requests arrive through Receive and pass a
 * page check first.
 */
#include "objects/DrawingObject.h"

#include "shell/ObjectStoreServices.h"
#include "objects/RecordPack.h"
#include "data/SketchSettings.h"
#include "shell/UserInterface.h"

void OBJECT::Attach(ComponentBlock* component, WorldMembers* world)
{
    component_ = component;
    world_ = world;
}

DRAWABLE_OBJECT::~DRAWABLE_OBJECT()
{
    if (USERINTERFACE* ui = UserInterface())
        ui->RemoveDrawable(Receiver());
    // The contexts go last, because the user interface above is found through them.
    page_ = HiddenPage;
    ClearContexts();
}

void DRAWABLE_OBJECT::Attach(ComponentBlock* component, WorldMembers* world)
{
    OBJECT::Attach(component, world);
    // Without a component only the contexts are stored; style, list, page and unit stay untouched.
    if (!component)
        return;
    ApplyDefaultStyle();
    if (USERINTERFACE* ui = UserInterface())
        ui->AddDrawable(Receiver());
    MoveToCurrentPage();
    if (world && world->settings)
        SetUnit(world->settings->currentUnit);
}

std::int32_t DRAWABLE_OBJECT::Detach()
{
    if (USERINTERFACE* ui = UserInterface())
        ui->RemoveDrawable(Receiver());
    return 0;
}

void DRAWABLE_OBJECT::Receive(std::int32_t, std::int32_t, std::int32_t code, std::int32_t)
{
    if (code == ReceiveCode::Draw && IsOnCurrentPage())
        Draw();
    else if (code == ReceiveCode::DrawSelection && IsOnCurrentPage())
        DrawSelection();
}

std::int32_t DRAWABLE_OBJECT::Load(LLIST records)
{
    std::int32_t page = 0;
    std::int32_t unit = 0;
    // Without a record the page stays 0, which is EveryPage, so the object shows on all pages.
    UnpackPageUnit(records, page, unit);
    SetPage(page);
    SetUnit(unit);
    return 0;
}

LLIST DRAWABLE_OBJECT::Save()
{
    return PackPageUnit(page_, unit_);
}

void DRAWABLE_OBJECT::AssignDrawable(const DRAWABLE_OBJECT& other)
{
    // Writes the fields directly, bypassing overrides of SetPage and SetUnit.
    CopyPageAndUnit(other);
}

std::int32_t DRAWABLE_OBJECT::SetUnit(std::int32_t unit)
{
    unit_ = unit;
    return 0;
}

void DRAWABLE_OBJECT::SetPage(std::int32_t page)
{
    page_ = page;
}

void DRAWABLE_OBJECT::MoveToCurrentPage()
{
    if (ObjectStoreServices* holder = Holder())
        SetPage(holder->GetCurrentPage());
}

bool DRAWABLE_OBJECT::IsOnCurrentPage() const
{
    // Tested before the store is needed, so such an object counts as visible even without one.
    if (GetPage() == EveryPage)
        return true;
    const ObjectStoreServices* holder = Holder();
    return holder && GetPage() == holder->GetCurrentPage();
}

void DRAWABLE_OBJECT::BringToFront()
{
    if (USERINTERFACE* ui = UserInterface())
        ui->BringDrawableToFront(Receiver());
}

void DRAWABLE_OBJECT::SendToBack()
{
    if (USERINTERFACE* ui = UserInterface())
        ui->SendDrawableToBack(Receiver());
}
