#!/usr/bin/python3
"""The real client with a long hall: memory, wheel pace, scroll frames, idle frames.

Under one Xvfb display with the accessibility bridge on, it starts the
development service with a hall of --messages messages and the client of a
build made against it (make run's build/dev; the service's port is the one
that build was configured with), signs in with the demo account, opens the
hall and reads:

  - resident memory and PSS (/proc/PID/smaps_rollup) at the opened room;
  - frames a second over --idle seconds at rest (the client's ORVANE_FRAME_LOG),
    first as the room opened (its input focused), then with the focus taken
    from the input by a click on the list;
  - wheel notches (xdotool button 4, as a mouse wheel sends them) until the
    history's first card is on screen, and the 99th percentile of the gaps
    between frames while the wheel turns;
  - the wheel back to the newest message, and memory once more.

Figures go to $ORVANE_BENCH_RESULTS/hall.figures.json for bench/report_table.py.
Needs python3-pyatspi, at-spi2-core, xdotool and xvfb (scripts/install-deps.sh).
"""
import argparse
import importlib.util
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PASSWORD = "hall-bench-pass-1"


def load_driver():
    """The accessible-tree helpers of scripts/drive-demo.py."""
    spec = importlib.util.spec_from_file_location("drive_demo", os.path.join(ROOT, "scripts", "drive-demo.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def log(*parts):
    print(time.strftime("%H:%M:%S"), *parts, flush=True)


def memory_kib(pid):
    out = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] in ("Rss:", "Pss:"):
                out[parts[0][:-1].lower()] = int(parts[1])
    return out


def copy_smaps(folder, pid, label):
    """The client's /proc/PID/smaps as FOLDER/LABEL.smaps (nothing without a folder)."""
    if folder:
        os.makedirs(folder, exist_ok=True)
        shutil.copyfile(f"/proc/{pid}/smaps", os.path.join(folder, label + ".smaps"))


def dump_core(folder, pid, label):
    """A core of the client and its maps, as FOLDER/LABEL.core and FOLDER/LABEL.maps (nothing without a folder)."""
    if not folder:
        return
    os.makedirs(folder, exist_ok=True)
    shutil.copyfile(f"/proc/{pid}/maps", os.path.join(folder, label + ".maps"))
    subprocess.run(["gcore", "-o", os.path.join(folder, label), str(pid)], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    core = os.path.join(folder, "%s.%d" % (label, pid))
    if os.path.exists(core):
        os.replace(core, os.path.join(folder, label + ".core"))


def mappings_kib(pid):
    """Resident memory by mapping: file-backed mappings by their file, anonymous ones as [anon] (heap and
    mmap'd arenas together), each {path: (rss, pss)} in KiB."""
    out = {}
    path = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if "-" in parts[0] and len(parts) >= 5 and ":" in parts[3]:
                path = parts[5] if len(parts) > 5 else "[anon]"
                if path.startswith("/memfd:") or path.startswith("/SYSV"):
                    path = "[shared anon]"
                continue
            if parts[0] in ("Rss:", "Pss:") and path is not None:
                rss, pss = out.get(path, (0, 0))
                if parts[0] == "Rss:":
                    rss += int(parts[1])
                else:
                    pss += int(parts[1])
                out[path] = (rss, pss)
    return out


def print_mappings(label, now, before=None, top=12):
    """The largest resident mappings, and their growth since `before`."""
    rows = sorted(now.items(), key=lambda kv: -kv[1][0])[:top]
    print("-- resident by mapping, %s (KiB; + since the previous reading)" % label)
    for path, (rss, pss) in rows:
        grew = "" if before is None else " %+8d" % (rss - before.get(path, (0, 0))[0])
        print("  %8d rss %8d pss%s  %s" % (rss, pss, grew, path))


class FrameLog:
    """The client's frame marks ("orvane-frame <ns>", or another prefix's) from its stderr file."""

    def __init__(self, path, prefix=b"orvane-frame "):
        self.path = path
        self.prefix = prefix
        self.offset = 0
        self.frames = []

    def read(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        end = data.rfind(b"\n") + 1
        self.offset += end
        for line in data[:end].split(b"\n"):
            if line.startswith(self.prefix):
                try:
                    self.frames.append(int(line.split()[1]))
                except (IndexError, ValueError):
                    pass
        return self.frames

    def between(self, t0, t1):
        self.read()
        return [t for t in self.frames if t0 <= t < t1]


def now_ns():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC)


def percentile(values, p):
    if not values:
        return None
    values = sorted(values)
    k = min(len(values) - 1, max(0, int(round(p / 100.0 * (len(values) - 1)))))
    return values[k]


def api_port(dev_dir):
    with open(os.path.join(dev_dir, "CMakeCache.txt")) as f:
        m = re.search(r"^API_BASE:STRING=http://127\.0\.0\.2:(\d+)/api/v1$", f.read(), re.M)
    if not m:
        raise SystemExit(f"{dev_dir} is not a build against the development service (API_BASE http://127.0.0.2:PORT)")
    return int(m.group(1))


def development_build(dev_dir):
    """make run's build folder: its path, the development service's binary and the port the client was built for."""
    dev = os.path.abspath(dev_dir)
    service_bin = os.path.join(dev, "tools/fake-service/orvane-fake-service")
    client_bin = os.path.join(dev, "src/orvane-client")
    for b in (service_bin, client_bin):
        if not os.access(b, os.X_OK):
            raise SystemExit(f"no {b}: build the development targets first (the bench's run.sh does)")
    return dev, service_bin, api_port(dev)


def run_folder(keep, prefix):
    """The run's folder (kept in `keep` when given) with a fresh HOME, and where the service and client log."""
    work = keep or tempfile.mkdtemp(prefix=prefix)
    os.makedirs(work, exist_ok=True)
    home = os.path.join(work, "home")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    return work, home, os.path.join(work, "service.log"), os.path.join(work, "client.log")


def start_display(display):
    """An Xvfb screen of 1280 x 800 for the client."""
    return subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start_service(service_bin, port, service_log, *extra_args):
    """The development service on the client's port with the bench's demo password, its console in service_log."""
    return subprocess.Popen([service_bin, "--host", "127.0.0.2", "--port", str(port), "--demo-password", PASSWORD,
                             *extra_args],
                            stdin=subprocess.DEVNULL, stdout=open(service_log, "w"), stderr=subprocess.STDOUT)


def start_client(home, display, dev, port, client_log, **extra_env):
    """The client as make client starts it, on the display with the accessibility bridge on: a private session
    bus with an open keyring of its own, its output in client_log."""
    env = dict(os.environ, HOME=home, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", ORVANE_RUN_SESSION="1", DEV_DIR=dev, DEV_PORT=str(port),
               **extra_env)
    for k in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_CONFIG_HOME",
              "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
        env.pop(k, None)
    return subprocess.Popen(["dbus-run-session", "--", "bash", os.path.join(ROOT, "scripts/run-client.sh"),
                             "--client-only"], cwd=ROOT, env=env, stdin=subprocess.DEVNULL,
                            stdout=open(client_log, "w"), stderr=subprocess.STDOUT, start_new_session=True)


def client_pid(drive, group):
    pids = drive.client_pids(group)
    return pids[0] if pids else None


def wait_line(path, pattern, timeout):
    rx = re.compile(pattern, re.M)
    deadline = time.time() + timeout
    while time.time() < deadline:
        with open(path, encoding="utf-8", errors="replace") as f:
            m = rx.search(f.read())
        if m:
            return m
        time.sleep(0.2)
    raise SystemExit(f"no line {pattern!r} in {path} within {timeout} s")


def history_pages(service_log):
    """The pages of conversation history the service has answered (its console lists them)."""
    with open(service_log, encoding="utf-8", errors="replace") as f:
        return len(re.findall(r"GET /conversations/[^/ ]+/messages 200", f.read()))


def sign_in(drive, shots):
    """The demo account's e-mail and password typed into the sign-in page, as the demo drive types them;
    then, as there, the first launch's permission guide is closed and the first sign-in's tour skipped."""
    drive.sign_in(shots, "demo@orvane.test", PASSWORD)
    try:
        drive.pass_setup_guide(shots)
        drive.wait_for(drive.by_name("信笺"), "the home shell's 信笺 tab", 60)
    except drive.StepFailed:
        shots.take("sign-in-failed")
        raise
    drive.skip_tour()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dev-dir", default=os.path.join(ROOT, "build/dev"))
    ap.add_argument("--messages", type=int, default=10000)
    ap.add_argument("--display", default=":95")
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of idle frames counted")
    ap.add_argument("--settle", type=float, default=4.0, help="seconds before memory is read")
    ap.add_argument("--notch-ms", type=int, default=5, help="ms between wheel notches (xdotool's own pace adds some)")
    ap.add_argument("--batch", type=int, default=60, help="notches between looks at the screen")
    ap.add_argument("--max-seconds", type=float, default=240.0, help="longest wheel towards the oldest message")
    ap.add_argument("--min-back", type=int, default=0,
                    help="notches down before a batch without frames ends the way back (a client slowed by heaptrack)")
    ap.add_argument("--keep", help="keep the run's files in this folder")
    ap.add_argument("--probe-trim", action="store_true",
                    help="at the end, have the client's malloc return its free memory (gdb) and read memory again")
    ap.add_argument("--heaptrack", metavar="FILE",
                    help="attach heaptrack to the client once signed in (its data in FILE.zst)")
    ap.add_argument("--smaps", metavar="DIR",
                    help="copy the client's smaps into DIR when signed in, at the opened room and back")
    ap.add_argument("--cores", metavar="DIR",
                    help="write a core file and the maps of the client at the opened room and back (heap_census.py)")
    ap.add_argument("--stop-after-open", action="store_true",
                    help="kill the client once the room is open and measured (with --heaptrack: what it holds then reads as leaked)")
    args = ap.parse_args()

    dev, service_bin, port = development_build(args.dev_dir)
    work, home, service_log, client_log = run_folder(args.keep, "hall-bench-")

    procs = []
    tracker = []  # heaptrack, left to write its data once the client has gone
    procs.append(start_display(args.display))
    figures = []
    try:
        time.sleep(1.0)
        procs.append(start_service(service_bin, port, service_log, "--hall-messages", str(args.messages)))
        wait_line(service_log, r"^Orvane fake service: ", 120)
        space = wait_line(service_log, r"^demo space: (.+?) \(", 10).group(1)

        # =running also lists what runs in the window once a second
        client = start_client(home, args.display, dev, port, client_log,
                              ORVANE_FRAME_LOG=os.environ.get("ORVANE_FRAME_LOG", "1"))
        procs.append(client)
        os.environ["DISPLAY"] = args.display
        drive = load_driver()
        drive.attach_accessibility(client.pid, timeout=120)
        import pyatspi
        drive.pyatspi = pyatspi
        pid = client_pid(drive, client.pid)
        frames = FrameLog(client_log)

        shots = drive.Shots(os.path.join(work, "shots"))
        drive.wait_for(lambda a: drive.role_name(a) == "frame", "the client's window", 120)
        time.sleep(2)
        sign_in(drive, shots)
        time.sleep(1)
        mem_home = memory_kib(pid)
        maps_home = mappings_kib(pid)
        copy_smaps(args.smaps, pid, "home")
        log("signed in: rss %.0f MiB pss %.0f MiB" % (mem_home["rss"] / 1024, mem_home["pss"] / 1024))
        if args.heaptrack:
            tracker.append(subprocess.Popen(["heaptrack", "-o", args.heaptrack, "-p", str(pid)],
                                            stdout=open(os.path.join(work, "heaptrack.log"), "w"),
                                            stderr=subprocess.STDOUT))
            time.sleep(8)
        drive.open_hall(shots, space)
        time.sleep(args.settle)
        mem_open = memory_kib(pid)
        maps_open = mappings_kib(pid)
        copy_smaps(args.smaps, pid, "open")
        log("hall open: rss %.0f MiB pss %.0f MiB" % (mem_open["rss"] / 1024, mem_open["pss"] / 1024))
        dump_core(args.cores, pid, "open")
        if args.stop_after_open:
            print_mappings("signed in", maps_home)
            print_mappings("room open", maps_open, maps_home)
            os.kill(pid, signal.SIGKILL)
            return

        def idle_fps(label):
            t0 = now_ns()
            time.sleep(args.idle)
            n = len(frames.between(t0, now_ns()))
            fps = n / args.idle
            log("idle (%s): %d frames in %.0f s" % (label, n, args.idle))
            return fps

        idle_focused = idle_fps("as opened")
        listing = drive.wait_for(drive.by_name("消息列表"), "the room's message list", 10)
        x, y, w, h = drive.extents(listing)
        cx, cy = x + w // 2, y + h // 2
        # A click on the list takes the focus from the input (a blinking caret is a visible change).
        drive.xdotool("mousemove", str(cx), str(cy))
        time.sleep(0.3)
        drive.xdotool("click", "1")
        time.sleep(1.5)
        idle_unfocused = idle_fps("input unfocused")
        shots.take("hall-settled")

        def history_start_shown():
            listing_now = drive.find_all(drive.by_name("消息列表"))
            if not listing_now:
                return False
            # The history's first row: "会话的开始：<the room's title>".
            for acc, _ in drive.walk(listing_now[0], max_depth=3):
                if drive.role_name(acc) == "list item" and (acc.name or "").startswith("会话的开始："):
                    return True
            return False

        def wheel(button, count):
            drive.xdotool("click", "--repeat", str(count), "--delay", str(args.notch_ms), button)

        # Up to the history's first card.
        notches_up = 0
        gaps = []
        t_start = time.time()
        reached = False
        while time.time() - t_start < args.max_seconds:
            t0 = now_ns()
            wheel("4", args.batch)
            t1 = now_ns()
            notches_up += args.batch
            f = frames.between(t0, t1 + 50_000_000)
            gaps += [(b - a) / 1e6 for a, b in zip(f, f[1:])]
            if history_start_shown():
                reached = True
                break
        up_seconds = time.time() - t_start
        pages_up = history_pages(service_log)
        shots.take("hall-oldest")
        log("%s after %d notches in %.0f s" % ("oldest shown" if reached else "oldest NOT reached",
                                               notches_up, up_seconds))
        mem_oldest = memory_kib(pid)
        log("at the oldest: rss %.0f MiB pss %.0f MiB" % (mem_oldest["rss"] / 1024, mem_oldest["pss"] / 1024))

        # Back down until the wheel moves nothing (or as far as it went up, and a little more).
        notches_down = 0
        t_start = time.time()
        while time.time() - t_start < args.max_seconds and notches_down < notches_up + 2 * args.batch:
            t0 = now_ns()
            wheel("5", args.batch * 2)
            t1 = now_ns()
            notches_down += args.batch * 2
            f = frames.between(t0, t1 + 50_000_000)
            if len(f) <= 2 and notches_down >= args.min_back:
                # The frames of a busy client may come late: a second look before the end counts.
                time.sleep(0.3)
                f = frames.between(t0, now_ns())
                if len(f) <= 2:
                    break
            gaps += [(b - a) / 1e6 for a, b in zip(f, f[1:])]
        log("back at the newest after %d notches in %.0f s" % (notches_down, time.time() - t_start))
        time.sleep(args.settle)
        mem_back = memory_kib(pid)
        maps_back = mappings_kib(pid)
        copy_smaps(args.smaps, pid, "back")
        shots.take("hall-back")
        log("back: rss %.0f MiB pss %.0f MiB" % (mem_back["rss"] / 1024, mem_back["pss"] / 1024))
        dump_core(args.cores, pid, "back")

        if args.probe_trim:
            subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "call (int) malloc_trim(0)"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
            time.sleep(1)
            trimmed = memory_kib(pid)
            log("after malloc_trim: rss %.0f MiB pss %.0f MiB" % (trimmed["rss"] / 1024, trimmed["pss"] / 1024))
        print_mappings("signed in", maps_home)
        print_mappings("room open", maps_open, maps_home)
        print_mappings("after oldest and back", maps_back, maps_open)
        p99 = percentile(gaps, 99)
        p50 = percentile(gaps, 50)
        scale = args.messages / 10000.0
        print("\n== the long hall (%d messages), the real client under Xvfb" % args.messages)
        print("resident / PSS  signed in  %7.1f / %7.1f MiB" % (mem_home["rss"] / 1024, mem_home["pss"] / 1024))
        print("resident / PSS  room open  %7.1f / %7.1f MiB" % (mem_open["rss"] / 1024, mem_open["pss"] / 1024))
        print("resident / PSS  at oldest  %7.1f / %7.1f MiB" % (mem_oldest["rss"] / 1024, mem_oldest["pss"] / 1024))
        print("resident / PSS  and back   %7.1f / %7.1f MiB" % (mem_back["rss"] / 1024, mem_back["pss"] / 1024))
        print("wheel notches to the oldest %d%s (%.0f s, a notch every %d ms, %d history pages loaded, %.2f notches "
              "a page); back %d" % (notches_up, "" if reached else " (NOT reached)", up_seconds, args.notch_ms,
                                   pages_up, notches_up / max(1, pages_up), notches_down))
        if p99 is not None:
            print("frame gaps while the wheel turns: p50 %.1f ms, p99 %.1f ms over %d gaps" % (p50, p99, len(gaps)))
        print("idle frames a second: %.1f as opened, %.1f with the input unfocused" %
              (idle_focused, idle_unfocused))
        figures = [
            ("resident at the opened room", mem_open["rss"] / 1024, "MiB", 150),
            ("PSS at the opened room", mem_open["pss"] / 1024, "MiB", None),
            ("resident after oldest and back", mem_back["rss"] / 1024, "MiB", 180),
            ("PSS after oldest and back", mem_back["pss"] / 1024, "MiB", None),
            ("resident opened room minus signed in", (mem_open["rss"] - mem_home["rss"]) / 1024, "MiB", None),
            ("wheel notches to the oldest" + ("" if reached else " (not reached)"), notches_up, "n",
             round(10800 * scale)),
            ("scroll p99 frame gap", p99, "ms", 17),
            ("idle frames a second, input unfocused", idle_unfocused, "/s", 0),
            ("idle frames a second, as opened", idle_focused, "/s", None),
        ]
    finally:
        for p in reversed(procs):
            try:
                if p.args[0] == "dbus-run-session":
                    os.killpg(p.pid, signal.SIGTERM)
                else:
                    p.terminate()
                p.wait(timeout=20)
            except Exception:
                pass
        for p in tracker:
            try:
                p.wait(timeout=120)
            except subprocess.TimeoutExpired:
                p.terminate()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    folder = os.environ.get("ORVANE_BENCH_RESULTS")
    if folder and figures:
        with open(os.path.join(folder, "hall.figures.json"), "w") as out:
            json.dump({"bench": "hall", "figures": [
                {"name": n, "value": v, "unit": u, "target": t, "better": "lower"}
                for n, v, u, t in figures if v is not None]}, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
