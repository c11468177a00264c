#include "FloatMath.h"

#include <string>

#if defined(__GLIBC__)
#include <dlfcn.h>
#endif

namespace fp {

void RaiseInvalid() { throw plat::EInvalidOp(); }
void RaiseZeroDivide() { throw plat::EZeroDivide(); }
void RaiseOverflow() { throw plat::EOverflow(); }

double DomainError(plat::IUserInterface& ui, const char* function)
{
    ui.MathErrorBox(std::string(function) + ": DOMAIN error");
    return NaN;
}

double Pow(double x, double y, plat::IUserInterface&)
{
    ChkOrdered(x, y);
    if (x < 0.0 && std::trunc(y) != y)
        RaiseInvalid(); // no real result
    if (x == 0.0 && y < 0.0)
        RaiseZeroDivide();
    return Chk(std::pow(x, y));
}

double Log(double x, plat::IUserInterface&)
{
    if (std::isnan(x))
        RaiseInvalid();
    if (x < 0.0)
        RaiseInvalid();
    if (x == 0.0)
        RaiseZeroDivide();
    return Chk(std::log(x));
}

} // namespace fp

namespace fp {

namespace {

double LibraryPow(double x, double y) { return std::pow(x, y); }

// The GNU C library keeps its pow without the errno wrapper as
// __pow_finite (version GLIBC_2.15). It is taken only when it is found and
// gives std::pow's results on a spread of arguments.
PowFunction FindRawPow()
{
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
    if (void* f = dlvsym(RTLD_DEFAULT, "__pow_finite", "GLIBC_2.15")) {
        const auto candidate = reinterpret_cast<PowFunction>(f);
        const double bases[] = {1e-300, 0.0123, 0.1, 0.5280163, 0.9999999, 1.0, 1.0000001, 1.7, 3.14159, 1e5};
        const double powers[] = {-0.25, -0.2, 0.115384615, 0.5, 1.5384615384615385, 1.7692307692307692, 2.0, 3.3};
        bool same = true;
        for (double x : bases)
            for (double y : powers) {
                const double a = candidate(x, y), b = std::pow(x, y);
                if (!(a == b || (std::isnan(a) && std::isnan(b))))
                    same = false;
            }
        if (same)
            return candidate;
    }
#endif
    return &LibraryPow;
}

} // namespace

const PowFunction RawPow = FindRawPow();

} // namespace fp
