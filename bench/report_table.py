#!/usr/bin/env python3
"""The summary of a bench run: every figure, its target, the figure recorded in
bench/baseline.json, and a mark where a target is missed or a figure is more
than 1.5x worse than its baseline. A report for people, not a test.

  report_table.py <results folder> <baseline.json> [--record]

The folder holds <bench>.figures.json, one per benchmark binary
(support/bench_figures.h, support/bench_main.h) and bench/startup.
--record writes the figures of this run as the new baseline.
"""
import json
import os
import sys


def figures(folder):
    out = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        if name.endswith(".figures.json"):
            for x in data.get("figures", []):
                out.append((data["bench"], x["name"], x["value"], x["unit"], x.get("target"), x.get("better", "lower")))
    return out


def worse(value, base, better):
    if base is None or base == 0:
        return False
    return value > 1.5 * base if better == "lower" else value < base / 1.5


def missed(value, target, better):
    if target is None:
        return False
    return value > target if better == "lower" else value < target


def main():
    folder, baseline_path = sys.argv[1], sys.argv[2]
    record = "--record" in sys.argv[3:]
    try:
        with open(baseline_path) as f:
            baseline = json.load(f).get("figures", {})
    except (OSError, ValueError):
        baseline = {}
    rows = figures(folder)
    load = os.getloadavg()[0] if hasattr(os, "getloadavg") else float("nan")
    print(f"\n== summary (one run; load average {load:.1f} on {os.cpu_count()} cores; "
          "times move with load, ratios much less)")
    header = f"{'bench':<22} {'figure':<64} {'value':>12} {'target':>12} {'baseline':>12}  mark"
    print(header)
    print("-" * len(header))
    for bench, name, value, unit, target, better in rows:
        key = f"{bench}/{name}"
        base = baseline.get(key, {}).get("value")
        sign = "<=" if better == "lower" else ">="
        target_text = f"{sign} {target:g}" if target is not None else "-"
        base_text = f"{base:.4g}" if base is not None else "-"
        marks = []
        if missed(value, target, better):
            marks.append("MISSED")
        if worse(value, base, better):
            marks.append("WORSE x1.5")
        print(f"{bench:<22} {name:<64} {value:>9.4g} {unit:<2} {target_text:>12} {base_text:>12}  {' '.join(marks)}")
    if record:
        recorded = {f"{b}/{n}": {"value": v, "unit": u, "target": t, "better": bt} for b, n, v, u, t, bt in rows}
        with open(baseline_path, "w") as f:
            json.dump({"note": f"one Release run, load average {load:.1f} on {os.cpu_count()} cores",
                       "figures": recorded}, f, indent=1, sort_keys=True)
            f.write("\n")
        print(f"baseline written to {baseline_path}")


if __name__ == "__main__":
    main()
