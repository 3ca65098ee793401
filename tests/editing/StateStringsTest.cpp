/*
 * Checks two holders of a prompt text that goes with an integer state. The first keeps a table of
 * texts and takes one as its current text when a registered state is selected; the second holds a
 * single text that a change of state leaves alone.
 */
#include <gtest/gtest.h>

#include "editing/StateStrings.h"

namespace {

TEST(StateStringsTest, FreshTableSelectsNothing)
{
    STATE_ACTIVATED_STRINGS prompts;
    EXPECT_EQ(prompts.SelectState(0), 0);
    // Starts non-empty, so the empty result shows that GetText overwrites its argument.
    std::u16string text = u"x";
    prompts.GetText(text);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(prompts.GetState(), 0);
}

TEST(StateStringsTest, SelectingTakesTheRegisteredTextAndUnknownStatesChangeNothing)
{
    STATE_ACTIVATED_STRINGS prompts;
    prompts.AddStateText(0, u"Place the first point.");
    EXPECT_EQ(prompts.AddStateText(2, u"first"), 1);
    // A repeated state still returns 1, but the earlier text is kept, as the selection below
    // shows.
    EXPECT_EQ(prompts.AddStateText(2, u"second"), 1);

    EXPECT_EQ(prompts.SelectState(2), 1);
    EXPECT_EQ(prompts.GetState(), 2);
    EXPECT_EQ(prompts.Text(), u"first");

    EXPECT_EQ(prompts.SelectState(5), 0);
    EXPECT_EQ(prompts.GetState(), 2);
    EXPECT_EQ(prompts.Text(), u"first");
}

TEST(StateStringsTest, RemovingTextsAndStates)
{
    STATE_ACTIVATED_STRINGS prompts;
    for (std::int32_t state : {1, 2, 3})
        prompts.AddStateText(state, u"same");
    prompts.AddStateText(4, u"other");
    prompts.SelectState(1);

    // Returns 0 even though it drops the text from three states. The current text was taken at
    // selection, so it outlives its table entry.
    EXPECT_EQ(prompts.RemoveText(u"same"), 0);
    EXPECT_EQ(prompts.Text(), u"same");
    for (std::int32_t state : {1, 2, 3})
        EXPECT_EQ(prompts.SelectState(state), 0) << state;
    EXPECT_EQ(prompts.RemoveState(4), 1);
    EXPECT_EQ(prompts.RemoveState(4), 0);

    prompts.AddStateText(7, u"seven");
    EXPECT_EQ(prompts.ClearStates(), 1);
    EXPECT_EQ(prompts.SelectState(7), 0);
}

TEST(StateStringsTest, PlainHolderKeepsItsTextWhenTheStateChanges)
{
    STATE_STRING prompt;
    EXPECT_EQ(prompt.SetState(3, u"three"), 1);
    EXPECT_EQ(prompt.SelectState(9), 1);
    EXPECT_EQ(prompt.GetState(), 9);
    EXPECT_EQ(prompt.Text(), u"three");
    EXPECT_EQ(prompt.SetText(u"new"), 1);
    EXPECT_EQ(prompt.GetState(), 9);
    EXPECT_EQ(prompt.EnablePrompt(1), 0);
    EXPECT_EQ(prompt.EnablePrompt(0), 1);
}

} // namespace
