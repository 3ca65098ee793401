// A responder for the cursor's tests: answers input with scripted values,
// notes every call in a shared log, and can run a step inside a call.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editing/ObjectEditor.h"

class FakeResponder : public OBJECT_EDITOR {
public:
    FakeResponder(std::string name, std::vector<std::string>& log, std::int32_t kind = EditorKind::Line)
        : OBJECT_EDITOR(kind), name_(std::move(name)), log_(log)
    {
    }
    ~FakeResponder() override
    {
        if (destroyed)
            ++*destroyed;
        if (finishOnDestroy)
            OBJECT_EDITOR::Finish();
    }

    DRAWABLE_OBJECT* GetEditedObject() override { return edited; }
    std::int32_t CloseIfDeleted() override { return 0; }
    std::int32_t CloseIfOffPage() override
    {
        log_.push_back(name_ + ".offpage");
        return 0;
    }
    std::int32_t OnLocation(const Point2D& /*location*/, std::int32_t source) override
    {
        log_.push_back(name_ + ".location" + std::to_string(source));
        return Answer();
    }
    std::int32_t OnTap(const Point2D& /*location*/, std::int32_t /*source*/) override
    {
        log_.push_back(name_ + ".tap");
        return Answer();
    }
    std::int32_t HandleChar(char16_t /*character*/) override
    {
        log_.push_back(name_ + ".char");
        return Answer();
    }
    std::int32_t HandleCommand(std::uint32_t command) override
    {
        commands.push_back(command);
        return 0;
    }
    std::int32_t ShowContextMenu(const Point2D& /*point*/) override
    {
        log_.push_back(name_ + ".menu");
        return 0;
    }

    DRAWABLE_OBJECT* edited = nullptr;
    // The key commands offered, in order.
    std::vector<std::uint32_t> commands;
    std::int32_t answer = 0;
    std::function<void()> during;
    int* destroyed = nullptr;
    // Finishes itself as it is deleted, as an editor that tidies up may.
    bool finishOnDestroy = false;

private:
    std::int32_t Answer()
    {
        if (during)
            std::exchange(during, nullptr)();
        return answer;
    }

    std::string name_;
    std::vector<std::string>& log_;
};
