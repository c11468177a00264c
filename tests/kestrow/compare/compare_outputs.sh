#!/usr/bin/env bash
# Compares the headless Kestrow of two builds over the comparison set:
# stdout (with and without --json), stderr, exit status, results.txt and
# valve.bin of every case, byte for byte.
#   compare_outputs.sh BEFORE_BUILD AFTER_BUILD [SCRATCH]
# SCRATCH (default: a new folder under /tmp) receives before/ and after/;
# a build dir needs only kestrow/kestrow, so a copy of an older binary in
# SCRATCH/x/kestrow/kestrow serves as a before-build. With REUSE_BEFORE=1 the
# outputs already recorded in SCRATCH/before are compared again.
set -u
here=$(cd "$(dirname "$0")" && pwd)
scratch=${3:-$(mktemp -d /tmp/kestrow_compare.XXXXXX)}
mkdir -p "$scratch"
if [ "${REUSE_BEFORE:-0}" = 1 ] && [ -d "$scratch/before/cases" ]; then
    rm -rf "$scratch/after"
else
    rm -rf "$scratch/before" "$scratch/after"
    "$here/record_outputs.sh" "$1" "$scratch/before" || exit 2
fi
"$here/record_outputs.sh" "$2" "$scratch/after" || exit 2
total=$(ls "$scratch/before/cases" | wc -l)
if diff -r -q "$scratch/before/cases" "$scratch/after/cases" >"$scratch/diff.txt"; then
    echo "IDENTICAL: $total cases (stdout, stderr, status, results.txt, valve.bin)"
    exit 0
fi
cases=$(grep -o 'cases/[^/: ]*' "$scratch/diff.txt" | sort -u | sed 's|cases/||')
echo "DIFFERENT: $(echo "$cases" | wc -l) of $total cases differ (files in $scratch/diff.txt):"
echo "$cases"
exit 1
