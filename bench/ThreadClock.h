// The processor time of the calling thread as a clock: figures taken on a
// busy machine, where other processes take the processor away, stay
// comparable within a run.
#pragma once

#include <time.h>

#include <chrono>

struct ThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept
    {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
    }
};

inline double Seconds(std::chrono::nanoseconds d) { return std::chrono::duration<double>(d).count(); }
