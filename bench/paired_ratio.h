// The benchmarks' ratio of two sides measured in turns: each round times side A, then side B, right after
// each other, so that load from other programs drifts over both alike; the figure is the median of the
// rounds' ratios B/A.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

struct PairedRatio
{
    double median = 0;         // median of the rounds' ratios B/A
    std::vector<double> a, b;  // each round's figures, in the order measured
};

// Runs rounds rounds of a() then b() (with alternate, b() then a() in every second round); each returns
// its own figure (milliseconds, bytes, ...).
inline PairedRatio MeasurePairs(int rounds, const std::function<double()>& a, const std::function<double()>& b,
                                bool alternate)
{
    PairedRatio result;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round)
    {
        double figureA = 0, figureB = 0;
        if (alternate && round % 2 == 1)
        {
            figureB = b();
            figureA = a();
        }
        else
        {
            figureA = a();
            figureB = b();
        }
        result.a.push_back(figureA);
        result.b.push_back(figureB);
        ratios.push_back(figureB / std::max(figureA, 1e-9));
    }
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    result.median = n == 0 ? 0 : (n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2);
    return result;
}

// Runs rounds rounds of a() then b().
inline PairedRatio MeasureInTurns(int rounds, const std::function<double()>& a, const std::function<double()>& b)
{
    return MeasurePairs(rounds, a, b, false);
}

// The same with the order of each pair changing from round to round (A then B, then B then A, ...), for
// sides that leave the machine busy after them (writing back what they planted or deleted), so that
// neither side always runs second; the figures and ratios are still B's over A's.
inline PairedRatio MeasureInBalancedTurns(int rounds, const std::function<double()>& a,
                                          const std::function<double()>& b)
{
    return MeasurePairs(rounds, a, b, true);
}
