// Page 1 of the area-definition sheet: the area's name (typed, or picked
// from the names remembered in the registry), whether it adds, subtracts or
// is subtracted from another area, and the options of its labels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/AreaNameLists.h"
#include "formats/DesktopAreaCodeTable.h"
#include "shell/SipManager.h"
#include "windowframework/PropsheetPageWindowClass.h"

class AREA_CONTAINER;

// The page's start values, built by the sheet; the sheet reads the sign,
// the area subtracted from and the options back from the page's copy.
struct NamePageInit {
    // The Define page's current definition; the page writes the name into it.
    VNFILE_DAT_MEMBER* definition = nullptr;
    bool dimensionsSameColor = false;
    bool labelsSameColor = false;
    bool postName = false;
    bool postCode = false;
    bool postCalculation = false;
    // 0 negative, 1 positive, 2 auto-subtract.
    std::uint8_t sign = 1;
    std::vector<std::u16string> userNames;
    std::vector<std::u16string> sessionNames;
    std::vector<VNFILE_DAT_MEMBER> allDefinitions;
    std::vector<AREA_CONTAINER*> areas;
    std::int32_t editedAreaId = -1;
    AREA_CONTAINER* subtractFrom = nullptr;
};

class ADC_Name : public PropsheetPageWindowClass {
public:
    static constexpr WORD Template = 130;
    static constexpr int NameListButton = 1151;
    static constexpr int NameEdit = 1074;
    static constexpr int SavedNames = 1139;
    static constexpr int SessionOnly = 1152;
    static constexpr int Positive = 1010;
    static constexpr int Negative = 1011;
    static constexpr int AutoSubtract = 1012;
    static constexpr int SubtractFrom = 1173;
    static constexpr int PostName = 1110;
    static constexpr int PostCalculation = 1111;
    static constexpr int PostCode = 1117;
    static constexpr int DimensionsSameColor = 1113;
    static constexpr int LabelsSameColor = 1115;
    static constexpr int NameLimit = AreaNameLength;

    ADC_Name(const NamePageInit& values, std::int32_t pageIndex, LPCWSTR caption);

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    PROPSHEETPAGEW* FillPageTemplate(PROPSHEETPAGEW* out) override;

    bool IsApplied() const { return isApplied; }
    const NamePageInit& Values() const { return values; }

    // The two name lists from and to the registry.
    void LoadNames();
    void SaveNames();
    // To the session's list while "for this session only" is checked,
    // else to the user's; a name already in that list is not added again.
    void AddName(const std::u16string& name);

private:
    void Initialise(HWND hwnd);
    void FillSubtractList(HWND hwnd);
    void ShowSign(HWND hwnd, std::uint8_t sign);
    void LoadDefaults(HWND hwnd);
    void FillSavedNames(HWND hwnd);
    LRESULT Notify(HWND hwnd, const NMHDR& header);
    void Activate(HWND hwnd);
    void ReadName(HWND hwnd);
    void Apply(HWND hwnd);
    void SelectKeypad();
    LRESULT Command(HWND hwnd, int id, int code);
    void NameTextChanged(HWND hwnd);
    void SavedNameCommand(HWND hwnd, int code);
    void EditNames(HWND hwnd);
    void PostCheck(HWND hwnd, int id);
    // Writes into 1074 or 1139 without the other following it back.
    void SetText(HWND hwnd, int id, const std::u16string& text);

    bool isApplied = false;
    bool isActive = false;
    // The code whose defaults the page last loaded.
    std::string lastCode;
    std::u16string originalName;
    std::u16string name;
    NamePageInit values;
    SIPMANAGER sip;
    bool settingText = false;
};
