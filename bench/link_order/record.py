#!/usr/bin/env python3
"""Records the order in which the client's code first runs, from start to an opened hall, for the linker.

The kernel maps a program's file pages 64 KiB at a time around each page it touches. The functions the client
runs on its way to the sign-in page are about 1 MiB of its 36 MiB of code, but scattered among the rest they
kept some 13 MiB of it resident. Laid side by side, at the start of the code, they hold little more than their
own size. The same holds for the compiled QML data of the pages shown.

Two runs under callgrind give the functions, and the QML files loaded (ORVANE_QML_LOAD_LOG):
  - the Release client (make bench's build) at the sign-in page, with an empty HOME;
  - make run's client (build/dev) through the hall bench: signed in, the shell, and a hall of a few hundred
    messages opened (callgrind dumps every ten seconds, since the bench ends the client with SIGKILL).
Functions are listed in the order of their first run (the sign-in first). The result is two linker-script
fragments that cmake/LinkOrder.cmake puts at the head of .text and .rodata:
  src/app/link-order/text.ld    the functions
  src/app/link-order/rodata.ld  what start-up reads of the read-only data wherever it lies (merged strings and
                                constants, type names, meta-objects), then the compiled data of the QML files
                                loaded, in the order loaded

  bench/link_order/record.py [--bench-build build/bench] [--dev-dir build/dev]
Both builds must be current. Takes about five minutes; needs valgrind, Xvfb and the hall bench's tools.
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "src", "app", "link-order")
NAME = re.compile(r"[_A-Za-z][\w.$]*")
QML_UNIT = re.compile(r"_ZN21QmlCacheGeneratedCode(\d+)")


def functions(profile, binary_name):
    """The mangled names of the functions a callgrind profile saw run in the named object, in profile order."""
    objects, names, seen, out = {}, {}, set(), []
    current = None
    for line in open(profile, errors="replace"):
        tag, _, rest = line.rstrip("\n").partition("=")
        if tag not in ("ob", "cob", "fn", "cfn"):
            continue
        m = re.match(r"\((\d+)\)(?: (.*))?$", rest)
        table = objects if tag in ("ob", "cob") else names
        if m:
            if m.group(2):
                table[m.group(1)] = m.group(2)
            value = table.get(m.group(1))
        else:
            value = rest.strip()
        if tag == "ob":
            current = value
        elif tag == "fn" and current and current.endswith("/" + binary_name) and value:
            value = re.sub(r"'\d+$", "", value)  # callgrind's recursion marks
            if NAME.fullmatch(value) and value not in seen:
                seen.add(value)
                out.append(value)
    return out


def defined_symbols(binary):
    out = subprocess.run(["nm", "--defined-only", binary], capture_output=True, text=True, check=True).stdout
    return {p[2] for p in (l.split() for l in out.splitlines()) if len(p) == 3}


def variants(name, symbols):
    """The name and the sections its code may sit in: GCC emits a complete constructor or destructor (C1, D1) as
    an alias of the base one (C2, D2), whose name the section carries."""
    out = [name]
    other = re.sub(r"([CD])1([EI])", r"\g<1>2\2", name)
    if other != name and other in symbols:
        out.append(other)
    return out


def qml_unit_prefix(name):
    """QmlCacheGeneratedCode::<file>:: of a compiled QML file's function, or None."""
    m = QML_UNIT.match(name)
    if not m:
        return None
    end = m.end() + int(m.group(1))
    return name[:end]


def record_sign_in(client, work):
    """The sign-in page's run: its profile and the QML files loaded."""
    display = ":95"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    home = tempfile.mkdtemp(prefix="link-order-home-")
    profile = os.path.join(work, "sign-in.cg")
    output = os.path.join(work, "sign-in.log")
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home, ORVANE_QML_LOAD_LOG="1")
        for k in ("WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            env.pop(k, None)
        with open(output, "w") as out:
            proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no",
                                     "--callgrind-out-file=" + profile, client],
                                    env=env, stdout=subprocess.DEVNULL, stderr=out)
        # The sign-in page settles within a minute under callgrind; what ran is dumped (<profile>.1), and the
        # client ended.
        deadline = time.time() + 240
        while time.time() < deadline and "需要登录" not in open(output, errors="replace").read():
            time.sleep(1)
        time.sleep(45)
        subprocess.run(["callgrind_control", "-d", str(proc.pid)], stdout=subprocess.DEVNULL, check=True)
        proc.kill()
        proc.wait()
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)
    return [profile + ".1"], qml_loads(output)


def qml_loads(log):
    """The paths of the QML files a client's log says it loaded (ORVANE_QML_LOAD_LOG), in order."""
    out = []
    for line in open(log, errors="replace"):
        if line.startswith("orvane-qml-load "):
            path = line.split(" ", 1)[1].strip()
            if path not in out:
                out.append(path)
    return out


def record_hall(dev_dir, work):
    folder = os.path.join(work, "hall")
    os.makedirs(folder)
    wrapper = os.path.join(work, "callgrind-wrapper.sh")
    with open(wrapper, "w") as f:
        f.write("#!/bin/bash\n"
                f"valgrind --tool=callgrind --demangle=no --callgrind-out-file={folder}/cg.%p \"$@\" &\n"
                "v=$!\n"
                "( while kill -0 $v 2>/dev/null; do sleep 10; callgrind_control -d $v >/dev/null 2>&1; done ) &\n"
                "wait $v\n")
    os.chmod(wrapper, 0o755)
    env = dict(os.environ, ORVANE_CLIENT_WRAPPER=wrapper, ORVANE_BENCH_RESULTS=os.path.join(work, "results"),
               ORVANE_QML_LOAD_LOG="1")
    run = os.path.join(work, "hall-run")
    subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "bench/hall/hall_bench.py"), "--dev-dir", dev_dir,
                    "--messages", "400", "--stop-after-open", "--settle", "15", "--keep", run], env=env, check=True)
    # cg.<pid>.1, .2, …: the dumps in the order taken
    dumps = glob.glob(os.path.join(folder, "cg.*.*"))
    return sorted(dumps, key=lambda p: int(p.rsplit(".", 1)[1])), qml_loads(os.path.join(run, "client.log"))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bench-build", default=os.path.join(ROOT, "build/bench"))
    ap.add_argument("--dev-dir", default=os.path.join(ROOT, "build/dev"))
    args = ap.parse_args()
    release = os.path.join(os.path.abspath(args.bench_build), "src/orvane-client")
    dev = os.path.join(os.path.abspath(args.dev_dir), "src/orvane-client")
    for b in (release, dev):
        if not os.access(b, os.X_OK):
            sys.exit(f"no client at {b}")
    work = tempfile.mkdtemp(prefix="link-order-")
    try:
        sign_in, sign_in_files = record_sign_in(release, work)
        hall, hall_files = record_hall(os.path.abspath(args.dev_dir), work)
        profiles = sign_in + hall
        symbols = defined_symbols(release) | defined_symbols(dev)
        order, seen = [], set()
        for p in profiles:
            for n in functions(p, "orvane-client"):
                for v in variants(n, symbols):
                    if v not in seen:
                        seen.add(v)
                        order.append(v)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    # The compiled data of every QML file loaded, in the order loaded; a file's namespace is its resource path
    # with every other character an underscore ("_0x5f_" for the leading one).
    unit_of = {}
    for sym in symbols:
        m = QML_UNIT.match(sym)
        if m and sym.endswith("7qmlDataE"):
            u = qml_unit_prefix(sym)
            unit_of["_" + u[m.end():].removeprefix("_0x5f_")] = u
    units = []
    for path in sign_in_files + hall_files:
        u = unit_of.get(re.sub(r"[^A-Za-z0-9]", "_", path))
        if u and u not in units:
            units.append(u)
    for n in order:
        u = qml_unit_prefix(n)
        if u and u + "7qmlDataE" in symbols and u not in units:
            units.append(u)
    os.makedirs(OUT, exist_ok=True)
    head = "/* Generated by bench/link_order/record.py: what runs from start to an opened hall, in order. */\n"
    with open(os.path.join(OUT, "text.ld"), "w") as f:
        f.write(head)
        for n in order:
            f.write(f"*(.text.{n})\n")
    with open(os.path.join(OUT, "rodata.ld"), "w") as f:
        f.write(head)
        # Read at start wherever they lie: the merged strings and constants (the copy kept may sit among a
        # page's QML data that is never shown), what the compiled QML's functions keep beside their table,
        # and the type names and meta-objects that registration reads for every type.
        for pattern in (".rodata.cst*", ".rodata.*.str*", ".rodata._ZZNK21QmlCacheGeneratedCode*",
                        ".rodata._ZZN21QmlCacheGeneratedCode*", ".rodata._ZN21QmlCacheGeneratedCode*aotBuiltFunctions*",
                        ".rodata._ZTS*", ".rodata.*qt_meta_stringdata_*", ".rodata.*qt_meta_data_*"):
            f.write(f"*({pattern})\n")
        for u in units:
            f.write(f"*(.rodata.{u}7qmlDataE)\n")
    print(f"{len(order)} functions, {len(units)} compiled QML files")


if __name__ == "__main__":
    main()
