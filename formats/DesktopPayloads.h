// The payload records of the desktop entities, one per entity kind.
#pragma once

#include <string>

#include "formats/DesktopEntity.h"
#include "formats/DesktopLists.h"

// A point entity, whose stored form depends on both halves of the version pair: the version
// decides whether it is stored at all, the flags how wide its number is.
class VNF_OBJECT_TG_POINT_OBJECT : public DesktopPayload<VNF_OBJECT_TG_POINT_OBJECT, DesktopEntityType::kPoint> {
public:
    // Nothing is stored below this version.
    static constexpr std::uint8_t kFirstStoredVersion = 17;

    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    double x = 0.0, y = 0.0, z = 0.0, w = 0.0;
    // 4 bytes in a file whose flags have bit 0x10, else 2.
    std::int32_t number = 0;
};

// A line between two points. Only x and y of each end are stored, so a line read into a new object
// has both z values at 0.
class VNF_OBJECT_TG_LINE_OBJECT : public DesktopPayload<VNF_OBJECT_TG_LINE_OBJECT, DesktopEntityType::kLine> {
public:
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    double startX = 0.0, startY = 0.0, startZ = 0.0;
    double endX = 0.0, endY = 0.0, endZ = 0.0;
};

// A circle, stored as centreX, centreY and radius; centreZ does not survive a save.
class VNF_OBJECT_TG_CIRCLE_OBJECT : public DesktopPayload<VNF_OBJECT_TG_CIRCLE_OBJECT, DesktopEntityType::kCircle> {
public:
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    double centreX = 0.0, centreY = 0.0, centreZ = 0.0;
    double radius = 0.0;
};

// An arc, stored like the circle with its two angles after the radius; centreZ is not stored here
// either.
class VNF_OBJECT_TG_ARC_OBJECT : public DesktopPayload<VNF_OBJECT_TG_ARC_OBJECT, DesktopEntityType::kArc> {
public:
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    double centreX = 0.0, centreY = 0.0, centreZ = 0.0;
    double radius = 0.0;
    // Degrees, counter-clockwise from the x axis.
    double startAngle = 0.0;
    double endAngle = 0.0;
};

// One corner of a polyline, with all six members stored in the order declared. A bulge of 1 stands
// for a half circle, since a quarter of 180 degrees is 45 and its tangent is 1.
class VNF_OBJECT_TG_VERTEX_OBJECT : public DesktopPayload<VNF_OBJECT_TG_VERTEX_OBJECT, DesktopEntityType::kVertex> {
public:
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    double x = 0.0, y = 0.0, z = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    // Tangent of a quarter of the included angle of the arc to the next
    // vertex; 0 for a straight side.
    double bulge = 0.0;
};

// An ellipse, stored as eight numbers: the three centre coordinates, axisX, axisY and the three
// further values.
class VNF_OBJECT_TG_ELLIPSE_OBJECT : public DesktopPayload<VNF_OBJECT_TG_ELLIPSE_OBJECT, DesktopEntityType::kEllipse> {
public:
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    double centreX = 0.0, centreY = 0.0, centreZ = 0.0;
    double axisX = 0.0, axisY = 0.0, axisZ = 0.0; // axisZ is not stored
    double further[3] = {0.0, 0.0, 0.0};
};

// A polyline, whose corners are complete entity records in a nested counted list, each behind its
// own type code.
class VNF_OBJECT_TG_POLYLINE_OBJECT
    : public DesktopPayload<VNF_OBJECT_TG_POLYLINE_OBJECT, DesktopEntityType::kPolyline> {
public:
    static constexpr std::int32_t kClosed = 1;

    // Here flags means the file's flags word, not the member of that name below. The override
    // exists to hand the pair on to the vertices.
    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    // Stored as 16 bits.
    std::int32_t flags = 0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    // Entities of kind vertex; read them through PayloadAs.
    VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_ENTITY_OBJECT> vertices;
};

// A placed block, named by blockName, with a nested list of attributes that needs the version pair
// handed down as the polyline's does.
class VNF_OBJECT_TG_INSERT_OBJECT : public DesktopPayload<VNF_OBJECT_TG_INSERT_OBJECT, DesktopEntityType::kInsert> {
public:
    // An insert without attributes is then written with the single marker byte 1 instead of a 0
    // marker and a count of 0. Once the list has items, absent no longer matters.
    VNF_OBJECT_TG_INSERT_OBJECT() { attributes.absent = true; }

    void SetVersion(std::uint8_t version, std::int32_t flags) override;
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    FixedText<36> blockName;
    double x = 0.0, y = 0.0, z = 0.0;
    double value1 = 0.0;
    double value2 = 0.0;
    // Neither read nor written; it keeps its place between two stored values, so a value set here
    // is lost on saving.
    double unstored = 0.0;
    double value3 = 0.0;
    VNF_OBJECT_TG_OBJECT_LIST<VNF_OBJECT_TG_ATTRIB_OBJECT> attributes;
};

// A text entity. The stored order is x, y, value1, the text, rotation, value2, value3 and
// styleName, as declared.
class VNF_OBJECT_TG_TEXT_OBJECT : public DesktopPayload<VNF_OBJECT_TG_TEXT_OBJECT, DesktopEntityType::kText> {
public:
    DesktopInStream& Read(DesktopInStream& in) override;
    DesktopOutStream& Write(DesktopOutStream& out) const override;

    double x = 0.0, y = 0.0;
    double value1 = 0.0;
    std::string text;
    double rotation = 0.0; // degrees
    double value2 = 0.0;
    double value3 = 0.0;
    FixedText<72> styleName;
};
