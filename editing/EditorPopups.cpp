#include "editing/EditorPopups.h"

#include <iostream>
#include <utility>

namespace {

class NoPopups : public EditorPopups {
public:
    bool RunTurn(TurnRecord&, const SKETCH_SETTINGS&, HWND) override { return Missing("Turn dialog"); }
    bool RunArcProperties(ArcSide&, DistoDevice*, HWND) override { return Missing("Arc Properties dialog"); }
    std::int32_t RunEditArea(HWND) override
    {
        // The false from Missing would become 0, which is no EditAreaAnswer, so Cancel is returned
        // by name.
        Missing("Edit Area dialog");
        return EditAreaAnswer::Cancel;
    }
    std::int32_t ShowAreaMenu(AREA_EDIT&, bool, const Point2D&) override { return Missing("area menu"); }

private:
    static bool Missing(const char* what)
    {
        std::cerr << "Velumar: the " << what << " is not available.\n";
        return false;
    }
};

NoPopups noPopups;
EditorPopups* installed = nullptr;

} // namespace

EditorPopups& InstalledEditorPopups()
{
    return installed ? *installed : noPopups;
}

// The object is not owned: whoever installs it must keep it alive until it is replaced.
EditorPopups* InstallEditorPopups(EditorPopups* popups)
{
    return std::exchange(installed, popups);
}
