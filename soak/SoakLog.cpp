/*
 * Turns actions into tab-separated log lines and back. Escaping keeps tabs and line breaks inside
 * a field apart from those that separate fields and lines. The writer puts the seed and free
 * remarks on lines starting with '#', which ParseAction passes over, so ReadSoakLog picks the seed
 * out before it hands a line on.
 */
#include "soak/SoakLog.h"

#include <charconv>

namespace {

constexpr std::string_view SeedComment = "# seed ";

// One pass over the text, so the backslashes it adds are not escaped again. The backslash itself
// must be escaped, or a typed backslash followed by t would be read back as a tab.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string Unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        // Covers the doubled backslash, and any unknown escape, which just loses its backslash.
        default: out += text[i]; break;
        }
    }
    return out;
}

} // namespace

long Action::Number(std::size_t index) const
{
    long value = 0;
    if (index < arguments.size()) {
        const std::string& text = arguments[index];
        // from_chars leaves the value at 0 when no number is found or it is out of range. It stops
        // at the first other character, so "12px" gives 12.
        std::from_chars(text.data(), text.data() + text.size(), value);
    }
    return value;
}

const std::string& Action::Text(std::size_t index) const
{
    // Static, so that the reference returned for a missing argument stays valid after the call.
    static const std::string none;
    return index < arguments.size() ? arguments[index] : none;
}

std::string FormatAction(const Action& action)
{
    std::string line = Escaped(action.kind);
    for (const std::string& argument : action.arguments)
        line += '\t' + Escaped(argument);
    return line;
}

std::optional<Action> ParseAction(std::string_view line)
{
    // A log saved with CRLF line ends leaves this behind. A carriage return belonging to an
    // argument is escaped, so none is lost here.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    Action action;
    bool first = true;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // Split first, unescaped after: an escaped tab must not be taken for a separator. "tap",
        // tab, "10", tab gives the kind "tap" and the arguments "10" and "", so empty arguments
        // keep their place.
        std::string field = Unescaped(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (first)
            action.kind = std::move(field);
        else
            action.arguments.push_back(std::move(field));
        first = false;
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return action;
}

std::string Describe(const Action& action)
{
    std::string text = action.kind;
    for (const std::string& argument : action.arguments)
        text += ' ' + Escaped(argument);
    return text;
}

SoakLogWriter::SoakLogWriter(const std::filesystem::path& path, std::uint64_t seed) : out_(path, std::ios::trunc)
{
    out_ << "# velumar soak log: one action a line, kind and arguments separated by tabs\n"
         << SeedComment << seed << '\n'
         << std::flush;
}

void SoakLogWriter::Write(const Action& action) { out_ << FormatAction(action) << '\n' << std::flush; }

void SoakLogWriter::Comment(std::string_view text)
{
    // Each line of the text gets its own '#', or its later lines would be read back as actions. An
    // empty text still writes one comment line, since start may equal the size.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out_ << "# " << text.substr(start, end - start) << '\n';
        start = end + 1;
    }
    out_ << std::flush;
}

std::optional<SoakLog> ReadSoakLog(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    SoakLog log;
    for (std::string line; std::getline(in, line);) {
        // Must come before ParseAction, which drops this line as a comment. An unreadable number
        // leaves the seed at 0.
        if (line.starts_with(SeedComment)) {
            const std::string_view digits = std::string_view(line).substr(SeedComment.size());
            std::from_chars(digits.data(), digits.data() + digits.size(), log.seed);
        } else if (std::optional<Action> action = ParseAction(line)) {
            log.actions.push_back(std::move(*action));
        }
    }
    return log;
}
