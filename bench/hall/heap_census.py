#!/usr/bin/python3
"""What a client's heap holds, by kind: a census of the main malloc heap in a core file.

Each block in use is named by the class whose virtual table its first word points to (a C++ object with
virtual functions), or else by its size. Two cores (say, the hall just opened and after the way back) give
the difference by kind.

    heap_census.py CORE MAPS [--base CORE MAPS] [--top N]

CORE is what gcore wrote, MAPS a copy of /proc/PID/maps taken with it.
"""
import argparse
import bisect
import collections
import os
import struct
import subprocess
import sys

import numpy as np


def load_segments(core):
    """The core's memory as [(vaddr, bytes)], from its PT_LOAD headers."""
    with open(core, "rb") as f:
        head = f.read(64)
        assert head[:4] == b"\x7fELF" and head[4] == 2, "a 64-bit ELF core"
        phoff, = struct.unpack_from("<Q", head, 32)
        phentsize, phnum = struct.unpack_from("<HH", head, 54)
        f.seek(phoff)
        table = f.read(phentsize * phnum)
        segs = []
        for i in range(phnum):
            p_type, _flags, off, vaddr, _paddr, filesz, _memsz, _align = struct.unpack_from("<IIQQQQQQ", table,
                                                                                          i * phentsize)
            if p_type == 1 and filesz:
                segs.append((vaddr, off, filesz))
        return segs


class Memory:
    def __init__(self, core):
        self.segs = sorted(load_segments(core))
        self.starts = [s[0] for s in self.segs]
        self.f = open(core, "rb")

    def read(self, addr, size):
        i = bisect.bisect_right(self.starts, addr) - 1
        if i < 0:
            return None
        vaddr, off, filesz = self.segs[i]
        if addr + size > vaddr + filesz:
            return None
        self.f.seek(off + addr - vaddr)
        return self.f.read(size)


def parse_maps(path):
    out = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            lo, hi = (int(x, 16) for x in parts[0].split("-"))
            off = int(parts[2], 16)
            name = parts[5] if len(parts) > 5 else ""
            out.append((lo, hi, parts[1], off, name))
    return out


def vtables(maps):
    """Sorted [(start, end, class name)] of every virtual table in the mapped ELF files."""
    bases = {}
    for lo, _hi, _perm, off, name in maps:
        if name.startswith("/") and off == 0 and name not in bases:
            bases[name] = lo
    table = []
    for name, base in bases.items():
        if not os.path.isfile(name):
            continue
        try:
            with open(name, "rb") as f:
                if f.read(4) != b"\x7fELF":
                    continue
        except OSError:
            continue
        # Position-independent files are placed at their base; the symbols are relative to it.
        dyn = [] if name.endswith("orvane-client") else ["-D"]
        out = subprocess.run(["nm", "-S", "--defined-only", *dyn, name], capture_output=True, text=True).stdout
        rows = []
        for line in out.splitlines():
            parts = line.split()
            if len(parts) == 4 and parts[3].startswith("_ZTV"):
                rows.append((int(parts[0], 16), int(parts[1], 16), parts[3]))
        if not rows:
            continue
        names = subprocess.run(["c++filt"], input="\n".join(r[2] for r in rows), capture_output=True,
                               text=True).stdout.splitlines()
        for (addr, size, _), demangled in zip(rows, names):
            table.append((base + addr, base + addr + size, demangled.replace("vtable for ", "")))
    table.sort()
    return table


def census(core, maps_path, owners=(), retained=()):
    maps = parse_maps(maps_path)
    mem = Memory(core)
    heap = [m for m in maps if m[4] == "[heap]"]
    assert heap, "no [heap] in the maps"
    lo, hi = heap[0][0], heap[0][1]
    data = mem.read(lo, hi - lo)
    assert data is not None, "the heap is not in the core"
    words = np.frombuffer(data, dtype="<u8")
    vt = vtables(maps)
    vt_starts = np.array([v[0] for v in vt], dtype=np.uint64)
    vt_ends = np.array([v[1] for v in vt], dtype=np.uint64)

    # Walk the chunks: [prev_size][size|flags][payload...]; a chunk is in use when the next one's
    # PREV_INUSE bit is set.
    chunks = []
    pos = 0
    n = len(data)
    sizes = []
    while pos + 16 <= n:
        size = int(words[pos // 8 + 1]) & ~7
        if size < 32 or pos + size > n:
            break
        sizes.append((pos, size))
        pos += size
    inuse = []
    for i, (p, s) in enumerate(sizes):
        nxt = p + s
        if nxt + 16 <= n and int(words[nxt // 8 + 1]) & 1:
            inuse.append((p, s))
    kinds = collections.Counter()
    bytes_ = collections.Counter()
    first = np.array([int(words[(p + 16) // 8]) if p + 24 <= n else 0 for p, _ in inuse], dtype=np.uint64)
    idx = np.searchsorted(vt_starts, first, side="right") - 1
    names = []
    for (p, s), w, i in zip(inuse, first, idx):
        name = None
        if i >= 0 and vt_starts[i] <= w < vt_ends[i]:
            name = vt[i][2]
        names.append(name)
        if name is None:
            name = size_name(s)
        kinds[name] += 1
        bytes_[name] += s
    if owners:
        owned_by(words, lo, inuse, names, owners)
    for cls in retained:
        retained_by(words, lo, inuse, names, cls)
    return kinds, bytes_, sum(s for _, s in inuse), len(inuse)


def retained_by(words, lo, inuse, names, cls, depth=4):
    """What the objects of class CLS reach through pointers to unnamed blocks (up to DEPTH steps), each block
    counted once: a rough measure of what dropping them would give back."""
    starts = np.array([p for p, _ in inuse], dtype=np.int64)
    payload = (starts + 16 + lo).astype(np.uint64)
    index = {int(a): i for i, a in enumerate(payload)}
    roots = [i for i, nm in enumerate(names) if nm == cls]
    seen = set(roots)
    frontier = roots
    total = sum(inuse[i][1] for i in roots)
    sizes = collections.Counter()
    for _ in range(depth):
        nxt = []
        for i in frontier:
            p, s = inuse[i]
            for w in words[(p + 16) // 8:(p + s) // 8]:
                j = index.get(int(w))
                if j is None or j in seen or names[j] is not None:
                    continue
                seen.add(j)
                nxt.append(j)
                total += inuse[j][1]
                sizes[size_name(inuse[j][1])] += inuse[j][1]
        frontier = nxt
    print("-- %d x %s reach %.1f KiB (themselves and unnamed blocks %d steps away)" %
          (len(roots), cls, total / 1024, depth))
    for k, b in sizes.most_common(8):
        print("   %8.1f KiB  %s" % (b / 1024, k))


def size_name(s):
    return "<%d-byte block>" % s if s <= 256 else "<%d KiB block>" % ((s + 1023) // 1024) if s <= 65536 \
        else "<large block>"


def owned_by(words, lo, inuse, names, wanted):
    """For blocks of an unnamed kind in WANTED: which named blocks hold a pointer to them."""
    starts = np.array([p for p, _ in inuse], dtype=np.int64)
    payload = (starts + 16 + lo).astype(np.uint64)
    pos = np.nonzero(np.isin(words, payload))[0]
    targets = np.searchsorted(payload, words[pos])
    holders = np.searchsorted(starts, pos.astype(np.int64) * 8, side="right") - 1
    table = collections.defaultdict(collections.Counter)
    seen = set()
    for t, h in zip(targets, holders):
        t = int(t)
        tname = names[t] or size_name(inuse[t][1])
        if tname not in wanted or t in seen:
            continue
        hname = names[h]
        if hname is None:
            continue
        seen.add(t)
        table[tname][hname] += 1
    for tname in wanted:
        print("-- %s, held by:" % tname)
        for hname, c in table[tname].most_common(12):
            print("   %8d  %s" % (c, hname))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("core")
    ap.add_argument("maps")
    ap.add_argument("--base", nargs=2, metavar=("CORE", "MAPS"))
    ap.add_argument("--top", type=int, default=60)
    ap.add_argument("--retained", action="append", default=[], help="a class whose reach to sum (repeatable)")
    ap.add_argument("--owners", action="append", default=[], help="a kind whose holders to list (repeatable)")
    args = ap.parse_args()
    kinds, bytes_, total, count = census(args.core, args.maps, args.owners, args.retained)
    print("in use: %.1f MiB in %d blocks" % (total / 2**20, count))
    if args.base:
        bk, bb, btotal, bcount = census(*args.base)
        print("base:   %.1f MiB in %d blocks; difference %+.1f MiB" % (btotal / 2**20, bcount, (total - btotal) / 2**20))
        diff = {k: (bytes_[k] - bb.get(k, 0), kinds[k] - bk.get(k, 0)) for k in set(bytes_) | set(bb)}
        for k, (b, c) in sorted(diff.items(), key=lambda kv: -abs(kv[1][0]))[:args.top]:
            print("%+10.1f KiB %+8d  %s" % (b / 1024, c, k))
    else:
        for k, b in bytes_.most_common(args.top):
            print("%10.1f KiB %8d  %s" % (b / 1024, kinds[k], k))


if __name__ == "__main__":
    sys.exit(main())
