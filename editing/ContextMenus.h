// The context menus: the popup of what lies under a held stylus, built anew
// for each showing. The choices a menu carries out itself go to the
// document's current tool controller; every other one, a dismissal
// included, goes to the view as a menu command.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types.h"

struct ComponentBlock;
class AREA_CONTAINER;
class CONTROL_SELECTOR;
class USERINTERFACE;

// The menus' command identifiers.
namespace MenuCommand {
constexpr UINT Preferences = 40009;
constexpr UINT AreaProperties = 40011;
constexpr UINT ObjectProperties = 40012;
constexpr UINT BringToFront = 44001;
constexpr UINT SendToBack = 44002;
constexpr UINT RotateLeft = 44003;
constexpr UINT RotateRight = 44004;
constexpr UINT FlipHorizontal = 44005;
constexpr UINT FlipVertical = 44006;
constexpr UINT CloneArea = 44007;
} // namespace MenuCommand

class ContextMenu {
public:
    explicit ContextMenu(ComponentBlock* components) : components_(components) {}
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;
    virtual ~ContextMenu() = default;

    // Builds, tracks and carries out the menu; the choice, 0 when dismissed.
    virtual std::int32_t Show(USERINTERFACE* ui) = 0;
    // Every menu takes its choices as they are.
    virtual std::int32_t FilterCommand(std::int32_t command) { return command; }
    // The screen point of the last stylus event, where the popup opens.
    virtual void GetPopupPosition(POINT& out);

    struct Item {
        UINT id;
        std::u16string_view text;
    };

protected:

    // The popup of the items, owned by the view: the choice (0 when
    // dismissed); without returnChoice the platform sends the choice to the
    // view itself and this is the tracking's result.
    std::int32_t Track(USERINTERFACE* ui, std::span<const Item> items, bool returnChoice);
    // The view was destroyed while the popup was open: the document, its
    // shell and the menu's caller are gone with it, and nothing of theirs
    // may be touched.
    bool ViewGone() const { return viewGone_; }
    // A choice the menu does not carry out, as a command of the view.
    static void SendToView(USERINTERFACE* ui, std::int32_t command);
    // The document's current controller: a dialog's loop during the menu
    // may have replaced the document.
    CONTROL_SELECTOR* Controller() const;
    // Bring to Front and Send to Back; false for any other choice.
    bool CarryOutOrder(std::int32_t command);
    static bool IsAreaChoice(std::int32_t command);
    // Area Properties or Clone Area of the first area, or every area turned
    // or mirrored.
    void CarryOutForAreas(std::int32_t command, std::span<AREA_CONTAINER* const> areas);
    // Marks the document modified before a menu changes it.
    void Modifying();
    void Redraw();

    ComponentBlock* components_;
    bool viewGone_ = false;
};

// The menu of one object's editor: its place in the drawing order and its
// properties.
class ObjectMenu : public ContextMenu {
public:
    using ContextMenu::ContextMenu;
    std::int32_t Show(USERINTERFACE* ui) override;
};

class ArcMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};
class AreaLineMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};
class BoxMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};
class CircleMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};
class FreeFormMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};
class IconMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};
class LineMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};
class TextMenu : public ObjectMenu {
    using ObjectMenu::ObjectMenu;
};

// The menu of a wholly selected area: its properties, a clone, and turning
// and mirroring it. Without an area those choices do nothing.
class AreaObjectMenu : public ContextMenu {
public:
    AreaObjectMenu(AREA_CONTAINER* area, ComponentBlock* components) : ContextMenu(components), area_(area) {}
    std::int32_t Show(USERINTERFACE* ui) override;

private:
    AREA_CONTAINER* area_;
};

// The menu of a selection that is not one editor's. Turning and mirroring
// act on its closed areas only; Area Properties and Clone Area are offered
// for one wholly selected closed area.
class MultipleObjectMenu : public ContextMenu {
public:
    using ContextMenu::ContextMenu;
    std::int32_t Show(USERINTERFACE* ui) override;

private:
    // The owners of the selected handles that are closed areas, from the
    // top of the drawing down, each once.
    static std::vector<AREA_CONTAINER*> ClosedAreas(CONTROL_SELECTOR* controller);
};

// The menu on empty space: the Preferences.
class GlobalMenu : public ContextMenu {
public:
    using ContextMenu::ContextMenu;
    std::int32_t Show(USERINTERFACE* ui) override;
};
