// velumar-soak: the running program under random use for a while, its
// results checked (Soak.h). scripts/soak builds and runs it.
//   velumar-soak --work DIR [--seconds N] [--seed S] [--formats vn3,vn2,pvn]
//   velumar-soak --work DIR --replay LOG
// --formats names the formats the round trips go through (all three by
// default), to look past a fault that is known.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "soak/Chooser.h"
#include "soak/Soak.h"

namespace {

bool Number(std::string_view text, std::uint64_t& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> Split(std::string_view list)
{
    std::vector<std::string> items;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        items.emplace_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

int Usage()
{
    std::cerr << "usage: velumar-soak --work DIR [--seconds N] [--seed S] [--formats vn3,vn2,pvn]\n"
                 "       velumar-soak --work DIR --replay LOG\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::filesystem::path work;
    std::filesystem::path replay;
    std::vector<std::string> formats;
    std::uint64_t seconds = 300;
    std::uint64_t seed = 0;
    bool seeded = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        const std::string_view value = argv[i + 1];
        if (option == "--work")
            work = value;
        else if (option == "--replay")
            replay = value;
        else if (option == "--formats")
            formats = Split(value);
        else if (option == "--seconds" && Number(value, seconds))
            continue;
        else if (option == "--seed" && Number(value, seed))
            seeded = true;
        else
            return Usage();
    }
    if (work.empty() || argc % 2 == 0)
        return Usage();
    std::filesystem::create_directories(work);
    Soak soak(work);
    if (!formats.empty())
        soak.KeepFormats(formats);
    if (!replay.empty())
        return soak.Replay(replay);
    return soak.Run(std::chrono::seconds(seconds), seeded ? seed : FreshSeed());
}
