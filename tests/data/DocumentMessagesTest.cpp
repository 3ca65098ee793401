/*
 * Checks where ShowDocumentMessage gets its answer: from an installed sink first, otherwise from a
 * message box, and with neither it answers a question No. A modal script stands for the user at
 * the box. The sink and the script outlast a call, so the test removes both.
 */
#include <gtest/gtest.h>

#include "data/DocumentMessages.h"
#include "platform/dialog.h"

TEST(DocumentMessagesTest, AMessageBoxAsksWhenTheThreadCanShowOne)
{
    std::u16string caption;
    UINT topmost = 0;
    SetModalScript([&](HWND box) {
        WCHAR text[64];
        GetWindowTextW(box, text, 64);
        caption = text;
        topmost = static_cast<UINT>(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
        // Presses Yes if the box has that button and OK otherwise, so one script serves both kinds
        // of box.
        SendDlgItemMessageW(box, GetDlgItem(box, IDYES) ? IDYES : IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(ShowDocumentMessage({u"Replace the page?", u"Pages", MessageButtons::YesNo, true}), MessageAnswer::Yes);
    EXPECT_EQ(caption, u"Pages");
    EXPECT_EQ(topmost, WS_EX_TOPMOST);
    EXPECT_EQ(ShowDocumentMessage({u"Done.", u"Export", MessageButtons::Ok, false}), MessageAnswer::Ok);
    EXPECT_EQ(topmost, 0u);

    // A test's sink still comes first.
    SetDocumentMessageSink([](const DocumentMessage&) { return MessageAnswer::No; });
    EXPECT_EQ(ShowDocumentMessage({u"Replace the page?", u"Pages", MessageButtons::YesNo, false}), MessageAnswer::No);
    SetDocumentMessageSink(nullptr);

    // Nobody to ask: the question is answered No.
    SetModalScript(nullptr);
    EXPECT_EQ(ShowDocumentMessage({u"Replace the page?", u"Pages", MessageButtons::YesNo, false}), MessageAnswer::No);
}
