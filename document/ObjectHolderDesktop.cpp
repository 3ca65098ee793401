// The document to and from a desktop sketch file's record tree. Records of
// one page refer to each other by position: an area record to its outline
// poly-line and its symbol insert among the page's entities, and to its
// labels among the page's texts; an outline's vertex to the label of the
// side that ends at it.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "data/PageForms.h"
#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "formats/DesktopPayloads.h"
#include "formats/DesktopSketch.h"
#include "geometry/Prefetch.h"
#include "objects/AreaContainer.h"
#include "objects/DesktopPolyline.h"
#include "objects/IconContainer.h"
#include "objects/ObjectStub.h"
#include "objects/PenObjects.h"
#include "objects/TextContainer.h"
#include "shell/WorldScreen.h"

// Positions of one page's entities and texts that an area record or an
// outline has taken; what is left becomes objects of its own.
struct OBJECT_HOLDER::DesktopImport {
    std::int32_t unit = 0;
    bool zeroIdKept = false;
    std::vector<bool> usedEntities;
    std::vector<bool> usedTexts;
    // The objects before this position are finished (markers and area
    // attributes); whether a marker changed on the way; the areas among them.
    std::size_t finished = 0;
    bool markersChanged = false;
    std::vector<AREA_CONTAINER*> areas;
};

namespace {

// From this version an area record stores its symbol's position as it is.
constexpr std::uint8_t kFirstFullSymbolIndexVersion = 31;

bool IsUsableSize(double value) { return std::isfinite(value) && value > 0.0; }

// The catalogue's form of the id, looked up without adding an entry; the
// empty entries that other look-ups added do not count.
const PVN_FormInfo* FindForm(std::int32_t formId)
{
    const auto& forms = GetFormStore().Forms();
    const auto found = forms.find(formId);
    if (found == forms.end() || found->second.id != formId || !IsUsableSize(found->second.width))
        return nullptr;
    return &found->second;
}

// The form's drawing area in inches; nothing for a form outside the catalogue.
void FormSize(std::int32_t formId, double& width, double& height)
{
    const PVN_FormInfo* form = FindForm(formId);
    width = form ? form->width : 0.0;
    height = form ? form->height : 0.0;
}

// Kind 0 would end the page's texts list when the file is read back.
VNF_TEXT_OBJECT WithKind(VNF_TEXT_OBJECT text, std::uint8_t kind)
{
    if (text.kind != VNF_TEXT_OBJECT::kFreeText && text.kind != VNF_TEXT_OBJECT::kLabel)
        text.kind = kind;
    return text;
}

// Text position 0 cannot carry an area label (0 there means none): when an
// area label would come first on a page, an empty label text nobody refers
// to takes that place, and the import passes over it.
bool IsPositionHolder(const VNF_TEXT_OBJECT& text)
{
    return text.kind == VNF_TEXT_OBJECT::kLabel && text.text.text.empty();
}

VNF_TEXT_OBJECT PositionHolder()
{
    VNF_TEXT_OBJECT text;
    text.kind = VNF_TEXT_OBJECT::kLabel;
    return text;
}

// The labels an outline's vertices point at, keyed by side: vertex k ends
// side k-1, vertex 0 the closing side. The texts found are taken.
DesktopLabelRefs SideLabels(const VNF_OBJECT_TG_ENTITY_OBJECT& outline, const VNF_PAGE_OBJECT& page,
    std::vector<bool>& usedTexts)
{
    DesktopLabelRefs labels;
    const auto* polyline = outline.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>();
    if (!polyline)
        return labels;
    const auto& vertices = polyline->vertices.items;
    const auto count = static_cast<std::int32_t>(vertices.size());
    labels.Reserve(vertices.size());
    const auto take = [&](std::int32_t k) {
        // The area's vertices and texts are read deep in the making of its
        // objects: asked for now, they arrive together, not one stall after
        // another. Its kind is not asked here: that would wait for the payload.
        if (const VNF_OBJECT_TG_OBJECT* vertex = vertices[k].payload.get())
            Prefetch(vertex, sizeof(VNF_OBJECT_TG_VERTEX_OBJECT));
        const std::size_t position = static_cast<std::uint16_t>(vertices[k].oldWord);
        if (position == 0 || position > page.texts.items.size())
            return;
        const VNF_TEXT_OBJECT& text = page.texts.items[position - 1];
        Prefetch(&text, sizeof text);
        labels.Add(k == 0 ? count - 1 : k - 1, text);
        usedTexts[position - 1] = true;
    };
    // In the order of the sides, so that each text goes in at the end.
    for (std::int32_t k = 1; k < count; ++k)
        take(k);
    if (count > 0)
        take(0);
    return labels;
}

std::int32_t ObjectTypeOfEntity(std::int16_t entityType)
{
    switch (entityType) {
    case DesktopEntityType::kLine:
        return ObjectType::Line;
    case DesktopEntityType::kCircle:
        return ObjectType::Circle;
    case DesktopEntityType::kArc:
        return ObjectType::Arc;
    case DesktopEntityType::kInsert:
        return ObjectType::Symbol;
    default:
        return 0;
    }
}

// The largest area id of the file's area records.
std::int32_t LargestAreaId(const VNFile_VN2File& file)
{
    std::int32_t largest = -1;
    for (const VNF_PAGE_OBJECT& page : file.pages.items) {
        for (const VNF_AREA_OBJECT& area : page.areas.items)
            largest = std::max(largest, area.areaId);
    }
    return largest;
}

// A sub-area id is stored one higher in a list that a zero low byte ends:
// ids 255, 511, ... would cut the list short and put the rest of the file
// out of step.
bool IsStorableSubAreaId(std::uint32_t id) { return ((id + 1) & 0xFFu) != 0; }

// Gives the areas whose ids cannot be stored in a sub-area list fresh ids
// in the file, references and all, and raises the file's next area id.
void RenumberUnstorableSubAreas(VNFile_VN2File& file)
{
    std::set<std::uint32_t> taken;
    std::set<std::uint32_t> unstorable;
    for (const VNF_PAGE_OBJECT& page : file.pages.items) {
        for (const VNF_AREA_OBJECT& area : page.areas.items) {
            taken.insert(static_cast<std::uint32_t>(area.areaId));
            for (std::uint32_t id : area.subAreaIds.items) {
                if (!IsStorableSubAreaId(id))
                    unstorable.insert(id);
            }
        }
    }
    if (unstorable.empty())
        return;
    std::int64_t next = std::max<std::int64_t>(file.keptWord, LargestAreaId(file) + 1);
    std::map<std::uint32_t, std::uint32_t> renumbered;
    for (std::uint32_t id : unstorable) {
        while (!IsStorableSubAreaId(static_cast<std::uint32_t>(next)) || taken.count(static_cast<std::uint32_t>(next)))
            ++next;
        renumbered[id] = static_cast<std::uint32_t>(next++);
    }
    const auto renumber = [&](std::uint32_t id) {
        const auto found = renumbered.find(id);
        return found != renumbered.end() ? found->second : id;
    };
    for (VNF_PAGE_OBJECT& page : file.pages.items) {
        for (VNF_AREA_OBJECT& area : page.areas.items) {
            area.areaId = static_cast<std::int32_t>(renumber(static_cast<std::uint32_t>(area.areaId)));
            for (std::uint32_t& id : area.subAreaIds.items)
                id = renumber(id);
        }
    }
    file.keptWord = static_cast<std::int32_t>(std::max<std::int64_t>(file.keptWord, next));
}

} // namespace

template <class T>
T* OBJECT_HOLDER::CreateDesktopObject(std::int32_t typeCode, const std::int32_t* areaId)
{
    OBJECTSTUB* stub = CreateObject(typeCode, currentPage_, areaId);
    return stub ? dynamic_cast<T*>(stub->GetObject()) : nullptr;
}

std::int32_t OBJECT_HOLDER::DesktopPaperForm(std::int32_t formId) const
{
    if (FindForm(formId))
        return formId;
    if (settings_ && FindForm(settings_->defaultPageForm))
        return settings_->defaultPageForm;
    for (const auto& entry : GetFormStore().Forms()) {
        if (FindForm(entry.first))
            return entry.first;
    }
    return formId;
}

void OBJECT_HOLDER::ImportDesktopFile(const VNFile_VN2File& file)
{
    subject_ = file.subject;
    comments_ = file.comments1;
    commentTable_ = file.comments2;
    desktopUnitCode_ = file.unitCode;
    DesktopImport state;
    state.unit = VNFile_VN2File::SettingsUnit(file.unitCode, settings_ ? settings_->defaultUnit : 0);
    if (settings_ && screen_ && settings_->currentUnit != state.unit)
        settings_->currentUnit = state.unit;
    desktopOptionByte_ = file.keptByte;
    // A stale next id would hand out ids the file's areas already have.
    nextAreaId_ = std::max(file.keptWord, LargestAreaId(file) + 1);
    desktopSettingBytes_ = file.keptBlock;

    pageCount_ = 0;
    paperFormId_ = DesktopPaperForm(file.paperFormId);
    if (screen_)
        screen_->SetPaperForm(paperFormId_);
    for (const VNF_PAGE_OBJECT& page : file.pages.items)
        ImportDesktopPage(page, state);
    if (pageCount_ < 1)
        AppendPage();
    pageCount_ = std::max(pageCount_, 1);
    SetCurrentPage(1);
    if (screen_)
        screen_->ZoomToFrame();
    FinishImported(state);
    LinkLoadedSubAreas(state.areas);
    if (state.markersChanged)
        Redraw();
}

// A page without a usable scale or size (version 1 stores neither) keeps
// the default scale and the paper form's size.
void OBJECT_HOLDER::ImportDesktopFrame(const VNF_PAGE_OBJECT& page)
{
    AppendPage();
    if (frames_) {
        PageFrame& frame = frames_->pages[pageCount_];
        const double scale = page.scale * (1.0 / 12.0);
        if (IsUsableSize(scale))
            frame.scale = scale;
        double width = page.width;
        double height = page.height;
        if (!IsUsableSize(width) || !IsUsableSize(height))
            FormSize(paperFormId_, width, height);
        frame = {frame.scale, height * frame.scale, 0.0, 0.0, width * frame.scale};
    }
    SetCurrentPage(pageCount_);
    if (screen_)
        screen_->ZoomToFrame();
}

void OBJECT_HOLDER::ImportDesktopPage(const VNF_PAGE_OBJECT& page, DesktopImport& state)
{
    ImportDesktopFrame(page);
    pageBlocks_[currentPage_] = page.symbolBlocks.items;
    state.usedEntities.assign(page.entities.items.size(), false);
    state.usedTexts.assign(page.texts.items.size(), false);

    for (const VNF_AREA_OBJECT& area : page.areas.items) {
        ImportDesktopArea(page, area, state);
        FinishImported(state);
    }
    for (std::size_t i = 0; i < page.entities.items.size(); ++i) {
        if (!state.usedEntities[i])
            ImportDesktopEntity(page.entities.items[i], page, state);
    }
    for (std::size_t i = 0; i < page.texts.items.size(); ++i) {
        const VNF_TEXT_OBJECT& text = page.texts.items[i];
        if (state.usedTexts[i] || IsPositionHolder(text))
            continue;
        if (auto* object = CreateDesktopObject<TEXT_CONTAINER>(ObjectType::Text)) {
            object->ImportDesktopText(text);
            object->SetUnit(state.unit);
        }
    }
}

// An area's objects are finished as soon as they are made, while they are
// still in the cache: a walk over all objects at the end is a cache miss for
// every one of them.
void OBJECT_HOLDER::FinishImported(DesktopImport& state)
{
    state.markersChanged = FinishObjectsFrom(state.finished, state.areas) || state.markersChanged;
    state.finished = objects_.size();
}

// An outline or symbol position that is out of range or names an entity of
// another kind gives none, and the entity there stays an object of its own.
void OBJECT_HOLDER::ImportDesktopArea(const VNF_PAGE_OBJECT& page, const VNF_AREA_OBJECT& record,
    DesktopImport& state)
{
    const auto& entities = page.entities.items;
    const auto& texts = page.texts.items;
    // Made once: an entity record is costly to build for every area.
    static const VNF_OBJECT_TG_ENTITY_OBJECT noOutline;
    const VNF_OBJECT_TG_ENTITY_OBJECT* outline = &noOutline;
    const std::size_t outlineAt = static_cast<std::uint16_t>(record.outlineIndex);
    if (outlineAt < entities.size() && entities[outlineAt].EntityType() == DesktopEntityType::kPolyline) {
        outline = &entities[outlineAt];
        state.usedEntities[outlineAt] = true;
    }

    OBJECTSTUB* symbol = nullptr;
    const std::size_t symbolAt = record.symbolIndex;
    if (symbolAt != 0 && symbolAt <= entities.size() &&
        entities[symbolAt - 1].EntityType() == DesktopEntityType::kInsert) {
        state.usedEntities[symbolAt - 1] = true;
        symbol = CreateObject(ObjectType::Symbol, currentPage_, nullptr);
        if (symbol) {
            if (auto* icon = dynamic_cast<ICON_CONTAINER*>(symbol->GetObject())) {
                icon->ImportDesktop(entities[symbolAt - 1], DesktopLabelRefs{});
                icon->SetAttachedToArea(true);
                icon->SetUnit(state.unit);
            }
        }
    }

    DesktopLabelRefs areaLabels;
    areaLabels.Reserve(2);
    const auto takeLabel = [&](std::int32_t position, std::int32_t key) {
        if (position <= 0 || static_cast<std::size_t>(position) >= texts.size())
            return;
        const VNF_TEXT_OBJECT& text = texts[static_cast<std::size_t>(position)];
        Prefetch(&text, sizeof text);
        areaLabels.Add(key, text);
        state.usedTexts[static_cast<std::size_t>(position)] = true;
    };
    takeLabel(record.label3Index, AREA_SHAPE_OBJECT::NameLabel);
    takeLabel(record.label2Index, AREA_SHAPE_OBJECT::SizeLabel);
    const DesktopLabelRefs sideLabels = SideLabels(*outline, page, state.usedTexts);

    auto* area = CreateDesktopObject<AREA_CONTAINER>(ObjectType::Area, &record.areaId);
    if (!area)
        return;
    area->ImportDesktopArea(&record, areaLabels, *outline, sideLabels, symbol);
    area->SetUnit(state.unit);
    std::int32_t& id = area->Member().AreaIdRef();
    if (id != 0)
        return;
    if (!state.zeroIdKept) {
        state.zeroIdKept = true;
        nextAreaId_ = std::max(nextAreaId_, 1);
    } else {
        id = nextAreaId_++;
    }
}

void OBJECT_HOLDER::ImportDesktopEntity(const VNF_OBJECT_TG_ENTITY_OBJECT& entity, const VNF_PAGE_OBJECT& page,
    DesktopImport& state)
{
    switch (entity.EntityType()) {
    case DesktopEntityType::kLine:
    case DesktopEntityType::kCircle:
    case DesktopEntityType::kArc:
    case DesktopEntityType::kInsert:
        if (auto* object = CreateDesktopObject<PEN_OBJECT>(ObjectTypeOfEntity(entity.EntityType()))) {
            object->ImportDesktop(entity, DesktopLabelRefs{});
            object->SetUnit(state.unit);
        }
        break;
    case DesktopEntityType::kText:
        if (auto* object = CreateDesktopObject<TEXT_CONTAINER>(ObjectType::Text)) {
            object->ImportDesktopEntity(entity);
            object->SetUnit(state.unit);
        }
        break;
    case DesktopEntityType::kPolyline: {
        const DesktopLabelRefs sideLabels = SideLabels(entity, page, state.usedTexts);
        if (HalfCirclesDiameter(entity)) {
            if (auto* object = CreateDesktopObject<PEN_OBJECT>(ObjectType::Circle)) {
                object->ImportDesktop(entity, sideLabels);
                object->SetUnit(state.unit);
            }
        } else if (auto* area = CreateDesktopObject<AREA_CONTAINER>(ObjectType::Area)) {
            area->ImportDesktopArea(nullptr, DesktopLabelRefs{}, entity, sideLabels, nullptr);
            area->SetUnit(state.unit);
        }
        break;
    }
    case DesktopEntityType::kPoint:
    case DesktopEntityType::kVertex:
    case DesktopEntityType::kEllipse:
        pageEntities_[currentPage_].push_back(entity);
        break;
    default:
        break;
    }
}

void OBJECT_HOLDER::ExportDesktopFile(VNFile_VN2File& file)
{
    file.subject = subject_;
    file.comments1 = comments_;
    file.comments2 = commentTable_;
    desktopUnitCode_ = VNFile_VN2File::UnitCodeOf(settings_ ? settings_->currentUnit : 0);
    file.unitCode = static_cast<std::uint8_t>(desktopUnitCode_);
    file.keptByte = desktopOptionByte_;
    file.paperFormId = paperFormId_;
    double formWidth = 0.0;
    double formHeight = 0.0;
    FormSize(paperFormId_, formWidth, formHeight);

    const std::int32_t remembered = currentPage_;
    WORLDSCREEN::ViewState view;
    if (screen_)
        view = screen_->SetViewAside();
    file.SetVersion(file.GetVersion(), file.GetFlags());
    file.keptWord = nextAreaId_;
    file.keptBlock = desktopSettingBytes_;

    // The live objects of each page in drawing order.
    std::vector<std::vector<SELECTABLE_OBJECT*>> byPage(static_cast<std::size_t>(std::max(pageCount_, 0)) + 1);
    ForEachLive([&](SELECTABLE_OBJECT& object) {
        const std::int32_t page = object.GetPage();
        if (page >= 1 && page <= pageCount_)
            byPage[static_cast<std::size_t>(page)].push_back(&object);
    });

    for (std::int32_t i = 1; i <= pageCount_; ++i) {
        VNF_PAGE_OBJECT& record = file.pages.items.emplace_back();
        record.SetVersion(file.GetVersion(), file.GetFlags());
        if (frames_) {
            const auto frame = frames_->pages.find(i);
            if (frame != frames_->pages.end())
                record.scale = frame->second.scale * 12.0;
        }
        record.width = formWidth;
        record.height = formHeight;
        SetCurrentPage(i);
        if (screen_)
            screen_->ZoomToFrame();
        ExportDesktopPage(i, byPage[static_cast<std::size_t>(i)], record);
    }

    SetCurrentPage(remembered);
    if (screen_)
        screen_->RestoreView(view);
    RenumberUnstorableSubAreas(file);
    file.SetVersion(file.GetVersion(), file.GetFlags());
}

void OBJECT_HOLDER::ExportDesktopPage(std::int32_t page, const std::vector<SELECTABLE_OBJECT*>& objects,
    VNF_PAGE_OBJECT& record)
{
    for (SELECTABLE_OBJECT* object : objects) {
        const std::int32_t type = object->GetTypeCode();
        auto* pen = dynamic_cast<PEN_OBJECT*>(object);
        if (type >= ObjectType::Line && type <= ObjectType::Circle && pen) {
            VNF_OBJECT_TG_ENTITY_OBJECT entity;
            DesktopLabelMap labels;
            pen->ExportDesktop(entity, labels);
            AppendPolylineEntity(record, std::move(entity), labels);
        } else if (auto* area = dynamic_cast<AREA_CONTAINER*>(object); type == ObjectType::Area && area) {
            ExportDesktopArea(*area, record);
        } else if (auto* text = dynamic_cast<TEXT_CONTAINER*>(object); type == ObjectType::Text && text) {
            VNF_TEXT_OBJECT textRecord;
            text->ExportDesktopText(textRecord);
            record.texts.items.push_back(WithKind(std::move(textRecord), VNF_TEXT_OBJECT::kFreeText));
        } else if (auto* icon = dynamic_cast<ICON_CONTAINER*>(object); type == ObjectType::Symbol && icon) {
            if (icon->IsAttachedToArea())
                continue;
            VNF_OBJECT_TG_ENTITY_OBJECT entity;
            DesktopLabelMap labels;
            icon->ExportDesktop(entity, labels);
            record.entities.items.push_back(std::move(entity));
        }
    }
    if (const auto entities = pageEntities_.find(page); entities != pageEntities_.end()) {
        auto& items = record.entities.items;
        items.insert(items.end(), entities->second.begin(), entities->second.end());
    }
    if (const auto blocks = pageBlocks_.find(page); blocks != pageBlocks_.end()) {
        auto& items = record.symbolBlocks.items;
        items.insert(items.end(), blocks->second.begin(), blocks->second.end());
    }
}

void OBJECT_HOLDER::ExportDesktopArea(AREA_CONTAINER& area, VNF_PAGE_OBJECT& record)
{
    VNF_OBJECT_TG_ENTITY_OBJECT outline;
    DesktopLabelMap areaLabels;
    DesktopLabelMap sideLabels;
    std::unique_ptr<VNF_AREA_OBJECT> areaRecord;
    OBJECTSTUB* symbol = nullptr;
    area.ExportDesktopArea(areaRecord, areaLabels, outline, sideLabels, &symbol);
    if (!areaRecord) {
        AppendPolylineEntity(record, std::move(outline), sideLabels);
        return;
    }
    auto& entities = record.entities.items;
    areaRecord->symbolIndex = 0;
    auto* icon = symbol && symbol->IsValid() ? dynamic_cast<PEN_OBJECT*>(symbol->GetObject()) : nullptr;
    const auto appendSymbol = [&] {
        areaRecord->symbolIndex = static_cast<std::uint16_t>(entities.size() + 1);
        DesktopLabelMap none;
        icon->ExportDesktop(entities.emplace_back(), none);
    };
    // Older files store the symbol's position less one, with 0 for none: a
    // symbol there must not be the page's first entity.
    const bool symbolAfterOutline = icon && entities.empty() && record.GetVersion() < kFirstFullSymbolIndexVersion;
    if (icon && !symbolAfterOutline)
        appendSymbol();
    areaRecord->outlineIndex = static_cast<std::int16_t>(entities.size());
    AppendPolylineEntity(record, std::move(outline), sideLabels);
    if (symbolAfterOutline)
        appendSymbol();

    auto& texts = record.texts.items;
    const auto appendLabel = [&](std::int32_t key) -> std::int32_t {
        const auto found = areaLabels.find(key);
        if (found == areaLabels.end())
            return 0;
        if (texts.empty())
            texts.push_back(PositionHolder());
        texts.push_back(WithKind(found->second, VNF_TEXT_OBJECT::kLabel));
        return static_cast<std::int32_t>(texts.size() - 1);
    };
    areaRecord->label3Index = appendLabel(AREA_SHAPE_OBJECT::NameLabel);
    areaRecord->label2Index = appendLabel(AREA_SHAPE_OBJECT::SizeLabel);
    record.areas.items.push_back(*areaRecord);
}

void OBJECT_HOLDER::AppendPolylineEntity(VNF_PAGE_OBJECT& page, VNF_OBJECT_TG_ENTITY_OBJECT entity,
    const DesktopLabelMap& sideLabels)
{
    auto& texts = page.texts.items;
    const auto pointAtLabel = [&](VNF_OBJECT_TG_ENTITY_OBJECT& vertex, std::int32_t side) {
        vertex.oldWord = 0;
        const auto found = sideLabels.find(side);
        // The vertex holds the position in 16 bits.
        if (found == sideLabels.end() || texts.size() >= 0xFFFF)
            return;
        texts.push_back(WithKind(found->second, VNF_TEXT_OBJECT::kLabel));
        vertex.oldWord = static_cast<std::int16_t>(static_cast<std::uint16_t>(texts.size()));
    };
    if (auto* polyline = entity.PayloadAs<VNF_OBJECT_TG_POLYLINE_OBJECT>()) {
        auto& vertices = polyline->vertices.items;
        const auto count = static_cast<std::int32_t>(vertices.size());
        for (std::int32_t k = 1; k < count; ++k)
            pointAtLabel(vertices[static_cast<std::size_t>(k)], k - 1);
        if (count > 0)
            pointAtLabel(vertices.front(), count - 1);
    }
    page.entities.items.push_back(std::move(entity));
}
