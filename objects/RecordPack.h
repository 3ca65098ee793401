// Building one record from a value and finding it again. Each pack operation
// returns a new list with its record (or its two records), payloads newly
// allocated; callers Concat it onto their own list. Each unpack operation
// reads the first record of its type in the list it is given and gives zero
// values when there is none; a short record reads as zero where it ends.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/AreaOutline.h"
#include "geometry/LinkedList.h"
#include "geometry/Point2D.h"
#include "objects/StorageRecord.h"
#include "styles/StyleRecords.h"

// The first record of the type in the list, or null.
StorageRecord* FindRecord(LLIST records, std::int32_t type);

LLIST PackFont(FontRecord font);
void UnpackFont(LLIST records, FontRecord& out);

// Record 5 (box, position, length n, 3 x n) and record 3 (the text in a
// payload of 3 x n bytes; none for an empty text).
LLIST PackText(const std::u16string& text, Point2D position, WorldRect box);
// Position from the first record 5; text from the record 3 right behind it
// when record 5 announces one. Without a record 5 nothing changes.
void UnpackText(LLIST records, std::u16string& text, Point2D& position);
WorldRect UnpackTextBox(LLIST records);

LLIST PackLabelHead(std::int32_t ordinal, std::int32_t kind);
void UnpackLabelHead(LLIST records, std::int32_t& ordinal, std::int32_t& kind);

LLIST PackPen(PenStyle pen);
PenStyle UnpackPen(LLIST records);

LLIST PackLine(Point2D first, Point2D second);
void UnpackLine(LLIST records, Point2D& first, Point2D& second);

LLIST PackArc(ArcRecord arc);
ArcRecord UnpackArc(LLIST records);

LLIST PackBrush(BrushStyle brush);
BrushStyle UnpackBrush(LLIST records);

LLIST PackRectangle(const std::array<Point2D, 4>& corners);
std::array<Point2D, 4> UnpackRectangle(LLIST records);

LLIST PackCircle(Point2D centre, double radius);
void UnpackCircle(LLIST records, Point2D& centre, double& radius);

constexpr std::size_t AreaBlockSize = 480;
using AreaBlockBytes = std::array<std::uint8_t, AreaBlockSize>;
LLIST PackAreaBlock(const AreaBlockBytes& block);
AreaBlockBytes UnpackAreaBlock(LLIST records);

// Record 17 for a straight side of an outline, 18 for an arc side.
LLIST PackSide(const dAREA2D_OBJECT& side);
// A new side built from the first record 17 or 18, whichever comes first;
// null when there is neither.
dAREA2D_OBJECT* UnpackSide(LLIST records);

LLIST PackMark(std::int32_t value);
// Drops every node before the first mark holding the value, which becomes
// the head; false and no change when there is none.
bool CutBeforeMark(std::int32_t value, LLIST& records);
// Drops every node after the last mark holding the value.
bool CutAfterLastMark(std::int32_t value, LLIST& records);
// Drops every node after the first end-of-labels mark.
bool CutAfterLabels(LLIST& records);
// Takes a section off the front of the list: the first record that opens
// one and what follows up to the first record that closes it (which stays,
// as the head of what is left) or the end. The nodes before the opening
// record are dropped too; an empty list when none opens a section.
using RecordTest = bool (*)(const StorageRecord& record);
LLIST TakeSection(LLIST& records, RecordTest opens, RecordTest closes);
// The section of the first label: its head (record 20) up to the next head.
LLIST TakeLabelRecords(LLIST& records);
// A record 19 holding the value.
bool IsMarkOf(const StorageRecord& record, std::int32_t value);

constexpr std::int32_t EndOfLabelsMark = 5;
// Far more labels than any object has (two at most): records naming more
// heads before one end of labels are damaged.
constexpr std::uint32_t MaxLabelsPerObject = 32;

LLIST PackPageUnit(std::int32_t page, std::int32_t unit);
void UnpackPageUnit(LLIST records, std::int32_t& page, std::int32_t& unit);

LLIST PackHolderHeader(std::int32_t pageCount, std::int32_t headerFlag, std::int32_t reservedWord);
// The three header words followed by six zero words.
std::array<std::int32_t, 9> UnpackHolderHeader(LLIST records);

// Record 25: the area's id and the ids of the areas subtracted from it.
LLIST PackSubAreas(std::int32_t areaId, const std::vector<std::int32_t>& subAreaIds);
// More than any sketch has areas.
constexpr std::size_t MaxSubAreaIds = 65536;
// From the first record 25; false, and nothing given, when there is none or
// it ends before its count. The ids are as many as the count names and the
// record holds, and at most MaxSubAreaIds.
bool UnpackSubAreas(LLIST records, std::int32_t& areaId, std::vector<std::int32_t>& subAreaIds);

// Records 23 (value, length) and 24 (the bytes); an empty list for no bytes.
LLIST PackBlob(const std::uint8_t* bytes, std::int32_t length, std::int32_t value);
// The first record 23 and the record 24 right behind it. False, and nothing
// given, when there is no such pair or when record 23 names a length that
// record 24 does not hold.
bool UnpackBlob(LLIST records, std::vector<std::uint8_t>& bytes, std::int32_t& length, std::int32_t& value);
