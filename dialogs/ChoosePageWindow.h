// "Set the page": the document's pages, the current one selected; adds,
// inserts and deletes pages, each change reaching the document at once.
#pragma once

#include <cstdint>

#include "windowframework/DefaultWindowClass.h"

struct ComponentBlock;
class OBJECT_HOLDER;

class ChoosePageWindow : public DefaultWindowClass {
public:
    static constexpr WORD Template = 114;
    static constexpr int PageList = 1030;
    static constexpr int AddButton = 1031;
    static constexpr int InsertButton = 1032;
    static constexpr int DeleteButton = 1033;

    explicit ChoosePageWindow(ComponentBlock* block, LPCWSTR caption = u"Set the page");

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    std::int32_t Open(HWND parent) override;

    // Set by OK; the pages changed meanwhile stay changed either way.
    bool GetResult() const { return result; }

private:
    // The document's store as it is now.
    OBJECT_HOLDER* Holder() const;
    void Initialise(HWND hwnd);
    void PlaceBesideOwner(HWND hwnd);
    void AppendItem(HWND hwnd, std::int32_t page);
    void ShowCurrentPage();
    // "Are you sure?": true for Yes.
    bool Confirmed(HWND hwnd) const;
    void AddPage(HWND hwnd);
    void InsertPage(HWND hwnd);
    void DeletePage(HWND hwnd);
    void PageChosen(HWND hwnd);
    void Modified() const;
    LRESULT Command(HWND hwnd, int id, int notification);

    ComponentBlock* block;
    bool result = false;
    std::int32_t currentPage = 1;
    std::int32_t pageCount = 1;
};
