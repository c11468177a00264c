// The IF97 functions against the formulation's own verification values, and
// the saturation states of the near-critical region.
#include "If97.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using if97::State;

// The verification values are given to 9 significant digits.
void ExpectClose(double got, double want, const char* what) { EXPECT_NEAR(got, want, 1e-8 * std::fabs(want)) << what; }

struct GibbsCase {
    int region;
    double T, p;
    double v, h, u, s, cp, w;
};

TEST(If97, RegionsOneAndTwoGiveTheVerificationValues)
{
    const GibbsCase cases[] = {
        {1, 300, 3, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1, 0.150773921e4},
        {1, 300, 80, 0.971180894e-3, 0.184142828e3, 0.106448356e3, 0.368563852, 0.401008987e1, 0.163469054e4},
        {1, 500, 3, 0.120241800e-2, 0.975542239e3, 0.971934985e3, 0.258041912e1, 0.465580682e1, 0.124071337e4},
        {2, 300, 0.0035, 0.394913866e2, 0.254991145e4, 0.241169160e4, 0.852238967e1, 0.191300162e1, 0.427920172e3},
        {2, 700, 0.0035, 0.923015898e2, 0.333568375e4, 0.301262819e4, 0.101749996e2, 0.208141274e1, 0.644289068e3},
        {2, 700, 30, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2, 0.480386523e3},
    };
    for (const GibbsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.region << ", T " << c.T << " K, p " << c.p << " MPa");
        const State st = c.region == 1 ? if97::Region1(c.p, c.T) : if97::Region2(c.p, c.T);
        ExpectClose(st.v, c.v, "v");
        ExpectClose(st.h, c.h, "h");
        ExpectClose(st.u, c.u, "u");
        ExpectClose(st.s, c.s, "s");
        ExpectClose(st.cp, c.cp, "cp");
        ExpectClose(st.w, c.w, "w");
    }
}

TEST(If97, RegionThreeGivesTheVerificationValues)
{
    struct Case {
        double T, rho;
        double p, h, u, s, cp, w;
    };
    const Case cases[] = {
        {650, 500, 0.255837018e2, 0.186343019e4, 0.181226279e4, 0.405427273e1, 0.138935717e2, 0.502005554e3},
        {650, 200, 0.222930643e2, 0.237512401e4, 0.226365868e4, 0.485438792e1, 0.446579342e2, 0.383444594e3},
        {750, 500, 0.783095639e2, 0.225868845e4, 0.210206932e4, 0.446971906e1, 0.634165359e1, 0.760696041e3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T " << c.T << " K, rho " << c.rho << " kg/m3");
        const State st = if97::Region3(c.rho, c.T);
        ExpectClose(st.p, c.p, "p");
        ExpectClose(if97::Region3Pressure(c.rho, c.T), c.p, "p alone");
        ExpectClose(st.h, c.h, "h");
        ExpectClose(st.u, c.u, "u");
        ExpectClose(st.s, c.s, "s");
        ExpectClose(st.cp, c.cp, "cp");
        ExpectClose(st.w, c.w, "w");
        EXPECT_DOUBLE_EQ(st.v, 1.0 / c.rho);
    }
}

TEST(If97, SaturationLineGivesTheVerificationValues)
{
    const struct {
        double T, p;
    } byT[] = {{300, 0.353658941e-2}, {500, 0.263889776e1}, {600, 0.123443146e2}};
    for (const auto& c : byT)
        ExpectClose(if97::SaturationPressure(c.T), c.p, "psat");
    const struct {
        double p, T;
    } byP[] = {{0.1, 0.372755919e3}, {1, 0.453035632e3}, {10, 0.584149488e3}};
    for (const auto& c : byP)
        ExpectClose(if97::SaturationTemperature(c.p), c.T, "Tsat");
    // The equation ends at the critical point.
    EXPECT_NEAR(if97::SaturationPressure(if97::Tc), if97::pc, 1e-9);
}

TEST(If97, SaturationAtTheBoilingPointOfWater)
{
    const if97::Saturation s = if97::SaturationAt(373.15);
    EXPECT_NEAR(s.liquid.p, 0.101418, 5e-7);
    // IF97 gives 419.10 kJ/kg; tables from the scientific formulation
    // (IAPWS-95) give 419.17, a difference within IF97's tolerance.
    EXPECT_NEAR(s.liquid.h, 419.10, 0.005);
    EXPECT_NEAR(s.vapour.h, 2675.57, 0.005);
    EXPECT_NEAR(s.liquid.v, 0.0010435, 1e-7);
    EXPECT_NEAR(s.vapour.v, 1.67186, 1e-5);
}

// Above 623.15 K the saturated states come from region 3. Both densities must
// sit on the saturation pressure, be the outer two of the three points where
// the isotherm crosses it, and be in phase equilibrium: the Gibbs energies
// h - Ts of liquid and vapour agree to within IF97's consistency.
TEST(If97, RegionThreeSaturationIsAPhaseEquilibrium)
{
    for (double T : {623.15, 624.15, 635.15, 645.15, 646.15, 647.0}) {
        SCOPED_TRACE(testing::Message() << "T " << T << " K");
        const if97::Saturation s = if97::Region3Saturation(T);
        const double ps = if97::SaturationPressure(T);
        EXPECT_NEAR(s.liquid.p, ps, 1e-10 * ps);
        EXPECT_NEAR(s.vapour.p, ps, 1e-10 * ps);
        EXPECT_GT(1.0 / s.liquid.v, if97::rhoc);
        EXPECT_LT(1.0 / s.vapour.v, if97::rhoc);
        const double gl = s.liquid.h - T * s.liquid.s;
        const double gv = s.vapour.h - T * s.vapour.s;
        EXPECT_NEAR(gl, gv, 0.005);
        EXPECT_LT(s.liquid.h, s.vapour.h);
    }
}

// At 623.15 K regions 1 and 2 meet region 3; IF97 keeps them consistent
// within 0.05 % in volume, 0.2 kJ/kg in enthalpy, 0.2 J/(kg K) in entropy.
TEST(If97, RegionThreeSaturationMeetsRegionsOneAndTwo)
{
    const if97::Saturation r3 = if97::Region3Saturation(if97::T13);
    const if97::Saturation r12 = if97::SaturationAt(if97::T13);
    EXPECT_NEAR(r3.liquid.v / r12.liquid.v, 1.0, 5e-4);
    EXPECT_NEAR(r3.vapour.v / r12.vapour.v, 1.0, 5e-4);
    EXPECT_NEAR(r3.liquid.h, r12.liquid.h, 0.2);
    EXPECT_NEAR(r3.vapour.h, r12.vapour.h, 0.2);
    EXPECT_NEAR(r3.liquid.s, r12.liquid.s, 2e-4);
    EXPECT_NEAR(r3.vapour.s, r12.vapour.s, 2e-4);
    EXPECT_THROW(if97::Region3Saturation(if97::Tc), std::domain_error);
}

} // namespace
