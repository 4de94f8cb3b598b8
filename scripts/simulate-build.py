#!/usr/bin/env python3
"""Simulates a build's wall time on N idle cores from its step graph.

    scripts/simulate-build.py BUILD_DIR TARGET... [--cores 15,8] [--chain] [--costs DIR]

Reads BUILD_DIR/build.ninja (every step and what it waits for, order-only
inputs included) and what each step cost in the last build there: the CPU
seconds that scripts/step-cpu.sh logged (configure with
-DCMAKE_PROJECT_INCLUDE=$PWD/scripts/step-cpu.cmake, build with
CCACHE_DISABLE=1) or else the step's wall time in .ninja_log. A step that ran
on several threads (moc for a whole target) takes its measured wall time.
The steps the TARGETs need are scheduled on N cores, the ready step with the
longest chain behind it first (ninja 1.12 and later) and, beside it, in the
order of the build file (how ninja 1.11 picks); the link pools' depths hold.
Prints the steps, their CPU seconds, the simulated wall times and, with
--chain, the longest chain of steps. --costs DIR takes the costs from another
build folder of the same sources (a changed graph with the costs measured before).
"""
import argparse
import glob
import heapq
import os
import re
import sys


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("$\n", "")
    for raw in text.split("\n"):
        yield raw


def split_escaped(s):
    """Splits a ninja path list on unescaped spaces, unescaping $ , $: and $$."""
    out, cur, i = [], [], 0
    while i < len(s):
        c = s[i]
        if c == "$" and i + 1 < len(s):
            cur.append(s[i + 1])
            i += 2
            continue
        if c == " ":
            if cur:
                out.append("".join(cur))
                cur = []
        else:
            cur.append(c)
        i += 1
    if cur:
        out.append("".join(cur))
    return out


def find_colon(s):
    i = 0
    while i < len(s):
        if s[i] == "$":
            i += 2
            continue
        if s[i] == ":":
            return i
        i += 1
    return -1


class Edge:
    __slots__ = ("index", "rule", "outputs", "inputs", "pool", "cost", "wall", "threads", "tail", "ran")

    def __init__(self, index, rule, outputs, inputs):
        self.index, self.rule, self.outputs, self.inputs = index, rule, outputs, inputs
        self.pool, self.cost, self.wall, self.threads, self.tail, self.ran = None, 0.0, 0.0, False, 0.0, False


def parse(build_dir, graph=None):
    edges, producer, pools = [], {}, {}
    workdir = os.path.abspath(build_dir) + "/"

    def norm(p):
        p = p.replace("${cmake_ninja_workdir}", "")
        if p.startswith(workdir):
            p = p[len(workdir):]
        return os.path.normpath(p)

    current = None
    current_pool = None
    for line in read_lines(graph or os.path.join(build_dir, "build.ninja")):
        if line.startswith("build "):
            body = line[6:]
            colon = find_colon(body)
            outs_part, rest = body[:colon], body[colon + 1:].strip()
            outs = [norm(p) for p in split_escaped(outs_part) if p != "|"]
            rest = re.sub(r"\|@.*$", "", rest)
            tokens = split_escaped(rest)
            rule, ins = tokens[0], [norm(t) for t in tokens[1:] if t not in ("|", "||")]
            current = Edge(len(edges), rule, outs, ins)
            edges.append(current)
            for o in outs:
                producer[o] = current
        elif line.startswith("pool "):
            current, current_pool = None, line[5:].strip()
        elif line.startswith("  pool = ") and current is not None:
            current.pool = line.split("=", 1)[1].strip()
        elif line.startswith("  depth = ") and current_pool:
            pools[current_pool] = int(line.split("=", 1)[1])
        elif line and not line.startswith(" "):
            current = None
    pools.setdefault("console", 1)
    return edges, producer, pools, norm


def load_costs(build_dir, producer, norm):
    """The steps' costs from build_dir's logs, paths below build_dir read as the graph's."""
    prefix = os.path.abspath(build_dir) + "/"
    norm_graph = norm

    def norm(p):
        if p.startswith(prefix):
            p = p[len(prefix):]
        return norm_graph(p)

    cpu, wall = {}, {}
    # step-cpu.log, and before it any step-cpu.*.log kept from an earlier
    # build in the folder (a step measured again takes its later cost).
    logs = sorted(glob.glob(os.path.join(build_dir, "step-cpu.*.log")))
    logs.append(os.path.join(build_dir, "step-cpu.log"))
    for log in logs:
        if not os.path.exists(log):
            continue
        run_cpu, run_wall = {}, {}
        with open(log, encoding="utf-8") as f:
            for line in f:
                parts = line.split()
                if len(parts) < 4:
                    continue
                try:
                    u, s, e = float(parts[-3]), float(parts[-2]), float(parts[-1])
                except ValueError:
                    continue
                edge = producer.get(norm(" ".join(parts[:-3])))
                if edge is not None:
                    run_cpu[edge.index] = run_cpu.get(edge.index, 0.0) + u + s
                    run_wall[edge.index] = run_wall.get(edge.index, 0.0) + e
        cpu.update(run_cpu)
        wall.update(run_wall)
    ninja_wall = {}
    with open(os.path.join(build_dir, ".ninja_log"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 5:
                continue
            edge = producer.get(norm(parts[3]))
            if edge is not None:
                ninja_wall[edge.index] = (int(parts[1]) - int(parts[0])) / 1000.0
    return cpu, wall, ninja_wall


def needed(targets, producer):
    seen, order, stack = set(), [], []
    for t in targets:
        e = producer.get(t)
        if e is None:
            sys.exit(f"no step makes {t}")
        stack.append(e)
    while stack:
        e = stack.pop()
        if e.index in seen:
            continue
        seen.add(e.index)
        order.append(e)
        for i in e.inputs:
            d = producer.get(i)
            if d is not None and d.index not in seen:
                stack.append(d)
    return order


def simulate(steps, deps, users, cores, pools, by_chain):
    waiting = {e.index: len(deps[e.index]) for e in steps}
    ready, clock, running, finished = [], 0.0, [], 0
    pool_use = {}

    def key(e):
        return (-e.tail, e.index) if by_chain else (e.index,)

    for e in steps:
        if waiting[e.index] == 0:
            heapq.heappush(ready, (key(e), e.index, e))
    busy = 0
    while finished < len(steps):
        held = []
        while ready:
            k, i, e = heapq.heappop(ready)
            cost = e.cost if e.ran else 0.0
            uses_core = cost > 0
            if (uses_core and busy >= cores) or (e.pool and pool_use.get(e.pool, 0) >= pools.get(e.pool, 1 << 30)):
                held.append((k, i, e))
                continue
            if e.pool:
                pool_use[e.pool] = pool_use.get(e.pool, 0) + 1
            busy += 1 if uses_core else 0
            heapq.heappush(running, (clock + cost, i, e, uses_core))
        for h in held:
            heapq.heappush(ready, h)
        t, i, e, uses_core = heapq.heappop(running)
        clock = t
        busy -= 1 if uses_core else 0
        if e.pool:
            pool_use[e.pool] -= 1
        finished += 1
        for u in users[i]:
            waiting[u.index] -= 1
            if waiting[u.index] == 0:
                heapq.heappush(ready, (key(u), u.index, u))
    return clock


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("build_dir")
    ap.add_argument("targets", nargs="+")
    ap.add_argument("--cores", default="15,8")
    ap.add_argument("--chain", action="store_true", help="print the longest chain of steps")
    ap.add_argument("--graph", help="read the steps from this file instead of BUILD_DIR/build.ninja (one kept from before a change)")
    ap.add_argument("--costs", help="take the steps' costs from this build folder's logs (a step by its outputs)")
    args = ap.parse_args()
    edges, producer, pools, norm = parse(args.build_dir, args.graph)
    cpu, wall, ninja_wall = load_costs(args.costs or args.build_dir, producer, norm)
    steps = needed(args.targets, producer)
    index = {e.index for e in steps}
    for e in steps:
        if e.rule == "phony":
            continue
        if e.index in cpu:
            e.ran = True
            c, w = cpu[e.index], wall[e.index]
            e.threads = c > 1.3 * w + 0.05
            e.cost = w if e.threads else c
        elif e.index in ninja_wall:
            e.ran, e.cost = True, ninja_wall[e.index]
    deps = {e.index: set() for e in steps}
    users = {e.index: [] for e in steps}
    for e in steps:
        for i in e.inputs:
            d = producer.get(i)
            if d is not None and d.index in index and d.index != e.index and d.index not in deps[e.index]:
                deps[e.index].add(d.index)
                users[d.index].append(e)
    # Longest chain behind each step (to the end of the build), in reverse topological order.
    by_index = {e.index: e for e in steps}
    order, mark = [], set()
    for e in steps:
        stack = [(e, False)]
        while stack:
            x, done = stack.pop()
            if done:
                order.append(x)
                continue
            if x.index in mark:
                continue
            mark.add(x.index)
            stack.append((x, True))
            for u in users[x.index]:
                if u.index not in mark:
                    stack.append((u, False))
    nxt = {}
    for e in order:  # users before the steps they wait for
        best, pick = 0.0, None
        for u in users[e.index]:
            if u.tail > best:
                best, pick = u.tail, u
        e.tail = (e.cost if e.ran else 0.0) + best
        nxt[e.index] = pick
    ran = [e for e in steps if e.ran and e.rule != "phony"]
    total_cpu = sum(cpu.get(e.index, e.cost) for e in ran)
    chain = max(steps, key=lambda e: e.tail)
    print(f"steps run: {len(ran)} (of {len(steps)} in the graph); CPU: {total_cpu:.0f} s = {total_cpu / 60:.1f} min;"
          f" longest chain: {chain.tail:.0f} s; steps timed by CPU: {sum(1 for e in ran if e.index in cpu)}")
    for n in [int(c) for c in args.cores.split(",")]:
        a = simulate(steps, deps, users, n, pools, True)
        b = simulate(steps, deps, users, n, pools, False)
        print(f"{n:3d} cores: {a:.0f} s = {a / 60:.1f} min (longest chain first), "
              f"{b:.0f} s = {b / 60:.1f} min (build-file order)")
    if args.chain:
        e, at = chain, 0.0
        while e is not None:
            c = e.cost if e.ran else 0.0
            if c >= 0.05:
                print(f"  {at:7.1f} +{c:6.1f} {e.rule[:18]:18s} {e.outputs[0]}")
            at += c
            e = nxt[e.index]


if __name__ == "__main__":
    main()
