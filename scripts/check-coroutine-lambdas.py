#!/usr/bin/env python3
"""Fails on a lambda with captures whose body is a coroutine.

A capturing lambda that co_awaits dies with its captures at the first
suspension (the lambda object is a temporary; the coroutine frame keeps only a
pointer to it). Coroutines are member functions or free functions that take
their parameters by value. clang-tidy's own check for this is newer than the
toolchain here, so this scanner stands in for it: it finds lambda introducers
with a non-empty capture list and looks for co_await / co_return / co_yield in
their bodies, outside nested lambdas.
"""
import pathlib
import re
import sys

CORO = re.compile(r'\bco_(await|return|yield)\b')
# `[captures](params) ... {` where the captures are not empty; attribute
# brackets `[[` and subscripts (`x[i]`) are told apart by what precedes them.
LAMBDA = r'(?<![\w\]\)>])\[([^\[\]]{quant})\]\s*(\([^()]*(?:\([^()]*\)[^()]*)*\))?\s*(mutable\s*)?(->\s*[^{{;]+)?\{{'
INTRO = re.compile(LAMBDA.format(quant='+'))
ANY_LAMBDA = re.compile(LAMBDA.format(quant='*'))


def strip(text):
    """Blanks comments and string/char literals, keeping offsets and lines."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = ')' + (m.group(1) if m else '') + '"'
            j = text.find(end, i)
            j = n if j < 0 else j + len(end)
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(' ' * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def body_end(text, open_brace):
    depth = 0
    for k in range(open_brace, len(text)):
        if text[k] == '{':
            depth += 1
        elif text[k] == '}':
            depth -= 1
            if depth == 0:
                return k
    return len(text)


def check(path):
    text = strip(path.read_text(encoding='utf-8', errors='replace'))
    problems = []
    for m in INTRO.finditer(text):
        start = m.end() - 1
        end = body_end(text, start)
        body = text[start + 1:end]
        # Leave nested lambdas to their own match.
        nested = list(ANY_LAMBDA.finditer(body))
        masked = list(body)
        for n in nested:
            s = n.end() - 1
            e = body_end(body, s)
            for k in range(n.start(), min(e + 1, len(masked))):
                masked[k] = ' '
        if CORO.search(''.join(masked)):
            line = text.count('\n', 0, m.start()) + 1
            problems.append(f'{path}:{line}: a lambda with captures [{m.group(1).strip()}] is a coroutine')
    return problems


def main(roots):
    problems = []
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob('*')):
            if path.suffix in ('.cpp', '.h') and path.is_file():
                problems += check(path)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f'check-coroutine-lambdas: {len(problems)} capturing lambda coroutine(s)', file=sys.stderr)
        return 1
    print('check-coroutine-lambdas: none')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['src', 'tests', 'tools', 'bench']))
