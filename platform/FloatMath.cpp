/*
 * Faults leave here as thrown exceptions, while a domain error shows its box and returns
 * not-a-number to the calculation.
 */
#include "FloatMath.h"

#include <string>

namespace fp {

void RaiseInvalid() { throw plat::EInvalidOp(); }
void RaiseZeroDivide() { throw plat::EZeroDivide(); }
void RaiseOverflow() { throw plat::EOverflow(); }

double DomainError(plat::IUserInterface& ui, const char* function)
{
    ui.MathErrorBox(std::string(function) + ": DOMAIN error");
    return NaN;
}

double Log(double x, plat::IUserInterface&)
{
    if (std::isnan(x))
        RaiseInvalid();
    // Minus zero is not below 0.0, so it passes on and counts as a division by zero.
    if (x < 0.0)
        RaiseInvalid();
    if (x == 0.0)
        RaiseZeroDivide();
    return Chk(std::log(x));
}

} // namespace fp
