#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vantorel::bench {

inline void report(const char* name, double value, const char* unit)
{
    std::printf("%s %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

double milliseconds(auto&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The median of what `measure` answers in `runs` calls.
double median(int runs, auto&& measure)
{
    std::vector<double> values(runs);
    std::ranges::generate(values, measure);
    return median(std::move(values));
}

} // namespace vantorel::bench
