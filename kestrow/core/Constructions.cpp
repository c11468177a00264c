#include "Constructions.h"

#include "FloatMath.h"
#include "GearTypes.h"

#include <cmath>

namespace kestrow {

int IntersectCircles(plat::IUserInterface& ui, int selector, double& px, double& py, double r1, double x1, double y1,
                     double r0, double x0, double y0)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    // An infinite squared distance is an overflow, not a pair of circles too
    // far apart to meet.
    const double d = fp::Sqrt(fp::Chk(dx * dx + dy * dy), ui);
    if (fp::Le(r0 + r1, d) || fp::Ge(std::fabs(r0 - r1), d))
        return 0;
    // The angle at C0 between C0->C1 and C0->P.
    const double u = fp::ArcCos(fp::Div(r0 * r0 + d * d - r1 * r1, 2 * r0 * d), ui);
    // The direction of C0->C1.
    double h;
    if (fp::Ne(x1, x0))
        h = std::atan(fp::Div(y1 - y0, x1 - x0));
    else
        h = fp::Div((y1 - y0) * HalfPi, std::fabs(y1 - y0));
    const double phi = fp::Ge(x1, x0) ? h : h + Pi;
    const double v = selector == 1 ? phi - u : phi + u;
    px = x0 + r0 * std::cos(v);
    py = y0 + r0 * std::sin(v);
    return 1;
}

int IntersectLineCircle(plat::IUserInterface& ui, int selector, double& px, double& py, double r, double cx, double cy,
                        double ax, double ay, double bx, double by)
{
    const double s = selector == 1 ? -1.0 : 1.0;
    if (fp::Eq(bx, ax)) { // the vertical line x = bx
        if (fp::Gt(std::fabs(cx - bx), r))
            return 0;
        px = bx;
        py = cy + s * fp::Sqrt(r * r - (bx - cx) * (bx - cx), ui);
        return 1;
    }
    const double w = fp::Div(by - ay, bx - ax); // slope
    const double m = by - w * bx;               // intercept
    const double k = m - cy;
    const double p = cx - w * k;
    const double D = fp::Chk(p * p - (1 + w * w) * (k * k + cx * cx - r * r));
    if (D <= 0)
        return 0;
    px = fp::Div(p + s * fp::Sqrt(D, ui), 1 + w * w);
    py = w * px + m;
    return 1;
}

} // namespace kestrow
