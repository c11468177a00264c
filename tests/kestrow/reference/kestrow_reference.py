#!/usr/bin/env python3
"""A second, independent construction of Kestrow's "Go", written straight
from the description of the gear (mid gear, the 17 points of each step, the
valve iteration, the sweep, the event search, results.txt and valve.bin), in
Python, whose floats are the same IEEE doubles and whose math module calls
the same C library. The C++ tests compare their files with the fixtures
this script writes, byte for byte.

    kestrow_reference.py OUTDIR

writes, for each case below, OUTDIR/<case>.results.txt and
OUTDIR/<case>.valve.bin.
"""
import math
import os
import struct
import sys

PI = 3.14159265
HALF_PI = 1.570796325
MAX_PASSES = 10000


class Gear:
    def __init__(self):
        # Tables of a new results form: zeroed.
        self.x = [[0.0] * 17 for _ in range(181)]
        self.y = [[0.0] * 17 for _ in range(181)]
        self.pos = [0.0] * 181
        self.travel = [0.0] * 195
        self.mid_arm = [0.0, 0.0]
        self.event_pos = [0.0] * 8

    # -- constructions: each returns True and sets the point, or False
    @staticmethod
    def circles(sel, pt, r1, x1, y1, r0, x0, y0):
        d = math.sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0))
        if r0 + r1 <= d or abs(r0 - r1) >= d:
            return False
        u = math.acos((r0 * r0 + d * d - r1 * r1) / (2 * r0 * d))
        if x1 != x0:
            h = math.atan((y1 - y0) / (x1 - x0))
        else:
            h = (y1 - y0) * HALF_PI / abs(y1 - y0)
        phi = h if x1 >= x0 else h + PI
        v = phi - u if sel == 1 else phi + u
        pt[0] = x0 + r0 * math.cos(v)
        pt[1] = y0 + r0 * math.sin(v)
        return True

    @staticmethod
    def line_circle(sel, pt, r, cx, cy, ax, ay, bx, by):
        s = -1.0 if sel == 1 else 1.0
        if bx == ax:
            if abs(cx - bx) > r:
                return False
            pt[0] = bx
            pt[1] = cy + s * math.sqrt(r * r - (bx - cx) * (bx - cx))
            return True
        w = (by - ay) / (bx - ax)
        m = by - w * bx
        k = m - cy
        p = cx - w * k
        D = p * p - (1 + w * w) * (k * k + cx * cx - r * r)
        if D <= 0:
            return False
        px = (p + s * math.sqrt(D)) / (1 + w * w)
        pt[0] = px
        pt[1] = w * px + m
        return True

    # -- cells of the joint table as two-element views
    def get(self, row, i):
        return [self.x[row][i], self.y[row][i]]

    def put(self, row, i, pt):
        self.x[row][i], self.y[row][i] = pt[0], pt[1]

    def construct(self, row, i, fn, *args, in_pass=False):
        pt = self.get(row, i)
        ok = fn(args[0], pt, *args[1:])
        self.put(row, i, pt)
        if not ok:
            # In the valve iteration only the last pass counts.
            (self.missing_pass if in_pass else self.missing).append((self.step, i))
        return ok

    def load(self, e):
        self.e = dict(e)
        E = self.e
        vt = E["ValveType"]
        beta = E["Bset"] * PI * (1.0 / 180)
        lp = E["Comb"] if vt == 1 else E["Comb"] - E["CombTop"]
        stroke = E["Mcrank"]
        y6 = vt * E["CombTop"] * math.sqrt(1 - stroke * stroke / (4 * lp * lp)) + E["PrVs"]
        alpha = math.asin((y6 - E["CrtoLtv"]) / E["Radrod"])
        x6 = E["CrtoLt"] + E["Radrod"] * math.cos(alpha)
        tail_y = E["CrtoLtv"] - E["TtoT"] * math.cos(beta - alpha)
        tail_x = E["CrtoLt"] - E["TtoT"] * math.sin(beta - alpha)
        self.ecc = math.sqrt(E["Rcrank"] * E["Rcrank"] + tail_y * tail_y + tail_x * tail_x)
        if E["RadiusRodType"] == 1:
            self.side = 0
            Gear.line_circle(0, self.mid_arm, E["Larm"], E["CrtoLa"], E["CrtoLav"],
                             E["CrtoLt"], E["CrtoLtv"], x6, y6)
        else:
            self.side = 1 if E["CrtoLa"] > E["CrtoLt"] else 0
            sx = E["CrtoLt"] + math.cos(alpha) * (E["Radrod"] - E["Susploc"])
            sy = E["CrtoLtv"] + math.sin(alpha) * (E["Radrod"] - E["Susploc"])
            Gear.circles(self.side, self.mid_arm, E["Susp"], sx, sy, E["Larm"], E["CrtoLa"], E["CrtoLav"])
        self.mu = math.asin((E["CrtoLav"] - self.mid_arm[1]) / E["Larm"])
        self.alpha = alpha
        self.beta = beta
        self.rho = math.atan2(tail_y, tail_x)
        self.ret_len = math.sqrt(E["Rcrank"] * E["Rcrank"] + stroke * stroke / 4
                                 + vt * E["Rcrank"] * stroke * math.sin(self.rho))

    def solve_step(self, direction):
        E = self.e
        s = self.step
        X, Y = self.x[s], self.y[s]
        g = 1.0 if E["ValveType"] == 1 else -1.0
        theta = direction * s * PI / 90
        R = E["Mcrank"] / 2
        X[0], Y[0] = 0.0, 0.0
        X[7] = g * R * math.cos(theta)
        Y[7] = -g * R * math.sin(theta)
        X[2] = X[7] + math.sqrt(E["Conrod"] * E["Conrod"] - Y[7] * Y[7])
        Y[2] = 0.0
        self.pos[s] = X[2] - E["Conrod"]
        X[12], Y[12] = E["CrtoLt"], E["CrtoLtv"]
        X[14], Y[14] = E["CrtoLa"], E["CrtoLav"]
        # the link
        b = theta - self.rho
        X[1] = E["Rcrank"] * math.sin(b)
        Y[1] = E["Rcrank"] * math.cos(b)
        self.construct(s, 11, Gear.circles, 1, E["TtoT"], E["CrtoLt"], E["CrtoLtv"], self.ecc, X[1], Y[1])
        link = math.atan2(E["CrtoLt"] - X[11], E["CrtoLtv"] - Y[11]) - self.beta + self.alpha
        X[16] = E["CrtoLt"] + E["Radrod"] * math.cos(link - self.alpha)
        Y[16] = E["CrtoLtv"] - E["Radrod"] * math.sin(link - self.alpha)
        if not link >= self.link_min:
            self.link_min = link
        if link > self.link_max:
            self.link_max = link
        # drop arm, lifting arm
        X[3], Y[3] = X[2] - E["LetoDa"], -E["Dlink"]
        psi = self.arm + self.mu
        Y[13] = E["CrtoLav"] - E["Larm"] * math.sin(psi)
        if E["RadiusRodType"] != 1 and self.side == 1:
            X[13] = E["CrtoLa"] - E["Larm"] * math.cos(psi)
        else:
            X[13] = E["CrtoLa"] + E["Larm"] * math.cos(psi)
        # the valve
        xv = X[3]
        passes = 0
        while True:
            prev = xv
            self.missing_pass = []
            err = self.lever_and_rod(s, xv)
            xv = xv - 0.9 * err
            passes += 1
            if not abs((xv - prev) / xv) > 1e-6:
                break
            if passes >= MAX_PASSES:
                self.unsettled.append(s)
                break
        self.missing.extend(self.missing_pass[:1])
        X[5] = xv
        self.travel[s] = xv
        if s == 0:
            self.die_deflection = Y[12] - Y[15]

    def lever_and_rod(self, s, xv):
        E = self.e
        X, Y = self.x[s], self.y[s]
        a = E["Comb"] - E["CombTop"] if E["ValveType"] == 1 else E["Comb"]
        X[5], Y[5] = xv, E["PrVs"]
        self.construct(s, 4, Gear.circles, 1, a, X[5], Y[5], E["Alink"], X[3], Y[3], in_pass=True)
        X[6] = X[5] + E["ValveType"] * (X[5] - X[4]) * E["CombTop"] / a
        Y[6] = Y[5] + E["ValveType"] * (Y[5] - Y[4]) * E["CombTop"] / a
        if E["RadiusRodType"] == 1:
            self.construct(s, 15, Gear.line_circle, 1, E["Radrod"], X[16], Y[16], X[6], Y[6], X[13], Y[13],
                           in_pass=True)
        else:
            self.construct(s, 9, Gear.circles, 1, E["Radrod"] - (E["Radrod"] - E["Susploc"]),
                           X[6], Y[6], E["Susp"], X[13], Y[13], in_pass=True)
            self.construct(s, 15, Gear.line_circle, 1, E["Radrod"], X[16], Y[16], X[6], Y[6], X[9], Y[9],
                           in_pass=True)
        return math.sqrt((X[6] - X[15]) * (X[6] - X[15]) + (Y[6] - Y[15]) * (Y[6] - Y[15])) - E["Radrod"]

    def go(self, angle_deg):
        E = self.e
        self.arm = angle_deg * PI * (1.0 / 180)
        direction = 1 if self.arm > 0 else -1
        self.missing, self.unsettled = [], []
        self.event_pos = [0.0] * 8
        self.link_min = self.link_max = 0.0  # (stale values do not matter: reset below)
        self.step = 0
        self.solve_step(direction)
        self.link_min = self.link_max = 0.0
        for s in range(180):
            self.step = s
            self.solve_step(direction)
        t = self.travel
        centre = (t[0] + t[90]) * 0.5
        name = E["Name"]
        lines = ["%s: Lifting arm at %5.1f deg\r\n\r\n" % (name, self.arm * 180 * (1 / PI))]
        for s in range(180):
            t[s] = t[s] - centre
            lines.append("i=%10i, %10.3f, %10.3f\r\n" % (2 * s, self.pos[s], t[s]))
        results = "".join(lines).encode("latin-1")
        t[180] = t[0]
        self.pos[180] = self.pos[0]
        # events
        vt = E["ValveType"]
        slap, elap = E["Slap"], E["Elap"]
        table = [(-vt, -elap), (-vt, slap), (vt, -slap), (vt, elap),
                 (vt, -elap), (vt, slap), (-vt, -slap), (-vt, elap)]
        R = E["Mcrank"] / 2
        percent = []
        for j, (S, L) in enumerate(table):
            found = False
            for i in range(180):
                if S * t[i] + L > 0 and S * t[i + 1] + L < 0 and S * (t[i + 1] - t[i]) < 0:
                    tstar = -S * L
                    self.event_pos[j] = self.pos[i] + (self.pos[i + 1] - self.pos[i]) * (tstar - t[i]) / (t[i + 1] - t[i])
                    found = True
                    break
            if not found:
                percent.append(0.0 if j % 4 in (1, 2) else 100.0)
            elif j < 4:
                percent.append((R - self.event_pos[j]) * 100 / R * 0.5)
            else:
                percent.append(100 - (R - self.event_pos[j]) * 100 / R * 0.5)
        for j in range(8):
            t[182 + j] = percent[j]
        t[190] = 2.0
        valve = struct.pack("<195d", *t)
        return results, valve


PACIFIC = dict(Name="Pacific 20x28", Conrod=126, Mcrank=28, Rcrank=6.5, CrtoLt=80, CrtoLtv=23,
               CrtoLa=48, CrtoLav=26, TtoT=16, Bset=4, Radrod=67, Larm=22, Alink=23, Dlink=11.75,
               LetoDa=2, PrVs=23, Comb=40, CombTop=5.285, Slap=1.6, Elap=0, Port=1.75,
               ValveType=1, RadiusRodType=1, Susp=0, Susploc=0)
MOGUL = dict(Name="Mogul 18x26 slide valves", Conrod=110, Mcrank=26, Rcrank=3.5, CrtoLt=72,
             CrtoLtv=20, CrtoLa=44, CrtoLav=24, TtoT=14, Bset=4, Radrod=60, Larm=20, Alink=20,
             Dlink=16, LetoDa=2, PrVs=20, Comb=36, CombTop=3, Slap=1, Elap=0, Port=1.25,
             ValveType=-1, RadiusRodType=1, Susp=0, Susploc=0)
SUSPENSION = dict(PACIFIC, Name="4-6-0 19x28 suspension link", CrtoLa=69, CrtoLav=37.5, Larm=18,
                  Elap=0.125, RadiusRodType=-1, Susp=14, Susploc=60)
# Outside admission with a suspension link hung from an arm that points back
# from a weighshaft ahead of the link, and a steam lap that the valve never
# passes: no admission and no cut-off at either end.
OUTSIDE_SUSPENSION = dict(MOGUL, Name="Outside susp. big lap", CrtoLa=92, CrtoLav=34, Larm=16,
                          Susp=13, Susploc=52, RadiusRodType=-1, Slap=3.5, Elap=0.0625)

# (case name, engine, [angles of successive "Go" presses on one form])
CASES = [
    ("pacific_p30", PACIFIC, [30]),
    ("mogul_m20", MOGUL, [-20]),
    ("suspension_p25", SUSPENSION, [25]),
    ("outside_susp_p15", OUTSIDE_SUSPENSION, [15]),
    ("pacific_0_then_m12", PACIFIC, [0, -12.5]),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, engine, angles in CASES:
        g = Gear()
        g.load(engine)
        for a in angles:
            results, valve = g.go(a)
        with open(os.path.join(out, name + ".results.txt"), "wb") as f:
            f.write(results)
        with open(os.path.join(out, name + ".valve.bin"), "wb") as f:
            f.write(valve)
        print(name, "missing:", g.missing[:1], "unsettled:", g.unsettled[:1])


if __name__ == "__main__":
    main()
