// "Text Library": picks or types the text of a text object from the
// document's library of short texts, whose entries it adds, changes,
// deletes and marks as favourites (each change saved at once), and changes
// the text's font through the Font dialog.
#pragma once

#include <string>

#include "shell/SipManager.h"
#include "styles/StyleRecords.h"
#include "windowframework/DefaultWindowClass.h"

struct ComponentBlock;
struct NMITEMACTIVATE;
struct NMLISTVIEW;
class TEXTLIB;

class TextLibraryWindow : public DefaultWindowClass {
public:
    static constexpr WORD Template = 118;
    static constexpr int LibraryList = 1066;
    static constexpr int TextField = 1067;
    static constexpr int AddButton = 1068;
    static constexpr int EditButton = 1069;
    static constexpr int DeleteButton = 1070;
    static constexpr int PropertiesButton = 1140;
    // A picked entry's text is cut to this many characters in the field.
    static constexpr std::size_t MaxFieldText = 1024;

    // Starts with the text and the document's text style.
    TextLibraryWindow(ComponentBlock* block, const std::u16string& text, LPCWSTR caption = u"Text Library");

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // Set by OK; the text is then the field's.
    virtual bool GetResult() const { return result; }
    void GetText(std::u16string& out) const { out = text; }

    // The text's font and colour: the caller may set it before the run and
    // takes it back after OK.
    FontRecord font{};

private:
    TEXTLIB* Library() const;
    void Initialise(HWND hwnd);
    void FillList(HWND hwnd);
    void SelectText(HWND hwnd, const std::u16string& wanted);
    void ItemChanged(HWND hwnd, const NMLISTVIEW& change);
    void FavouriteChanged(HWND hwnd, int index, bool favourite);
    void Clicked(HWND hwnd, const NMITEMACTIVATE& click);
    // Sorts the library, writes it to its file and refills the list, whose
    // rows stand for the library's entries in their order.
    void Store(HWND hwnd);
    void Add(HWND hwnd);
    void Edit(HWND hwnd);
    void Delete(HWND hwnd);
    void Properties(HWND hwnd);
    LRESULT Command(HWND hwnd, int id);

    ComponentBlock* block;
    std::u16string text;
    bool result = false;
    // Cleared while the list is refilled, whose own changes are no user's.
    bool listFilled = true;
    SIPMANAGER sip;
};
