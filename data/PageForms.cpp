/*
 * Holds the table of page forms and turns a form and a scale into a page rectangle. GetFormStore
 * builds its store on first use, the constructor fills the map by id, and MakePageFrame reads
 * sizes from it. GetForm returns a modifiable reference, so a change made through it is seen by
 * later callers.
 */
#include "data/PageForms.h"

#include <utility>

PVN_FormInfo::PVN_FormInfo(std::int32_t formId, double formWidth, double formHeight, std::u16string formTitle,
    std::u16string formCode)
    : id(formId), width(formWidth), height(formHeight), title(std::move(formTitle)), code(std::move(formCode))
{
}

// The copy constructor and operator= both come here, so a new field must be added here or copies
// lose it.
PVN_FormInfo& PVN_FormInfo::Assign(const PVN_FormInfo& other)
{
    id = other.id;
    width = other.width;
    height = other.height;
    title = other.title;
    code = other.code;
    return *this;
}

VNF_FormStore::VNF_FormStore()
{
    // Untitled forms are ids that desktop sketch files carry; only titled
    // forms are offered for choice.
    const PVN_FormInfo catalogue[] = {
        {1, 7.77, 6.2, u"", u""},
        {2, 7.77, 5.7, u"", u""},
        {256, 7.77, 6.2, u"Standard Legal", u"Vrn8100-w Vorn2"},
        {257, 7.77, 5.7, u"Standard Letter", u"Vrn7100-w Vorn2"},
        {258, 7.77, 11.61, u"Full Page Legal", u"Vrn8200-w Vorn2"},
        {259, 7.77, 8.9, u"Full Page Letter", u"Vrn7200-w Vorn2"},
        {260, 8.0, 10.0, u"Letter Size Sketch Only", u"Vrn2000-w Vorn2"},
        {261, 8.0, 10.0, u"Legal Size Sketch Only", u"Vrn2001-w Vorn2"},
        {262, 7.1, 6.2, u"Universal Standard Page", u"Frm1000-w Universal"},
        {263, 7.1, 10.55, u"Universal Full Page", u"Frm1001-w Universal"},
        {264, 7.65, 5.7, u"Standard A4", u"Vrn6100"},
        {265, 7.65, 9.6, u"Full Page A4", u"Vrn6200"},
        {266, 8.05, 11.55, u"A4 Size Sketch Only", u"Vrn2002"},
        {8192, 7.1, 6.2, u"", u""},
        {8193, 6.75, 6.7, u"", u""},
        {8194, 6.75, 10.75, u"", u""},
        {16384, 7.8, 6.2, u"", u""},
        {16385, 7.8, 11.61, u"", u""},
        {16386, 8.0, 13.0, u"", u""},
        {32768, 7.1, 10.55, u"", u""},
    };
    for (const PVN_FormInfo& form : catalogue)
        forms_.emplace(form.id, form);
}

PVN_FormInfo& VNF_FormStore::GetForm(const std::int32_t& id)
{
    // operator[] inserts a missing id, so Count can grow through a lookup: from 20 to 21 after
    // asking for id 3. References handed out earlier stay valid, as map nodes do not move.
    return forms_[id];
}

VNF_FormStore& GetFormStore()
{
    static VNF_FormStore store;
    return store;
}

PageFrame MakePageFrame(std::int32_t formId, double scale)
{
    const PVN_FormInfo& form = GetFormStore().GetForm(formId);
    // Top is the larger y: form 260 at scale 10 gives top 100, left 0, bottom 0, right 80. An
    // unknown id gives an empty rectangle.
    return {scale, form.height * scale, 0.0, 0.0, form.width * scale};
}
