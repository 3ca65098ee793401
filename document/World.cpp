/*
 * Builds, replaces and tears down the parts of the document root and ties them to the shell.
 * Construction makes the controller and the store first and then loads the libraries; Attach later
 * supplies the component block through which the user interface and the screen are reached, so
 * both are null until then. A new document repeats only the making and attaching of controller and
 * store. The status text comes from the controller, so it is reset whenever a document is
 * replaced, and the prompt getters accept its absence.
 */
#include "document/World.h"

#include <utility>

#include "controllink/ICCommunicationData.h"
#include "data/AreaAttributeMap.h"
#include "data/AreaDefineTable.h"
#include "data/IconFavorites.h"
#include "data/IconFolder.h"
#include "data/SketchSettings.h"
#include "data/TextLib.h"
#include "document/ObjectHolder.h"
#include "shell/ToolController.h"
#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

WORLD::WORLD(bool showMessages, ControllerMaker makeController) : makeController_(std::move(makeController))
{
    // The destructor does not run for an object whose constructor throws, so the parts already
    // made are deleted here before the exception goes on.
    try {
        MakeDocument();
        LoadLibraries(showMessages);
    } catch (...) {
        DeleteMembers();
        throw;
    }
}

WORLD::~WORLD()
{
    if (USERINTERFACE* ui = Ui()) {
        ui->ClearDrawables();
        ui->RemoveCommandReceiver(this);
    }
    DeleteMembers();
}

void WORLD::MakeDocument()
{
    members_.controller = makeController_ ? makeController_() : nullptr;
    store_ = new OBJECT_HOLDER;
    members_.holder = store_;
}

void WORLD::LoadLibraries(bool showMessages)
{
    auto* settings = new SKETCH_SETTINGS;
    members_.settings = settings;
    settings->LoadFromRegistry();

    auto* areaCodes = new AREADEFINETABLE;
    members_.areaDefinitions = areaCodes;
    // A failed load does not stop the document: the default table is built in the same object
    // instead.
    if (!areaCodes->Load(showMessages))
        AREADEFINETABLE::BuildDefaultWithCustom(areaCodes->Table());

    auto* attributes = new AreaAttributeMap;
    members_.areaAttributes = attributes;
    attributes->Load(showMessages);
    // The switch follows both loads, since it reads the settings and acts on the attributes just
    // loaded.
    if (settings->perDeviceAreaDisplay)
        attributes->SetAllEnabled();
    else
        attributes->SetAllDisabled();

    auto* texts = new TEXTLIB;
    members_.textLibrary = texts;
    texts->Load(showMessages);

    LoadSymbolLibraries(showMessages);
}

void WORLD::LoadSymbolLibraries(bool showMessages)
{
    auto* favourites = new IconFavorites;
    members_.iconFavorites = favourites;
    favourites->Load(showMessages);
    // The catalogue reads its files when first asked.
    members_.iconFolder = new IconFolder;
}

void WORLD::DeleteMembers()
{
    // The controller goes before the store. members_.holder points to the same object as store_,
    // so the store is deleted through store_ alone.
    delete members_.controller;
    delete store_;
    store_ = nullptr;
    delete members_.settings;
    delete members_.areaDefinitions;
    delete members_.textLibrary;
    delete members_.areaAttributes;
    delete members_.iconFavorites;
    delete members_.iconFolder;
    members_ = {};
}

OBJECT_HOLDER* WORLD::Holder() const
{
    return store_;
}

void WORLD::Attach(ComponentBlock* components)
{
    components_ = components;
    if (USERINTERFACE* ui = Ui())
        ui->AddCommandReceiver(this);
    AttachDocument();
    if (WORLDSCREEN* screen = Screen()) {
        screen->UpdatePageFrame();
        screen->ZoomToFrame();
        screen->Redraw();
    }
}

// The controller and the store of a new document meet the shell.
void WORLD::AttachDocument()
{
    if (members_.controller) {
        members_.controller->Attach(components_, &members_);
        statusText_ = members_.controller->GetStatusText();
    } else {
        statusText_ = nullptr;
    }
    // Each attached document starts in the default unit, whatever unit the previous one was left
    // in.
    if (members_.settings)
        members_.settings->currentUnit = members_.settings->defaultUnit;
    if (OBJECT_HOLDER* store = Holder())
        store->Init(Ui(), Screen(), members_.settings, Screen(), this, members_.controller, components_, &members_);
}

std::int32_t WORLD::NewDocument()
{
    USERINTERFACE* ui = Ui();
    WORLDSCREEN* screen = Screen();
    // Checked before anything is torn down, because the steps below use both without asking again.
    if (!ui || !screen)
        return 0;
    // The drawables are cleared while the old controller and store still exist. Each pointer is
    // nulled with its object, so no dangling one is left while the maker builds the new
    // controller.
    ui->ClearDrawables();
    delete members_.controller;
    members_.controller = nullptr;
    statusText_ = nullptr;
    delete store_;
    store_ = nullptr;
    members_.holder = nullptr;
    MakeDocument();
    AttachDocument();
    screen->pages.clear();
    screen->InitPageFrame();
    screen->ZoomToFrame();
    if (members_.controller)
        members_.controller->CenterLocation();
    modified_ = 0;
    toldBackupOfItself_ = false;
    screen->Redraw();
    // The state is read back and only its zoomed mark changed, so the rest of the command bar
    // stays as it was.
    InputState state = ui->GetState();
    state.zoomed = 0;
    ui->SetCommandBarState(state);
    return 0;
}

std::int32_t WORLD::SetModified()
{
    modified_ = 1;
    return 0;
}

std::int32_t WORLD::ClearModified()
{
    modified_ = 0;
    return 0;
}

bool WORLD::AreAreasClosed() const
{
    const OBJECT_HOLDER* store = Holder();
    // No store counts as closed.
    return !store || !store->HasOpenArea();
}

ICCommunicationData& WORLD::BuildCommunicationData(ICCommunicationData& out)
{
    // Reset first, so a reused record keeps nothing of an earlier document and comes back blank
    // without a store.
    out = ICCommunicationData();
    if (OBJECT_HOLDER* store = Holder())
        store->BuildCommunicationData(out);
    return out;
}

std::int32_t WORLD::GetState()
{
    return statusText_ ? statusText_->GetState() : 0;
}

void WORLD::GetPromptText(MULTIFONT_UNICODE2D& out)
{
    if (statusText_)
        statusText_->GetPromptText(out);
}

void WORLD::GetEntryText(MULTIFONT_UNICODE2D& out)
{
    if (statusText_)
        statusText_->GetEntryText(out);
}

void WORLD::GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second)
{
    if (statusText_)
        statusText_->GetSegmentTexts(first, second);
}

void WORLD::Redraw() const
{
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
}

SKETCH_SETTINGS* DocumentSettings(const ComponentBlock* block)
{
    return block && block->world ? block->world->Members()->settings : nullptr;
}
