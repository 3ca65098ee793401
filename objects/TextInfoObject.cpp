#include "objects/TextInfoObject.h"

#include <iterator>
#include <typeinfo>

#include "objects/LabelLink.h"
#include "objects/ObjectStub.h"
#include "objects/RecordPack.h"
#include "objects/TextContainer.h"
#include "objects/TextLabel.h"
#include "shell/ObjectStoreServices.h"
#include "shell/WorldScreen.h"

namespace {

OBJECTSTUB* AsStub(void* item)
{
    return static_cast<OBJECTSTUB*>(item);
}

SELECTABLE_OBJECT* AsLabel(void* item)
{
    return static_cast<SELECTABLE_OBJECT*>(item);
}

// The store's labels are TEXT_INFO: the general cast searches the type tree
// and costs about as much as making the label does.
template <class T>
T* LabelAs(SELECTABLE_OBJECT* label)
{
    if (label && typeid(*label) == typeid(TEXT_INFO))
        return static_cast<TEXT_INFO*>(label);
    return dynamic_cast<T*>(label);
}

} // namespace

OBJ_TEXTINFO::~OBJ_TEXTINFO()
{
    OBJ_TEXTINFO::Detach();
    labels_.Clear();
    ForgetFoundLabels();
}

SELECTABLE_OBJECT* OBJ_TEXTINFO::LiveLabel(const OBJECTSTUB* stub) const
{
    return stub && stub->IsValid() ? stub->GetObjectFor(this) : nullptr;
}

LLIST OBJ_TEXTINFO::GetLabels() const
{
    LLIST live;
    for (void* item = labels_.First(); item; item = labels_.Next()) {
        if (SELECTABLE_OBJECT* label = LiveLabel(AsStub(item)))
            live.AddTail(label, labels_.CurrentKey());
    }
    return live;
}

SELECTABLE_OBJECT* OBJ_TEXTINFO::GetLabelAt(std::int32_t index) const
{
    if (index < 0)
        return nullptr;
    // Asked for once per area read: counted in place, without a list.
    std::int32_t i = 0;
    for (void* item = labels_.First(); item; item = labels_.Next()) {
        SELECTABLE_OBJECT* label = LiveLabel(AsStub(item));
        if (label && i++ == index)
            return label;
    }
    return nullptr;
}

SELECTABLE_OBJECT* OBJ_TEXTINFO::FindLabel(std::int32_t kind) const
{
    const std::uint64_t now = OBJECTSTUB::Revision();
    for (const FoundLabel& found : found_) {
        if (found.valid && found.at == now && found.kind == kind)
            return found.label;
    }
    SELECTABLE_OBJECT* label = WalkForLabel(kind);
    found_[nextFound_] = {kind, label, now, true};
    nextFound_ = (nextFound_ + 1) % std::size(found_);
    return label;
}

SELECTABLE_OBJECT* OBJ_TEXTINFO::WalkForLabel(std::int32_t kind) const
{
    // No list is built.
    for (void* item = labels_.First(); item; item = labels_.Next()) {
        if (labels_.CurrentKey() != kind)
            continue;
        if (SELECTABLE_OBJECT* label = LiveLabel(AsStub(item)))
            return label;
    }
    return nullptr;
}

void OBJ_TEXTINFO::ForgetFoundLabels()
{
    for (FoundLabel& found : found_)
        found.valid = false;
}

std::int32_t OBJ_TEXTINFO::LabelIndexOf(std::int32_t kind) const
{
    LLIST live = GetLabels();
    std::int32_t i = 0;
    for (void* item = live.First(); item; item = live.Next(), ++i) {
        if (live.CurrentKey() == kind)
            return i;
    }
    return -1;
}

std::int32_t OBJ_TEXTINFO::SetLabelPageAt(std::int32_t index, std::int32_t page)
{
    if (SELECTABLE_OBJECT* label = GetLabelAt(index))
        label->SetPage(page);
    return 0;
}

std::int32_t OBJ_TEXTINFO::SetLabelPage(std::int32_t kind, std::int32_t page)
{
    if (SELECTABLE_OBJECT* label = FindLabel(kind))
        label->SetPage(page);
    return 0;
}

std::int32_t OBJ_TEXTINFO::CreateLabel(std::int32_t kind)
{
    ObjectStoreServices* holder = Holder();
    if (!holder)
        return -1;
    OBJECTSTUB* stub = holder->CreateObject(ObjectType::Label, GetPage(), nullptr);
    if (!stub)
        return -1;
    stub->AddKey(this);
    labels_.AddTail(stub, kind);
    ForgetFoundLabels();
    SELECTABLE_OBJECT* label = stub->GetObjectFor(this);
    auto* link = LabelAs<LabelLink>(label);
    if (!link)
        return -1;
    const auto ordinal = static_cast<std::int32_t>(labels_.Count());
    link->SetOwner(this, ordinal);
    link->SetKind(kind);
    label->SetPage(HiddenPage);
    return ordinal;
}

void OBJ_TEXTINFO::DetachLabels()
{
    for (void* item = labels_.First(); item; item = labels_.Next()) {
        // The label may outlive this object until the store purges it: it
        // must not call back into it.
        if (auto* link = LabelAs<LabelLink>(LiveLabel(AsStub(item))))
            link->SetOwner(nullptr, 0);
        AsStub(item)->MarkDeletedFor(this);
        AsStub(item)->RemoveKey(this);
    }
    labels_.Clear();
    ForgetFoundLabels();
}

std::int32_t OBJ_TEXTINFO::Detach()
{
    DetachLabels();
    if (WORLDSCREEN* screen = Screen())
        screen->Redraw();
    return DRAWABLE_OBJECT::Detach();
}

void OBJ_TEXTINFO::AssignTextInfo(const OBJ_TEXTINFO& other)
{
    DetachLabels();
    LLIST theirs = other.GetLabels();
    for (void* item = theirs.First(); item; item = theirs.Next()) {
        // Without a store nothing can hold the copy: the label is skipped
        // rather than read from a stub that does not exist.
        if (CreateLabel(theirs.CurrentKey()) < 0)
            continue;
        auto* mine = dynamic_cast<LabelLink*>(LiveLabel(AsStub(labels_.Last())));
        const auto* source = dynamic_cast<const LabelLink*>(AsLabel(item));
        if (mine && source)
            mine->AssignLabel(*source);
    }
    CopyPageAndUnit(other);
}

LLIST OBJ_TEXTINFO::Save()
{
    LLIST records = SELECTABLE_OBJECT::Save();
    LLIST live = GetLabels();
    for (void* item = live.First(); item; item = live.Next()) {
        LLIST own = AsLabel(item)->Save();
        records.Concat(own);
    }
    records.Concat(PackMark(EndOfLabelsMark));
    return records;
}

std::int32_t OBJ_TEXTINFO::Load(LLIST records)
{
    SELECTABLE_OBJECT::Load(records);
    LLIST view = records;
    CutAfterLabels(view);
    // Heads beyond the bound are not made into labels: no object has that
    // many, and the reader refuses a file that names them.
    for (std::uint32_t heads = 0; heads < MaxLabelsPerObject; ++heads) {
        LLIST own = TakeLabelRecords(view);
        const auto* head = static_cast<const StorageRecord*>(own.First());
        if (!head)
            break;
        LoadLabel(ReadRecordInt32(*head, 4), own);
    }
    return 0;
}

void OBJ_TEXTINFO::LoadLabel(std::int32_t kind, const LLIST& own)
{
    SELECTABLE_OBJECT* label = FindLabel(kind);
    if (!label && CreateLabel(kind) >= 0)
        label = FindLabel(kind);
    if (label)
        label->Load(own);
}

std::int32_t OBJ_TEXTINFO::SetUnit(std::int32_t unit)
{
    // A label's unit changes none of this object's labels: walked in place,
    // without a list made for every side of every area read.
    for (void* item = labels_.First(); item; item = labels_.Next()) {
        if (SELECTABLE_OBJECT* label = LiveLabel(AsStub(item)))
            label->SetUnit(unit);
    }
    return SELECTABLE_OBJECT::SetUnit(unit);
}

void OBJ_TEXTINFO::SetPage(std::int32_t page)
{
    // Walked in place, as for the unit: a label's page reaches none of this
    // object's labels, and every object made is put on its page.
    for (void* item = labels_.First(); item; item = labels_.Next()) {
        SELECTABLE_OBJECT* label = LiveLabel(AsStub(item));
        if (label && label->GetPage() > 0)
            label->SetPage(page);
    }
    SELECTABLE_OBJECT::SetPage(page);
}

void OBJ_TEXTINFO::BringToFront()
{
    SELECTABLE_OBJECT::BringToFront();
    LLIST live = GetLabels();
    for (void* item = live.First(); item; item = live.Next())
        AsLabel(item)->BringToFront();
}

void OBJ_TEXTINFO::SendToBack()
{
    LLIST live = GetLabels();
    for (void* item = live.Last(); item; item = live.Prev())
        AsLabel(item)->SendToBack();
    SELECTABLE_OBJECT::SendToBack();
}

std::int32_t OBJ_TEXTINFO::QueryDimensions()
{
    std::int32_t result = -1;
    LLIST live = GetLabels();
    for (void* item = live.First(); item; item = live.Next()) {
        const bool hidden = AsLabel(item)->GetPage() == HiddenPage;
        if (result == -1)
            result = hidden ? 0 : 1;
        else if (result != (hidden ? 0 : 1))
            result = 2;
    }
    return result;
}

std::int32_t OBJ_TEXTINFO::ApplyDimensions(std::int32_t shown)
{
    if (shown == 1)
        ShowLabels();
    else if (shown == 0)
        HideLabels();
    return 0;
}

void OBJ_TEXTINFO::MoveLabelsBy(double dx, double dy)
{
    LLIST live = GetLabels();
    for (void* item = live.First(); item; item = live.Next())
        AsLabel(item)->MoveBy(dx, dy);
}

std::int32_t OBJ_TEXTINFO::ShowLabels()
{
    LLIST live = GetLabels();
    for (void* item = live.First(); item; item = live.Next())
        AsLabel(item)->SetPage(GetPage());
    return 0;
}

std::int32_t OBJ_TEXTINFO::HideLabels()
{
    LLIST live = GetLabels();
    for (void* item = live.First(); item; item = live.Next())
        AsLabel(item)->SetPage(HiddenPage);
    return 0;
}

void OBJ_TEXTINFO::ImportDesktopLabels(const DesktopLabelRefs& labels)
{
    // Walked in place, as for the unit: a label's page and text reach none
    // of this object's labels, and a list per area and side read is waste.
    for (void* item = labels_.First(); item; item = labels_.Next()) {
        SELECTABLE_OBJECT* label = LiveLabel(AsStub(item));
        if (!label)
            continue;
        const VNF_TEXT_OBJECT* found = labels.Find(labels_.CurrentKey());
        if (!found) {
            label->SetPage(HiddenPage);
            continue;
        }
        label->SetPage(GetPage());
        if (auto* text = LabelAs<TEXT_CONTAINER>(label))
            text->ImportDesktopText(*found);
    }
}

void OBJ_TEXTINFO::ExportDesktopLabels(DesktopLabelMap& labels)
{
    LLIST live = GetLabels();
    for (void* item = live.First(); item; item = live.Next()) {
        auto* text = dynamic_cast<TEXT_CONTAINER*>(AsLabel(item));
        if (!text || text->GetPage() <= 0)
            continue;
        VNF_TEXT_OBJECT record;
        text->ExportDesktopText(record);
        labels[live.CurrentKey()] = record;
    }
}
