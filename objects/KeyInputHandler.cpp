/*
 * Collects typed keys into a first number, an optional direction key and a second number, and
 * turns them into values or text. secondActive selects the number that HandleKey and Backspace
 * work on, and it is set and reset together with directionKey. BuildPromptText shows the entry
 * after the prompt without changing either, while BuildDisplayText and AppendToPrompt extend the
 * prompt itself and leave the entry in place until Clear.
 */
#include "objects/KeyInputHandler.h"

#include <charconv>
#include <string_view>

#include "shell/UserInterface.h"
#include "shell/WorldScreen.h"

namespace {

bool IsDirectionKey(char16_t ch)
{
    return std::u16string_view(u"*@LlRrXx").find(ch) != std::u16string_view::npos;
}

std::u16string DirectionWord(char16_t key)
{
    if (key == u'L' || key == u'l')
        return u"Left";
    if (key == u'R' || key == u'r')
        return u"Right";
    // Other keys are shown as typed, so x stays x while l becomes Left.
    return std::u16string(1, key);
}

// The longest leading part that forms a decimal number; 0 when none does.
// The entry holds only digits and points, read the same in every locale.
double ReadNumber(const std::u16string& number)
{
    std::string narrow;
    narrow.reserve(number.size());
    for (const char16_t unit : number)
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    double value = 0.0;
    // Parsing stops at the first character that does not fit, so 1.2.3 reads as 1.2. When nothing
    // can be read, value keeps its 0.0.
    std::from_chars(narrow.data(), narrow.data() + narrow.size(), value, std::chars_format::fixed);
    return value;
}

} // namespace

KEYINPUTHANDLER::KEYINPUTHANDLER()
{
    SetTypeCode(ObjectType::KeyInput);
}

KEYINPUTHANDLER::~KEYINPUTHANDLER() = default;

void KEYINPUTHANDLER::Attach(ComponentBlock* component, WorldMembers* world)
{
    OBJECT::Attach(component, world);
    if (WORLDSCREEN* screen = Screen()) {
        FontRecord font;
        screen->MakeStockFont(font, StockFont::Black);
        // Without a user interface the stock font keeps its own height.
        if (USERINTERFACE* ui = UserInterface())
            font.height = ui->GetTextSize();
        SetFont(font);
    }
    SetPage(HiddenPage);
}

bool KEYINPUTHANDLER::HandleKey(char16_t ch)
{
    // A direction key is taken once, and after the first number has begun; otherwise it falls
    // through and is refused. Typing 5, r, 3, 0 gives first 5, key r, second 30.
    if (!secondActive && !firstNumber.empty() && IsDirectionKey(ch)) {
        directionKey = ch;
        secondActive = true;
        return true;
    }
    if (ch == u'.') {
        std::u16string& number = CurrentNumber();
        // A leading point gets a zero, so .5 is held as 0.5 and takes one more Backspace to
        // remove.
        if (number.empty())
            number.push_back(u'0');
        number.push_back(u'.');
        return true;
    }
    if (ch >= u'0' && ch <= u'9') {
        CurrentNumber().push_back(ch);
        return true;
    }
    return false;
}

void KEYINPUTHANDLER::Backspace()
{
    // Undoes the entry from its end: with 5 r 3, the first call drops the 3, the second drops r
    // and returns to the first number, and the third drops the 5.
    if (secondActive) {
        if (!secondNumber.empty()) {
            secondNumber.pop_back();
        } else {
            secondActive = false;
            directionKey = 0;
        }
    } else if (!firstNumber.empty()) {
        firstNumber.pop_back();
    }
}

void KEYINPUTHANDLER::Clear()
{
    firstNumber.clear();
    secondNumber.clear();
    directionKey = 0;
    secondActive = false;
}

DistanceEntry KEYINPUTHANDLER::GetEntry() const
{
    return {ReadNumber(firstNumber), directionKey, ReadNumber(secondNumber)};
}

void KEYINPUTHANDLER::BuildPromptText(MULTIFONT_UNICODE2D& out)
{
    std::u16string entry = firstNumber;
    if (secondActive) {
        entry += u' ';
        entry += DirectionWord(directionKey);
        entry += u' ';
        entry += secondNumber;
    }
    GetTextObject()->SetText(entry);
    out = prompt;
    if (!entry.empty())
        out.AppendText(GetFont(), entry);
}

void KEYINPUTHANDLER::BuildDisplayText()
{
    // The second number cannot begin before the first, so an empty first number means an empty
    // entry.
    if (firstNumber.empty())
        return;
    std::u16string shown = firstNumber;
    if (directionKey != 0) {
        shown += u' ';
        shown += DirectionWord(directionKey);
    }
    shown += secondNumber;
    prompt.AppendText(GetFont(), shown);
}

void KEYINPUTHANDLER::AppendToPrompt(char16_t mark, const FontRecord* markFont)
{
    if (firstNumber.empty())
        return;
    prompt.AppendText(GetFont(), firstNumber);
    prompt.AppendText(markFont, std::u16string(1, mark));
}
