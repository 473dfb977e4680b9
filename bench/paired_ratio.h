// The benchmarks' ratio of two sides measured in turns: each round times side A, then side B, right after
// each other, so that load from other programs drifts over both alike; the figure is the median of the
// rounds' ratios B/A.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

struct PairedRatio
{
    double median = 0;           // median of the rounds' ratios B/A
    std::vector<double> a, b;    // each round's figures, in the order measured
};

// Runs rounds rounds of a() then b(); each returns its own figure (milliseconds, bytes, ...).
inline PairedRatio MeasureInTurns(int rounds, const std::function<double()>& a, const std::function<double()>& b)
{
    PairedRatio result;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const double figureA = a();
        const double figureB = b();
        result.a.push_back(figureA);
        result.b.push_back(figureB);
        ratios.push_back(figureB / std::max(figureA, 1e-9));
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    result.median = n == 0 ? 0 : (n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2);
    return result;
}
