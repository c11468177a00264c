// Properties of water and steam by the industrial formulation IAPWS-IF97:
// the saturation-pressure equation (region 4), the Gibbs equations of the
// liquid (region 1) and the vapour (region 2), and the Helmholtz equation of
// the near-critical region (region 3). Used to generate the saturated-steam
// table BINPSTM.BIN; the program itself only reads that table.
//
// Units: pressure MPa (absolute), temperature K, density kg/m3, specific
// volume m3/kg, enthalpy and internal energy kJ/kg, entropy and heat capacity
// kJ/(kg K), speed of sound m/s.
#pragma once

namespace if97 {

inline constexpr double R = 0.461526; // specific gas constant, kJ/(kg K)
inline constexpr double Tc = 647.096; // critical temperature, K
inline constexpr double pc = 22.064;  // critical pressure, MPa
inline constexpr double rhoc = 322.0; // critical density, kg/m3
inline constexpr double T13 = 623.15; // upper temperature of region 1, K

struct State {
    double p = 0;  // MPa
    double T = 0;  // K
    double v = 0;  // m3/kg
    double h = 0;  // kJ/kg
    double s = 0;  // kJ/(kg K)
    double u = 0;  // kJ/kg
    double cp = 0; // kJ/(kg K)
    double w = 0;  // m/s
};

// Region 4: saturation pressure for 273.15 K <= T <= Tc and its inverse.
double SaturationPressure(double T);
double SaturationTemperature(double p);

// Region 1 (liquid) and region 2 (vapour) at pressure and temperature.
State Region1(double p, double T);
State Region2(double p, double T);

// Region 3 at density and temperature; Region3Pressure is the pressure alone.
State Region3(double rho, double T);
double Region3Pressure(double rho, double T);

struct Saturation {
    State liquid;
    State vapour;
};

// Saturated liquid and vapour in region 3 (623.15 K <= T < Tc): the two
// densities on the isotherm at which the region-3 pressure equals the
// saturation pressure of region 4, the liquid one found from the dense side
// and the vapour one from the dilute side.
Saturation Region3Saturation(double T);

// Saturated liquid and vapour for 273.15 K <= T < Tc: regions 1 and 2 at the
// saturation pressure up to 623.15 K, region 3 above.
Saturation SaturationAt(double T);

} // namespace if97
