// The area-definition sheet: Define, Name, Properties and, with the
// per-device display option, Display. It edits its model only; an accepted
// run leaves the new definition and the area subtracted from in the model.
#pragma once

#include <cstdint>
#include <memory>

#include "dialogs/ADC_Define.h"
#include "dialogs/ADC_Name.h"
#include "dialogs/ADC_StylePages.h"
#include "dialogs/AreaDefinitionModel.h"
#include "dialogs/FullScreenSheet.h"

class AreaDefinitionChoose : public FullScreenSheet {
public:
    // Builds the pages on the model; the caption is not owned (a literal).
    AreaDefinitionChoose(AreaDefinitionModel* model, LPCWSTR caption);
    // The pages go first.
    ~AreaDefinitionChoose() override;

    // Runs the sheet; when the Define page accepted, writes the pages'
    // results into the model. The sheet's own result.
    std::int32_t Open(HWND owner) override;

    bool IsAccepted() const { return accepted; }
    AreaDefinitionModel* GetModel() { return model; }
    ADC_Define* DefinePage() { return definePage.get(); }
    ADC_Name* NamePage() { return namePage.get(); }
    ADC_Properties* PropertiesPage() { return propertiesPage.get(); }
    ADC_Override* DisplayPage() { return displayPage.get(); }

private:
    NamePageInit NameStartValues() const;
    // The area the edited area is subtracted from now; null for none.
    AREA_CONTAINER* CurrentParent() const;
    bool DisplayOption() const;
    void WriteResult();
    void ApplySign();
    void ApplyLineColours();
    void SaveStyleAsDefault();

    std::unique_ptr<ADC_Define> definePage;
    std::unique_ptr<ADC_Name> namePage;
    std::unique_ptr<ADC_Properties> propertiesPage;
    // Null without the per-device display option.
    std::unique_ptr<ADC_Override> displayPage;
    bool accepted = false;
    AreaDefinitionModel* model;
};
