// The two context blocks every drawing object is attached to: the shell's
// components and the document's members. Objects borrow them, never own.
#pragma once

class USERINTERFACE;
class WORLDSCREEN;
class WORLD;
class ToolController;
class CONTROL_SELECTOR;
class ObjectStoreServices;
class SKETCH_SETTINGS;
class AREADEFINETABLE;
class TEXTLIB;
class AreaAttributeMap;
class IconFavorites;
class IconFolder;

struct ComponentBlock {
    USERINTERFACE* userInterface = nullptr;
    WORLDSCREEN* worldScreen = nullptr;
    WORLD* world = nullptr;
};

// Eight pointers owned by the document root, in this order, and the
// controller again under its own type; only a new document replaces the
// controller and the store.
struct WorldMembers {
    // The root and the layers below the editing tools reach the controller
    // only through this.
    ToolController* controller = nullptr;
    ObjectStoreServices* holder = nullptr;
    SKETCH_SETTINGS* settings = nullptr;
    AREADEFINETABLE* areaDefinitions = nullptr;
    TEXTLIB* textLibrary = nullptr;
    AreaAttributeMap* areaAttributes = nullptr;
    IconFavorites* iconFavorites = nullptr;
    IconFolder* iconFolder = nullptr;
    // The same controller for the editing tools and the layers above them:
    // it enters itself when attached as the document's controller and
    // leaves when deleted. Not owned.
    CONTROL_SELECTOR* tools = nullptr;
};
