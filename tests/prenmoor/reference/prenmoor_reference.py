#!/usr/bin/env python3
"""A second, independent construction of Prenmoor's performance run, written
straight from the description of the calculator (valve travel, engine record,
chest steam, the two cylinder ends and their step-doubling integrator, port
and blast-pipe flow, wall condensation, the outer back-pressure iteration and
the two result files), in Python, whose floats are the same IEEE doubles and
whose math module calls the same C library. Every equation keeps the order of
its operations as written, so the figures can be compared bit for bit.

    prenmoor_reference.py --dir WORK --engine NAME --speed S[,S2,...]
                          --cover T [--cb C] [--outside-admission]
                          [--step-rule | --step-rule-before-error] [--out OUTDIR]

WORK holds eng_cyl.dat, valve.bin and BINPSTM.BIN; Results.txt and detail.txt
are written afresh into OUTDIR (default WORK) with the rows of every speed.
One JSON object per speed is printed with the unrounded figures.
"""
import argparse
import json
import math
import os
import struct
import sys

PI = 3.14159
INV_PI = 0.31831015504887655
IN_TO_M = 1 / 39.37          # 0.025400050800101603
EXTRAPOLATION = 0.06666666   # as written, not 1/15
MAX_SUBSTEPS = 10000
MAX_REJECTIONS = 60          # --step-rule: faulting attempts in a row


class FloatFault(Exception):
    """A floating-point fault that the program would trap on."""


INVALID = "Invalid floating point operation"
DIVZERO = "Floating point division by zero"
OVERFLOW = "Floating point overflow"


def pw(x, y):
    """The C library's pow, faulting where the program would trap."""
    try:
        r = math.pow(x, y)
    except ValueError:
        raise FloatFault(DIVZERO if x == 0.0 else INVALID) from None
    except OverflowError:
        raise FloatFault(OVERFLOW) from None
    if math.isinf(r):
        raise FloatFault(OVERFLOW)
    return r


def sq(x):
    if x < 0.0:
        raise FloatFault("sqrt: DOMAIN error")
    return math.sqrt(x)


def finite(values):
    for v in values:
        if v != v:
            raise FloatFault(INVALID)
        if v in (math.inf, -math.inf):
            raise FloatFault(OVERFLOW)
    return values


def div(a, b):
    try:
        return a / b
    except ZeroDivisionError:
        raise FloatFault(INVALID if a == 0.0 or a != a else DIVZERO) from None


# ---------------------------------------------------------------- files

class Engine:
    """The Prenmoor engine record of eng_cyl.dat (200 bytes)."""
    SIZE = 200

    def __init__(self, raw):
        self.name = raw[:32].split(b"\0", 1)[0].decode("latin-1")
        (self.loco,) = struct.unpack_from("<i", raw, 32)
        (self.lap, self.lead, self.lex, self.pw, self.perim, self.cd,
         self.xicv, self.n, self.m, self.cs, self.po, self.suptemp,
         self.dp, self.stroke) = struct.unpack_from("<14d", raw, 36)
        (self.nc,) = struct.unpack_from("<i", raw, 148)
        self.db, self.wdia, self.pex = struct.unpack_from("<3d", raw, 152)


def find_engine(folder, name):
    with open(os.path.join(folder, "eng_cyl.dat"), "rb") as f:
        data = f.read()
    for k in range(len(data) // Engine.SIZE):
        e = Engine(data[k * Engine.SIZE:(k + 1) * Engine.SIZE])
        if e.name == name:
            return e
    raise SystemExit("no engine named '%s' in eng_cyl.dat" % name)


def read_valve(folder):
    path = os.path.join(folder, "valve.bin")
    with open(path, "rb") as f:
        data = f.read(195 * 8)
    if len(data) < 195 * 8:
        raise SystemExit("valve.bin is incomplete (%d of 1560 bytes)" % len(data))
    return list(struct.unpack("<195d", data))


class SteamTable:
    ROWS = 375

    def __init__(self, folder):
        with open(os.path.join(folder, "BINPSTM.BIN"), "rb") as f:
            data = f.read(21000)
        if len(data) < 21000:
            raise SystemExit("BINPSTM.BIN is incomplete")
        self.row = [list(struct.unpack_from("<7d", data, 56 * k)) for k in range(self.ROWS)]

    def lookup_pressure(self, value):
        """Saturation state at an absolute pressure (MPa): 7 columns and the
        row number (the saturation temperature), or None when out of range."""
        if value <= 0.0:
            value = 0.0007
        i = 0
        while i < 374 and self.row[i][6] < value:
            i += 1
        if i == 0:
            if value == self.row[0][6]:
                t = 0.0
            else:
                return None
        else:
            lo, hi = self.row[i - 1][6], self.row[i][6]
            t = (i - 1) + (value - lo) / (hi - lo)
        if t < 0 or t >= 374.0:
            return None
        k = int(t)
        f = t - k
        a, b = self.row[k], self.row[k + 1]
        return [a[c] + f * (b[c] - a[c]) for c in range(7)] + [t]


# ---------------------------------------------------------------- calculator

class Calculator:
    def __init__(self, engine, speed, cover, cb, valve, steam,
                 outside_admission=False, step_rule=False, rule_first=False):
        self.step_rule = step_rule or rule_first
        self.rule_first = rule_first
        self.cover = cover
        self.speed = speed
        e = engine
        self.name = e.name
        self.loco = e.loco
        self.nc = e.nc
        self.lap = e.lap * IN_TO_M
        self.lead = e.lead * IN_TO_M
        self.lex = e.lex * IN_TO_M
        self.pw = e.pw * IN_TO_M
        self.perim = e.perim * IN_TO_M
        self.cd = e.cd
        self.x = e.xicv
        self.n = e.n
        self.m = e.m
        self.cs = e.cs
        self.p0 = (e.po + 14.7) / 145
        self.suptemp = e.suptemp
        self.dp = e.dp * IN_TO_M
        self.stroke = e.stroke * IN_TO_M
        self.db = math.sqrt(cb) * e.db * IN_TO_M
        self.wdia = e.wdia * IN_TO_M
        self.pex = (e.pex + 14.7) / 145

        # Valve travel: inches to metres, percentages to fractions.
        self.front_tab = [v * IN_TO_M for v in valve[:182]]
        self.back_tab = [0.0] * 182
        for i in range(91):
            self.back_tab[i] = -self.front_tab[i + 90]
            self.back_tab[i + 90] = -self.front_tab[i]
        ev = [v * 0.01 for v in valve[182:190]]
        if outside_admission:
            # Index 0 is the back dead centre: the end simulated as "front"
            # is the one whose events the table keeps in the back slots.
            ev = ev[4:8] + ev[0:4]
        (self.comp_f, self.adm_f, self.cutoff_f, self.exh_f,
         self.comp_b, self.adm_b, self.cutoff_b, self.exh_b) = ev

        # Chest steam.
        st = steam.lookup_pressure(self.p0)
        if st is None:
            st = [0.0] * 8
        p = self.p0
        ts = st[7]
        hf, hg = st[2], st[3]
        t = self.suptemp
        d = t - ts
        self.ts0 = ts
        self.h0 = (hg + (0.0263 - 0.001521 * p + 0.009464 * p * p)
                   + (2.111 + 0.46 * p - 0.0205 * p * p) * d
                   - (1.112 + 1.589 * p + 0.134 * p * p) * 0.001 * d * d
                   + (3.503 + 1.878 * p + 0.757 * p * p) * 1e-6 * d * d * d)
        self.v0 = (((4.521 - 0.2493 * p + 0.02143 * p * p)
                    + (1.2175 + 1.38 * p) * 0.001 * d
                    - (3.183 + 3.543 * p) * 1e-6 * d * d)
                   * 0.0001 * (t + 273.15) / p)
        self.hf = hf

        # Constants of a revolution (equal for both ends and all iterations).
        S, Dp = self.stroke, self.dp
        kp = self.perim * self.cd * self.lap * 4 / (PI * (Dp * Dp))
        c0 = sq(1.3 * self.p0 * 1e6 * self.v0)
        if self.loco:
            omega_s = S * speed / self.wdia * 0.285
            self.atm = 0.1013 / self.p0
            self.omega = 0.894 * speed / self.wdia
        else:
            omega_s = S * speed * 0.03333333333333333
            self.atm = self.pex / self.p0
            self.omega = speed * 2 * PI / 60
        self.kf = div(kp * c0, omega_s)
        self.latent = (self.h0 - self.hf) * 1000
        self.kc = div(div(((self.cutoff_f + self.x) * 4 * S / Dp + 2) * div(0.68, self.latent)
                          * self.v0, S), self.omega)
        self.pw_lap = self.pw / self.lap
        self.rc_in = pw(2 / (self.n + 1), self.n / (self.n - 1))
        self.rc_ex = pw(2 / (self.m + 1), self.m / (self.m - 1))

        self.history = {0: [[0.0] * 6 for _ in range(361)],
                        1: [[0.0] * 6 for _ in range(361)]}
        self.gave_up = 0
        self.rejections = 0     # attempts rejected by the step rule

    # -- flow (port and blast pipe)
    def inlet_flow(self, P):
        n = self.n
        rc = self.rc_in
        if P >= rc:
            r = P
            self.inlet_sonic = 0
        else:
            r = rc
            self.inlet_sonic = 1
        e = (pw(r, 2 / n) - pw(r, (n + 1) / n)) * 2 / (n - 1)
        s = 1.0 if e >= 0 else -1.0
        return div(s * math.sqrt(abs(e)), P)

    def exhaust_flow(self, P):
        m, n = self.m, self.n
        rc = self.rc_ex
        rb = div(self.pbr, P)
        if rb >= rc:
            r = rb
            self.exhaust_sonic = 0
        else:
            r = rc
            self.exhaust_sonic = 1
        e = (pw(r, 2 / m) - pw(r, (m + 1) / m)) * 2 * m / (n * (m - 1))
        s = 1.0 if e >= 0 else -1.0
        return s * math.sqrt(abs(e)) * pw(P, (n - 1) / (2 * n))

    def blast_pipe(self, wbar, mbar):
        p0, v0 = self.p0, self.v0
        if not self.loco:
            # A stationary engine exhausts through no orifice: the blast
            # pipe holds the exhaust pressure.
            pb = self.atm * p0
            self.sonic_blast = False
            self.pbr = pb / p0
            return pb
        hx = div(p0 * wbar * 1000 * v0, mbar)
        he = self.h0 - hx
        kb = div(self.cd * self.perim * self.lap * self.nc * 4, PI * (self.db * self.db))
        q = div(div(sq(1.3 * 1e6 * p0 * v0) * mbar, v0), self.kf) * kb
        pv = (0.2976 * he - 550.6 - 0.00001062 * (he * he)) * 1000
        pa = self.atm * p0 * 1e6
        a = div(0.11538461538461539 * (q * q) * pv, pa * pa)
        R = pw(sq(a + 0.25) + 0.5, 4.333333333333334)
        pb = R * self.atm * p0
        self.sonic_blast = R >= 1.832
        if self.sonic_blast:
            pb = sq(pv) * 1.5 * q * 1e-6
        self.pbr = pb / p0
        return pb

    # -- one cylinder end
    def piston(self, th):
        L = self.cs
        s, c = math.sin(th), math.cos(th)
        R = sq(L * L - s * s / 4)
        if self.end == 0:
            X = (L + 0.5) - R - 0.5 * c
            dX = div(s * c, 4 * R) + 0.5 * s
        else:
            X = R + (0.5 - L) - 0.5 * c
            dX = 0.5 * s - div(s * c, 4 * R)
        return X, dX

    def openings(self, th):
        tab = self.back_tab if self.end == 1 else self.front_tab
        u = th * 90 / PI
        i = int(u)
        f = u - i
        t = tab[i] + f * (tab[i + 1] - tab[i])
        lap = self.lap
        As = (t - lap) / lap
        if As > self.pw_lap:
            As = self.pw_lap
        Ae = -(t + self.lex) / lap
        if Ae > self.pw_lap:
            Ae = self.pw_lap
        return As, Ae

    def derivs(self, th, y):
        P, W, A, d = y
        X, dX = self.piston(th)
        As, Ae = self.openings(th)
        sink = div(self.qc, d + 1e-6)
        vol = self.x + X
        if Ae > 0:
            q = self.exhaust_flow(P) * self.kf * INV_PI * Ae
            dP = div(-(q + dX + sink) * self.m * P, vol)
            dA = 0.0
        elif As > 0:
            q = self.inlet_flow(P) * self.kf * INV_PI * As
            dP = div((q - dX - sink) * self.n * P, vol)
            dA = q * P
        else:
            dP = div((-dX - sink) * self.n * P, vol)
            dA = 0.0
        dW = P * dX
        if d >= 0 or self.delt > 0:
            dd = div(self.gf, d + 1e-6)
        else:
            dd = 0.0
        return finite([dP, dW, dA, dd])

    def rk4(self, y, dydx, th, h):
        hh = h * 0.5
        h6 = h / 6.0
        xh = th + hh
        yt = [y[i] + hh * dydx[i] for i in range(4)]
        dyt = self.derivs(xh, yt)
        yt = [y[i] + hh * dyt[i] for i in range(4)]
        dym = self.derivs(xh, yt)
        yt = [y[i] + h * dym[i] for i in range(4)]
        dym = [dym[i] + dyt[i] for i in range(4)]
        dyt = self.derivs(th + h, yt)
        return finite([y[i] + h6 * (dydx[i] + dyt[i] + 2.0 * dym[i]) for i in range(4)])

    def adaptive_step(self, y, dydx, th, htry, eps, yscal):
        xsav, ysav, dysav = th, y, dydx
        h = htry
        rejections = 0
        while True:
            try:
                hh = 0.5 * h
                ytemp = self.rk4(ysav, dysav, xsav, hh)
                th = xsav + hh
                dmid = self.derivs(th, ytemp)
                ynew = self.rk4(ytemp, dmid, th, hh)
                th = xsav + h
                yfull = self.rk4(ysav, dysav, xsav, h)
                err = [ynew[i] - yfull[i] for i in range(4)]
                if self.step_rule:
                    finite(err)
                    if self.rule_first:
                        self.check_extrapolated(ynew, err)
                errmax = 0.0
                for i in range(4):
                    temp = abs(div(err[i], yscal[i]))
                    if errmax < temp:
                        errmax = temp
                errmax = errmax / eps
                if self.step_rule and not self.rule_first and errmax <= 1.0:
                    self.check_extrapolated(ynew, err)
            except FloatFault:
                if not self.step_rule or rejections >= MAX_REJECTIONS:
                    raise
                rejections += 1
                self.rejections += 1
                h = h / 4
                continue
            if errmax <= 1.0:
                hdid = h
                hnext = 0.9 * h * pw(errmax, -0.2) if errmax > 0.0006 else 4.0 * h
                break
            h = 0.9 * h * pw(errmax, -0.25)
            rejections = 0
        ynew = [ynew[i] + err[i] * EXTRAPOLATION for i in range(4)]
        return th, ynew, hdid, hnext

    @staticmethod
    def check_extrapolated(ynew, err):
        """The step rule: an attempt whose extrapolated pressure ratio is
        not positive is refused like a faulting one."""
        if not ynew[0] + err[0] * EXTRAPOLATION > 0:
            raise FloatFault(INVALID)

    def integrate(self, ystart, x1, x2, eps, h1):
        th = x1
        h = abs(h1) if x2 - x1 >= 0 else -abs(h1)
        y = list(ystart)
        for _ in range(MAX_SUBSTEPS):
            dydx = self.derivs(th, y)
            yscal = [abs(y[i]) + abs(dydx[i] * h) + 1e-30 for i in range(4)]
            if (th + h - x2) * (th + h - x1) > 0:
                h = x2 - th
            th, y, hdid, hnext = self.adaptive_step(y, dydx, th, h, eps, yscal)
            if (th - x2) * (x2 - x1) >= 0:
                return y
            h = hnext
        self.gave_up += 1
        return list(ystart)

    def simulate_end(self, end, p_start, film_start):
        self.end = end
        hist = self.history[end]
        y = [p_start, 0.0, 1.0, film_start]
        th = 0.0
        dth = PI / 180
        hist[0] = [0.0, p_start, 0.0, 0.0, 0.0, 0.0]
        inlet_mark = exhaust_mark = False
        p0, n = self.p0, self.n
        for k in range(1, 361):
            P, d = y[0], y[3]
            pbar = P * p0 * 10
            ts = 104.87 * pw(0.94911, div(1, pbar)) * pw(pbar, 0.23647)
            self.delt = ts - self.cover
            self.qc = div(self.kc * self.delt, pw(P, 1 / n))
            if d < 0:
                self.qc = 0.0
            self.gf = div(0.68 / self.latent * 0.001 * self.delt, self.omega)
            y = self.integrate(y, th, th + dth, 1e-7, 0.01)
            X, _ = self.piston(th + dth)
            hist[k] = [X, y[0], y[2] - 1, y[3], self.qc, self.delt]
            th = th + dth
            if self.inlet_sonic:
                inlet_mark = True
            if self.exhaust_sonic:
                exhaust_mark = True
        self.inlet_text = "Inlet port sonic" if inlet_mark else "Inlet port sub-sonic"
        self.exhaust_text = "Exhaust port sonic" if exhaust_mark else "Exhaust port sub-sonic"
        return y[0], y[3], y[1], y[2] - 1

    # -- the run
    def run(self):
        self.inlet_sonic = self.exhaust_sonic = 0
        p_start = [1.0, 1.0]      # front, back
        film = [0.0, 0.0]
        self.pbr = 0.1
        it = 0
        while True:
            it += 1
            prev = self.pbr
            p_start[1], film[1], wb, sb = self.simulate_end(1, p_start[1], film[1])
            p_start[0], film[0], wf, sf = self.simulate_end(0, p_start[0], film[0])
            hist = self.history[0]
            self.adm_ratio = div(hist[359][2], hist[180][2])
            wbar = (wf + wb) / 2
            mbar = (sf + sb) / 2
            self.effy = div(self.p0 * wbar, mbar) * 1000 * self.v0 / (self.h0 - 40) * 100
            pb = self.blast_pipe(wbar, mbar)
            if it > 100:
                raise SystemExit("Iteration limit exceeded ")
            if abs(div(self.pbr - prev, self.pbr)) <= 0.001 and it >= 2:
                break
        self.iterations = it
        self.wf, self.wb, self.sf, self.sb = wf, wb, sf, sb
        self.wbar, self.mbar = wbar, mbar
        self.blast_psig = (pb - 0.1013) * 145
        S, Dp, nc, p0, v0 = self.stroke, self.dp, self.nc, self.p0, self.v0
        if self.loco:
            sp, wd = self.speed, self.wdia
            self.stcons = 805.09 * sp * nc * (Dp * Dp) * S * mbar / v0 / wd * 2.204
            self.ihp = 299.56 * sp * nc * wbar * p0 * S * (Dp * Dp) / wd
            self.te = 112334.4 * nc * wbar * p0 * S * (Dp * Dp) / wd
        else:
            rpm = self.speed
            self.stcons = 207.7 * rpm * nc * (Dp * Dp) * S * mbar / v0
            self.ihp = 35.088 * rpm * nc * p0 * wbar * (Dp * Dp) * S
            self.te = 0.0
        self.stmod = 0.0 if self.adm_ratio >= 1 else self.stcons / self.adm_ratio
        self.mep = wbar * 145 * p0

    def figures(self):
        return {
            "SteamConsumption": self.stcons,
            "ModifiedSteamConsumption": self.stmod,
            "Ihp": self.ihp,
            "Efficiency": self.effy,
            "BlastpipePsig": self.blast_psig,
            "Mep": self.mep,
            "TractiveEffort": self.te,
            "WorkFront": self.wf,
            "WorkBack": self.wb,
            "SteamFront": self.sf,
            "SteamBack": self.sb,
            "AdmissionRatio": self.adm_ratio,
            "Iterations": self.iterations,
            "GaveUpDegrees": self.gave_up,
            "StepRuleRejections": self.rejections,
            "CutoffFront": self.cutoff_f * 100,
            "CutoffBack": self.cutoff_b * 100,
            "SonicBlast": self.sonic_blast,
            "InletText": self.inlet_text,
            "ExhaustText": self.exhaust_text,
        }

    def results_row(self):
        return ("%4.1f\t%4.1f\t%5.0f\t%5.0f\t%4.0f\t%4.2f\t%5.0f\t%4.1f\t%4.1f\t%4.0f\n"
                % (self.cutoff_f * 100, self.speed, self.stcons, self.stmod, self.ihp,
                   self.blast_psig, self.te, self.mep, self.effy, self.cover))

    def detail_rows(self):
        hist = self.history[1]
        return "".join("%d,%10f,%10f,%10f,%10f,%10f,%10f\n"
                       % (j, hist[j][3], hist[j][5], hist[j][0], hist[j][4], hist[j][1],
                          self.cover)
                       for j in range(360))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--dir", default=".", help="working folder (eng_cyl.dat, valve.bin, BINPSTM.BIN)")
    ap.add_argument("--out", help="folder for Results.txt and detail.txt (default: --dir)")
    ap.add_argument("--engine", required=True)
    ap.add_argument("--speed", required=True, help="mph or rpm, comma-separated list")
    ap.add_argument("--cover", required=True, type=float, help="cover temperature, deg C")
    ap.add_argument("--cb", type=float, default=0.9, help="blast discharge coefficient")
    ap.add_argument("--outside-admission", action="store_true")
    ap.add_argument("--step-rule", action="store_true",
                    help="reject a step-doubling attempt that faults, or that the error test "
                         "accepts with a pressure ratio not above zero, and retry it with h/4")
    ap.add_argument("--step-rule-before-error", action="store_true",
                    help="the step rule with its pressure test made before the error test "
                         "(an attempt too inexact anyway is also cut to h/4)")
    a = ap.parse_args(argv)
    speeds = [float(s) for s in a.speed.split(",")]
    out = a.out or a.dir
    engine = find_engine(a.dir, a.engine)
    valve = read_valve(a.dir)
    heading = "Engine: %s\n" % engine.name
    results = (heading + "Cut-off\tSpeed\tSt.cons\tSt,cMod\tIHP\tBackP\tITE\tMEP\tEffy\tCover\n"
               "  %\t mph\t lb/hr\t lb/hr \t \t psi\t  lb\t psi\t%\tdeg C\n")
    detail = (heading + "Angle Thick     DelT            Xi                Cond"
              "          v//vo          Tcov.\n")
    status = 0
    for speed in speeds:
        calc = Calculator(engine, speed, a.cover, a.cb, valve, SteamTable(a.dir),
                          a.outside_admission, a.step_rule, a.step_rule_before_error)
        try:
            calc.run()
        except FloatFault as fault:
            print(json.dumps({"speed": speed, "fault": str(fault)}))
            status = 1
            break
        results += calc.results_row()
        detail += calc.detail_rows()
        fig = calc.figures()
        fig["speed"] = speed
        print(json.dumps(fig))
    os.makedirs(out, exist_ok=True)
    for name, text in (("Results.txt", results), ("detail.txt", detail)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(text.replace("\n", "\r\n").encode("latin-1"))
    return status


if __name__ == "__main__":
    sys.exit(main())
