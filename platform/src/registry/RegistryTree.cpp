/*
 * Holds the operations on a registry tree and converts it to and from the text kept in a hive
 * file. Writing walks the keys recursively and picks a readable form for a value only when reading
 * that form returns the same bytes; other values become hex. Reading goes line by line: a
 * bracketed path selects the current key, and the value lines after it are parsed by LineReader
 * and stored there. The two halves must be changed together, because a form the reader rejects
 * makes the whole hive unreadable. Lookups use lower-case names, while each entry keeps the
 * spelling it was given.
 */
#include "platform/src/registry/RegistryTree.h"

#include "platform/registry.h"
#include "platform/strings.h"

namespace platform {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// ---- writing ----------------------------------------------------------

void AppendEscapedUnit(std::string& out, char16_t unit) { out += FormatNarrow("\\u%04x", static_cast<unsigned>(unit)); }

// A quoted text: UTF-8, with \\, \" and \uXXXX for control characters and
// unpaired surrogates, so that every sequence of units comes back the same.
void AppendQuoted(std::string& out, std::u16string_view text)
{
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\\' || c == u'"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscapedUnit(out, c);
        } else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out += Utf16ToUtf8(text.substr(i, 2));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            AppendEscapedUnit(out, c);
        } else {
            out += Utf16ToUtf8(text.substr(i, 1));
        }
    }
    out += '"';
}

// Reads the bytes in little-endian order: 41 00 gives "A". An odd last byte would be dropped, so
// callers test for an even size first.
std::u16string UnitsOf(const std::vector<BYTE>& data)
{
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    return units;
}

// The inverse of UnitsOf(), low byte first whatever the host's byte order.
std::vector<BYTE> BytesOf(std::u16string_view units)
{
    std::vector<BYTE> data;
    data.reserve(units.size() * 2);
    for (char16_t c : units) {
        data.push_back(static_cast<BYTE>(c & 0xFF));
        data.push_back(static_cast<BYTE>(c >> 8));
    }
    return data;
}

// The texts of a REG_MULTI_SZ whose bytes are exactly what those texts give
// (each text and its terminator, then one more terminator); nullopt otherwise.
std::optional<std::vector<std::u16string>> CanonicalList(const std::vector<BYTE>& data)
{
    if (data.size() % 2 != 0 || data.size() < 2) {
        return std::nullopt;
    }
    std::u16string units = UnitsOf(data);
    if (units.back() != u'\0') {
        return std::nullopt;
    }
    std::vector<std::u16string> texts;
    std::size_t start = 0;
    // Stops at the final terminator. "a", 0, "b", 0, 0 has five units: start goes 0, 2, 4 and the
    // loop ends with both texts read.
    while (start + 1 < units.size()) {
        std::size_t end = units.find(u'\0', start);
        if (end == start) {
            return std::nullopt; // an empty text would end the list early
        }
        texts.emplace_back(units.substr(start, end - start));
        start = end + 1;
    }
    // Fails when the closing terminator is absent: "a", 0 leaves start at 2, and 3 is not 2. A
    // single zero unit is the valid empty list.
    return start + 1 == units.size() ? std::optional(texts) : std::nullopt;
}

// The text of a REG_SZ value with exactly one terminator, at its very end; nullopt otherwise.
// ParseValue() adds one terminator back, so these are the cases it can restore.
std::optional<std::u16string> CanonicalText(const std::vector<BYTE>& data)
{
    if (data.size() % 2 != 0 || data.size() < 2) {
        return std::nullopt;
    }
    std::u16string units = UnitsOf(data);
    // The first zero must be the last unit. This refuses both a missing terminator and one inside
    // the text.
    if (units.find(u'\0') != units.size() - 1) {
        return std::nullopt;
    }
    units.pop_back();
    return units;
}

void AppendHex(std::string& out, const std::vector<BYTE>& data)
{
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
}

// Writes one line per value. A readable form is used only if it is exact; a REG_SZ with data 41 00
// and no terminator falls through to "hex(1):41,00".
void AppendValue(std::string& out, const RegistryValue& value)
{
    if (value.name.empty()) {
        out += '@';
    } else {
        AppendQuoted(out, value.name);
    }
    out += '=';
    if (value.type == REG_SZ) {
        if (auto text = CanonicalText(value.data)) {
            out += "sz:";
            AppendQuoted(out, *text);
            out += '\n';
            return;
        }
    } else if (value.type == REG_MULTI_SZ) {
        if (auto texts = CanonicalList(value.data)) {
            out += "multi_sz:";
            for (std::size_t i = 0; i < texts->size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                AppendQuoted(out, (*texts)[i]);
            }
            out += '\n';
            return;
        }
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        // The bytes are little-endian, so 2A 01 00 00 is written as dword:0000012a. The top byte
        // is widened first, because shifting it as an int could reach the sign bit.
        DWORD number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                       (static_cast<DWORD>(value.data[3]) << 24);
        out += FormatNarrow("dword:%08x\n", number);
        return;
    }
    // Any other type, or data that the readable forms would not give back byte for byte.
    out += FormatNarrow("hex(%x):", value.type);
    AppendHex(out, value.data);
    out += '\n';
}

void AppendKey(std::string& out, const RegistryKey& key, const std::string& path)
{
    // The root has an empty path and gets its "[]" heading only when it has values. Other keys are
    // written even when empty, or they would vanish on the next load.
    if (!path.empty() || !key.values.empty()) {
        out += "\n[" + path + "]\n";
        // Values come before subkeys, since a value line belongs to the last heading above it.
        for (const auto& [lower, value] : key.values) {
            AppendValue(out, value);
        }
    }
    for (const auto& [lower, child] : key.subkeys) {
        AppendKey(out, child, path.empty() ? Utf16ToUtf8(child.name) : path + "\\" + Utf16ToUtf8(child.name));
    }
}

// ---- reading ----------------------------------------------------------

class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    bool AtEnd() const { return pos_ >= line_.size(); }
    bool Take(char c)
    {
        if (pos_ < line_.size() && line_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Take(std::string_view word)
    {
        if (line_.substr(pos_, word.size()) == word) {
            pos_ += word.size();
            return true;
        }
        return false;
    }
    std::optional<std::u16string> Quoted();
    std::optional<DWORD> HexNumber(std::size_t maxDigits);
    std::optional<std::vector<BYTE>> HexBytes();

private:
    // Only a view, so the text must outlive the reader.
    std::string_view line_;
    std::size_t pos_ = 0;
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<DWORD> LineReader::HexNumber(std::size_t maxDigits)
{
    std::uint64_t number = 0;
    std::size_t digits = 0;
    while (pos_ < line_.size() && HexDigit(line_[pos_]) >= 0 && digits < maxDigits) {
        number = number * 16 + static_cast<std::uint64_t>(HexDigit(line_[pos_++]));
        ++digits;
    }
    return digits == 0 ? std::nullopt : std::optional(static_cast<DWORD>(number));
}

std::optional<std::vector<BYTE>> LineReader::HexBytes()
{
    std::vector<BYTE> bytes;
    // Nothing after the colon is a value without data, as AppendHex() writes it.
    if (AtEnd()) {
        return bytes;
    }
    do {
        std::size_t start = pos_;
        auto byte = HexNumber(2);
        // Each byte needs two digits, and a comma must be followed by another byte, so "0a,f" and
        // "0a," are both refused.
        if (!byte || pos_ - start != 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<BYTE>(*byte));
    } while (Take(','));
    return bytes;
}

// Undoes AppendQuoted(). Plain text is gathered as a run and converted in one piece, because
// converting single bytes would break multi-byte UTF-8 characters. For a\"b the runs are "a" and
// "b", with the quote added between them.
std::optional<std::u16string> LineReader::Quoted()
{
    if (!Take('"')) {
        return std::nullopt;
    }
    std::u16string text;
    std::size_t run = pos_; // start of the plain UTF-8 run not yet converted
    auto flush = [&] { text += Utf8ToUtf16(line_.substr(run, pos_ - run)); };
    while (pos_ < line_.size()) {
        char c = line_[pos_];
        if (c == '"') {
            flush();
            ++pos_;
            return text;
        }
        if (c != '\\') {
            ++pos_;
            continue;
        }
        flush();
        ++pos_;
        if (Take('\\')) {
            text += u'\\';
        } else if (Take('"')) {
            text += u'"';
        } else if (Take('u')) {
            std::size_t start = pos_;
            auto unit = HexNumber(4);
            if (!unit || pos_ - start != 4) {
                return std::nullopt;
            }
            // Stored as a bare unit without a surrogate check, which is how an unpaired surrogate
            // survives saving and loading.
            text += static_cast<char16_t>(*unit);
        } else {
            return std::nullopt;
        }
        // The next run starts after the escape, so its characters are not copied a second time.
        run = pos_;
    }
    return std::nullopt; // no closing quote
}

std::optional<std::vector<std::u16string>> SplitKeyPath(std::string_view path)
{
    std::vector<std::u16string> parts;
    std::u16string text = Utf8ToUtf16(path);
    std::size_t start = 0;
    // The "<=" lets a trailing backslash produce an empty last part, which is then refused. An
    // empty path skips the loop and means the root.
    while (!text.empty() && start <= text.size()) {
        std::size_t end = std::min(text.find(u'\\', start), text.size());
        std::u16string part = text.substr(start, end - start);
        if (!IsValidKeyName(part) || parts.size() == MaxKeyDepth) {
            return std::nullopt;
        }
        parts.push_back(std::move(part));
        start = end + 1;
    }
    return parts;
}

// Parses one value line in the forms AppendValue() writes; a failure anywhere gives nullopt. "@"
// stands for the empty name.
std::optional<RegistryValue> ParseValue(std::string_view line)
{
    LineReader reader(line);
    RegistryValue value;
    if (!reader.Take('@')) {
        auto name = reader.Quoted();
        if (!name) {
            return std::nullopt;
        }
        value.name = *name;
    }
    if (!reader.Take('=')) {
        return std::nullopt;
    }
    if (reader.Take("sz:")) {
        auto text = reader.Quoted();
        if (!text) {
            return std::nullopt;
        }
        value.type = REG_SZ;
        // Puts back the terminator that CanonicalText() removed.
        value.data = BytesOf(std::u16string(*text) + u'\0');
    } else if (reader.Take("multi_sz:")) {
        std::u16string units;
        if (!reader.AtEnd()) {
            do {
                auto text = reader.Quoted();
                // An empty text is refused because its terminator would read as the end of the
                // list.
                if (!text || text->empty()) {
                    return std::nullopt;
                }
                units += *text + u'\0';
            } while (reader.Take(','));
        }
        value.type = REG_MULTI_SZ;
        // Adds the list's closing terminator. With no texts this leaves a single zero unit, two
        // bytes, which is the empty list CanonicalList() accepts.
        value.data = BytesOf(units + u'\0');
    } else if (reader.Take("dword:")) {
        auto number = reader.HexNumber(8);
        if (!number) {
            return std::nullopt;
        }
        value.type = REG_DWORD;
        value.data = {static_cast<BYTE>(*number), static_cast<BYTE>(*number >> 8), static_cast<BYTE>(*number >> 16),
                      static_cast<BYTE>(*number >> 24)};
    } else if (reader.Take("hex(")) {
        auto type = reader.HexNumber(10);
        auto bytes = type && reader.Take("):") ? reader.HexBytes() : std::nullopt;
        if (!bytes) {
            return std::nullopt;
        }
        value.type = *type;
        value.data = std::move(*bytes);
    } else {
        return std::nullopt;
    }
    // Anything left over on the line makes the value invalid.
    return reader.AtEnd() ? std::optional(std::move(value)) : std::nullopt;
}

} // namespace

// The rule for one key name: 1 to 255 UTF-16 units, no control characters, no backslash and no
// unpaired surrogate. AppendKey() writes names without escaping, so a line break or backslash in
// one would change the structure of the file.
bool IsValidKeyName(std::u16string_view name)
{
    if (name.empty() || name.size() > 255) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c < 0x20 || c == 0x7F || c == u'\\') {
            return false;
        }
        if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// An empty path returns this key itself. A missing part gives nullptr and nothing is added.
RegistryKey* RegistryKey::Find(const std::vector<std::u16string>& path)
{
    RegistryKey* key = this;
    for (const auto& part : path) {
        auto found = key->subkeys.find(ToLowerText(part));
        if (found == key->subkeys.end()) {
            return nullptr;
        }
        key = &found->second;
    }
    return key;
}

// Adds each missing key on the way. It checks neither names nor depth; callers do that first.
RegistryKey& RegistryKey::Make(const std::vector<std::u16string>& path, bool& created)
{
    RegistryKey* key = this;
    created = false;
    for (const auto& part : path) {
        auto [it, isNew] = key->subkeys.try_emplace(ToLowerText(part));
        if (isNew) {
            it->second.name = part;
        }
        // Holds the result for the last part, which is enough: a new parent has no children, so if
        // the last key existed, all above it did too.
        created = isNew;
        key = &it->second;
    }
    return *key;
}

std::string WriteHiveText(const RegistryKey& root, std::u16string_view hiveName)
{
    std::string out = "; Velumar device registry: " + Utf16ToUtf8(hiveName) + "\n";
    // Both heading lines start with ";", which ReadHiveText() skips. Comments added by hand are
    // likewise skipped and are gone after the next save.
    out += "; [key path], then \"name\"=sz:\"text\" | multi_sz:\"a\",\"b\" | dword:hex | hex(type):bytes; @ is the default value\n";
    AppendKey(out, root, "");
    return out;
}

// Gives a whole tree or none: the first bad line fills fault with its number and ends the reading.
// Empty text is a valid, empty hive.
std::optional<RegistryKey> ReadHiveText(std::string_view text, std::string& fault)
{
    RegistryKey root;
    RegistryKey* current = nullptr;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line is read even without a line break after it.
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line[0] == ';') {
            continue;
        }
        // Only the first and last characters are tested, so a name may contain brackets: "[a]b]"
        // is the key "a]b".
        if (line[0] == '[' && line.back() == ']') {
            auto path = SplitKeyPath(line.substr(1, line.size() - 2));
            if (!path) {
                fault = FormatNarrow("line %zu: bad key name or key too deep", lineNumber);
                return std::nullopt;
            }
            bool created = false;
            // A path that appears twice selects the same key again, and the later values join the
            // earlier ones.
            current = &root.Make(*path, created);
            continue;
        }
        auto value = current ? ParseValue(line) : std::nullopt;
        if (!value) {
            fault = FormatNarrow("line %zu: %s", lineNumber, current ? "bad value" : "value outside a key");
            return std::nullopt;
        }
        // When a name is repeated within a key, in whatever letter case, the later line wins.
        current->values[ToLowerText(value->name)] = std::move(*value);
    }
    return root;
}

} // namespace platform
