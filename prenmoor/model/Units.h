// The calculator's units and the conversions from the form's: lengths in
// metres, pressures in MPa absolute, angles in radians, pi taken as 3.14159.
#pragma once

namespace prenmoor::units {

inline constexpr double Pi = 3.14159;
inline constexpr double InvPi = 0.31831015504887655; // 1 / 3.14159, as the flow terms use it
inline constexpr double InchToMetre = 1 / 39.37;     // 0.025400050800101603, not 0.0254
inline constexpr double CrankDegree = Pi / 180;      // one crank step, rad

// Gauge psi to absolute MPa.
inline double PsigToMPa(double psig) { return (psig + 14.7) / 145; }
// Absolute MPa to gauge psi.
inline double MPaToPsig(double mpa) { return (mpa - 0.1013) * 145; }

} // namespace prenmoor::units
