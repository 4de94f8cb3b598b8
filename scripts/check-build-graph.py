#!/usr/bin/env python3
"""Checks the order of a configured build's steps (its build.ninja).

    scripts/check-build-graph.py BUILD_DIR

- Every qmlcachegen step of a QML module of ours waits for the type
  descriptions (.qmltypes) of each module of ours its qmldir depends on:
  compiled before them, the module's bindings that use their types are not
  compiled ahead of time.
- In a build of static libraries (ORVANE_SHARED_LIBS off, the split links of
  cmake/OrvaneTargets.cmake on), no generated step that a library needs
  (moc, type registration, qmlcachegen, rcc) waits for an archive: each
  would make the library wait for the whole tree below it.
Exits 1 and names the steps when either does not hold.
"""
import os
import re
import sys


def parse(build_dir):
    workdir = os.path.abspath(build_dir) + "/"
    producer, edges = {}, []

    def norm(p):
        p = p.replace("${cmake_ninja_workdir}", "")
        if p.startswith(workdir):
            p = p[len(workdir):]
        return os.path.normpath(p)

    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8") as f:
        text = f.read().replace("$\n", "")
    for line in text.split("\n"):
        if not line.startswith("build "):
            continue
        body = line[6:].replace("$ ", "\0").replace("$:", "\1")
        outs, rest = body.split(":", 1)
        tokens = [t.replace("\0", " ").replace("\1", ":") for t in rest.split()]
        rule = tokens[0]
        ins = [norm(t) for t in tokens[1:] if t not in ("|", "||") and not t.startswith("|@")]
        outs = [norm(o.replace("\0", " ").replace("\1", ":")) for o in outs.split() if o != "|"]
        edge = (rule, outs, ins)
        edges.append(edge)
        for o in outs:
            producer[o] = edge
    return producer, edges


def reaches(edge, wanted, producer):
    """Which of the files in wanted the edge waits for, directly or not."""
    found, seen, stack = set(), set(), [edge]
    while stack and found != wanted:
        rule, outs, ins = stack.pop()
        for i in ins:
            if i in wanted:
                found.add(i)
            if i in seen:
                continue
            seen.add(i)
            e = producer.get(i)
            if e is not None:
                stack.append(e)
    return found


def cache_value(build_dir, name):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return ""


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build_dir = sys.argv[1]
    producer, edges = parse(build_dir)
    faults = []

    # Our modules: qml/Orvane/<Name>/qmldir, their type descriptions and what they depend on.
    modules = {}
    root = os.path.join(build_dir, "qml")
    for dirpath, _, files in os.walk(root):
        if "qmldir" not in files:
            continue
        rel = os.path.relpath(dirpath, build_dir)
        uri, typeinfo, depends = None, None, []
        with open(os.path.join(dirpath, "qmldir"), encoding="utf-8") as f:
            for line in f:
                words = line.split()
                if len(words) >= 2 and words[0] == "module":
                    uri = words[1]
                elif len(words) >= 2 and words[0] == "typeinfo":
                    typeinfo = os.path.join(rel, words[1])
                elif len(words) >= 2 and words[0] == "depends":
                    depends.append(words[1])
        if uri:
            modules[uri] = (os.path.join(rel, "qmldir"), typeinfo, depends)
    for uri, (qmldir, _, depends) in sorted(modules.items()):
        wanted = {modules[d][1] for d in depends if d in modules and modules[d][1] in producer}
        if not wanted:
            continue
        for rule, outs, ins in edges:
            if qmldir in ins and any(re.search(r"_(qml|js|mjs)\.cpp$", o) for o in outs):
                missing = wanted - reaches((rule, outs, ins), wanted, producer)
                for m in sorted(missing):
                    faults.append(f"{outs[0]} ({uri}) does not wait for {m}")

    if cache_value(build_dir, "ORVANE_SHARED_LIBS") not in ("ON", "TRUE", "1") and cache_value(
            build_dir, "ORVANE_SPLIT_STATIC_LINKS") not in ("OFF", "FALSE", "0"):
        # The steps the libraries need: everything an archive waits for.
        needed, stack = set(), [producer[o] for o in producer if o.endswith(".a")]
        while stack:
            rule, outs, ins = stack.pop()
            key = outs[0]
            if key in needed:
                continue
            needed.add(key)
            for i in ins:
                e = producer.get(i)
                if e is not None and e[1][0] not in needed:
                    stack.append(e)
        for rule, outs, ins in edges:
            if rule == "CUSTOM_COMMAND" and outs[0] in needed:
                archives = sorted(i for i in ins if i.endswith(".a"))
                if archives:
                    faults.append(f"{outs[0]} waits for {len(archives)} archives ({archives[0]} …)")

    for f in faults:
        print(f)
    if faults:
        sys.exit(1)
    print(f"build graph: {len(modules)} modules' QML compiles in order"
          + ("" if cache_value(build_dir, "ORVANE_SHARED_LIBS") == "ON" else ", no generated step waits for an archive"))


if __name__ == "__main__":
    main()
