// The application object: the one object that ties the document to the view
// that shows it. It makes and owns the document root, the input router and
// the renderer, hands each the block that points to all three, and serves
// the view as its entry into the document: it forwards the view's messages,
// answers its questions, relays the prompt texts and the command-bar state,
// builds the window title and the sketch summary for the control, and
// stamps the footer on page images.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/ComponentBlock.h"
#include "formats/PocketFileHeader.h"
#include "platform/types.h"
#include "shell/IntStateMultiFontText.h"
#include "shell/UserInterface.h"

class BitmapSurface;
class ICCommunicationData;
class SketchWindow;
class SKETCH_SETTINGS;
class VNFile_VN2File;
class WORLD;
class WORLDSCREEN;

// Told of every change of the nine command-bar values, the zoomed flag first.
class SketchEvents {
public:
    virtual ~SketchEvents() = default;
    virtual void OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown,
        std::int32_t numLockOn, std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput,
        std::int32_t textMarkers, std::int32_t symbolMarkersHidden)
        = 0;
};

// Where the application object gets its components and its window layer.
// An empty maker makes the program's own component; without a window the
// object works without one (no capture, nothing painted).
struct SketchParts {
    std::function<WORLD*(bool showMessages)> makeWorld;
    std::function<USERINTERFACE*()> makeUserInterface;
    std::function<WORLDSCREEN*()> makeScreen;
    SketchWindow* window = nullptr; // not owned
};

class SKETCH : public INT_STATE_MULTIFONTTEXT, public UserInterfaceEvents {
public:
    // The low byte of flags lets the data libraries show their messages.
    SKETCH(HWND view, HWND menuBar, HINSTANCE instance, std::int32_t flags, SketchParts parts = {});
    SKETCH(const SKETCH&) = delete;
    SKETCH& operator=(const SKETCH&) = delete;
    // The document goes first, while the router and the renderer still
    // exist; the session's remembered area names go with the object.
    ~SKETCH() override;

    // The current tool's texts, through the document root.
    std::int32_t GetState() override;
    void GetPromptText(MULTIFONT_UNICODE2D& out) override;
    void GetEntryText(MULTIFONT_UNICODE2D& out) override;
    void GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second) override;

    // The areas of the document and its page count, with the file's full
    // path as its name once it has one.
    virtual ICCommunicationData BuildCommunicationData();

    // Passes the command-bar values on to every listener in order; 0.
    void OnStateChanged(std::int32_t zoomed, std::int32_t freeForm, std::int32_t ctrlDown, std::int32_t numLockOn,
        std::int32_t autoShade, std::int32_t laserInput, std::int32_t stylusInput, std::int32_t textMarkers,
        std::int32_t symbolMarkersHidden) override;
    // Not owned; one added twice is told twice. Removing takes every entry.
    void AddListener(SketchEvents* listener);
    void RemoveListener(SketchEvents* listener);

    // The view's window messages to the input router; pen moves reach it
    // only between a pen-down and its pen-up. 0.
    std::int32_t ForwardMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    // A command identifier to the input router; 0.
    std::int32_t PostCommand(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    std::int32_t OnSize();
    // The renderer's scroll ranges and positions; false without a renderer.
    bool GetScrollInfo(std::int32_t& hRange, std::int32_t& vRange, std::int32_t& hPos, std::int32_t& vPos);
    std::int32_t PurgeDeletedObjects();
    std::int32_t BeginPaint();
    std::int32_t EndPaint();
    std::int32_t PaintWithoutSelection();
    bool IsModified() const;
    std::int32_t StartupHook() { return 0; }
    void NotifyDefineArea();
    bool IsDefineAreaOpen();

    // "Vorn", the file's name without folder and extension when there is a
    // file, and the current page of the page count.
    void BuildTitle(std::u16string& out) const;
    // Draws "Sketch by Velumar™" at the bottom left of a page image that the
    // renderer is drawing into.
    void StampFooter(BitmapSurface& image);

    // A new sketch: no file, and the save format of the settings.
    void ResetFileState();

    // Opening, importing and saving; the format follows the extension (see
    // IsDesktopSketchPath). Open: 1 when the document now holds the file; a
    // file that cannot be read leaves the document as it was. Import: 1 when
    // the file's pages were appended, 2 when a desktop file measures in the
    // other unit system (nothing imported), 0 otherwise.
    std::int32_t Open(const std::u16string& path);
    std::int32_t Import(const std::u16string& path);
    // 1 when the whole file was written. Only then do the workbook, the page
    // images and the AutoSave backup follow; a failed save leaves the old
    // file and the document modified, and so does a workbook, image or
    // backup that could not be written (the sketch's file is saved).
    std::int32_t Save(const std::u16string& path);
    // False without a current path.
    bool SaveCurrent();
    // False, with the user told, when the workbook could not be written.
    bool ExportSpreadsheet(const std::u16string& path);
    // Renders every page into an image exportWidth pixels wide and writes
    // "<path without extension>-<page>.bmp" and/or ".png" (device path in
    // UTF-8). The current page and the view stay as they were. False, with
    // the user told once, when an image could not be written.
    bool ExportPageImages(const std::string& path, bool writeBitmaps, bool writePngs);
    const std::u16string& GetCurrentPath() const { return currentPath_; }
    void SetCurrentPath(std::u16string path) { currentPath_ = std::move(path); }
    // 24, 29 or 32.
    std::int32_t GetFormatCode() const { return formatCode_; }
    void SetFormatCode(std::int32_t code) { formatCode_ = code; }
    PocketFileHeader& FileHeader() { return fileHeader_; }
    ComponentBlock* Components() { return &components_; }

private:
    void MakeComponents(std::int32_t flags, const SketchParts& parts);
    void DeleteComponents();
    void OnPenDown(WPARAM wParam, LPARAM lParam);
    void OnPenMove(WPARAM wParam, LPARAM lParam);
    void OnPenUp(WPARAM wParam, LPARAM lParam);
    void Paint(bool withSelection);
    // File operations (SketchFiles.cpp, SketchSaving.cpp).
    std::int32_t OpenDesktop(const std::u16string& path, const VNFile_VN2File& file);
    std::int32_t OpenPocket(const std::u16string& path);
    void TakeDesktopFileInfo(const VNFile_VN2File& file);
    void RecomputePages(std::int32_t first, std::int32_t last);
    bool SaveDesktop(std::u16string& path, std::int32_t& formatCode);
    bool SavePocket(const std::u16string& path);
    // The workbook, the page images and the backup; each tells its own
    // failure.
    void AfterSave(const std::u16string& path);
    bool RenderPageImages(BitmapSurface& image, const std::string& base, bool writeBitmaps, bool writePngs);
    SKETCH_SETTINGS* Settings() const;
    USERINTERFACE* Ui() const { return components_.userInterface; }
    WORLDSCREEN* Screen() const { return components_.worldScreen; }
    WORLD* World() const { return components_.world; }

    ComponentBlock components_;
    HWND view_ = nullptr;
    HINSTANCE instance_ = nullptr;
    std::u16string currentPath_;
    std::int32_t formatCode_ = 24;
    PocketFileHeader fileHeader_;
    bool captured_ = false;
    std::vector<SketchEvents*> listeners_;
    SketchWindow* window_ = nullptr;
};
