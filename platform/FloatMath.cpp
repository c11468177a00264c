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

double Pow(double x, double y, plat::IUserInterface& ui)
{
    ChkOrdered(x, y);
    if (x < 0.0 && std::trunc(y) != y)
        return DomainError(ui, "pow");
    if (x == 0.0 && y < 0.0)
        RaiseZeroDivide();
    return Chk(std::pow(x, y));
}

double Log(double x, plat::IUserInterface& ui)
{
    if (std::isnan(x))
        RaiseInvalid();
    if (x < 0.0)
        return DomainError(ui, "log");
    if (x == 0.0)
        RaiseZeroDivide();
    return Chk(std::log(x));
}

} // namespace fp
