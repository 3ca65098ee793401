// Choose Area: the user picks one area of the current page from a list of
// codes and names, before an area is reopened, edited or selected. With no
// area it says so, with one it chooses that one, without showing the list.
#pragma once

#include <vector>

#include "windowframework/DefaultWindowClass.h"

class AREA_CONTAINER;
struct ComponentBlock;

class AreaChoose : public DefaultWindowClass {
public:
    static constexpr WORD Template = 109;
    static constexpr int List = 1007;

    // Collects the candidates: the areas of the current page (or of every
    // page) that are not poly-lines, in drawing order. The block is not owned.
    AreaChoose(ComponentBlock* block, LPCWSTR caption = u"Choose Area");
    ~AreaChoose() override;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // -1 after "No areas are drawn." when there is no candidate; 1 when the
    // only one was chosen; otherwise the dialog's result.
    std::int32_t Open(HWND parent) override;

    // Read after the run: whether an area was chosen, and which.
    bool GetResult() const { return isChosen; }
    AREA_CONTAINER* GetChosenArea() const { return chosenArea; }

private:
    void Initialise(HWND hwnd);
    void Choose(HWND list);
    LRESULT Command(HWND hwnd, int id);

    ComponentBlock* block;
    AREA_CONTAINER* chosenArea = nullptr;
    // Not owned.
    std::vector<AREA_CONTAINER*> candidates;
    bool isChosen = false;
};
