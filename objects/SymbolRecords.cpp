/*
 * Encodes a symbol's insertion and optional block as one blob and decodes it again. The order is
 * entity type, entity, a presence byte and then the block, and both directions must keep to it and
 * to the same version and flags.
 */
#include "objects/SymbolRecords.h"

#include <vector>

#include "formats/MemoryStream.h"
#include "objects/RecordPack.h"

namespace {

// The newest desktop version, with the flags of symbol files.
constexpr std::uint8_t EncodingVersion = 32;
constexpr std::int32_t EncodingFlags = 272;

} // namespace

LLIST PackSymbol(const VNF_OBJECT_TG_ENTITY_OBJECT& insertion, const VNF_OBJECT_TG_BLOCK_OBJECT* block)
{
    // The version is set on copies, so the caller's entity and block keep theirs.
    VNF_OBJECT_TG_ENTITY_OBJECT entity(insertion);
    entity.SetVersion(EncodingVersion, EncodingFlags);
    MemoryOutStream out;
    out.Put(entity.EntityType());
    entity.Write(out);
    out.Put(static_cast<std::uint8_t>(block ? 1 : 0));
    if (block) {
        VNF_OBJECT_TG_BLOCK_OBJECT copy(*block);
        copy.SetVersion(EncodingVersion, EncodingFlags);
        copy.Write(out);
    }
    const std::vector<std::uint8_t>& bytes = out.Bytes();
    return PackBlob(bytes.data(), static_cast<std::int32_t>(bytes.size()), SymbolBlobValue);
}

bool UnpackSymbol(LLIST records, VNF_OBJECT_TG_ENTITY_OBJECT& insertion,
                  std::optional<VNF_OBJECT_TG_BLOCK_OBJECT>& block)
{
    std::vector<std::uint8_t> bytes;
    std::int32_t length = 0;
    std::int32_t value = 0;
    // The value word tells a symbol's blob from one stored for another purpose.
    if (!UnpackBlob(records, bytes, length, value) || value != SymbolBlobValue)
        return false;
    try {
        MemoryInStream in(bytes);
        VNF_OBJECT_TG_ENTITY_OBJECT entity;
        std::int16_t type = 0;
        // Type and version are set on the entity before Read is called.
        in.Get(type);
        entity.SetEntityType(type);
        entity.SetVersion(EncodingVersion, EncodingFlags);
        entity.Read(in);
        std::uint8_t hasBlock = 0;
        in.Get(hasBlock);
        std::optional<VNF_OBJECT_TG_BLOCK_OBJECT> read;
        if (hasBlock) {
            read.emplace();
            read->SetVersion(EncodingVersion, EncodingFlags);
            read->Read(in);
        }
        // Everything is read into locals and handed over only after this test, so a short blob, a
        // wrong type or a format error leaves the caller's objects untouched. A symbol without a
        // block empties the caller's block.
        if (in.Truncated() || type != DesktopEntityType::kInsert)
            return false;
        insertion = entity;
        block = std::move(read);
        return true;
    } catch (const DesktopFormatError&) {
        return false;
    }
}
