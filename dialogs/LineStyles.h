// The outline style of an area-code definition as the area-definition pages
// show and edit it, and the sample line they draw it with.
#pragma once

#include "formats/DesktopAreaCodeTable.h"
#include "platform/types.h"
#include "styles/StyleRecords.h"

// Colour from the outline colour code, line style from the line-type name,
// width = the table width x 6 rounded half away from zero.
PenStyle StyleFromDefinition(const VNFILE_DAT_MEMBER& definition);
// The reverse: colour code, line-type name (the field zeroed first), width
// / 6.
void StyleToDefinition(const PenStyle& style, VNFILE_DAT_MEMBER& definition);

// Answers WM_CTLCOLORSTATIC for a sample control: its client rectangle
// filled white and a line of the style across its middle, 3 pixels in from
// either end; the null brush, so that the control paints nothing over it.
// Without a device context the control's own is taken and released.
LRESULT DrawLineSample(HWND control, HDC dc, const PenStyle& style);
