#!/usr/bin/env python3
# Writes the engine file of the comparison set: the three sample engines,
# then variants that do not assemble, do not settle, fault, never pass the
# steam lap, and names with control characters and bytes above 127.
#   make_engines.py SAMPLES_WAL_DATA OUT_WAL_DATA
import struct
import sys

FMT = '<32s20d2i2d'  # 216 bytes: name, 20 dimensions, two flags, suspension pair
FIELDS = ['Conrod', 'Mcrank', 'Rcrank', 'CrtoLt', 'CrtoLtv', 'CrtoLa', 'CrtoLav', 'TtoT', 'Bset',
          'Radrod', 'Larm', 'Alink', 'Dlink', 'LetoDa', 'PrVs', 'Comb', 'CombTop', 'Slap', 'Elap',
          'Port', 'ValveType', 'RadiusRodType', 'Susp', 'Susploc']

data = open(sys.argv[1], 'rb').read()
samples = []
for i in range(0, len(data), 216):
    rec = struct.unpack(FMT, data[i:i + 216])
    samples.append((rec[0].split(b'\0')[0], dict(zip(FIELDS, rec[1:]))))
by_name = {n: v for n, v in samples}


def variant(name, base, **changes):
    v = dict(by_name[base])
    v.update(changes)
    return (name, v)


P, M, S = b'Pacific 20x28', b'Mogul 18x26 slide valves', b'4-6-0 19x28 suspension link'
extra = [
    variant(b'Outside susp. big lap', M, CrtoLa=92, CrtoLav=34, Larm=16, Susp=13, Susploc=52,
            RadiusRodType=-1, Slap=3.5, Elap=0.0625),
    variant(b'Short conrod', P, Conrod=13, LetoDa=2 - 113),
    variant(b'Short link 8', P, TtoT=8),
    variant(b'Long lever top 19', P, CombTop=19),
    variant(b'Short link 1', P, TtoT=1),
    variant(b'Long return crank', P, Rcrank=60),
    variant(b'Long lever top 25', P, CombTop=25),
    variant(b'Conrod 10', P, Conrod=10),
    variant(b'No stroke', P, Mcrank=0),
    variant(b'No lap', P, Slap=0),
    variant(b'Odd dims 12.3456', P, Mcrank=12.3456, Rcrank=6.4996, Bset=4.00049, Conrod=126.04),
    variant(b'Ctl\x01\x1b[31mred\x7f\xe9t\xe9 "q" \\ \t', P),
]
with open(sys.argv[2], 'wb') as f:
    for name, v in samples + extra:
        f.write(struct.pack(FMT, name.ljust(32, b'\0'), *[v[k] for k in FIELDS]))
