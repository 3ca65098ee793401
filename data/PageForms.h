// The catalogue of report page forms: each form's id, display title, form
// code and the size of its drawing area in inches. One catalogue serves the
// whole program; ids outside it (from a desktop sketch file) read as empty
// forms.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// Five doubles: the scale in world units per inch of paper, then the page's
// world rectangle (top, left, bottom, right).
struct PageFrame {
    double scale = 0.0;
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
};

class PVN_FormInfo {
public:
    PVN_FormInfo() = default;
    PVN_FormInfo(std::int32_t id, double width, double height, std::u16string title, std::u16string code);
    PVN_FormInfo(const PVN_FormInfo& other) { Assign(other); }
    PVN_FormInfo& operator=(const PVN_FormInfo& other) { return Assign(other); }
    virtual ~PVN_FormInfo() = default;

    virtual PVN_FormInfo& Assign(const PVN_FormInfo& other);

    std::int32_t id = 0;
    double width = 0.0;
    double height = 0.0;
    std::u16string title;
    std::u16string code;
};

class VNF_FormStore {
public:
    VNF_FormStore();
    VNF_FormStore(const VNF_FormStore&) = delete;
    VNF_FormStore& operator=(const VNF_FormStore&) = delete;
    virtual ~VNF_FormStore() = default;

    // The entry of the id; an id outside the catalogue gets an empty entry
    // (id 0, no size, no texts) under that key.
    PVN_FormInfo& GetForm(const std::int32_t& id);
    std::size_t Count() const { return forms_.size(); }
    const std::map<std::int32_t, PVN_FormInfo>& Forms() const { return forms_; }

private:
    std::map<std::int32_t, PVN_FormInfo> forms_;
};

VNF_FormStore& GetFormStore();

// The largest scale a user may give a page. Centring moves the drawing into
// the middle of its frame: at this scale even the largest form's frame
// (13 in) ends below 2^21 units, where doubles are spaced 2^-32 apart, and
// the products of such coordinates that make up a size are spaced below a
// thousandth; coordinates and sizes keep their thousandths.
constexpr double MaxPageScale = 100000;

// The frame of a page on the form at the scale (world units per inch): the
// drawing area from (0, 0) to (width, height) times the scale.
PageFrame MakePageFrame(std::int32_t formId, double scale);
