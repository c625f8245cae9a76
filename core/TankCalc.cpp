#include "TankCalc.h"

#include <algorithm>
#include <cmath>

double CTankCalc::CalcVolume(double dLevel) const
{
    const double D = m_data.dDiameter;
    const double L = m_data.dLength;
    const double fd = g_DiameterFactor[m_data.nDiameterUnit];
    const double fl = g_LengthFactor[m_data.nLengthUnit];
    double h = dLevel;

    if (!m_data.bHorizontal)
        return kPi * D * fd * D * fd * h * fl / 4 / 1000000;

    // Outside 0..D the arc cosine and the square root leave their domains: a
    // level below the bottom holds nothing, a level above the top a full tank.
    if (D > 0)
        h = std::clamp(h, 0.0, D);

    // Two heads: half the liquid of a sphere of diameter D at depth h, in mm3.
    const double A = D * fd * h * fd * h * fd / 2;
    const double B = h * fd * h * fd * h * fd / 3;
    const double heads = (0.5 * kPi) * (A - B);
    // Circular segment of depth h times the cylinder's length.
    const double R2 = D * fd * D * fd / 4;
    double V = std::acos(1 - 2 * h / D) * R2 * L * fl + heads;
    const double T = std::sqrt(h * D - h * h) * fd * (D / 2 - h) * fd * L * fl;
    V = V - T;
    return V / 1000000;
}

double CTankCalc::CalcMass(double dLevel) const
{
    return CalcVolume(dLevel) * m_data.dDensity * g_DensityFactor[m_data.nDensityUnit];
}

double CTankCalc::CalcLevel(double dValue) const
{
    const double D = m_data.dDiameter;
    const double fd = g_DiameterFactor[m_data.nDiameterUnit];
    const double fl = g_LengthFactor[m_data.nLengthUnit];

    switch (m_data.nKind) {
    case kKindHeight:
        return m_data.bHorizontal ? dValue * fd : dValue * fl;
    case kKindVolume: {
        const double t = dValue * g_VolumeFactor[m_data.nValueUnit];
        if (!m_data.bHorizontal)
            return (t * 4000000 / kPi / D / D) / fd / fd;
        const auto f = [this](double h, double, double, int) { return CalcVolume(h); };
        return BisectLevel(D, t, CalcVolume(0.0), CalcVolume(D), f) * fd;
    }
    case kKindMass: {
        const double t = dValue * g_MassFactor[m_data.nValueUnit];
        if (!m_data.bHorizontal) {
            const double tv = t / m_data.dDensity / g_DensityFactor[m_data.nDensityUnit];
            return (tv * 4000000 / kPi / D / D) / fd / fd;
        }
        const auto f = [this](double h, double, double, int) { return CalcMass(h); };
        return BisectLevel(D, t, CalcMass(0.0), CalcMass(D), f) * fd;
    }
    default:
        // Callers check the kind before they build a calculator.
        return 0.0;
    }
}
