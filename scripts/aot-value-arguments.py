#!/usr/bin/env python3
"""Finds, in the C++ that qmlcachegen wrote for one QML file, a member read of
a value type held in a QVariant register and handed over as the QVariant
itself (`getValueLookup(n, &r, …)` where `r` is a QVariant).

Qt 6.4's compiler holds a function's or a signal handler's argument of a value
type (`function f(route: someRoute)`) in a QVariant, and reads `route.member`
as if the QVariant were the value: the member comes from the wrong memory.
Property chains (`controller.header.title`) hand over the value inside the
QVariant and are fine. Pass such a member as an argument of its own, or read
it from a property.

Usage: aot-value-arguments.py GENERATED.cpp NAME   prints "NAME<TAB>why" per place
"""
import re
import sys

START = re.compile(r'\[\]\(const QQmlPrivate::AOTCompiledContext \*aotContext, void \*dataPtr, void \*\*argumentsPtr\)')
VARIANT = re.compile(r'^QVariant (r\d+_\d+)\b', re.M)
LOOKUP = re.compile(r'getValueLookup\(\d+, &(r\d+_\d+),')


def main(path, name):
    text = open(path, encoding='utf-8', errors='replace').read()
    starts = [m.start() for m in START.finditer(text)] + [len(text)]
    found = 0
    for a, b in zip(starts, starts[1:]):
        chunk = text[a:b]
        variants = set(VARIANT.findall(chunk))
        for m in LOOKUP.finditer(chunk):
            if m.group(1) not in variants:
                continue
            # The QML line the compiler is at: the last source comment above.
            comments = re.findall(r'^// (?!generate_)(.+)$', chunk[:m.start()], re.M)
            where = comments[-1].strip() if comments else '?'
            print(f'{name}\t{name}: `{where}` reads a member of a value-type argument held in a QVariant '
                  f'(Qt 6.4 reads it from the wrong memory): pass the member as its own argument')
            found += 1
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
