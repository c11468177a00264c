// Floating-point faults, raised explicitly.
//
// Both programs treat an operation that would give not-a-number or an
// infinity, and any comparison that meets not-a-number, as a fault that
// abandons the running handler (EInvalidOp, EZeroDivide, EOverflow). The
// calculation code therefore divides with Div, compares with Lt/Le/Gt/Ge/Eq/Ne,
// passes results that may overflow through Chk, and takes square roots and
// inverse sines and cosines through Sqrt/ArcSin/ArcCos. Those three first show
// the math-error box ("sqrt: DOMAIN error") for an argument outside their
// domain and yield not-a-number, which the next comparison or check turns
// into EInvalidOp. These checks do not depend on the compiler's treatment of
// the floating-point environment, so they hold in optimised builds.
#pragma once

#include "Errors.h"
#include "UserInterface.h"

#include <cmath>
#include <limits>

namespace fp {

inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

[[noreturn]] void RaiseInvalid();
[[noreturn]] void RaiseZeroDivide();
[[noreturn]] void RaiseOverflow();

// A value that is not finite stops the calculation here.
inline double Chk(double x)
{
    if (std::isnan(x)) [[unlikely]]
        RaiseInvalid();
    if (std::isinf(x)) [[unlikely]]
        RaiseOverflow();
    return x;
}

inline double Div(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) [[unlikely]]
        RaiseInvalid();
    if (b == 0.0) [[unlikely]] {
        if (a == 0.0 || std::isinf(a))
            RaiseInvalid(); // 0/0 is an invalid operation, not a division by zero
        RaiseZeroDivide();
    }
    return Chk(a / b);
}

// Comparisons that fault on not-a-number.
inline void ChkOrdered(double a, double b)
{
    if (std::isnan(a) || std::isnan(b)) [[unlikely]]
        RaiseInvalid();
}
inline bool Lt(double a, double b)
{
    ChkOrdered(a, b);
    return a < b;
}
inline bool Le(double a, double b)
{
    ChkOrdered(a, b);
    return a <= b;
}
inline bool Gt(double a, double b)
{
    ChkOrdered(a, b);
    return a > b;
}
inline bool Ge(double a, double b)
{
    ChkOrdered(a, b);
    return a >= b;
}
inline bool Eq(double a, double b)
{
    ChkOrdered(a, b);
    return a == b;
}
inline bool Ne(double a, double b)
{
    ChkOrdered(a, b);
    return a != b;
}

// Domain functions: outside their domain they show "name: DOMAIN error" in
// the math-error box and return not-a-number.
double DomainError(plat::IUserInterface& ui, const char* function);

inline double Sqrt(double x, plat::IUserInterface& ui)
{
    if (x < 0.0) [[unlikely]]
        return DomainError(ui, "sqrt");
    return std::sqrt(x);
}
inline double ArcSin(double x, plat::IUserInterface& ui)
{
    if (x < -1.0 || x > 1.0) [[unlikely]]
        return DomainError(ui, "asin");
    return std::asin(x);
}
inline double ArcCos(double x, plat::IUserInterface& ui)
{
    if (x < -1.0 || x > 1.0) [[unlikely]]
        return DomainError(ui, "acos");
    return std::acos(x);
}

// exp, pow and log: a negative base with a fractional exponent, or the
// logarithm of a negative number, has no real result and is an invalid
// operation straight away (only the three functions above show the
// math-error box); an infinite result is an overflow; zero to a negative
// power and the logarithm of zero are divisions by zero.
inline double Exp(double x) { return Chk(std::exp(Chk(x))); }
inline double Pow(double x, double y, plat::IUserInterface&)
{
    ChkOrdered(x, y);
    if (x < 0.0 && std::trunc(y) != y) [[unlikely]]
        RaiseInvalid(); // no real result
    if (x == 0.0 && y < 0.0) [[unlikely]]
        RaiseZeroDivide();
    return Chk(std::pow(x, y));
}
double Log(double x, plat::IUserInterface& ui);

} // namespace fp
