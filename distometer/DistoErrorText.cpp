/*
 * Gives an error reply its number and its text. DistoErrorText accepts only an error line that has
 * text, ErrorNumber reads its digits, and DistoErrorMessage finds the text by binary search in a
 * constant table. The texts are string literals, so a caller may keep the pointer after the reply
 * is gone.
 */
#include "distometer/DistoErrorText.h"

#include <algorithm>
#include <iterator>

#include "distometer/DistoReplyLine.h"

namespace {

// One row of the table. A new row must go in at its place by number, because the binary search can
// miss rows that are out of order and would then answer "Unknown error".
struct DistoErrorEntry {
    std::int32_t number;
    const char16_t* text;
};

// Sorted by number. The texts are the meter maker's, spelling included.
constexpr DistoErrorEntry DistoErrors[] = {
    {203, u"Invalid command or parameter"},
    {204, u"Dimension error"},
    {221, u"Parity Error"},
    {222, u"UART buffer overflow"},
    {223, u"UART framing error"},
    {224, u"Receive buffer overflow"},
    {240, u"Data transmission not confirmed (within the expected time)"},
    {241, u"[cfm] - Command received but not expected"},
    {242, u"BLUETOOTH module not ready"},
    {243, u"Communication problem with Bluetooth module"},
    {244, u"On/Off - key pressed (during an established BLUETOOTH link)"},
    {245, u"Key activated in 2nd Layer , but no BT - connection is established"},
    {246, u"Communication- with bluetooth module (break timeout)"},
    {251, u"Battery voltage to low"},
    {252, u"Temperature too high"},
    {253, u"Temperature too low"},
    {255, u"Receiver signal too low"},
    {256, u"Receiver signal too powerful"},
    {257, u"Too much ambient light"},
    {260, u"Coarsephase 0,1,2 does not correspond"},
    {401, u"Invalid parameter"},
    {402, u"Fatal error has occured"},
    {404, u"Functions interrupted"},
    {501, u"Invalid EEP-range"},
    {502, u"Invalid data set number"},
    {503, u"Calibration incomplete"},
    {504, u"No distance available"},
    {505, u"Memory is full (800 data sets)"},
    {651, u"Module response timeout, module is not responding"},
    {702, u"Invalid command"},
    {703, u"Wrong parameter"},
    {704, u"Wrong dimension m, m2, m3"},
    {705, u"Zero division"},
    {706, u"Number too large for display"},
    {707, u"Menu entry too long"},
    {751, u"Invalid interface command"},
    {752, u"Invalid WI-conversion"},
    {753, u"Invalid result at conversion"},
    {754, u"Received question mark"},
    {755, u"Application not in basic mode (->press clear-key)"},
    {756, u"Application not in online mode"},
    {757, u"No end cover selected"},
    {801, u"Invalid EEP address or length"},
    {802, u"Checksum wrong or saving failed"},
    {803, u"EEP is empty"},
    {804, u"No valid sign received while communicating with the RS232"},
    {805, u"Buffer overrun while communicating with the RS232"},
    {806, u"Parity error while communicating with the RS232"},
    {807, u"General communications error communicating with the RS232"},
    {808, u"No valid sign received while communicating with the EDM"},
    {809, u"Buffer overrun while communicating with the EDM"},
    {810, u"Parity error while communicating with the EDM"},
    {811, u"General communications error communicating with the EDM"},
};

// The up to three digits after "@E"; reading stops at the line's end.
std::int32_t ErrorNumber(const char16_t* text)
{
    std::int32_t number = 0;
    // Starts behind the two leading characters and takes three digits at most, so the result stays
    // within 0 to 999: "@E255" runs through 2, 25 and 255. A line with no digit there gives 0.
    for (int i = 2; i < 5 && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        number = number * 10 + (text[i] - u'0');
    }
    return number;
}

} // namespace

const char16_t* DistoErrorMessage(std::int32_t number)
{
    // These numbers share one text and have no rows, so they are caught before the search. Both
    // ends belong to the range: 271 and 300 are unknown.
    if (number >= 272 && number <= 299) {
        return u"Internal modular error";
    }
    auto found = std::lower_bound(std::begin(DistoErrors), std::end(DistoErrors), number,
                                  [](const DistoErrorEntry& entry, std::int32_t n) { return entry.number < n; });
    // lower_bound gives the first row that is not smaller, which need not be a match: 254 lands on
    // the row of 255. For 812 it gives the end, so the end is tested before the row is read.
    return found != std::end(DistoErrors) && found->number == number ? found->text : u"Unknown error";
}

bool DistoErrorText(const DistoReplyLine& reply, std::int32_t& number, const char16_t*& text)
{
    // Both outputs are set on this path too, so a caller never sees old values in them.
    if (reply.replyClass != DISTO_REPLY_ERROR || !reply.Text() || reply.Length() == 0) {
        number = 0;
        text = u"";
        return false;
    }
    number = ErrorNumber(reply.Text());
    text = DistoErrorMessage(number);
    // True means that the line was an error reply, not that its number is known: "@E999" gives
    // 999, "Unknown error" and true.
    return true;
}
