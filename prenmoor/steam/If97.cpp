/*
 * Computes water and steam properties from the IAPWS-IF97 equations: the saturation line in both
 * directions, and full states in region 1 (liquid), region 2 (vapour) and region 3 (around the
 * critical point). Regions 1 and 2 take pressure and temperature, sum a coefficient table into a
 * Gibbs energy with its derivatives, and FromGibbs turns those into a State. Region 3 takes
 * density and temperature instead, so a saturated state there first needs a search for the density
 * that gives the saturation pressure. SaturationAt picks the path by temperature. Pressures are in
 * MPa and temperatures in K.
 */
#include "If97.h"

#include <cmath>
#include <stdexcept>

namespace if97 {
namespace {

// x to an integer power by repeated squaring: the same operations in the same
// order on every platform, so the generated table does not depend on how a
// library's pow rounds.
double Ipow(double x, int n)
{
    // The loop works on the magnitude of n and the reciprocal is taken once at the end. For n =
    // -5, m is 101 in binary: r takes x, skips x^2, takes x^4, and the result is 1 / x^5. For n =
    // 0 the loop does not run and the result is 1, even for x = 0.
    unsigned m = n < 0 ? static_cast<unsigned>(-n) : static_cast<unsigned>(n);
    double r = 1.0;
    double b = x;
    while (m != 0) {
        if (m & 1u)
            r *= b;
        b *= b;
        m >>= 1;
    }
    return n < 0 ? 1.0 / r : r;
}

struct Term {
    int I;
    int J;
    double n;
};

// ---------------------------------------------------------------- region 1
constexpr Term kR1[] = {
    {0, -2, 0.14632971213167},        {0, -1, -0.84548187169114},       {0, 0, -0.37563603672040e1},
    {0, 1, 0.33855169168385e1},       {0, 2, -0.95791963387872},        {0, 3, 0.15772038513228},
    {0, 4, -0.16616417199501e-1},     {0, 5, 0.81214629983568e-3},      {1, -9, 0.28319080123804e-3},
    {1, -7, -0.60706301565874e-3},    {1, -1, -0.18990068218419e-1},    {1, 0, -0.32529748770505e-1},
    {1, 1, -0.21841717175414e-1},     {1, 3, -0.52838357969930e-4},     {2, -3, -0.47184321073267e-3},
    {2, 0, -0.30001780793026e-3},     {2, 1, 0.47661393906987e-4},      {2, 3, -0.44141845330846e-5},
    {2, 17, -0.72694996297594e-15},   {3, -4, -0.31679644845054e-4},    {3, 0, -0.28270797985312e-5},
    {3, 6, -0.85205128120103e-9},     {4, -5, -0.22425281908000e-5},    {4, -2, -0.65171222895601e-6},
    {4, 10, -0.14341729937924e-12},   {5, -8, -0.40516996860117e-6},    {8, -11, -0.12734301741641e-8},
    {8, -6, -0.17424871230634e-9},    {21, -29, -0.68762131295531e-18}, {23, -31, 0.14478307828521e-19},
    {29, -38, 0.26335781662795e-22},  {30, -39, -0.11947622640071e-22}, {31, -40, 0.18228094581404e-23},
    {32, -41, -0.93537087292458e-25},
};

// ---------------------------------------------------------------- region 2
struct Ideal {
    int J;
    double n;
};
// Needs no pressure exponent: in the ideal-gas part pressure enters only through ln(pi), which
// Region2 sets before it adds these terms.
constexpr Ideal kR2Ideal[] = {
    {0, -0.96927686500217e1},  {1, 0.10086655968018e2}, {-5, -0.56087911283020e-2},
    {-4, 0.71452738081455e-1}, {-3, -0.40710498223928}, {-2, 0.14240819171444e1},
    {-1, -0.43839511319450e1}, {2, -0.28408632460772},  {3, 0.21268463753307e-1},
};

constexpr Term kR2Res[] = {
    {1, 0, -0.17731742473213e-2},    {1, 1, -0.17834862292358e-1},    {1, 2, -0.45996013696365e-1},
    {1, 3, -0.57581259083432e-1},    {1, 6, -0.50325278727930e-1},    {2, 1, -0.33032641670203e-4},
    {2, 2, -0.18948987516315e-3},    {2, 4, -0.39392777243355e-2},    {2, 7, -0.43797295650573e-1},
    {2, 36, -0.26674547914087e-4},   {3, 0, 0.20481737692309e-7},     {3, 1, 0.43870667284435e-6},
    {3, 3, -0.32277677238570e-4},    {3, 6, -0.15033924542148e-2},    {3, 35, -0.40668253562649e-1},
    {4, 1, -0.78847309559367e-9},    {4, 2, 0.12790717852285e-7},     {4, 3, 0.48225372718507e-6},
    {5, 7, 0.22922076337661e-5},     {6, 3, -0.16714766451061e-10},   {6, 16, -0.21171472321355e-2},
    {6, 35, -0.23895741934104e2},    {7, 0, -0.59059564324270e-17},   {7, 11, -0.12621808899101e-5},
    {7, 25, -0.38946842435739e-1},   {8, 8, 0.11256211360459e-10},    {8, 36, -0.82311340897998e1},
    {9, 13, 0.19809712802088e-7},    {10, 4, 0.10406965210174e-18},   {10, 10, -0.10234747095929e-12},
    {10, 14, -0.10018179379511e-8},  {16, 29, -0.80882908646985e-10}, {16, 50, 0.10693031879409},
    {18, 57, -0.33662250574171},     {20, 20, 0.89185845355421e-24},  {20, 35, 0.30629316876232e-12},
    {20, 48, -0.42002467698208e-5},  {21, 21, -0.59056029685639e-25}, {22, 53, 0.37826947613457e-5},
    {23, 39, -0.12768608934681e-14}, {24, 26, 0.73087610595061e-28},  {24, 40, 0.55414715350778e-16},
    {24, 58, -0.94369707241210e-6},
};

// ---------------------------------------------------------------- region 3
constexpr double kR3Log = 0.10658070028513e1; // coefficient of ln(delta)
// The ln(delta) term does not fit the power form, so Region3Pressure and Region3 each start their
// sums from kR3Log; a change to it has to suit both.
constexpr Term kR3[] = {
    {0, 0, -0.15732845290239e2},   {0, 1, 0.20944396974307e2},    {0, 2, -0.76867707878716e1},
    {0, 7, 0.26185947787954e1},    {0, 10, -0.28080781148620e1},  {0, 12, 0.12053369696517e1},
    {0, 23, -0.84566812812502e-2}, {1, 2, -0.12654315477714e1},   {1, 6, -0.11524407806681e1},
    {1, 15, 0.88521043984318},     {1, 17, -0.64207765181607},    {2, 0, 0.38493460186671},
    {2, 2, -0.85214708824206},     {2, 6, 0.48972281541877e1},    {2, 7, -0.30502617256965e1},
    {2, 22, 0.39420536879154e-1},  {2, 26, 0.12558408424308},     {3, 0, -0.27999329698710},
    {3, 2, 0.13899799569460e1},    {3, 4, -0.20189915023570e1},   {3, 16, -0.82147637173963e-2},
    {3, 26, -0.47596035734923},    {4, 0, 0.43984074473500e-1},   {4, 2, -0.44476435428739},
    {4, 4, 0.90572070719733},      {4, 26, 0.70522450087967},     {5, 1, 0.10770512626332},
    {5, 3, -0.32913623258954},     {5, 26, -0.50871062041158},    {6, 0, -0.22175400873096e-1},
    {6, 2, 0.94260751665092e-1},   {6, 26, 0.16436278447961},     {7, 2, -0.13503372241348e-1},
    {8, 26, -0.14834345352472e-1}, {9, 2, 0.57922953628084e-3},   {9, 26, 0.32308904703711e-2},
    {10, 0, 0.80964802996215e-4},  {10, 1, -0.16557679795037e-3}, {11, 26, -0.44923899061815e-4},
};

// ---------------------------------------------------------------- region 4
constexpr double kN4[11] = {
    0.0, // unused: the coefficients are numbered from 1
    0.11670521452767e4,
    -0.72421316703206e6,
    -0.17073846940092e2,
    0.12020824702470e5,
    -0.32325550322333e7,
    0.14915108613530e2,
    -0.48232657361591e4,
    0.40511340542057e6,
    -0.23855557567849,
    0.65017534844798e3,
};

// Gibbs energy g/(RT) and its derivatives in pi and tau.
struct Gibbs {
    // The zeros matter: Region1 adds into every sum from the start, and Region2 does so for the
    // tau derivatives.
    double g = 0, gp = 0, gpp = 0, gt = 0, gtt = 0, gpt = 0;
};

// Shared by regions 1 and 2, which differ only in how they scale p and T and sum g. The
// derivatives must be with respect to the same pi and tau that are passed in.
State FromGibbs(double p, double T, double pi, double tau, const Gibbs& g)
{
    State st;
    st.p = p;
    st.T = T;
    // p * 1000 turns MPa into kPa, which with R in kJ/(kg K) gives m3/kg.
    st.v = R * T / (p * 1000.0) * pi * g.gp;
    st.h = R * T * tau * g.gt;
    st.u = R * T * (tau * g.gt - pi * g.gp);
    st.s = R * (tau * g.gt - g.g);
    st.cp = -R * tau * tau * g.gtt;
    const double a = g.gp - tau * g.gpt;
    // gtt is negative for a stable state (cp above is then positive). The factor 1000 turns kJ
    // into J, so the speed comes out in m/s.
    st.w = std::sqrt(1000.0 * R * T * g.gp * g.gp / (a * a / (tau * tau * g.gtt) - g.gpp));
    return st;
}

} // namespace

double SaturationPressure(double T)
{
    // Keeps the published numbering, so n[1] is the first coefficient.
    const double* n = kN4;
    // The shift is small away from n[10]: at T = 300 it adds -0.2386 / -350.18, about 0.0007. It
    // has a pole at T = n[10], about 650.18 K, which lies above the critical temperature.
    const double th = T + n[9] / (T - n[10]);
    const double A = th * th + n[1] * th + n[2];
    const double B = n[3] * th * th + n[4] * th + n[5];
    const double C = n[6] * th * th + n[7] * th + n[8];
    // Root of A x^2 + B x + C = 0, where x is the fourth root of the pressure; hence the fourth
    // power below.
    const double x = 2.0 * C / (-B + std::sqrt(B * B - 4.0 * A * C));
    return Ipow(x, 4);
}

double SaturationTemperature(double p)
{
    const double* n = kN4;
    // The same equation as in SaturationPressure, now with the fourth root of p known and gathered
    // as a quadratic in the shifted temperature, which D solves.
    const double be = std::sqrt(std::sqrt(p));
    const double E = be * be + n[3] * be + n[6];
    const double F = n[1] * be * be + n[4] * be + n[7];
    const double G = n[2] * be * be + n[5] * be + n[8];
    const double D = 2.0 * G / (-F - std::sqrt(F * F - 4.0 * E * G));
    const double a = n[10] + D;
    // Undoes the shift th = T + n[9] / (T - n[10]), which is a quadratic in T. The smaller root is
    // the one near D; the larger lies near n[10] whatever the pressure.
    return (a - std::sqrt(a * a - 4.0 * (n[9] + n[10] * D))) / 2.0;
}

State Region1(double p, double T)
{
    const double pi = p / 16.53;
    const double tau = 1386.0 / T;
    // This variable falls as pi rises, so each derivative in pi brings a factor -1: gp and gpt
    // carry a minus sign, while in gpp the two cancel.
    const double a = 7.1 - pi;
    const double b = tau - 1.222;
    Gibbs g;
    for (const Term& t : kR1) {
        const double aI = Ipow(a, t.I);
        const double bJ = Ipow(b, t.J);
        // For I = 0 this is a negative power, which the factor t.I then cancels to 0. That works
        // only while the base is not 0, since 0 times infinity is NaN; the same holds for the
        // other lowered exponents.
        const double aI1 = Ipow(a, t.I - 1);
        const double bJ1 = Ipow(b, t.J - 1);
        g.g += t.n * aI * bJ;
        g.gp += -t.n * t.I * aI1 * bJ;
        g.gpp += t.n * t.I * (t.I - 1) * Ipow(a, t.I - 2) * bJ;
        g.gt += t.n * aI * t.J * bJ1;
        g.gtt += t.n * aI * t.J * (t.J - 1) * Ipow(b, t.J - 2);
        g.gpt += -t.n * t.I * aI1 * t.J * bJ1;
    }
    return FromGibbs(p, T, pi, tau, g);
}

State Region2(double p, double T)
{
    const double pi = p / 1.0;
    const double tau = 540.0 / T;
    Gibbs g;
    // Ideal-gas part.
    g.g = std::log(pi);
    // For this part alone pi * gp is 1, so FromGibbs would give the ideal-gas volume R T / p; the
    // residual terms add the departure from it. The part has no mixed derivative, so gpt stays 0
    // until then.
    g.gp = 1.0 / pi;
    g.gpp = -1.0 / (pi * pi);
    for (const Ideal& t : kR2Ideal) {
        g.g += t.n * Ipow(tau, t.J);
        g.gt += t.n * t.J * Ipow(tau, t.J - 1);
        g.gtt += t.n * t.J * (t.J - 1) * Ipow(tau, t.J - 2);
    }
    // Residual part.
    const double b = tau - 0.5;
    for (const Term& t : kR2Res) {
        const double pI = Ipow(pi, t.I);
        const double pI1 = Ipow(pi, t.I - 1);
        const double bJ = Ipow(b, t.J);
        const double bJ1 = Ipow(b, t.J - 1);
        g.g += t.n * pI * bJ;
        g.gp += t.n * t.I * pI1 * bJ;
        g.gpp += t.n * t.I * (t.I - 1) * Ipow(pi, t.I - 2) * bJ;
        g.gt += t.n * pI * t.J * bJ1;
        g.gtt += t.n * pI * t.J * (t.J - 1) * Ipow(b, t.J - 2);
        g.gpt += t.n * t.I * pI1 * t.J * bJ1;
    }
    return FromGibbs(p, T, pi, tau, g);
}

// Sums only the density derivative that pressure needs, which keeps the many calls of the density
// search cheap. It must stay the same formula as the pressure in Region3, or the densities found
// would not reproduce the saturation pressure.
double Region3Pressure(double rho, double T)
{
    const double d = rho / rhoc;
    const double tau = Tc / T;
    double fd = kR3Log / d;
    for (const Term& t : kR3)
        fd += t.n * t.I * Ipow(d, t.I - 1) * Ipow(tau, t.J);
    return rho * R * T * d * fd / 1000.0;
}

State Region3(double rho, double T)
{
    const double d = rho / rhoc;
    const double tau = Tc / T;
    // Region 3 is built on the Helmholtz energy f/(RT) in reduced density and inverse reduced
    // temperature, so pressure is a result here and not an input.
    double f = kR3Log * std::log(d);
    double fd = kR3Log / d;
    double fdd = -kR3Log / (d * d);
    double ft = 0, ftt = 0, fdt = 0;
    for (const Term& t : kR3) {
        const double dI = Ipow(d, t.I);
        const double dI1 = Ipow(d, t.I - 1);
        const double tJ = Ipow(tau, t.J);
        const double tJ1 = Ipow(tau, t.J - 1);
        f += t.n * dI * tJ;
        fd += t.n * t.I * dI1 * tJ;
        fdd += t.n * t.I * (t.I - 1) * Ipow(d, t.I - 2) * tJ;
        ft += t.n * dI * t.J * tJ1;
        ftt += t.n * dI * t.J * (t.J - 1) * Ipow(tau, t.J - 2);
        fdt += t.n * t.I * dI1 * t.J * tJ1;
    }
    State st;
    st.T = T;
    st.p = rho * R * T * d * fd / 1000.0;
    st.v = 1.0 / rho;
    st.u = R * T * tau * ft;
    st.h = R * T * (tau * ft + d * fd);
    st.s = R * (tau * ft - f);
    const double a = d * fd - d * tau * fdt;
    // Proportional to the slope of pressure against density at constant temperature. It goes to 0
    // at the critical point, where cp, which divides by it, grows without bound.
    const double b = 2.0 * d * fd + d * d * fdd;
    st.cp = R * (-tau * tau * ftt + a * a / b);
    st.w = std::sqrt(1000.0 * R * T * (b - a * a / (tau * tau * ftt)));
    return st;
}

namespace {

// The density on the isotherm T at which the region-3 pressure first meets
// ps, walking from `start` in steps of `step` (negative: toward lower
// densities), then narrowed by bisection to the last bit.
double Region3Density(double T, double ps, double start, double step)
{
    const bool fromDense = step < 0;
    double a = start;
    double pa = Region3Pressure(a, T);
    // Written as a negated comparison so that a NaN pressure is refused too.
    if (fromDense ? !(pa > ps) : !(pa < ps))
        throw std::runtime_error("region 3: the search does not start on the right side of the saturation pressure");
    double b = a;
    // Stopping at the first crossing matters: below the critical temperature the isotherm can meet
    // ps three times, and the middle crossing is no stable state. With a liquid density near 575,
    // the walk from 800 takes about 900 steps of 0.25.
    for (int i = 0; i < 100000; ++i) {
        b = a + step;
        const double pb = Region3Pressure(b, T);
        if (fromDense ? !(pb > ps) : !(pb < ps))
            break;
        a = b;
    }
    // a lies on the start side, b on or past the saturation pressure.
    for (;;) {
        const double m = 0.5 * (a + b);
        // The midpoint rounds to one of the ends once no double lies between them, which is what
        // ends the loop.
        if (m == a || m == b)
            break;
        const double pm = Region3Pressure(m, T);
        if (fromDense ? pm > ps : pm < ps)
            a = m;
        else
            b = m;
    }
    return b;
}

} // namespace

Saturation Region3Saturation(double T)
{
    // The negated form also refuses NaN. At Tc and above there are no two phases to find.
    if (!(T >= T13 && T < Tc))
        throw std::domain_error("region 3 saturation: temperature outside 623.15 K .. Tc");
    const double ps = SaturationPressure(T);
    // The liquid density at 623.15 K is near 575 kg/m3 and the vapour density
    // near 114 kg/m3; both close in on 322 kg/m3 at the critical point. Steps
    // of 0.25 kg/m3 are far finer than the loop of the isotherm between the
    // two, even one kelvin below the critical temperature.
    const double rhoL = Region3Density(T, ps, 800.0, -0.25);
    // Starts from the thin side and walks up, so it meets the vapour crossing first, as the walk
    // down from 800 meets the liquid one.
    const double rhoV = Region3Density(T, ps, 50.0, 0.25);
    // Guards against both searches ending on the same branch: liquid and vapour must lie on either
    // side of rhoc.
    if (!(rhoV < rhoc && rhoc < rhoL))
        throw std::runtime_error("region 3 saturation: densities on the wrong side of the critical density");
    // Liquid first, then vapour, the order SaturationAt also uses. The pressure in each state is
    // recomputed from its density, so the two may differ from ps in the last digits.
    return {Region3(rhoL, T), Region3(rhoV, T)};
}

Saturation SaturationAt(double T)
{
    // Exactly T13 goes to regions 1 and 2, although Region3Saturation would accept it. From Tc up,
    // the domain_error thrown there reaches the caller.
    if (T > T13)
        return Region3Saturation(T);
    const double ps = SaturationPressure(T);
    return {Region1(ps, T), Region2(ps, T)};
}

} // namespace if97
