#!/usr/bin/env python3
"""Cold start to the first painted frame, and PSS after the page settles.

Runs, alternating round by round under one Xvfb display:
  client  our client with an empty HOME (the sign-in page; the current window
          until it lands), or with --home-template a prepared HOME (a restored
          session and a warm offline cache: the home shell)
  nheko   Nheko at its login page (empty HOME)
  floor   a bare Qt Quick window with Chinese text and a text field (qml6 floor.qml)
  session with --dev-dir: the client of make run's build with a stored
          session and a cached plaza, every answer of the service held back
          (stored_session.py); timed to its plaza-tasks mark as well

Every subject is timed by the same rule: from the spawn to the first drawing
into its first mapped top-level window (first_frame_watch, XDamage). Our
client also prints its own marks with ORVANE_FIRST_FRAME_LOG (main entered,
QML loaded, first frame swapped), which gives the breakdown of its start.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import stored_session  # the stored-session subject, and the watcher's reader they share

HERE = os.path.dirname(os.path.abspath(__file__))


def pss_kib(pid):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def stop(proc):
    """Ends the process (killed if it does not go within 10 s) and returns its stderr."""
    proc.terminate()
    try:
        _, err = proc.communicate(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        _, err = proc.communicate()
    return err


def run_one(name, argv, env, watcher, settle, home_template=None):
    if home_template:
        # The keychain keys a stored session by its file's path, so the HOME
        # is laid anew at the template's own path (from a pristine copy).
        home = home_template
        pristine = home_template.rstrip("/") + ".pristine"
        if not os.path.isdir(pristine):
            shutil.copytree(home_template, pristine, symlinks=True)
        shutil.rmtree(home, ignore_errors=True)
        shutil.copytree(pristine, home, symlinks=True)
    else:
        home = tempfile.mkdtemp(prefix=f"startup-{name}-")
    env = dict(env, HOME=home)
    for k in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
        env.pop(k, None)
    watch = subprocess.Popen([watcher], stdout=subprocess.PIPE, text=True, env=env)
    assert watch.stdout.readline().strip() == "ready"
    t0 = time.monotonic_ns()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    result = {"name": name}
    stored_session.read_paint(watch, t0, result)
    time.sleep(settle)
    result["pss"] = pss_kib(proc.pid)
    err = stop(proc)
    for line in (err or "").splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[0] == "orvane-startup":
            result["mark:" + parts[1]] = (int(parts[2]) - t0) / 1e6
    if not home_template:
        shutil.rmtree(home, ignore_errors=True)
    return result


def loader_stats(argv, env):
    """The objects loaded before main and the dynamic loader's own time."""
    out = subprocess.run(["ldd", argv[0]], capture_output=True, text=True).stdout
    libs = sum(1 for l in out.splitlines() if "=>" in l or l.strip().startswith("/"))
    home = tempfile.mkdtemp(prefix="startup-ld-")
    proc = subprocess.Popen(argv, env=dict(env, HOME=home, LD_DEBUG="statistics", QT_QPA_PLATFORM="offscreen"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    time.sleep(2.0)
    err = stop(proc)
    shutil.rmtree(home, ignore_errors=True)
    total = None
    for line in err.splitlines():
        if "total startup time in dynamic loader" in line:
            total = line.split(":", 2)[-1].strip()
    return libs, total


def write_figures(rows):
    """The run's figures for the bench summary table (bench/report_table.py)."""
    folder = os.environ.get("ORVANE_BENCH_RESULTS")
    if not folder:
        return
    figures = [{"name": name, "value": value, "unit": unit, "target": target, "better": "lower"}
               for name, value, target, unit in rows if value is not None]
    with open(os.path.join(folder, "startup.figures.json"), "w") as out:
        json.dump({"bench": "startup", "figures": figures}, out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--client", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--settle", type=float, default=3.0, help="seconds after the first frame before PSS is read")
    ap.add_argument("--display", default=":97")
    ap.add_argument("--home-template", help="a HOME with a stored session and a warm offline cache (restored to its own path before each run)")
    ap.add_argument("--subjects", default="client,nheko,floor")
    ap.add_argument("--dev-dir", help="make run's build (build/dev): adds the stored-session subject, 'session'")
    args = ap.parse_args()

    watcher = os.path.join(os.path.dirname(os.path.abspath(args.client)), "first_frame_watch")
    subprocess.run(["cc", "-O2", "-o", watcher, os.path.join(HERE, "first_frame_watch.c"), "-lX11", "-lXdamage"],
                   check=True)

    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    base = dict(os.environ, DISPLAY=args.display, QT_QPA_PLATFORM="xcb")
    base.pop("WAYLAND_DISPLAY", None)
    subjects = {
        "client": ([os.path.abspath(args.client)], dict(base, ORVANE_FIRST_FRAME_LOG="1")),
        "nheko": (["nheko"], dict(base, GST_PLUGIN_FEATURE_RANK="kmssink:NONE")),
        "floor": ([shutil.which("qml6") or "/usr/lib/qt6/bin/qml", os.path.join(HERE, "floor.qml")], base),
    }
    order = [s for s in args.subjects.split(",") if s in subjects]
    session = None
    if args.dev_dir:
        dev = os.path.abspath(args.dev_dir)
        work = tempfile.mkdtemp(prefix="startup-session-")
        home = os.path.join(work, "home")
        try:
            port = stored_session.prepare(dev, home, base, lambda *a: print(*a, flush=True))
        except BaseException:
            xvfb.terminate()
            xvfb.wait()
            shutil.rmtree(work, ignore_errors=True)
            raise
        pristine = home + ".pristine"
        shutil.copytree(home, pristine, symlinks=True)
        session = (os.path.join(dev, "src/orvane-client"), home, pristine, port)
        order.append("session")
    results = {s: [] for s in order}
    try:
        for r in range(args.rounds):
            for s in (order if r % 2 == 0 else list(reversed(order))):
                if s == "session":
                    res = stored_session.run_round(session[0], session[1], session[2], session[3], base, watcher,
                                                   args.settle, pss_kib)
                else:
                    argv, env = subjects[s]
                    res = run_one(s, argv, env, watcher, args.settle,
                                  args.home_template if s == "client" else None)
                results[s].append(res)
                print(f"round {r + 1} {s:6} " + " ".join(
                    f"{k}={v:.1f}" if isinstance(v, float) else f"{k}={v}" for k, v in res.items() if k != "name"),
                    flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
        if session:
            shutil.rmtree(os.path.dirname(session[1]), ignore_errors=True)

    def med(s, key):
        vals = [r[key] for r in results.get(s, []) if r.get(key) is not None]
        return statistics.median(vals) if vals else None

    print("\n== medians over %d rounds (ms from spawn; PSS in MiB)" % args.rounds)
    for s in order:
        pss = med(s, "pss")
        print(f"{s:6} first frame {med(s, 'paint') or float('nan'):8.1f} ms   mapped {med(s, 'map') or float('nan'):8.1f}"
              f" ms   PSS {(pss or 0) / 1024:7.1f} MiB")
    c, n, f = med("client", "paint"), med("nheko", "paint"), med("floor", "paint")
    cp, np_ = med("client", "pss"), med("nheko", "pss")
    if c and n:
        print(f"client/nheko first frame {c / n:.2f} (target <= 0.25)")
    if cp and np_:
        print(f"client/nheko PSS         {cp / np_:.2f} (target <= 0.40)")
    if c and f:
        print(f"client/floor first frame {c / f:.2f} (target <= 0.90)")
    sp, sm = med("session", "mark:plaza-tasks"), med("session", "mark:main")
    if "session" in results:
        print(f"session first frame {med('session', 'paint') or float('nan'):8.1f} ms   plaza's cached tasks"
              f" {sp or float('nan'):8.1f} ms (target <= 400; from main {(sp - sm) if sp and sm else float('nan'):.1f})"
              f"   PSS {(med('session', 'pss') or 0) / 1024:7.1f} MiB")
    write_figures([("first frame vs chat client", c / n if c and n else None, 0.25, "x"),
                   ("PSS vs chat client", cp / np_ if cp and np_ else None, 0.40, "x"),
                   ("first frame vs qml floor", c / f if c and f else None, 0.90, "x"),
                   ("client first frame", c, None, "ms"),
                   ("stored session: plaza's cached tasks on screen", sp, 400, "ms")])
    if "session" in results:
        print("\n== what the stored session's plaza waits for (medians, ms from spawn)")
        prev = 0.0
        for key in ("main", "gui-app", "engine", "qml-loaded", "first-frame", "plaza-tasks"):
            v = med("session", "mark:" + key)
            if v is not None:
                print(f"{'-> ' + key:70} {v - prev:7.1f}")
                prev = v
    if "client" in results:
        print("\n== what our first frame waits for (medians, ms from spawn)")
        marks = [("main", "before main (exec, loader, static init)"),
                 ("gui-app", "main -> QGuiApplication (platform plugin, X connection, fonts)"),
                 ("engine", "-> QML engine ready (single instance, log, cache, theme, providers)"),
                 ("qml-loaded", "-> window loaded (QML types, Main.qml, window shown)"),
                 ("first-frame", "-> first frame swapped (scene graph, text, render)")]
        prev = 0.0
        for key, label in marks:
            v = med("client", "mark:" + key)
            if v is None:
                continue
            print(f"{label:70} {v - prev:7.1f}")
            prev = v
        if c is not None and prev:
            print(f"{'-> pixels on the X window':70} {c - prev:7.1f}")
        libs, loader = loader_stats(subjects["client"][0], base)
        print(f"shared objects loaded before main: {libs}; dynamic loader time: {loader}")
        if "floor" in results:
            libs_f, loader_f = loader_stats([subjects["floor"][0][0]], base)
            print(f"qml runtime: {libs_f} shared objects; dynamic loader time: {loader_f}")


if __name__ == "__main__":
    sys.exit(main())
