// What every page of the Preferences sheet shares: the sheet's working copy
// of the settings, into which each control writes as soon as the user
// changes it, and the record's flags, numbers and lists as controls.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "data/SketchSettings.h"
#include "dialogs/SheetPage.h"

class SettingsPage : public SheetPage {
public:
    // The working copy is the sheet's; the caption is the tab's (a literal).
    SettingsPage(SKETCH_SETTINGS* settings, std::int32_t pageIndex, LPCWSTR caption, WORD templateNumber);

    // A check box that writes one flag: 1 when checked, 0 when cleared, or
    // the reverse for an inverted one.
    struct FlagBox {
        int id;
        std::uint8_t SettingsRecord::*byteField = nullptr;
        std::int32_t SettingsRecord::*wordField = nullptr;
        bool inverted = false;
    };
    // An edit with its up-down that holds one number as the user typed it.
    struct NumberField {
        int edit;
        int spin;
        int lower;
        int upper;
        double SettingsRecord::*field;
    };
    // An entry of a list: its text and the value it stands for.
    struct ListItem {
        LPCWSTR text;
        std::int32_t value;
    };

protected:
    // The working copy; a stored 0 decimal places reads as 1.
    SKETCH_SETTINGS& Settings();

    void ShowFlags(HWND hwnd, std::span<const FlagBox> boxes);
    // Writes the box's state into its flag; false when id is none of them.
    bool StoreFlag(HWND hwnd, std::span<const FlagBox> boxes, int id);
    // Clears the box and its flag.
    void ClearFlag(HWND hwnd, std::span<const FlagBox> boxes, int id);

    // Attaches the up-downs and shows the numbers (which the edits' update
    // notifications store back).
    void ShowNumbers(HWND hwnd, std::span<const NumberField> fields);
    // Stores the typed number of the edit; false when id is none of them.
    bool StoreNumber(HWND hwnd, std::span<const NumberField> fields, int id);

    static void AttachSpin(HWND hwnd, int spin, int edit, int lower, int upper);
    // Whole numbers with no decimals; a fraction with as many as it takes
    // to read back the same number.
    static void ShowNumber(HWND hwnd, int edit, double value);
    // Empty text and text that is no number count as 0.
    static double ReadNumber(HWND hwnd, int edit);

    static void Check(HWND hwnd, int id, bool checked);
    static bool IsChecked(HWND hwnd, int id);
    static void Enable(HWND hwnd, int id, bool enabled);

    static void FillList(HWND hwnd, int id, std::span<const ListItem> items);
    // Selects the first item of that value; false, nothing selected, when none has it.
    static bool SelectValue(HWND hwnd, int id, std::int32_t value);
    // The selected item's value; false when nothing is selected.
    static bool SelectedValue(HWND hwnd, int id, std::int32_t& value);
    // The selected item's text; empty when nothing is selected.
    static std::u16string SelectedText(HWND hwnd, int id);

private:
    SKETCH_SETTINGS* settings;
};
