// A placed symbol's insertion entity and symbol block in the record stream:
// their desktop encodings in one stored blob (records 23 and 24) inside the
// symbol's own records. Readers that take nothing from a symbol pass it over.
#pragma once

#include <optional>

#include "formats/DesktopBlock.h"
#include "formats/DesktopEntity.h"
#include "geometry/LinkedList.h"

// Marks the blob as a symbol's, for the value word of record 23.
constexpr std::int32_t SymbolBlobValue = 16;

LLIST PackSymbol(const VNF_OBJECT_TG_ENTITY_OBJECT& insertion, const VNF_OBJECT_TG_BLOCK_OBJECT* block);
// False, and nothing given, when the list holds no readable symbol blob.
bool UnpackSymbol(LLIST records, VNF_OBJECT_TG_ENTITY_OBJECT& insertion,
                  std::optional<VNF_OBJECT_TG_BLOCK_OBJECT>& block);
