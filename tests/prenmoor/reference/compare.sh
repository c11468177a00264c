#!/usr/bin/env bash
# Usage: tests/prenmoor/reference/compare.sh [BUILD_DIR] [--quick] [--step-rule|--step-rule-before-error]  (compares build/prenmoor/prenmoor with prenmoor_reference.py: figures, faults, result files)
#
# For each case below Kestrow writes valve.bin for its gear and angle in a copy
# of samples/, then Prenmoor (--batch --json) and the reference run the same
# engine, speeds, cover and blast coefficient. Reported: the largest relative
# difference of every figure over all runs, runs whose fault differs, and
# whether Results.txt and detail.txt are byte-identical. --quick runs two
# cases only; --step-rule runs the reference with the rule that rejects a
# faulting step-doubling attempt (the runs that never fault must stay
# identical; the runs that fault without it are listed with the reference's
# figures). Exit status 0 when everything agrees exactly.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=$root/build
quick=
step_rule=
for arg in "$@"; do
    case $arg in
        --quick) quick=1 ;;
        --step-rule|--step-rule-before-error) step_rule=$arg ;;
        *) build=$arg ;;
    esac
done
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$root" "$build" "$here/prenmoor_reference.py" "$work" "$quick" "$step_rule" <<'EOF'
import json, os, shutil, subprocess, sys

root, build, reference, work, quick, step_rule = sys.argv[1:7]
prenmoor = os.path.join(build, "prenmoor", "prenmoor")
kestrow = os.path.join(build, "kestrow", "kestrow")

PAC, MILL = "Pacific 20x28", "Mill engine 18x36"
# (engine, gear, angle, cover, cb, speeds, outside admission)
CASES = [
    (PAC, PAC, 8, 150, 0.9, "15,30,60", False),
    (PAC, PAC, 8, 100, 0.6, "25,80", False),
    (PAC, PAC, 8, 250, 1.0, "45,120", False),
    (PAC, PAC, 8, 150, 0.9, "18", False),          # faults without the step rule
    (PAC, PAC, 8, 150, 0.9, "20", False),          # faults without the step rule
    (PAC, PAC, 20, 150, 0.9, "40,55", False),
    (PAC, PAC, 20, 200, 0.75, "15,100", False),
    (PAC, PAC, 20, 120, 1.0, "70", False),
    (PAC, PAC, -8, 150, 0.9, "20,50", False),
    (PAC, PAC, -8, 250, 0.6, "90", False),
    (PAC, PAC, -8, 100, 0.8, "35", False),
    (MILL, PAC, 20, 150, 0.9, "60,120", False),
    (MILL, PAC, 20, 150, 0.9, "80", False),        # faults without the step rule
    (MILL, PAC, 20, 150, 0.9, "100", False),       # faults without the step rule
    (MILL, PAC, 8, 100, 0.9, "150,200", False),
    (MILL, PAC, -8, 250, 0.9, "75,200", False),
    (MILL, PAC, 8, 200, 0.9, "50", False),
    (PAC, "Mogul 18x26 slide valves", 20, 120, 0.7, "30", True),
    (MILL, "Mogul 18x26 slide valves", 20, 180, 0.9, "120", True),
]
if quick:
    CASES = CASES[:1] + CASES[11:12]

# The reference's name of each figure and the program's key (prenmoor --batch --json).
FIGURES = {"SteamConsumption": "steam_lb_per_h", "ModifiedSteamConsumption": "steam_modified_lb_per_h",
           "Ihp": "ihp", "Efficiency": "efficiency_pct", "BlastpipePsig": "blastpipe_psig", "Mep": "mep_psi",
           "TractiveEffort": "tractive_effort_lb", "WorkFront": "mep_front_ratio", "WorkBack": "mep_back_ratio",
           "SteamFront": "steam_front_ratio", "SteamBack": "steam_back_ratio", "AdmissionRatio": "admission_ratio",
           "Iterations": "iterations", "GaveUpDegrees": "gave_up_deg"}
worst = {f: (0.0, "") for f in FIGURES}
problems = []
runs = 0


def reldiff(a, b):
    if a == b:
        return 0.0
    return abs(a - b) / max(abs(a), abs(b))


for n, (engine, gear, angle, cover, cb, speeds, outside) in enumerate(CASES):
    label = "%s / %s gear at %g deg, cover %g, Cb %g, speed %s%s" % (
        engine, gear, angle, cover, cb, speeds, ", outside adm." if outside else "")
    prog_dir = os.path.join(work, "p%d" % n)
    ref_dir = os.path.join(work, "r%d" % n)
    shutil.copytree(os.path.join(root, "samples"), prog_dir)
    subprocess.run([kestrow, "--batch", "--engine", gear, "--angle", str(angle)],
                   cwd=prog_dir, check=True, stdout=subprocess.DEVNULL)
    opts = ["--engine", engine, "--speed", speeds, "--cover", str(cover), "--cb", str(cb)]
    if outside:
        opts.append("--outside-admission")
    p = subprocess.run([prenmoor, "--batch", "--json"] + opts, cwd=prog_dir,
                       capture_output=True, text=True)
    r = subprocess.run([sys.executable, reference, "--dir", prog_dir, "--out", ref_dir] + opts
                       + ([step_rule] if step_rule else []), capture_output=True, text=True)
    prog = [json.loads(line) for line in p.stdout.splitlines() if line.startswith("{")]
    ref = [json.loads(line) for line in r.stdout.splitlines() if line.startswith("{")]
    ref_ok = [x for x in ref if "fault" not in x]
    ref_fault = [x["fault"] for x in ref if "fault" in x]
    prog_fault = p.stderr.strip().replace("prenmoor: error: ", "") if p.returncode else ""
    if r.returncode not in (0, 1) or r.stderr.strip():
        problems.append("%s: reference failed: %s" % (label, r.stderr.strip()[-300:]))
        continue
    if len(prog) != len(ref_ok):
        problems.append("%s: program finished %d runs, reference %d" % (label, len(prog), len(ref_ok)))
        for rj in ref_ok[len(prog):]:
            problems.append("    reference at %s: IHP %.6g, steam %.6g lb/hr, efficiency %.5g %%, "
                            "blastpipe %.5g psi, MEP %.5g psi, %d step-rule rejections"
                            % (rj["speed"], rj["Ihp"], rj["SteamConsumption"], rj["Efficiency"],
                               rj["BlastpipePsig"], rj["Mep"], rj["StepRuleRejections"]))
    if (ref_fault[0] if ref_fault else "") != prog_fault:
        problems.append("%s: fault differs: program '%s', reference '%s'"
                        % (label, prog_fault, ref_fault[0] if ref_fault else ""))
    for pj, rj in zip(prog, ref_ok):
        runs += 1
        v = pj["values"]
        for f in FIGURES:
            d = reldiff(float(v[FIGURES[f]]), float(rj[f]))
            if d > worst[f][0]:
                worst[f] = (d, "%s at %s" % (label, rj["speed"]))
        shown = pj["shown"]
        texts = (shown["blast_flow_text"], shown["inlet_port_flow_text"], shown["exhaust_port_flow_text"])
        mine = ("Sonic Blast" if rj["SonicBlast"] else "Sub-sonic Blast",
                rj["InletText"], rj["ExhaustText"])
        if texts != mine:
            problems.append("%s at %s: flow texts %s vs %s" % (label, rj["speed"], texts, mine))
    for name in ("Results.txt", "detail.txt"):
        with open(os.path.join(prog_dir, name), "rb") as a, open(os.path.join(ref_dir, name), "rb") as b:
            same = a.read() == b.read()
        if not same:
            problems.append("%s: %s differs" % (label, name))
    status = "fault: " + prog_fault if prog_fault else "ok"
    print("%-95s %s" % (label, status))

print("\n%d finished runs compared over %d cases" % (runs, len(CASES)))
print("largest relative difference per figure:")
for f in FIGURES:
    d, where = worst[f]
    print("  %-26s %.3g%s" % (f, d, ("   (" + where + ")") if d else ""))
if problems:
    print("differences:")
    for line in problems:
        print("  " + line)
else:
    print("Results.txt and detail.txt byte-identical in every case; faults identical")
sys.exit(1 if problems or any(d for d, _ in worst.values()) else 0)
EOF
