// The typed-entry field of the drawing cursor: digits, points and a
// direction key typed while drawing collect here as a measured entry (12.5,
// or 12.5 L 90), and each applied entry is added to a running prompt. It is
// never drawn on the sketch, stored or kept in the object store.
#pragma once

#include <cstdint>
#include <string>

#include "objects/TextContainer.h"

// An entry as numbers: the first number, the direction key (0 for none)
// and the second number; an empty number reads as 0.
struct DistanceEntry {
    double first = 0.0;
    char16_t key = 0;
    double second = 0.0;
};

class KEYINPUTHANDLER : public TEXT_CONTAINER {
public:
    KEYINPUTHANDLER();
    ~KEYINPUTHANDLER() override;

    // Keeps the contexts only: no drawing list, no default style, no
    // handle. The entry font is the shell's stock font at the prompt height.
    void Attach(ComponentBlock* component, WorldMembers* world) override;
    void Draw() override {}
    void DrawSelection() override {}

    // True when the key was taken into the entry.
    bool HandleKey(char16_t ch);
    // Takes back the last typed character, or the direction key.
    void Backspace();
    // The same, under the name the drawing cursor's Backspace key uses.
    void ParseEntry() { Backspace(); }
    void Clear();
    void ClearPrompt() { prompt.Clear(); }
    DistanceEntry GetEntry() const;
    // The prompt followed by the entry in progress, for the prompt line.
    void BuildPromptText(MULTIFONT_UNICODE2D& out);
    // Adds the entry to the prompt.
    void BuildDisplayText();
    // Adds the first number and a mark in the mark's font to the prompt.
    void AppendToPrompt(char16_t mark, const FontRecord* markFont);

    const MULTIFONT_UNICODE2D& GetPrompt() const { return prompt; }

private:
    std::u16string& CurrentNumber() { return secondActive ? secondNumber : firstNumber; }

    std::u16string firstNumber;
    char16_t directionKey = 0;
    std::u16string secondNumber;
    bool secondActive = false;
    MULTIFONT_UNICODE2D prompt;
};
