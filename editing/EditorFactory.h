// The editor factory's table: the class every editor kind is made of. A
// kind whose editor is not part of the program yet has no maker and is
// refused by name.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class OBJECT_EDITOR;

struct EditorKindEntry {
    // The editor class, named when the kind is refused.
    std::string_view className;
    // Makes the bare editor; empty while the kind cannot be made.
    std::function<OBJECT_EDITOR*()> make;
    // Hands a new editor the data it is started with (an area definition,
    // a symbol); the factory itself fills in a new text.
    std::function<void(OBJECT_EDITOR& editor, void* data)> takeData;
};

class EditorFactory {
public:
    static constexpr std::uint32_t KindCount = 10;

    // The program's table.
    EditorFactory();

    // Null for a kind outside the table.
    const EditorKindEntry* Entry(std::uint32_t kind) const;
    void SetEntry(std::uint32_t kind, EditorKindEntry entry);
    // A bare editor of the kind; null, reported on the standard error,
    // when the kind cannot be made.
    OBJECT_EDITOR* Make(std::uint32_t kind) const;

private:
    std::array<EditorKindEntry, KindCount> table_;
};
