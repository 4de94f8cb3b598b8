#!/usr/bin/python3
"""The real client while this computer's host daemon floods its output.

Under Xvfb with the accessibility bridge on, it starts the development service
and make run's client (build/dev) with the stand-in host daemon scripted to
behave, then to write 20,000 log lines a second for five seconds. It signs in,
opens 本机引擎 from the navigation rail, switches hosting on, opens the log,
and while the flood runs reads:

  - the host states the client publishes a second (ORVANE_HOST_STATE_LOG),
    against one a line, which a client that published every line would make;
  - the longest gap between the console's frames (ORVANE_FRAME_LOG);
  - the client's resident memory before the flood and after it.

Figures go to $ORVANE_BENCH_RESULTS/local_host_console.figures.json.
Needs python3-pyatspi, at-spi2-core, xdotool and xvfb (scripts/install-deps.sh).
"""
import argparse
import importlib.util
import json
import os
import shutil
import signal
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LINES_PER_SECOND = 20000
FLOOD_SECONDS = 5


def load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


hall = load("hall_bench", os.path.join(ROOT, "bench", "hall", "hall_bench.py"))
log = hall.log


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dev-dir", default=os.path.join(ROOT, "build/dev"))
    ap.add_argument("--display", default=":96")
    ap.add_argument("--keep", help="keep the run's files in this folder")
    args = ap.parse_args()

    dev, service_bin, port = hall.development_build(args.dev_dir)
    work, home, service_log, client_log = hall.run_folder(args.keep, "console-bench-")
    # Behave (check in, report), give the bench time to open the console, then flood.
    script = os.path.join(work, "daemon-script.json")
    with open(script, "w") as f:
        json.dump({"steps": [{"behave": True}, {"sleep": 6000},
                             {"flood": {"lines": LINES_PER_SECOND * FLOOD_SECONDS,
                                        "perSecond": LINES_PER_SECOND}}]}, f)

    procs = []
    procs.append(hall.start_display(args.display))
    figures = []
    try:
        time.sleep(1.0)
        procs.append(hall.start_service(service_bin, port, service_log))
        hall.wait_line(service_log, r"^Orvane fake service: ", 120)
        client = hall.start_client(home, args.display, dev, port, client_log, ORVANE_FRAME_LOG="1",
                                   ORVANE_HOST_STATE_LOG="1", ORVANE_FAKE_DAEMON_SCRIPT=script)
        procs.append(client)
        os.environ["DISPLAY"] = args.display
        drive = hall.load_driver()
        drive.attach_accessibility(client.pid, timeout=120)
        import pyatspi
        drive.pyatspi = pyatspi
        pid = hall.client_pid(drive, client.pid)
        frames = hall.FrameLog(client_log)
        states = hall.FrameLog(client_log, b"orvane-host-state ")
        shots = drive.Shots(os.path.join(work, "shots"))
        drive.wait_for(lambda a: drive.role_name(a) == "frame", "the client's window", 120)
        time.sleep(2)
        hall.sign_in(drive, shots)
        time.sleep(1)
        # The service's pending announcement may come up over the shell once the
        # setup guide has gone: read, then closed, before the console is used.
        drive.close_announcement(timeout=5)

        rail = drive.wait_for(lambda a: drive.role_name(a) in ("push button", "button") and
                              (a.name or "").startswith("本机引擎"), "the rail's 本机引擎 button", 20)
        drive.click(rail, how="action")
        try:
            switch = drive.wait_for(lambda a: drive.role_name(a) != "label" and
                                    (a.name or "") == "开启本机遥控主机", "the hosting switch", 20)
        except drive.StepFailed:
            shots.take("no-console")
            raise
        drive.click(switch, how="action")
        started = hall.now_ns()
        try:
            log_row = drive.wait_for(lambda a: (a.name or "").startswith("查看最近"), "the log row", 20)
        except drive.StepFailed:
            shots.take("not-enabled")
            raise
        drive.click(log_row, how="action")
        drive.wait_for(lambda a: (a.name or "").startswith("已在线"), "this computer online", 30)
        shots.take("console-before-flood")
        # The flood starts six seconds after the daemon did.
        flood_from = started + 6 * 10**9
        while hall.now_ns() < flood_from - 5 * 10**8:
            time.sleep(0.1)
        mem_before = hall.memory_kib(pid)
        while hall.now_ns() < flood_from:
            time.sleep(0.02)
        time.sleep(FLOOD_SECONDS + 0.5)
        flood_to = hall.now_ns()
        time.sleep(1.0)
        mem_after = hall.memory_kib(pid)
        shots.take("console-after-flood")

        published = states.between(flood_from, flood_to)
        seconds = (flood_to - flood_from) / 1e9
        per_second = len(published) / seconds
        marks = frames.between(flood_from, flood_to)
        gaps = [(b - a) / 1e6 for a, b in zip(marks, marks[1:])]
        longest = max(gaps) if gaps else None
        log("host states published: %d in %.1f s = %.1f a second (one a line: %d a second)" %
            (len(published), seconds, per_second, LINES_PER_SECOND))
        log("frames while flooding: %d, longest gap %s ms, p99 %s ms" %
            (len(marks), "%.1f" % longest if longest is not None else "-",
             "%.1f" % hall.percentile(gaps, 99) if gaps else "-"))
        log("memory: rss %.0f -> %.0f MiB" % (mem_before["rss"] / 1024, mem_after["rss"] / 1024))
        figures += [
            {"name": "console host states a second while flooding", "value": per_second, "unit": "/s",
             "target": 60, "better": "lower"},
            {"name": "console host states ratio to one a line", "value": per_second / LINES_PER_SECOND,
             "unit": "x", "target": None, "better": "lower"},
            {"name": "console longest frame gap while flooding", "value": longest or 0.0, "unit": "ms",
             "target": None, "better": "lower"},
            {"name": "console memory growth over the flood", "value": (mem_after["rss"] - mem_before["rss"]) / 1024,
             "unit": "MiB", "target": 16, "better": "lower"},
        ]
    finally:
        for p in reversed(procs):
            try:
                if p is procs[-1]:
                    os.killpg(p.pid, signal.SIGTERM)
                else:
                    p.terminate()
                p.wait(timeout=15)
            except Exception:
                p.kill()
        results = os.environ.get("ORVANE_BENCH_RESULTS")
        if results and figures:
            with open(os.path.join(results, "local_host_console.figures.json"), "w") as f:
                json.dump({"bench": "local_host_console", "figures": figures}, f, indent=1)
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
