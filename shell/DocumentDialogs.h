// The document's modal dialogs as the input router opens them. They live
// in the dialogs layer above the shell, which implements this interface;
// the program installs it once at start. Without it nothing opens.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/LinkedList.h"
#include "platform/types.h"

struct ArcSolveData;
struct ComponentBlock;
struct FontRecord;
struct TurnRecord;
class AREA_CONTAINER;
class DistoDevice;
class VNF_OBJECT_TG_BLOCK_OBJECT;

// The kinds of USERINTERFACE::RunSettingsDialog.
namespace SettingsDialog {
constexpr std::int32_t Preferences = 0;
// "Settings & Defaults" for the objects of a selection.
constexpr std::int32_t Selection = 1;
} // namespace SettingsDialog

// The kinds of USERINTERFACE::RunSketchDialog; 3 and those above 7 open
// nothing.
namespace SketchDialog {
constexpr std::int32_t Page = 0;
constexpr std::int32_t DefineArea = 1;
constexpr std::int32_t Calculations = 2;
constexpr std::int32_t TextLibrary = 4;
constexpr std::int32_t ReopenArea = 5;
constexpr std::int32_t AreaProperties = 6;
constexpr std::int32_t SelectArea = 7;
} // namespace SketchDialog

// The caption by which the router finds an open Define Area sheet.
inline constexpr const char16_t* DefineAreaCaption = u"Define Area";

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;

    // Each runs its dialog modally over owner and applies the result to the
    // document of the block; 0.
    virtual std::int32_t RunSettingsDialog(HINSTANCE instance, HWND owner, ComponentBlock* block, LLIST* selection,
                                           std::int32_t kind) = 0;
    virtual std::int32_t RunSketchDialog(HINSTANCE instance, HWND owner, ComponentBlock* block,
                                         std::uint32_t kind) = 0;
    // The Define Area sheet of RunSketchDialog is on screen.
    virtual bool IsDefineAreaSheetOpen() = 0;
    // "Editing Area Properties" for one area of the document.
    virtual void EditAreaProperties(HINSTANCE instance, HWND owner, ComponentBlock* block, AREA_CONTAINER& area) = 0;
    virtual std::int32_t RunPagePropertiesDialog(HINSTANCE instance, HWND owner, ComponentBlock* block) = 0;
    // "Edit Area" over owner: 6 reopen, 7 delete, 2 cancel.
    virtual std::int32_t RunEditAreaDialog(HINSTANCE instance, HWND owner) = 0;
    // A copy of the symbol chosen, or null.
    virtual std::unique_ptr<VNF_OBJECT_TG_BLOCK_OBJECT> RunSymbolsDialog(HINSTANCE instance, HWND owner,
                                                                         ComponentBlock* block) = 0;
    // The editors' dialogs on the side being drawn, on the caller's record;
    // 1 when ended with OK. A meter given to Arc Properties fills it; Turn
    // shows the distance with the decimal places of the block's document.
    virtual std::int32_t RunArcSolveDialog(HINSTANCE instance, HWND owner, ArcSolveData& data,
                                           DistoDevice* meter) = 0;
    virtual std::int32_t RunTurnDialog(HINSTANCE instance, HWND owner, ComponentBlock* block,
                                       TurnRecord& record) = 0;
    // "Text Library" on a text's string and font; 1 when ended with OK,
    // both then replaced by the dialog's.
    virtual std::int32_t EditTextInLibrary(HINSTANCE instance, HWND owner, ComponentBlock* block,
                                           std::u16string& text, FontRecord& font) = 0;
};

// The dialogs every input router opens from now on; null opens nothing.
// Not owned.
void InstallDocumentDialogs(DocumentDialogs* dialogs);
DocumentDialogs* InstalledDocumentDialogs();
