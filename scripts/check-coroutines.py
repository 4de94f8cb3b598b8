#!/usr/bin/env python3
"""Fails on coroutines that break the house rules.

- A lambda with captures whose body is a coroutine: the lambda object is
  usually a temporary and the coroutine frame keeps only a pointer to it, so
  its captures die at the first suspension.
- A coroutine (function or lambda) that takes a parameter by reference: the
  referred object may be gone when the coroutine resumes.

- A task thrown away: an expression statement `load(...);`, `obj->load(...);`
  or `obj.load(...);` that calls a function returning `QCoro::Task` and does
  nothing with the task (QCoro drops the exceptions of a task nobody awaits).
  A task is co_awaited, returned, kept, passed on, or started through
  spawnDetached / runAction (core/actions). The names come from the
  declarations of the whole tree; where a name also belongs to functions that
  return something else, the callee is told apart by the receiver's declared
  type or by the declarations of the file and its header. The one place that
  starts a task on purpose says so with `// NOLINT(discarded-task)`.
  Known places not yet moved are listed in scripts/coroutine-pending.txt
  (`path  function`, one a line); a listed place that is clean again is
  reported, so the list only shrinks.

Coroutines are member or free functions that take their parameters by value.
These are clang-tidy's cppcoreguidelines-avoid-capturing-lambda-coroutines and
cppcoreguidelines-avoid-reference-coroutine-parameters (listed in
.clang-tidy); Debian 12's clang-tidy 14 has neither, and 16 reports every
lambda inside a coroutine as well, so this scanner stands in for both.
"""
import functools
import pathlib
import re
import sys

CORO = re.compile(r'\bco_(await|return|yield)\b')
# `[captures](params) ... {` where the captures are not empty; attribute
# brackets `[[` and subscripts (`x[i]`) are told apart by what precedes them.
LAMBDA = r'(?<![\w\]\)>])\[([^\[\]]{quant})\]\s*(\([^()]*(?:\([^()]*\)[^()]*)*\))?\s*(mutable\s*)?(->\s*[^{{;]+)?\{{'
INTRO = re.compile(LAMBDA.format(quant='+'))
ANY_LAMBDA = re.compile(LAMBDA.format(quant='*'))


# Comments, raw strings, strings and character literals (not the digit
# separators of 30'000), each blanked whole.
LITERAL = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|R"([^(]*)\(.*?(?:\)\1"|\Z)|"(?:\\.|[^"\\])*(?:"|\Z)'
                     r"|(?<![0-9A-Fa-f])'(?:\\.|[^'\\\n])*'", re.S)


def strip(text):
    """Blanks comments and string/char literals, keeping offsets and lines."""
    return LITERAL.sub(lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text)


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


def check(path, text=None):
    if text is None:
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


# --- tasks thrown away -------------------------------------------------------

IDENT = r'[A-Za-z_]\w*'
TASK_DECL = re.compile(r'QCoro::Task<[^;{}()]*>\s+(?:(?:' + IDENT + r')::)*(' + IDENT + r')\s*\(')
# A declaration of a function that returns something else; loose on purpose:
# taking a name for ambiguous only makes the check ask for more evidence.
OTHER_DECL = re.compile(r'(?<![\w:])(void|bool|int|qint64|quint64|qsizetype|double|float|auto|[A-Z]\w*(?:<[^;{}()]*>)?|std::\w+(?:<[^;{}()]*>)?)'
                        r'\s*[*&]*\s+(?:(?:' + IDENT + r')::)*(' + IDENT + r')\s*\(')
# An out-of-class member function definition `Store::save(`.
MEMBER_DEF = re.compile(r'(?<![\w:])(' + IDENT + r')::~?' + IDENT + r'\s*\(')
CLASS = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)?(' + IDENT + r')\b[^;{}()]*\{')
NOT_TYPES = {'return', 'co_return', 'co_await', 'co_yield', 'else', 'new', 'delete', 'throw', 'case', 'goto', 'emit',
             'QCoro', 'Q_EMIT', 'sizeof', 'decltype', 'typename', 'using', 'operator', 'const'}
CONTROL = {'if', 'while', 'for', 'switch', 'catch'}
MARKER = 'NOLINT(discarded-task)'
# Names that library classes use too (a smart pointer's get(), QFile's
# write()): a call of one is ours only when its receiver shows it.
LIBRARY_NAMES = {'get', 'read', 'write', 'open', 'close', 'start', 'stop', 'run', 'exec', 'send', 'post', 'put',
                 'reset', 'wait', 'load', 'save', 'remove', 'insert', 'clear', 'fetch', 'update', 'request',
                 'invokeMethod', 'flush', 'connect', 'deleteLater'}


def top_level(body):
    """The text of a brace block at its own depth, deeper blocks blanked."""
    out, depth = [], 0
    for c in body:
        if c == '{':
            depth += 1
            out.append(' ')
        elif c == '}':
            depth -= 1
            out.append(' ')
        else:
            out.append(c if depth == 0 else (c if c == '\n' else ' '))
    return ''.join(out)


def declarations(text):
    """(task names, other names) declared or defined in a stripped text."""
    tasks = {m.group(1) for m in TASK_DECL.finditer(text)}
    others = set()
    for m in OTHER_DECL.finditer(text):
        if m.group(1) in NOT_TYPES:
            continue
        before = text[max(0, m.start() - 40):m.start()]
        if re.search(r'QCoro::Task<[^;{}()]*$', before):
            continue
        others.add(m.group(2))
    return tasks, others


class Tree:
    def __init__(self, files):
        self.texts = {p: strip(p.read_text(encoding='utf-8', errors='replace')) for p in files}
        self.tasks, self.others = set(), set()
        self.classes = {}  # class name -> {method: True if it returns a task}
        self.namespaces = set()
        self.spans = {}
        for text in self.texts.values():
            self.namespaces |= set(re.findall(r'\bnamespace\s+(' + IDENT + r')', text))
            t, o = declarations(text)
            self.tasks |= t
            self.others |= o
            for m in CLASS.finditer(text):
                start = m.end() - 1
                body = top_level(text[start + 1:body_end(text, start)])
                ct, co = declarations(body)
                table = self.classes.setdefault(m.group(1), {})
                for name in co:
                    table.setdefault(name, False)
                for name in ct:
                    table[name] = True

    @functools.lru_cache(maxsize=None)
    def pair(self, path):
        """The file with its header or source beside it."""
        texts = [self.texts[path]]
        for suffix in ('.h', '.cpp'):
            other = path.with_suffix(suffix)
            if other != path and other in self.texts:
                texts.append(self.texts[other])
        return '\n'.join(texts)

    @functools.lru_cache(maxsize=None)
    def type_of(self, context, name):
        """The class a variable or member is declared with, if it shows."""
        pattern = re.compile(r'(?:QPointer|QSharedPointer|std::shared_ptr|std::unique_ptr|std::weak_ptr|std::optional)'
                             r'<\s*(?:const\s+)?(?:\w+::)*(' + IDENT + r')\s*>\s*&?\s*' + re.escape(name) + r'\b\s*[;={(,)]'
                             r'|(?<![\w:])(?:const\s+)?(?:\w+::)*(' + IDENT + r')\s*(?:<[^;{}()]*>)?\s*[*&]+\s*(?:const\s+)?'
                             + re.escape(name) + r'\b\s*[;={(,)]'
                             r'|(?<![\w:])(?:\w+::)*(' + IDENT + r')\s+' + re.escape(name) + r'\b\s*[;{(]')
        found = set()
        for m in pattern.finditer(context):
            t = m.group(1) or m.group(2) or m.group(3)
            if t and t not in NOT_TYPES and t != 'auto':
                found.add(t)
        return found.pop() if len(found) == 1 else None

    def enclosing_class(self, path, pos):
        """The class whose member function (or class body) holds `pos`, if any."""
        spans = self.spans.get(path)
        if spans is None:
            text = self.texts[path]
            spans = []
            for m in MEMBER_DEF.finditer(text):
                close = params_end(text, m.end() - 1)
                rest = re.match(r'[^;{}]*', text[close + 1:]).group(0)
                brace = close + 1 + len(rest)
                if brace < len(text) and text[brace] == '{':
                    spans.append((brace, body_end(text, brace), m.group(1)))
            for m in CLASS.finditer(text):
                spans.append((m.end() - 1, body_end(text, m.end() - 1), m.group(1)))
            self.spans[path] = spans
        inside = [(start, cls) for start, end, cls in spans if start < pos < end]
        return max(inside)[1] if inside else None

    @functools.lru_cache(maxsize=None)
    def free_declarations(self, path):
        """What the file and its header declare outside any class."""
        text = self.pair(path)
        masked = list(text)
        for m in CLASS.finditer(text):
            for k in range(m.end() - 1, min(body_end(text, m.end() - 1) + 1, len(masked))):
                if masked[k] != '\n':
                    masked[k] = ' '
        return declarations(''.join(masked))

    def returns_task(self, path, receiver, name, pos):
        """Whether `receiver name(...)` calls a task function; receiver is '' for a bare call."""
        if name not in self.tasks:
            return False
        ambiguous = name in self.others or name in LIBRARY_NAMES
        context = self.pair(path)
        if receiver.endswith('::') and receiver[:-2].split('::')[-1] in self.namespaces:
            receiver = ''  # `orvane::load(...)`: a free function of ours
        if receiver:
            cls = self.type_of(context, receiver) if re.fullmatch(IDENT, receiver) else None
            if cls is None and receiver.endswith('::'):
                cls = receiver[:-2].split('::')[-1]
            if cls is not None and cls not in self.classes:
                return False  # a library's class (QFile, QMetaObject): no task of ours
            if cls in self.classes and name in self.classes[cls]:
                return self.classes[cls][name]
            return not ambiguous
        cls = self.enclosing_class(path, pos)
        if cls in self.classes and name in self.classes[cls]:
            return self.classes[cls][name]
        tasks, others = self.free_declarations(path)
        if name in tasks or name in others:
            return name in tasks and name not in others
        return not ambiguous


def receiver_before(text, start):
    """The object a call at `start` goes to (`m_x`, `obj`, `Class::`), its start, and the operator."""
    k = start
    while k > 0 and text[k - 1] in ' \t\n':
        k -= 1
    for op in ('->', '.', '::'):
        if text.endswith(op, 0, k):
            j = k - len(op)
            while j > 0 and text[j - 1] in ' \t\n':
                j -= 1
            i = j
            while i > 0 and (text[i - 1].isalnum() or text[i - 1] == '_'):
                i -= 1
            if i == j:
                # Something more than a name (a call, a subscript): the start of the whole chain.
                if j > 0 and text[j - 1] in ')]':
                    opener = '(' if text[j - 1] == ')' else '['
                    depth, i = 0, j - 1
                    while i >= 0:
                        if text[i] in ')]':
                            depth += 1
                        elif text[i] in '([':
                            depth -= 1
                            if depth == 0:
                                break
                        i -= 1
                    _, chain_start, _ = receiver_before(text, i)
                    return '?', chain_start, op
                return '?', j, op
            name = text[i:j]
            if op == '::':
                outer, outer_start, _ = receiver_before(text, i)
                return (name + '::'), (outer_start if outer.endswith('::') else i), op
            if name == 'this' and op == '->':
                _, outer_start, _ = receiver_before(text, i)
                return '', i, op
            _, outer_start, outer_op = receiver_before(text, i)
            return name, outer_start if outer_op else i, op
    return '', start, ''


def starts_statement(text, k):
    """Whether the expression that begins at k is a whole statement."""
    while k > 0 and text[k - 1] in ' \t\n':
        k -= 1
    if k == 0:
        return True
    c = text[k - 1]
    if c in ';{}':
        return True
    if c == ':' and not text.endswith('::', 0, k):
        return True  # a label or `case x:`, or an access specifier
    if c == ')':
        # `if (…) load();` or the `(void)` of a deliberate discard.
        depth, i = 0, k - 1
        while i >= 0:
            if text[i] == ')':
                depth += 1
            elif text[i] == '(':
                depth -= 1
                if depth == 0:
                    break
            i -= 1
        word = re.search(r'(\w+)\s*$', text[:i])
        inside = text[i + 1:k - 1].strip()
        return bool(word and word.group(1) in CONTROL) or inside == 'void'
    return bool(re.search(r'\b(else|do)$', text[:k]))


def discarded(tree, path, raw_lines):
    text = tree.texts[path]
    problems = []
    for m in re.finditer(r'(?<![\w~])(' + IDENT + r')\s*\(', text):
        name = m.group(1)
        if name not in tree.tasks:
            continue
        close = params_end(text, m.end() - 1)
        after = re.match(r'\s*;', text[close + 1:])
        if not after:
            continue
        receiver, start, _ = receiver_before(text, m.start())
        if not starts_statement(text, start):
            continue
        # A declaration `Task<> load(int);` has its type before it, so it never starts a statement.
        if receiver == '?':
            receiver = 'x'  # a chain: nothing to resolve it by
        if not tree.returns_task(path, receiver, name, m.start()):
            continue
        first = text.count('\n', 0, start)
        last = text.count('\n', 0, close + 1 + after.end())
        if any(MARKER in raw_lines[i] for i in range(first, min(last + 1, len(raw_lines)))):
            continue
        problems.append((first + 1, name))
    return problems


def relative(path):
    """A path as the list of pending places writes it: from the working folder."""
    try:
        return path.resolve().relative_to(pathlib.Path.cwd().resolve()).as_posix()
    except ValueError:
        return path.as_posix()


def read_pending(path):
    entries = set()
    if path and path.is_file():
        for line in path.read_text(encoding='utf-8').splitlines():
            line = line.split('#', 1)[0].strip()
            if line:
                file, _, name = line.partition(' ')
                entries.add((file.strip(), name.strip()))
    return entries


def main(argv):
    import argparse
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('roots', nargs='*', default=['src', 'tests', 'tools', 'bench'])
    parser.add_argument('--pending', default=None,
                        help='places not yet moved (default: scripts/coroutine-pending.txt for the whole tree)')
    args = parser.parse_args(argv)
    default_tree = not argv or args.roots == ['src', 'tests', 'tools', 'bench']
    pending_file = pathlib.Path(args.pending) if args.pending else (
        pathlib.Path(__file__).resolve().parent / 'coroutine-pending.txt' if default_tree else None)
    pending = read_pending(pending_file)

    files = []
    for root in args.roots:
        for path in sorted(pathlib.Path(root).rglob('*')):
            # The checker's own fixtures break the rules on purpose.
            if default_tree and 'coroutine_fixtures' in path.parts:
                continue
            if path.suffix in ('.cpp', '.h') and path.is_file():
                files.append(path)
    tree = Tree(files)
    problems = []
    used = set()
    for path in files:
        problems += check(path, tree.texts[path])
        # Over the whole tree, thrown-away tasks are looked for in the client's
        # code; tests and benchmarks start tasks and run the loop themselves.
        if default_tree and path.parts[0] != 'src':
            continue
        raw = path.read_text(encoding='utf-8', errors='replace').splitlines()
        for line, name in discarded(tree, path, raw):
            key = (relative(path), name)
            if key in pending:
                used.add(key)
                continue
            problems.append(f'{path}:{line}: the task of {name}() is thrown away '
                            f'(co_await it, or start it with spawnDetached or runAction)')
    for file, name in sorted(pending - used):
        problems.append(f'{pending_file}: "{file}  {name}" throws no task away any more; remove the line')
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f'check-coroutines: {len(problems)} coroutine(s) against the rules', file=sys.stderr)
        return 1
    print('check-coroutines: every coroutine takes its parameters by value and captures nothing, '
          'and no task is thrown away')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
