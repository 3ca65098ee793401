// The soak's log: every action it took, one a line, with everything needed
// to take it again without the random generator (screen points, keys,
// commands, file names, answers), so that a run can be played back action
// by action and cut down to the few actions that matter.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One action: its kind ("tap", "key", "saveas", ...) and its arguments.
struct Action {
    std::string kind;
    std::vector<std::string> arguments;

    // The argument at the index as a number; 0 when it is missing or not one.
    long Number(std::size_t index) const;
    const std::string& Text(std::size_t index) const;
    bool operator==(const Action&) const = default;
};

// The action as a log line: kind and arguments separated by tabs, each
// tab, line break and backslash within them escaped.
std::string FormatAction(const Action& action);
// The action of a log line; none for a blank line or a comment ("#...").
std::optional<Action> ParseAction(std::string_view line);
std::string Describe(const Action& action);

class SoakLogWriter {
public:
    // Starts the log with comments naming the seed; false through Good()
    // when the file cannot be written.
    SoakLogWriter(const std::filesystem::path& path, std::uint64_t seed);
    bool Good() const { return static_cast<bool>(out_); }
    // Written through at once: a log outlives the soak that writes it.
    void Write(const Action& action);
    void Comment(std::string_view text);

private:
    std::ofstream out_;
};

// The seed a log names, and its actions in order.
struct SoakLog {
    std::uint64_t seed = 0;
    std::vector<Action> actions;
};

// None when the file cannot be read.
std::optional<SoakLog> ReadSoakLog(const std::filesystem::path& path);
