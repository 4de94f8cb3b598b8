#!/usr/bin/env python3
"""Reports code that does not follow the page pattern yet.

- A Q_PROPERTY that notifies the shared `changed` signal: properties notify
  by their concern (contentChanged, busyChanged, …), each only when it changes.
- A lookup of the provider container through the QML engine or context
  (`ProviderContainer::of(qmlEngine(this))` and the like) outside the
  container itself (src/core/providers) and the router (src/shared/widgets/route):
  a page reaches its controller through a typed handle.
- A QML_ELEMENT controller (a class deriving from ORVANE_ASYNC_NOTIFIER or
  ORVANE_NOTIFIER) whose header is not in an `application/` folder; the core
  and the shared design and widget libraries keep theirs where they are.
- An include of another feature past its face: a file of src/features/<f>/
  includes `features/<g>/…` (g another feature) only under `features/<g>/api/`.
- An include of a feature's own `presentation/` from its `application/`.
- Two features that include each other (through their faces or not): one of
  them is below the other, and what both need is in the lower one's face or
  in src/shared/ (found at the first include each way).

Files listed in scripts/pattern-pending.txt (one path a line, `#` comments)
are still allowed off the pattern; each goes when it follows it, and a listed
file that follows the pattern already fails the check, so the list only shrinks.

Usage: check-pattern.py [--report] [--pending FILE] [roots...]   (default roots: src tests/example_feature)
Fails when anything outside the pending list is found, unless --report (print everything, succeed).
"""
import argparse
import os
import pathlib
import re
import sys

# Comments, raw strings, strings and character literals (not the digit
# separators of 30'000), each blanked whole.
LITERAL = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|R"([^(]*)\(.*?(?:\)\1"|\Z)|"(?:\\.|[^"\\])*(?:"|\Z)'
                     r"|(?<![0-9A-Fa-f])'(?:\\.|[^'\\\n])*'", re.S)
PROPERTY = re.compile(r'\bQ_PROPERTY\s*\(((?:[^()]|\([^()]*\))*)\)')
CONTAINER_LOOKUP = re.compile(r'\bProviderContainer::of\s*\(')
FEATURE_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"features/([A-Za-z0-9_]+)/([A-Za-z0-9_]+)/', re.M)
CONTROLLER = re.compile(r'\b(?:class|struct)\s+(\w+)[^;{]*?:\s*public\s+(ORVANE_ASYNC_NOTIFIER|ORVANE_NOTIFIER)\s*\(')

LOOKUP_ALLOWED = ('src/core/providers/', 'src/shared/widgets/route/')
CONTROLLER_ANYWHERE = ('src/core/', 'src/shared/design/', 'src/shared/widgets/')


def strip(text):
    return LITERAL.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def under(path, prefixes):
    posix = '/' + path.as_posix()
    return any('/' + p in posix for p in prefixes)


def class_body(text, start):
    """The text from `start` to the brace that closes the class opened after it."""
    open_brace = text.find('{', start)
    if open_brace < 0:
        return ''
    depth = 0
    for k in range(open_brace, len(text)):
        if text[k] == '{':
            depth += 1
        elif text[k] == '}':
            depth -= 1
            if depth == 0:
                return text[open_brace:k]
    return text[open_brace:]


def feature_of(path):
    """The feature a file under src/features/ belongs to and the folder it is in there, else (None, None)."""
    parts = path.as_posix().split('/')
    for k in range(len(parts) - 3):
        if parts[k] == 'src' and parts[k + 1] == 'features':
            return parts[k + 2], parts[k + 3] if k + 4 < len(parts) else None
    return None, None


def feature_includes(path, raw):
    """(line, feature, folder) for each include of `features/<g>/<folder>/…` in a file."""
    return [(line_of(raw, m.start()), m.group(1), m.group(2)) for m in FEATURE_INCLUDE.finditer(raw)]


def check(path, edges=None):
    raw = path.read_text(encoding='utf-8', errors='replace')
    text = strip(raw)
    found = []
    feature, folder = feature_of(path)
    if feature:
        for line, other, other_folder in feature_includes(path, raw):
            if other != feature:
                if edges is not None:
                    edges.setdefault((feature, other), f'{path}:{line}')
                if other_folder != 'api':
                    found.append(f'{path}:{line}: includes features/{other}/{other_folder}/, past the face of '
                                 f'{other} (include its api/, and give the face what is needed)')
            elif folder == 'application' and other_folder == 'presentation':
                found.append(f'{path}:{line}: application/ includes its presentation/ (move what both use out '
                             f'of presentation/)')
    for m in PROPERTY.finditer(text):
        if re.search(r'\bNOTIFY\s+changed\b', m.group(1)):
            name = m.group(1).split()[1] if len(m.group(1).split()) > 1 else '?'
            found.append(f'{path}:{line_of(text, m.start())}: property {name} notifies the shared changed() '
                         f'(give it a signal of its concern)')
    if not under(path, LOOKUP_ALLOWED):
        for m in CONTAINER_LOOKUP.finditer(text):
            found.append(f'{path}:{line_of(text, m.start())}: looks the provider container up through QML '
                         f'(reach the controller through its typed handle)')
    if path.suffix == '.h' and not {'application', 'api'} & set(path.parts[:-1]) and not under(path, CONTROLLER_ANYWHERE):
        for m in CONTROLLER.finditer(text):
            if re.search(r'\bQML_ELEMENT\b', class_body(text, m.end())):
                found.append(f'{path}:{line_of(text, m.start())}: controller {m.group(1)} is a QML type outside '
                             f'an application/ folder')
    return found


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--report', action='store_true', help='print what is found and succeed')
    parser.add_argument('roots', nargs='*', default=['src', 'tests/example_feature'])
    parser.add_argument('--pending', type=pathlib.Path, default=pathlib.Path('scripts/pattern-pending.txt'))
    args = parser.parse_args(argv)
    pending = set()
    if not args.report and args.pending.exists():
        for line in args.pending.read_text(encoding='utf-8').splitlines():
            line = line.split('#', 1)[0].strip()
            if line:
                pending.add(line)
    found = []
    offenders = set()
    edges = {}
    for root in args.roots:
        for path in sorted(pathlib.Path(root).rglob('*')):
            if path.suffix in ('.cpp', '.h') and path.is_file():
                places = check(path, edges)
                key = pathlib.Path(os.path.relpath(path)).as_posix()
                if places:
                    offenders.add(key)
                if key not in pending:
                    found += places
    for (a, b), place in sorted(edges.items()):
        if (b, a) in edges:
            key = pathlib.Path(os.path.relpath(place.rsplit(':', 1)[0])).as_posix()
            offenders.add(key)
            if key not in pending:
                found.append(f'{place}: {a} includes {b}, and {b} includes {a} ({edges[(b, a)]}): one of them '
                             f'is below the other')
    scanned = [pathlib.Path(os.path.relpath(root)).as_posix().rstrip('/') + '/' for root in args.roots]
    stale = sorted(p for p in pending if p not in offenders and any(p.startswith(r) for r in scanned))
    for line in found:
        print(line)
    for p in stale:
        print(f'{p}: follows the pattern now (or is gone): delete its line from {args.pending}')
    if found or stale:
        print(f'check-pattern: {len(found)} place(s) off the page pattern, {len(stale)} stale pending line(s)',
              file=sys.stderr)
        return 0 if args.report else 1
    print(f'check-pattern: every page follows the pattern ({len(pending)} file(s) pending)')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
