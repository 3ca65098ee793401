/*
 * Sets up the pen page, with typed fractions of a width cut off.
 */
#include "dialogs/EditPen.h"

EditPen::EditPen(PenStyle* pen, ComponentBlock*, std::int32_t pageIndex, LPCWSTR caption)
    : SheetPage(pageIndex, caption, Template), controls(*pen, PenControls::Fraction::Truncated)
{
}
