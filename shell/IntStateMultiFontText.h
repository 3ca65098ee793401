// What the prompt line asks of whoever supplies its texts: the state of the
// current tool and its prompt, entry and segment texts.
#pragma once

#include <cstdint>

class MULTIFONT_UNICODE2D;

class INT_STATE_MULTIFONTTEXT {
public:
    INT_STATE_MULTIFONTTEXT() = default;
    INT_STATE_MULTIFONTTEXT(const INT_STATE_MULTIFONTTEXT&) = default;
    INT_STATE_MULTIFONTTEXT& operator=(const INT_STATE_MULTIFONTTEXT&) = default;
    virtual ~INT_STATE_MULTIFONTTEXT() = default;

    virtual std::int32_t GetState() = 0;
    virtual void GetPromptText(MULTIFONT_UNICODE2D& out) = 0;
    virtual void GetEntryText(MULTIFONT_UNICODE2D& out) = 0;
    virtual void GetSegmentTexts(MULTIFONT_UNICODE2D& first, MULTIFONT_UNICODE2D& second) = 0;
};
