// The two constructions the whole gear is built from. Each returns 1 and
// writes P when it found a point, 0 when there is none (P then keeps what it
// held). Square roots and inverse cosines outside their domain show the
// math-error box through `ui`; faults raise plat::EMathError.
#pragma once

#include "UserInterface.h"

namespace kestrow {

// P with |P - C0| = r0 and |P - C1| = r1. Selector 1 takes the solution
// clockwise of C0->C1 seen from C0, selector 0 the anticlockwise one. Circles
// that just touch, or do not meet, give no point.
int IntersectCircles(plat::IUserInterface& ui, int selector, double& px, double& py, double r1, double x1, double y1,
                     double r0, double x0, double y0);

// The line through A and B with the circle of radius r about C. Selector 1
// takes the root of smaller x, selector 0 the larger; a tangent line gives no
// point.
int IntersectLineCircle(plat::IUserInterface& ui, int selector, double& px, double& py, double r, double cx, double cy,
                        double ax, double ay, double bx, double by);

} // namespace kestrow
