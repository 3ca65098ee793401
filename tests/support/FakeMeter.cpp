/*
 * Plays the meter's side of a serial line on a thread of its own. Run collects bytes from the
 * terminal and cuts them into commands at carriage returns, and Answer logs each command and sends
 * the scripted reply. The mutex covers script, log and sending, so pushed bytes and replies do not
 * mix.
 */
#include "tests/support/FakeMeter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>

FakeMeter::FakeMeter(const WCHAR* port)
{
    terminal_.MapPort(port);
    thread_ = std::thread([this] { Run(); });
}

FakeMeter::~FakeMeter()
{
    stop_ = true;
    thread_.join();
}

void FakeMeter::Script(const std::string& command, std::vector<std::string> replies)
{
    std::lock_guard lock(mutex_);
    script_[command] = std::move(replies);
    // Scripting a command again starts its replies from the first.
    asked_[command] = 0;
}

void FakeMeter::Push(std::string_view bytes)
{
    std::lock_guard lock(mutex_);
    terminal_.Send(bytes);
}

std::vector<std::string> FakeMeter::Commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

void FakeMeter::Run()
{
    std::string pending;
    while (!stop_) {
        pollfd entry{terminal_.MasterFd(), POLLIN, 0};
        // The 20 ms limit lets the loop notice stop_ on a silent line.
        if (::poll(&entry, 1, 20) <= 0 || !(entry.revents & POLLIN)) {
            continue;
        }
        char buffer[256];
        const ssize_t n = ::read(terminal_.MasterFd(), buffer, sizeof buffer);
        if (n <= 0) {
            continue;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        // An unfinished command stays in pending until its carriage return arrives.
        for (std::size_t end; (end = pending.find('\r')) != std::string::npos;) {
            Answer(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

void FakeMeter::Answer(const std::string& command)
{
    std::lock_guard lock(mutex_);
    commands_.push_back(command);
    const auto found = script_.find(command);
    if (found == script_.end() || found->second.empty()) {
        return;
    }
    std::size_t& asked = asked_[command];
    // With two replies, the indexes used are 0, 1, 1 and so on.
    terminal_.Send(found->second[std::min(asked, found->second.size() - 1)]);
    ++asked;
}
