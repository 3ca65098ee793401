// The root of every drawing object: its type code and its two contexts;
// the storable and drawable levels with page, unit and a place in the
// shell's drawing list.
#pragma once

#include <cstdint>

#include "geometry/LinkedList.h"
#include "data/ComponentBlock.h"
#include "geometry/Point2D.h"
#include "shell/Reciever.h"

// Object type codes; 14 and 15 only mark sections of the record stream.
namespace ObjectType {
constexpr std::int32_t Location = 0;
constexpr std::int32_t Line = 3;
constexpr std::int32_t Arc = 4;
constexpr std::int32_t Rectangle = 5;
constexpr std::int32_t Circle = 6;
constexpr std::int32_t Area = 7;
constexpr std::int32_t Text = 9;
constexpr std::int32_t Label = 10;
constexpr std::int32_t KeyInput = 11;
constexpr std::int32_t AreaShape = 12;
constexpr std::int32_t AreaSide = 13;
constexpr std::int32_t HeaderSection = 14;
constexpr std::int32_t BlobSection = 15;
constexpr std::int32_t Symbol = 16;
} // namespace ObjectType

// Pages count from 1; 0 shows an object on every page, -1 hides it.
constexpr std::int32_t EveryPage = 0;
constexpr std::int32_t HiddenPage = -1;

class OBJECT {
public:
    OBJECT() = default;
    OBJECT(const OBJECT&) = delete;
    OBJECT& operator=(const OBJECT&) = delete;
    virtual ~OBJECT() = default;

    virtual void Attach(ComponentBlock* component, WorldMembers* world);
    virtual std::int32_t Detach() { return 0; }

    std::int32_t GetTypeCode() const { return typeCode_; }
    ComponentBlock* Components() const { return component_; }
    WorldMembers* Members() const { return world_; }
    // The document's settings; null when not attached to a document with them.
    const SKETCH_SETTINGS* Settings() const { return world_ ? world_->settings : nullptr; }

protected:
    void SetTypeCode(std::int32_t code) { typeCode_ = code; }
    void ClearContexts()
    {
        component_ = nullptr;
        world_ = nullptr;
    }

private:
    ComponentBlock* component_ = nullptr;
    WorldMembers* world_ = nullptr;
    std::int32_t typeCode_ = 0;
};

class STORABLE_OBJECT : public OBJECT {
protected:
    STORABLE_OBJECT() = default;
};

class DRAWABLE_OBJECT : public STORABLE_OBJECT, public RECIEVER {
public:
    ~DRAWABLE_OBJECT() override;

    // Stores the contexts, applies the default style, joins the end of the
    // drawing list, moves to the current page and takes the sketch's unit.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    // Leaves the drawing list; the contexts stay.
    std::int32_t Detach() override;

    // Draws on code 0 and the selection on code 1, on the current page only.
    void Receive(std::int32_t a, std::int32_t b, std::int32_t code, std::int32_t d) override;

    // Reads page and unit from the first record 21 (both 0 without one).
    virtual std::int32_t Load(LLIST records);
    // A new list of the object's records; this level writes record 21.
    virtual LLIST Save();
    virtual void AssignDrawable(const DRAWABLE_OBJECT& other);
    virtual std::int32_t SetUnit(std::int32_t unit);
    virtual std::int32_t GetUnit() const { return unit_; }
    virtual std::int32_t GetPage() const { return page_; }
    virtual void SetPage(std::int32_t page);
    virtual void MoveToCurrentPage();
    virtual bool IsOnCurrentPage() const;
    virtual void ApplyDefaultStyle() = 0;
    virtual void Draw() = 0;
    virtual void DrawSelection() = 0;
    virtual void BringToFront();
    virtual void SendToBack();
    virtual void RotateAbout(const double* /*angle*/, const Point2D* /*centre*/) {}
    virtual void Rotate(const double* /*angle*/) {}
    virtual void FlipAbout(bool /*vertical*/, const Point2D* /*centre*/) {}
    virtual void Flip(bool /*vertical*/) {}
    virtual void ExtendBounds(WorldRect& rect) = 0;
    virtual void GetBounds(WorldRect& rect) = 0;
    virtual bool HasMarker() const { return false; }
    virtual bool IsMarkerShown() const { return false; }
    virtual void ShowMarker() {}
    virtual void HideMarker() {}

    RECIEVER* Receiver() { return this; }

protected:
    DRAWABLE_OBJECT() = default;

    USERINTERFACE* UserInterface() const { return Components() ? Components()->userInterface : nullptr; }
    WORLDSCREEN* Screen() const { return Components() ? Components()->worldScreen : nullptr; }
    ObjectStoreServices* Holder() const { return Members() ? Members()->holder : nullptr; }
    // The direct field writes that copying uses.
    void CopyPageAndUnit(const DRAWABLE_OBJECT& other)
    {
        page_ = other.page_;
        unit_ = other.unit_;
    }

private:
    std::int32_t page_ = EveryPage;
    std::int32_t unit_ = -1;
};
