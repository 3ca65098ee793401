// Conversions of an area-code definition between the area-code table, the
// definition record that areas keep, and the desktop area record.
#pragma once

#include "data/AreaDefinition.h"
#include "formats/DesktopArea.h"
#include "formats/DesktopAreaCodeTable.h"

// Fills the record from a table definition; the fonts, useDefaultStyles,
// postCode and the line-colour flags keep their values.
void AreaCodeToRecord(const VNFILE_DAT_MEMBER& member, AreaDefinition& out);
// The same on a record first cleared, with both fonts the default label
// font. False, and nothing changed, when either pointer is null.
bool AreaCodeToRecordFull(const VNFILE_DAT_MEMBER* member, AreaDefinition* out);
// Fills a table definition from a record. False when either pointer is null.
bool RecordToAreaCode(const AreaDefinition* record, VNFILE_DAT_MEMBER* out);

// A desktop area record's classification into a cleared record.
void AreaToRecord(AreaDefinition& out, const VNF_AREA_OBJECT& area);
// The record's classification into a desktop area record; the label indexes
// are left to the area object.
void RecordToArea(VNF_AREA_OBJECT& out, const AreaDefinition& record);
