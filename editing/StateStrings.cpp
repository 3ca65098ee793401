/*
 * Keeps a current prompt and, one level up, a table of prompts by state number. Selecting a
 * registered state copies its text into the current prompt through SetState, so later changes to
 * the table leave the prompt as it is.
 */
#include "editing/StateStrings.h"

#include <utility>

std::int32_t STATE_STRING::EnablePrompt(std::int32_t flag)
{
    return std::exchange(promptEnabled_, flag);
}

std::int32_t STATE_STRING::SetState(std::int32_t state, const std::u16string& text)
{
    stateId_ = state;
    text_ = text;
    return 1;
}

std::int32_t STATE_STRING::SetText(const std::u16string& text)
{
    text_ = text;
    return 1;
}

std::int32_t STATE_STRING::SelectState(std::int32_t state)
{
    stateId_ = state;
    return 1;
}

std::int32_t STATE_ACTIVATED_STRINGS::SelectState(std::int32_t state)
{
    const auto it = stateTexts_.find(state);
    if (it == stateTexts_.end())
        return 0;
    // A copy: SetState may be overridden to change the table.
    const std::u16string text = it->second;
    return SetState(state, text);
}

std::int32_t STATE_ACTIVATED_STRINGS::AddStateText(std::int32_t state, const std::u16string& text)
{
    // emplace leaves an existing entry alone; to replace a state's text, call RemoveState first.
    stateTexts_.emplace(state, text);
    return 1;
}

std::int32_t STATE_ACTIVATED_STRINGS::RemoveText(const std::u16string& text)
{
    // The same text may stand under several states, so the whole table is searched.
    std::erase_if(stateTexts_, [&text](const auto& entry) { return entry.second == text; });
    return 0;
}

std::int32_t STATE_ACTIVATED_STRINGS::RemoveState(std::int32_t state)
{
    return stateTexts_.erase(state) ? 1 : 0;
}

std::int32_t STATE_ACTIVATED_STRINGS::ClearStates()
{
    stateTexts_.clear();
    return 1;
}
