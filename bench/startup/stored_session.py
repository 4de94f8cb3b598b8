"""The stored-session subject of the start-up benchmark.

A HOME is prepared once: the client of a build made against the development
service (make run's build/dev) signs in with the demo account on a private
session bus whose keyring lives in that HOME, shows the plaza of the demo
space (which the offline cache keeps) and is closed. Every round then lays
that HOME anew at its own path (the keychain keys the session by its file's
path), starts a private bus and keyring on it, and starts the client with
every request held back: the service's port accepts and never answers. The
client marks the first frame that shows the plaza's cached tasks
(`plaza-tasks` among the ORVANE_FIRST_FRAME_LOG marks).
"""
import importlib.util
import os
import shutil
import socket
import subprocess
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HOST = "127.0.0.2"  # the client refuses 127.0.0.1 and localhost


def _load(name, path):
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def _hall():
    return _load("hall_bench", os.path.join(ROOT, "bench", "hall", "hall_bench.py"))


def stop(proc, timeout):
    """Terminates a child, killing it when it has not gone within `timeout` seconds."""
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def read_paint(watch, t0, result):
    """Reads the first-frame watcher's map and paint times (ms after t0) into `result`, up to the paint."""
    for line in watch.stdout:
        parts = line.split()
        if parts and parts[0] in ("map", "paint"):
            result[parts[0]] = (int(parts[1]) - t0) / 1e6
        if parts and parts[0] == "paint":
            break
    watch.wait()


class PrivateBus:
    """A session bus with an open keyring whose files live in `home`."""

    def __init__(self, home):
        self.procs = []
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(self.bus)
        self.address = self.bus.stdout.readline().strip()
        data = os.path.join(home, ".bench-keyring", "data")
        runtime = os.path.join(home, ".bench-keyring", "run")
        keyrings = os.path.join(data, "keyrings")
        for d in (runtime, keyrings):
            os.makedirs(d, mode=0o700, exist_ok=True)
        os.chmod(data, 0o700)
        login = os.path.join(keyrings, "login.keyring")
        if not os.path.exists(login):
            with open(login, "w") as f:
                f.write("[keyring]\ndisplay-name=login\nctime=0\nmtime=0\nlock-on-idle=false\nlock-after=false\n")
            with open(os.path.join(keyrings, "default"), "w") as f:
                f.write("login")
        os.chmod(login, 0o600)
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address, XDG_DATA_HOME=data, XDG_RUNTIME_DIR=runtime)
        self.procs.append(subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--components=secrets"],
                                           env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
        deadline = time.time() + 10
        while time.time() < deadline:
            out = subprocess.run(["dbus-send", "--bus=" + self.address, "--print-reply",
                                  "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                  "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"],
                                 capture_output=True, text=True).stdout
            if "boolean true" in out:
                return
            time.sleep(0.05)
        self.close()
        raise SystemExit("gnome-keyring-daemon did not appear on the private session bus")

    def close(self):
        for p in reversed(self.procs):
            stop(p, 5)


class HoldingPort:
    """The service's port, accepting every connection and never answering."""

    def __init__(self, port):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((HOST, port))
        self.sock.listen(64)
        self.held = []
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)

    def close(self):
        # A shutdown wakes the accepting thread; a close alone leaves it holding the port.
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()
        self.thread.join(timeout=5)
        for c in self.held:
            c.close()


def client_env(base, home, bus):
    env = dict(base, HOME=home, DBUS_SESSION_BUS_ADDRESS=bus.address)
    for k in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
              "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY"):
        env.pop(k, None)
    return env


def prepare(dev_dir, home, base_env, log):
    """Signs the demo account in once, in `home`, and leaves the plaza cached there."""
    hall = _hall()
    service_bin = os.path.join(dev_dir, "tools/fake-service/orvane-fake-service")
    client_bin = os.path.join(dev_dir, "src/orvane-client")
    for b in (service_bin, client_bin):
        if not os.access(b, os.X_OK):
            raise SystemExit(f"no {b}: build the development targets first (bench/hall/run.sh builds them)")
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    port = hall.api_port(dev_dir)
    service_log = os.path.join(os.path.dirname(home), "service.log")
    service = subprocess.Popen([service_bin, "--host", HOST, "--port", str(port), "--demo-password", hall.PASSWORD],
                               stdin=subprocess.DEVNULL, stdout=open(service_log, "w"), stderr=subprocess.STDOUT)
    bus = PrivateBus(home)
    client = None
    try:
        hall.wait_line(service_log, r"^Orvane fake service: ", 120)
        env = dict(client_env(base_env, home, bus), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        client = subprocess.Popen([client_bin], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=open(os.path.join(os.path.dirname(home), "prepare-client.log"), "w"),
                                  start_new_session=True)
        os.environ["DISPLAY"] = base_env["DISPLAY"]
        drive = hall.load_driver()
        drive.attach_accessibility(client.pid, timeout=60)
        import pyatspi
        drive.pyatspi = pyatspi
        shots = drive.Shots(os.path.join(os.path.dirname(home), "shots"))
        drive.wait_for(lambda a: drive.role_name(a) == "frame", "the client's window", 60)
        time.sleep(1)
        hall.sign_in(drive, shots)
        # The plaza's list is fetched and written to the offline cache.
        time.sleep(4)
        log("stored session prepared in %s" % home)
    finally:
        if client:
            stop(client, 10)
        bus.close()
        service.terminate()
        service.wait()
    return port


def run_round(client_bin, home, pristine, port, base_env, watcher, settle, pss_kib, timeout=15.0):
    """One start with the stored session and every answer held back: the marks and the first paint."""
    shutil.rmtree(home, ignore_errors=True)
    shutil.copytree(pristine, home, symlinks=True)
    bus = PrivateBus(home)
    try:
        held = HoldingPort(port)
    except OSError:
        bus.close()
        raise
    result = {"name": "session"}
    try:
        env = dict(client_env(base_env, home, bus), ORVANE_FIRST_FRAME_LOG="1")
        watch = subprocess.Popen([watcher], stdout=subprocess.PIPE, text=True, env=env)
        assert watch.stdout.readline().strip() == "ready"
        t0 = time.monotonic_ns()
        proc = subprocess.Popen([client_bin], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        marks = {}

        def read_marks():
            for line in proc.stderr:
                parts = line.split()
                if len(parts) == 3 and parts[0] == "orvane-startup":
                    marks[parts[1]] = (int(parts[2]) - t0) / 1e6

        reader = threading.Thread(target=read_marks, daemon=True)
        reader.start()
        read_paint(watch, t0, result)
        deadline = time.time() + timeout
        while "plaza-tasks" not in marks and time.time() < deadline:
            time.sleep(0.02)
        time.sleep(settle)
        result["pss"] = pss_kib(proc.pid)
        stop(proc, 10)
        reader.join(timeout=5)
        for k, v in marks.items():
            result["mark:" + k] = v
    finally:
        held.close()
        bus.close()
    return result
