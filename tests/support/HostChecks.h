// Checks for a host routine run in a process of its own: each fault found
// is printed and counted, and the routine exits with the count, which the
// test that started it expects to be 0.
#pragma once

#include <cstdio>
#include <string>

inline int& HostFailures()
{
    static int failures = 0;
    return failures;
}

#define HOST_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: host found wrong: %s\n", __FILE__, __LINE__, #condition); \
            ++HostFailures();                                                                      \
        }                                                                                          \
    } while (false)

inline void Expect(bool same, const std::string& what)
{
    if (!same) {
        std::fprintf(stderr, "host found wrong: %s\n", what.c_str());
        ++HostFailures();
    }
}
