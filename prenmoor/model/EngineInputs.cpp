/*
 * Converts an engine record to the metres and absolute MPa of the cylinder model, passing ratios,
 * indices and steam temperature through unchanged.
 */
#include "EngineInputs.h"

#include "FloatMath.h"
#include "Units.h"

namespace prenmoor {

TEngineInputs EngineInputs(const shed::PrenmoorEngine& e, double cb, plat::IUserInterface& ui)
{
    using units::InchToMetre;
    TEngineInputs in;
    in.Name = shed::NameText(e.Name);
    in.Loco = e.Loco != 0;
    in.Cylinders = e.Nc;
    in.SteamLapM = e.Lap * InchToMetre;
    in.LeadM = e.Lead * InchToMetre;
    in.ExhaustLapM = e.Lex * InchToMetre;
    in.PortWidthM = e.Pw * InchToMetre;
    in.PortPerimeterM = e.Perim * InchToMetre;
    in.Cd = e.Cd;
    in.ClearanceRatio = e.Xicv;
    in.N = e.N;
    in.M = e.M;
    in.ConrodRatio = e.CS;
    // A gauge reading of 130.3 psi becomes (130.3 + 14.7) / 145 = 1 MPa.
    in.ChestMPa = units::PsigToMPa(e.Po);
    in.SteamTempC = e.Suptemp;
    in.BoreM = e.Dp * InchToMetre;
    in.StrokeM = e.Stroke * InchToMetre;
    // Area goes with the square of diameter, so a coefficient of 0.81 shrinks the diameter to 0.9
    // of itself.
    in.BlastOrificeM = in.Loco ? fp::Chk(fp::Sqrt(cb, ui) * e.Db * InchToMetre) : 0.0;
    in.WheelM = e.Wdia * InchToMetre;
    in.ExhaustMPa = units::PsigToMPa(e.Pex);
    return in;
}

} // namespace prenmoor
