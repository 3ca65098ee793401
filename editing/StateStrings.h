// Prompt holders: a current prompt (state number and text), and a table of
// registered prompts that selecting a state draws from. Every tool on the
// drawing cursor's stack, and the cursor itself, keeps its prompts this way.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class STATE_STRING {
public:
    STATE_STRING() = default;
    STATE_STRING(const STATE_STRING&) = default;
    STATE_STRING& operator=(const STATE_STRING&) = default;
    virtual ~STATE_STRING() = default;

    // Non-zero: this holder's prompt is shown even when the prompt line
    // would choose another holder. Returns the previous flag.
    virtual std::int32_t EnablePrompt(std::int32_t flag);
    virtual std::int32_t SetState(std::int32_t state, const std::u16string& text);
    // The text only; the state stays.
    virtual std::int32_t SetText(const std::u16string& text);
    // This level has no table: the state changes, the text stays. 1.
    virtual std::int32_t SelectState(std::int32_t state);
    virtual std::int32_t GetState() { return stateId_; }
    virtual void GetText(std::u16string& out) const { out = text_; }

    std::int32_t IsPromptEnabled() const { return promptEnabled_; }
    const std::u16string& Text() const { return text_; }

private:
    std::int32_t promptEnabled_ = 0;
    std::int32_t stateId_ = 0;
    std::u16string text_;
};

class STATE_ACTIVATED_STRINGS : public STATE_STRING {
public:
    ~STATE_ACTIVATED_STRINGS() override = default;

    // The registered text of the state becomes the prompt: 1; an
    // unregistered state changes nothing: 0.
    std::int32_t SelectState(std::int32_t state) override;
    // The first text registered for a state stays. 1.
    virtual std::int32_t AddStateText(std::int32_t state, const std::u16string& text);
    // Every entry holding the text goes; the current prompt stays. 0.
    virtual std::int32_t RemoveText(const std::u16string& text);
    // 1 when the state was registered, else 0.
    virtual std::int32_t RemoveState(std::int32_t state);
    virtual std::int32_t ClearStates();

private:
    std::map<std::int32_t, std::u16string> stateTexts_;
};
