// The context of the shape tests: a renderer whose view shows one world
// unit per pixel, the default settings, and a store that makes real text
// labels and keeps symbol blocks.
#pragma once

#include <string>
#include <vector>

#include "formats/DesktopBlock.h"
#include "geometry/StringConversions.h"
#include "objects/TextLabel.h"
#include "tests/objects/ObjectFakes.h"

class ShapeStore : public FakeObjectStore {
public:
    OBJECTSTUB* CreateObject(std::int32_t typeCode, std::int32_t page, const std::int32_t*) override
    {
        if (typeCode != ObjectType::Label || refuse)
            return nullptr;
        auto* label = new TEXT_INFO;
        auto* stub = new OBJECTSTUB;
        stub->SetObject(label);
        stubs.push_back(stub);
        label->Attach(component, members);
        label->SetPage(page);
        return stub;
    }

    void AddBlock(const VNF_OBJECT_TG_BLOCK_OBJECT& block) override
    {
        for (const VNF_OBJECT_TG_BLOCK_OBJECT& held : blocks) {
            if (held.header.blockName == block.header.blockName)
                return;
        }
        blocks.push_back(block);
    }
    bool FindBlock(const std::u16string& name, VNF_OBJECT_TG_BLOCK_OBJECT& out) const override
    {
        std::string narrow;
        WideToNarrow(narrow, name.c_str(), static_cast<std::int32_t>(name.size()));
        for (const VNF_OBJECT_TG_BLOCK_OBJECT& held : blocks) {
            if (held.header.blockName.Text() == narrow) {
                out = held;
                return true;
            }
        }
        return false;
    }
    const WorldRect* BlockBounds(const VNF_OBJECT_TG_BLOCK_OBJECT&) const override { return &blockBounds; }

    std::vector<VNF_OBJECT_TG_BLOCK_OBJECT> blocks;
    WorldRect blockBounds{};
};

struct ShapeWorld {
    ShapeWorld()
    {
        settings.SetDefaults();
        settings.decimalPlaces = 2;
        settings.stripTrailingZeros = 1;
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        store.component = &component;
        store.members = &members;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        // A page of 240 by 268 world units filling the 240 by 268 view.
        screen.pages[1] = {10, 268, 0, 0, 240};
        screen.ZoomToFrame();
        screen.PreparePage();
        // Only what the objects draw counts.
        screen.rectangles.clear();
        screen.polylines.clear();
    }

    // A new object of the class, attached (default style, labels, handles).
    template <class Shape>
    Shape& Make()
    {
        objects.push_back(std::make_unique<Shape>());
        objects.back()->Attach(&component, &members);
        return static_cast<Shape&>(*objects.back());
    }

    // Objects leave the shell's list when destroyed: they go before it.
    USERINTERFACE ui;
    RecordingScreen screen{240, 268};
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    ShapeStore store;
    std::vector<std::unique_ptr<DRAWABLE_OBJECT>> objects;
};

// The text of the label of that kind, or "(none)".
inline std::u16string LabelText(const OBJ_TEXTINFO& owner, std::int32_t kind)
{
    auto* label = dynamic_cast<TEXT_INFO*>(owner.FindLabel(kind));
    return label ? label->GetTextObject()->GetText() : u"(none)";
}

// The record types of a list, a mark counted as 100 + its value.
inline std::vector<std::int32_t> RecordTypes(LLIST records)
{
    std::vector<std::int32_t> out;
    for (void* item = records.First(); item; item = records.Next()) {
        const auto* r = static_cast<const StorageRecord*>(item);
        out.push_back(r->type == RecordType::Mark ? 100 + ReadRecordInt32(*r, 0) : r->type);
    }
    return out;
}
