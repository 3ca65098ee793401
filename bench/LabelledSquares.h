// The sketch the benchmarks work on: closed squares in rows on the first
// page, each showing its code and its size, every side its length.
#pragma once

class OBJECT_HOLDER;

// The square of that index on the page: side 10, 12 apart from the next,
// 50 to a row.
void AddLabelledSquare(OBJECT_HOLDER& store, int index, int page = 1);
// Squares 0 to count - 1.
void AddLabelledSquares(OBJECT_HOLDER& store, int count);
