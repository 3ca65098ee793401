// The editor factory: the editor of a kind, activated, in its mode and
// bound to its object.
#include "editing/ControlSelector.h"

#include "editing/ObjectEditor.h"
#include "objects/ObjectStub.h"
#include "objects/TextContainer.h"
#include "shell/ObjectStoreServices.h"

namespace {

// The type code of the object a new editor of the kind draws; 0 for none.
std::int32_t NewObjectType(std::uint32_t kind)
{
    // BindObject passes the result to the store as the type of the object to create.
    switch (kind) {
    case EditorKind::Text:
        return ObjectType::Text;
    case EditorKind::Line:
        return ObjectType::Line;
    case EditorKind::Arc:
        return ObjectType::Arc;
    case EditorKind::Rectangle:
        return ObjectType::Rectangle;
    case EditorKind::Circle:
        return ObjectType::Circle;
    // Both kinds draw an area, so a new multi-line starts from the same object type as an area.
    case EditorKind::Poly:
    case EditorKind::Area:
        return ObjectType::Area;
    case EditorKind::Icon:
        return ObjectType::Symbol;
    default:
        return 0;
    }
}

// Editors that are nothing without their object.
bool NeedsObject(std::uint32_t kind, std::int32_t isNew)
{
    // These two are dropped whether new or reopened; a symbol editor is dropped just when it is
    // new, so one reopened without a wrapper still comes back.
    if (kind == EditorKind::Poly || kind == EditorKind::Area)
        return true;
    return kind == EditorKind::Icon && isNew;
}

constexpr std::int32_t NewMode = 0;
constexpr std::int32_t EditMode = 1;
// Equal to BaseMode::Select. The base tool's SetMode ignores 0 and 1, so the ordinary modes would
// leave it without a starting state.
constexpr std::int32_t BaseAtRestMode = 4;
constexpr std::int32_t AreaOverAreaMode = 9;

} // namespace

// Makes, activates and sets up an editor but does not push it; the caller does that and owns the
// step. Null means an unknown kind or a missing object that the kind needs. What data points to
// depends on kind and isNew, as BindObject reads it.
OBJECT_EDITOR* CONTROL_SELECTOR::CreateEditor(std::uint32_t kind, std::int32_t isNew, void* data)
{
    OBJECT_EDITOR* editor = factory_.Make(kind);
    if (!editor)
        return nullptr;
    // The controller and the activation come before any mode, since SetMode may use both, as the
    // base tool's does.
    editor->SetController(this);
    editor->Activate(components_, document_);
    if (kind == EditorKind::Default) {
        if (isNew)
            editor->SetMode(BaseAtRestMode);
        return editor;
    }
    // Free Form draws no object of its own, so it returns before BindObject, which would ask the
    // store for one of type 0.
    if (kind == EditorKind::FreeForm) {
        editor->SetMode(NewMode);
        return editor;
    }
    std::int32_t mode = isNew ? NewMode : EditMode;
    // The new editor is not on the stack yet, so the top is still the editor it will cover. Area
    // over area gives mode 9; area over the base gives 0.
    if (kind == EditorKind::Area && isNew && TopIs(EditorKind::Area))
        mode = AreaOverAreaMode;
    editor->SetMode(mode);
    BindObject(*editor, kind, isNew, data);
    // Without a store BindObject binds nothing: a new area is deleted here, while a new line
    // editor is returned unbound.
    if (!editor->BoundObject() && NeedsObject(kind, isNew)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

// Binds an existing object's wrapper or a newly created one. The casts from void trust the kind: a
// reopened editor needs a SELECTABLE_OBJECT pointer, a new text a NewTextData pointer, since a
// void pointer carries no type to check.
void CONTROL_SELECTOR::BindObject(OBJECT_EDITOR& editor, std::uint32_t kind, std::int32_t isNew, void* data)
{
    ObjectStoreServices* holder = Holder();
    if (!holder)
        return;
    if (!isNew) {
        if (OBJECTSTUB* stub = data ? holder->FindWrapper(static_cast<SELECTABLE_OBJECT*>(data)) : nullptr)
            editor.BindObject(stub);
        return;
    }
    const std::int32_t page = holder->GetCurrentPage();
    OBJECTSTUB* stub = holder->CreateObject(NewObjectType(kind), page, nullptr);
    if (!stub)
        return;
    // The text is filled before it is bound, so the editor meets an object that already has its
    // words, place, font and page.
    if (kind == EditorKind::Text && data) {
        const auto& start = *static_cast<const NewTextData*>(data);
        auto* text = static_cast<TEXT_CONTAINER*>(stub->GetObject());
        text->GetTextObject()->SetText(std::u16string(start.text));
        text->GetTextObject()->SetPosition(*cursor_.GetLocation());
        text->SetFont(start.style);
        text->SetPage(page);
    }
    editor.BindObject(stub);
    // Other kinds take their data through the hook in their factory entry, after binding, so the
    // hook can reach the bound object.
    const EditorKindEntry* entry = factory_.Entry(kind);
    if (data && kind != EditorKind::Text && entry && entry->takeData)
        entry->takeData(editor, data);
}
