// The table algorithm exactly as first written down: the level search
// evaluates F(mid), F(lo) and F(hi) on every halving, and each row is printed
// with its own fprintf call. Tests check the fast paths against it bit for
// bit; the benchmarks measure against it.
#pragma once

#include "TankTable.h"

#include <cstdio>

namespace literal {

inline double Bisect(const CTankCalc& calc, double t, bool mass)
{
    const auto F = [&](double h) { return mass ? calc.CalcMass(h) : calc.CalcVolume(h); };
    const TankData& d = calc.Data();
    double lo = 0;
    double hi = d.dDiameter;
    double flo = F(lo);
    double fhi = F(hi);
    while (fhi - flo > 0.000001) {
        const double mid = (lo + hi) / 2;
        if (F(mid) > t)
            hi = mid;
        else
            lo = mid;
        flo = F(lo);
        fhi = F(hi);
    }
    return (lo + hi) / 2 * g_DiameterFactor[d.nDiameterUnit];
}

// CalcLevel with the three-evaluation search (ordinary tanks only: it never
// ends where the interval stops shrinking).
inline double CalcLevel(const CTankCalc& calc, double v)
{
    const TankData& d = calc.Data();
    if (d.bHorizontal && d.nKind == kKindVolume)
        return Bisect(calc, v * g_VolumeFactor[d.nValueUnit], false);
    if (d.bHorizontal && d.nKind == kKindMass)
        return Bisect(calc, v * g_MassFactor[d.nValueUnit], true);
    return calc.CalcLevel(v);
}

inline TableRow Row(const CTankCalc& calc, double v, double f)
{
    TableRow row;
    row.dLevel = CalcLevel(calc, v);
    row.dVolume = calc.CalcVolume(row.dLevel / f);
    row.dMass = calc.CalcMass(row.dLevel / f);
    return row;
}

// The rows of the export, one fprintf per row, as the first version wrote them.
inline void WriteRows(std::FILE* fp, const CTankCalc& calc, const TablePlan& plan)
{
    bool newLine = true;
    for (double v = 0.0; v <= plan.dLimit; v = v + plan.dIncrement) {
        if (newLine)
            std::fprintf(fp, "\r\n");
        const TableRow r = Row(calc, v, plan.dLevelFactor);
        std::fprintf(fp, "%10.2f  %10.2f  %10.2f  ", r.dLevel, r.dVolume, r.dMass);
        newLine = !newLine;
    }
}

} // namespace literal
