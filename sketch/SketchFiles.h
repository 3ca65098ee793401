// What the application object's opening and saving share: the wait cursor,
// a document of its own for a file read before it joins the open one, and
// the file information block's texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/ObjectHolder.h"
#include "formats/PocketFileHeader.h"
#include "shell/WorldScreen.h"
#include "sketch/SketchWindow.h"

class WORLD;

// Shows the wait cursor for its lifetime and lets the view repaint first.
class WaitCursor {
public:
    explicit WaitCursor(SketchWindow& window);
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor();

private:
    SketchWindow& window_;
};

// A store with its own pages that draws nothing and registers nowhere: a
// file is read into it whole before anything of the document changes.
class ScratchDocument {
public:
    ScratchDocument(WORLD& world, ComponentBlock& components);

    // The pages it holds, also those it has only a frame for.
    std::int32_t PageCount() const;

    PageStore frames;
    OBJECT_HOLDER store;
};

// The information block's texts are kept one unit short of the field, so
// that they end with a terminator.
void SetInfoText(FileInfoBlock::Text& field, std::u16string_view text);
