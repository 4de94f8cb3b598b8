#!/usr/bin/env python3
"""Fails on coroutines that break the house rules.

- A lambda with captures whose body is a coroutine: the lambda object is
  usually a temporary and the coroutine frame keeps only a pointer to it, so
  its captures die at the first suspension.
- A coroutine (function or lambda) that takes a parameter by reference: the
  referred object may be gone when the coroutine resumes.

Coroutines are member or free functions that take their parameters by value.
These are clang-tidy's cppcoreguidelines-avoid-capturing-lambda-coroutines and
cppcoreguidelines-avoid-reference-coroutine-parameters (listed in
.clang-tidy); Debian 12's clang-tidy 14 has neither, and 16 reports every
lambda inside a coroutine as well, so this scanner stands in for both.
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


def closing(text, start, opening, closing_char):
    """The index of the bracket that closes the one at `start`."""
    depth = 0
    for k in range(start, len(text)):
        if text[k] == opening:
            depth += 1
        elif text[k] == closing_char:
            depth -= 1
            if depth == 0:
                return k
    return len(text)


def body_end(text, open_brace):
    return closing(text, open_brace, '{', '}')


# A function definition returning a task: `QCoro::Task<...> name(params) ... {`.
FUNCTION = re.compile(r'(?:QCoro::Task<[^;{}()]*>|\bauto)\s+([\w:~]+)\s*\(')


def params_end(text, open_paren):
    return closing(text, open_paren, '(', ')')


def by_reference(params):
    # `&` of a reference parameter; not `&&` in a default argument expression.
    depth = 0
    for part in re.split(r'(<|>|,)', params):
        if part == '<':
            depth += 1
        elif part == '>':
            depth = max(0, depth - 1)
        elif depth == 0 and re.search(r'&', part):
            return part.strip()
    return None


def check(path):
    text = strip(path.read_text(encoding='utf-8', errors='replace'))
    problems = []
    for m in FUNCTION.finditer(text):
        open_paren = m.end() - 1
        close = params_end(text, open_paren)
        rest = re.match(r'[^;{]*', text[close + 1:]).group(0)
        if close + 1 + len(rest) >= len(text) or text[close + 1 + len(rest)] != '{':
            continue  # a declaration
        if m.group(0).startswith('auto') and 'QCoro::Task' not in rest:
            continue  # not a task
        start = close + 1 + len(rest)
        end = body_end(text, start)
        if not CORO.search(text[start:end]):
            continue  # returns a task without being a coroutine
        ref = by_reference(text[open_paren + 1:close])
        if ref:
            line = text.count('\n', 0, m.start()) + 1
            problems.append(f'{path}:{line}: coroutine {m.group(1)} takes "{ref}" by reference')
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
    for m in ANY_LAMBDA.finditer(text):
        if not m.group(2) or not by_reference(m.group(2)[1:-1]):
            continue
        start = m.end() - 1
        body = text[start + 1:body_end(text, start)]
        masked = list(body)
        for n in ANY_LAMBDA.finditer(body):
            s = n.end() - 1
            for k in range(n.start(), min(body_end(body, s) + 1, len(masked))):
                masked[k] = ' '
        if CORO.search(''.join(masked)):
            line = text.count('\n', 0, m.start()) + 1
            problems.append(f'{path}:{line}: a lambda coroutine takes "{by_reference(m.group(2)[1:-1])}" by reference')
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
        print(f'check-coroutines: {len(problems)} coroutine(s) against the rules', file=sys.stderr)
        return 1
    print('check-coroutines: every coroutine takes its parameters by value and captures nothing')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:] or ['src', 'tests', 'tools', 'bench']))
