// The geometry of one tank: volume and mass at a level, and the level of a
// given height, volume or mass.
//
// All arithmetic is double precision, in the order written in each function;
// pi is the twelve-digit constant kPi, not the full double value.
//
// Worked example (checked by the tests): a horizontal tank, D = 2000 mm,
// L = 5000 mm, density 0.8 kg/L holds CalcVolume(1000) = 8901.179 L at half
// level and CalcVolume(2000) = 17802.358 L when full.
#pragma once

#include "TankData.h"

class CTankCalc {
public:
    static constexpr double kPi = 3.14159265359;
    static constexpr double kTolerance = 0.000001; // on F, litres or kilograms

    explicit CTankCalc(TankData data) : m_data(data) {}

    // Volume in litres of the liquid at level dLevel, given in the level unit
    // (the diameter's for a horizontal tank, the length's for a vertical one).
    double CalcVolume(double dLevel) const;
    // Mass in kilograms: CalcVolume(dLevel) * density * density factor.
    double CalcMass(double dLevel) const;
    // Level in millimetres of dValue, read by nKind: 0 a level in the level
    // unit, 1 a volume in g_VolumeFactor[nValueUnit], 2 a mass in g_MassFactor[nValueUnit].
    double CalcLevel(double dValue) const;

    const TankData& Data() const { return m_data; }

private:
    TankData m_data;
};

// The bisection of a horizontal tank's level search, with F evaluated once per
// halving. F(lo) and F(hi) are the values of earlier evaluations, which is what
// evaluating them anew gives since F is pure; the results are bit for bit those
// of evaluating all three every time. The search also ends where the interval
// can no longer shrink (tanks of about 2e9 litres and more), which the plain
// loop would never do.
//
// f is called as f(mid, lo, hi, depth), depth counting halvings from 0, so
// that a caller may reuse the value of a node that an earlier search evaluated.
// Returns the level in the diameter's unit (the midpoint of the last interval).
template <class F>
double BisectLevel(double hiStart, double target, double fLo, double fHi, F&& f)
{
    double lo = 0.0;
    double hi = hiStart;
    for (int depth = 0; fHi - fLo > CTankCalc::kTolerance; ++depth) {
        const double mid = (lo + hi) / 2;
        const double fMid = f(mid, lo, hi, depth);
        if (fMid > target) {
            if (hi == mid)
                break; // no progress possible
            hi = mid;
            fHi = fMid;
        } else {
            if (lo == mid)
                break;
            lo = mid;
            fLo = fMid;
        }
    }
    return (lo + hi) / 2;
}
