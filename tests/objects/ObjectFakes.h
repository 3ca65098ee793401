// Test doubles for the drawing objects: a renderer that records what it is
// asked to draw, a label, and a small labelled object with two handles on
// its own points; around them the document's real store and settings.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/SketchSettings.h"
#include "document/ObjectHolder.h"
#include "objects/FontObject.h"
#include "objects/LabelLink.h"
#include "objects/ObjectStub.h"
#include "objects/PenObjects.h"
#include "objects/RecordPack.h"
#include "shell/UserInterface.h"
#include "tests/shell/RecordingScreen.h"

// A label: record 20, the font level's records and the text.
class FakeLabel : public FONT_OBJECT, public LabelLink {
public:
    FakeLabel() { SetTypeCode(ObjectType::Label); }

    void SetOwner(OBJ_TEXTINFO* owner, std::int32_t ordinal) override
    {
        owner_ = owner;
        ordinal_ = ordinal;
    }
    void SetKind(std::int32_t kind) override { kind_ = kind; }
    void AssignLabel(const LabelLink& other) override
    {
        const auto& label = dynamic_cast<const FakeLabel&>(other);
        ordinal_ = label.ordinal_;
        kind_ = label.kind_;
        text = label.text;
        AssignFont(label);
    }

    LLIST Save() override
    {
        LLIST records = PackLabelHead(ordinal_, kind_);
        LLIST own = FONT_OBJECT::Save();
        records.Concat(own);
        records.Concat(PackText(text, {}, {}));
        return records;
    }
    std::int32_t Load(LLIST records) override
    {
        ++loads;
        received = records.Count();
        FONT_OBJECT::Load(records);
        UnpackLabelHead(records, ordinal_, kind_);
        Point2D anchor;
        UnpackText(records, text, anchor);
        return 0;
    }

    void ApplyDefaultStyle() override {}
    void Draw() override {}
    void ExtendBounds(WorldRect&) override {}
    void GetBounds(WorldRect&) override {}

    OBJ_TEXTINFO* Owner() const { return owner_; }
    std::int32_t Ordinal() const { return ordinal_; }
    std::int32_t Kind() const { return kind_; }

    std::u16string text;
    int loads = 0;
    // The records the last load was given.
    std::uint32_t received = 0;

private:
    OBJ_TEXTINFO* owner_ = nullptr;
    std::int32_t ordinal_ = 0;
    std::int32_t kind_ = 0;
};

// A segment with a handle on each end, labelled, with pen and brush.
class TestShape : public PEN_AND_BRUSH_OBJECT {
public:
    TestShape() { SetTypeCode(ObjectType::Rectangle); }

    void Attach(ComponentBlock* component, WorldMembers* world) override
    {
        PEN_AND_BRUSH_OBJECT::Attach(component, world);
        DeleteHandles();
        CreateHandle(&ends[0], 1);
        CreateHandle(&ends[1], 2);
    }
    void ApplyDefaultStyle() override { ++defaultStyles; }
    void Draw() override { ++draws; }
    void ExtendBounds(WorldRect&) override {}
    void GetBounds(WorldRect&) override {}

    std::array<Point2D, 2> ends{};
    int defaultStyles = 0;
    int draws = 0;
};

// The document's real store, making the test label (which shows its owner,
// kind and text) for labels, or refusing them.
class LabelStore : public OBJECT_HOLDER {
public:
    bool refuse = false;

protected:
    SELECTABLE_OBJECT* MakeObject(std::int32_t typeCode) override
    {
        if (typeCode == ObjectType::Label)
            return refuse ? nullptr : new FakeLabel;
        return OBJECT_HOLDER::MakeObject(typeCode);
    }
};

// The shell and document context of one test.
struct ObjectWorld {
    ObjectWorld()
    {
        component.userInterface = &ui;
        component.worldScreen = &screen;
        members.holder = &store;
        members.settings = &settings;
        settings.defaultPageScale = 12.0;
        settings.defaultPageForm = 256;
        ui.Attach(&component, nullptr, nullptr, nullptr);
        store.Init(&ui, &screen, &settings, &screen, nullptr, nullptr, &component, &members);
        // Three pages to move between.
        store.AppendPage();
        store.AppendPage();
    }

    // Drawing objects leave the shell's list when destroyed: the store and
    // the objects go before the shell.
    USERINTERFACE ui;
    RecordingScreen screen;
    SKETCH_SETTINGS settings;
    ComponentBlock component;
    WorldMembers members;
    LabelStore store;
};
