// The document root: owns the tool controller and the object store of the
// open document, and the program's data libraries (settings, area codes,
// area display attributes, text library, symbol favourites and catalogue),
// which stay for the whole run while documents come and go. It takes the
// document-level commands, passes the current tool's prompt texts on, keeps
// the modified flag, fits the drawing to its page and makes the AutoSave
// backups.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/ComponentBlock.h"
#include "geometry/Point2D.h"
#include "shell/IntStateMultiFontText.h"
#include "shell/Reciever.h"

class ICCommunicationData;
class OBJECT_HOLDER;

// Command codes the document root handles.
namespace WorldCommand {
constexpr std::int32_t New = 0;
constexpr std::int32_t Preferences = 4;
constexpr std::int32_t ObjectProperties = 7;
constexpr std::int32_t ZoomIn = 24;
constexpr std::int32_t ZoomOut = 25;
constexpr std::int32_t UnZoom = 27;
constexpr std::int32_t ZoomCenter = 28;
constexpr std::int32_t ShowAll = 30;
constexpr std::int32_t CenterDrawing = 31;
constexpr std::int32_t Refresh = 33;
constexpr std::int32_t Page = 34;
constexpr std::int32_t Calculations = 35;
} // namespace WorldCommand

class WORLD : public RECIEVER, public INT_STATE_MULTIFONTTEXT {
public:
    // Makes a new, unattached tool controller for each document.
    using ControllerMaker = std::function<ToolController*()>;

    // Builds the controller and the store, then loads the settings and the
    // data libraries; with showMessages set the libraries report data files
    // they refuse. With an empty controller maker the document has no tools.
    WORLD(bool showMessages, ControllerMaker makeController);
    WORLD(const WORLD&) = delete;
    WORLD& operator=(const WORLD&) = delete;
    ~WORLD() override;

    // The command receiver; only the code is read.
    void Receive(std::int32_t a, std::int32_t b, std::int32_t code, std::int32_t d) override;
    // Ties the document to the shell: commands reach this root before the
    // controller, and the store and the page frame are set up.
    virtual void Attach(ComponentBlock* components);
    // One record per area of the document and the page count; no file name.
    virtual ICCommunicationData& BuildCommunicationData(ICCommunicationData& out);

    // The current tool's prompt texts; state 0 and nothing without a tool.
    std::int32_t GetState() override;
    void GetPromptText(MULTIFONT_UNICODE2D& out) override;
    void GetEntryText(MULTIFONT_UNICODE2D& out) override;
    void GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second) override;

    // Replaces the controller and the store by new ones, with one fresh
    // page; the libraries stay. 0.
    std::int32_t NewDocument();
    bool IsModified() const { return modified_ != 0; }
    std::int32_t SetModified();
    std::int32_t ClearModified();
    bool AreAreasClosed() const;
    WorldMembers* Members() { return &members_; }
    OBJECT_HOLDER* Holder() const;

    // Fitting: the drawing of the current page, with the settings' margin,
    // centred on a page frame grown to take it in (ShowAll) or grown or
    // shrunk to it (RecomputePage); centred on the page as it is
    // (CenterDrawing). Nothing without the store or the renderer. 0.
    std::int32_t ShowAll();
    std::int32_t RecomputePage();
    void CenterDrawing();
    // Moves the current page's objects and the drawing location by the
    // offset, then redraws. A move that would leave a coordinate of the
    // drawing not finite is refused: false, nothing moved.
    bool MoveDrawing(double dx, double dy);

    // AutoSave. A storage root is a folder name in the root of the file
    // system, as the file system reports it; empty for none.
    std::u16string FindInternalStore() const;
    std::u16string FindStorageCard() const;
    // The root for a backup: none when AutoSave is off; an internal store
    // when there is one; else a storage card, after asking unless quiet or
    // the question is switched off.
    std::u16string FindBackupRoot(bool quiet) const;
    // Copies the saved file into the root's "Vorn Backups" folder as a
    // read-only file; true when the copy was made or the user chose to keep
    // the earlier one, false when it failed (the user is told). A sketch
    // saved into that folder itself is not copied, which the user is told
    // once per document.
    bool BackupFile(const std::u16string& savedPath, const std::u16string& root);

private:
    void LoadLibraries(bool showMessages);
    void LoadSymbolLibraries(bool showMessages);
    void DeleteMembers();
    void MakeDocument();
    void AttachDocument();
    // Box of the current page's drawing; false without store or renderer.
    bool DrawingBounds(WorldRect& box) const;
    // Whether the drawing moved by the offset keeps finite coordinates.
    bool KeepsFinite(double dx, double dy) const;
    void CentreOnFrame(const WorldRect& box);
    void FitToPage(bool shrink);
    void Redraw() const;
    USERINTERFACE* Ui() const { return components_ ? components_->userInterface : nullptr; }
    WORLDSCREEN* Screen() const { return components_ ? components_->worldScreen : nullptr; }
    bool OnlyBaseTool() const;
    void Zoom(bool in);
    void ObjectProperties();
    void OpenPageDialog();

    ComponentBlock* components_ = nullptr;
    WorldMembers members_;
    // The store this root made, which the members hand out as its services.
    OBJECT_HOLDER* store_ = nullptr;
    INT_STATE_MULTIFONTTEXT* statusText_ = nullptr;
    std::uint8_t modified_ = 0;
    bool toldBackupOfItself_ = false;
    ControllerMaker makeController_;
};

// The settings of the block's document; null without a document.
SKETCH_SETTINGS* DocumentSettings(const ComponentBlock* block);
