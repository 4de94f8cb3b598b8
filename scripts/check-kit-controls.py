#!/usr/bin/env python3
"""Fails on bare Qt Quick Controls types in pages: they use the kit's controls.

Pages (src/features/, src/app/ and the worked example in tests/example_feature/)
build on the widget kit (Orvane.Widgets), which alone builds on Qt Quick Controls. A page that declares one of the
Controls types below, or uses the attached ToolTip, is reported with its file
and line, with the kit control to use instead:

  Button, ToolButton, RoundButton, DelayButton, AbstractButton
                              OrvaneButton, QuietButton, InkButton,
                              TactileIconButton, CircleIconButton, Pressable
  TextField                   OrvaneTextField
  TextArea                    OrvaneTextArea
  Menu, MenuItem, MenuSeparator, MenuBar, MenuBarItem
                              OrvaneModals.showOrvaneAnchoredMenu (items may be
                              checked and grouped into sections)
  Popup, Dialog, Drawer       OrvanePopover, OrvaneModals' dialogs, sheets
  ToolTip (element or attached)  OrvaneToolTip
  Switch                      OrvaneSwitch
  CheckBox, RadioButton       OrvaneCheckbox (`round: true` for a single choice)
  CheckDelegate, RadioDelegate, SwitchDelegate,
  ItemDelegate, ComboBox      VurireOptionGrid, GroupedRow, VurirePickerSheet
  BusyIndicator               KitSpinner, OrvaneLoadingIndicator
  Label                       KitText (plain text; a Label guesses rich text)
  TabBar, TabButton           VurireSegmentedTray
  SpinBox, Slider, RangeSlider, Dial
                              none yet: ask for one in the kit

Everything else from Qt Quick Controls stays allowed, since the kit has no
counterpart and they add no look of their own to a page's layout: Tumbler,
ScrollBar, ScrollIndicator, ScrollView, StackView, SwipeView, SplitView,
Pane, Frame, Page, Control, Container, ApplicationWindow, Overlay, Action,
ButtonGroup, PageIndicator, ProgressBar.

The kit's controls speak QML: they emit signals (`onClicked: …`) and are
disabled through `enabled`, so that every binding compiles ahead of time. In
pages and in the kit itself (src/shared/widgets/), a `property var …Action`
declaration, or a function value (`function () {…}`, an arrow function, or
either behind a `?:`) bound to a property of a kit type (a signal handler
`on…` aside), fails too.

Round corners: in all of src/, a `Rectangle` given a `radius` of its own (not
0) and no `gradient` fails: it is a RoundRect (Orvane.Design), which shares its
corner picture with every box of its look instead of keeping one, and the
paint engine that drew it, for each rectangle.

Files listed in scripts/kit-controls-pending.txt (one path under the root per
line, `#` comments) are pages still being moved onto the kit: their findings
are accepted; a listed file that is clean is reported so that its line can go.

  scripts/check-kit-controls.py [--root DIR] [--pending FILE]
"""
import argparse
import pathlib
import re
import sys

BANNED = {
    'Button', 'ToolButton', 'RoundButton', 'DelayButton', 'AbstractButton',
    'TextField', 'TextArea',
    'Menu', 'MenuItem', 'MenuSeparator', 'MenuBar', 'MenuBarItem',
    'Popup', 'Dialog', 'Drawer', 'ToolTip',
    'Switch', 'CheckBox', 'CheckDelegate', 'RadioButton', 'RadioDelegate', 'SwitchDelegate',
    'ItemDelegate', 'ComboBox', 'BusyIndicator', 'Label', 'TabBar', 'TabButton',
    'SpinBox', 'Slider', 'RangeSlider', 'Dial',
}
SCANNED = ('src/features', 'src/app', 'tests/example_feature')
# Where no kit control may take a function: the pages and the kit itself.
FUNCTION_SCANNED = SCANNED + ('src/shared/widgets',)
# The kit's controls, besides every type in the kit's QML folder.
KIT_TYPES = {
    'Pressable', 'InkButton', 'QuietButton', 'OrvaneButton', 'TactileIconButton', 'CircleIconButton',
    'InlineActionChip', 'PaperCard', 'GroupedRow', 'VurireOptionGrid', 'VurireSegmentedTray',
}
KIT_QML = 'src/shared/widgets/qml'
ACTION_PROPERTY = re.compile(r'\bproperty\s+var\s+(\w*[aA]ction)\b')
FUNCTION_VALUE = re.compile(r'(?:function\b|\([^()]*\)\s*=>|\w+\s*=>|[^\n]*\?\s*(?:function\b|\([^()]*\)\s*=>))')
CONTROLS_IMPORT = re.compile(r'^\s*import\s+QtQuick\.(?:Templates|Controls(?:\.\w+)?)(?:\s+[\d.]+)?(?:\s+as\s+(\w+))?\s*$',
                             re.M)
INLINE_COMPONENT = re.compile(r'\bcomponent\s+(\w+)\s*:')


def strip(text):
    """Blanks comments and string literals, keeping offsets and lines."""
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
        elif c in '"\'`':
            j = i + 1
            while j < n and text[j] != c and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            j = min(j + 1, n)
            out.append(c + ' ' * (j - i - 2) + (c if j - i >= 2 else ''))
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def findings(path):
    """(line, what) for every bare Controls type the file uses."""
    raw = path.read_text(encoding='utf-8')
    imports = CONTROLS_IMPORT.findall(raw)
    if not imports:
        return []
    text = strip(raw)
    own = set(INLINE_COMPONENT.findall(text))
    qualifiers = [q + r'\.' if q else '' for q in set(imports)]
    found = []
    for q in qualifiers:
        # A declaration `Button {` (or `component X: Button {`), or the attached ToolTip.
        for m in re.finditer(r'(?<![\w.])' + q + r'([A-Z]\w*)\s*\{', text):
            name = m.group(1)
            if name in BANNED and (q or name not in own):
                found.append((text.count('\n', 0, m.start()) + 1, name))
        for m in re.finditer(r'(?<![\w.])' + q + r'ToolTip\s*\.\s*(\w+)', text):
            found.append((text.count('\n', 0, m.start()) + 1, 'attached ToolTip.' + m.group(1)))
    return sorted(set(found))


def brace_pairs(text):
    stack, pairs = [], {}
    for i, c in enumerate(text):
        if c in '{([':
            stack.append(i)
        elif c in '})]' and stack:
            pairs[stack.pop()] = i
    return pairs


def function_findings(path, kit_types):
    """(line, what) for every function a kit control is given, and every `property var …Action`."""
    text = strip(path.read_text(encoding='utf-8'))
    line = lambda pos: text.count('\n', 0, pos) + 1
    found = [(line(m.start()), f'property var {m.group(1)}: declare a signal instead')
             for m in ACTION_PROPERTY.finditer(text)]
    pairs = brace_pairs(text)
    for m in re.finditer(r'(?<![\w.])(?:\w+\.)*([A-Z]\w*)\s*\{', text):
        kind, start = m.group(1), m.end() - 1
        end = pairs.get(start)
        if kind not in kit_types or end is None:
            continue
        for pos, name, value_at, _ in top_level_bindings(text, start, end, pairs):
            if not re.match(r'on[A-Z]', name) and FUNCTION_VALUE.match(text, value_at):
                found.append((line(pos), f'{kind}.{name} takes a function: use its signal '
                                         f'(onClicked: …) and enabled'))
    return sorted(set(found))


def top_level_bindings(text, start, end, pairs):
    """(position, name, where its value starts, the value's line) for each binding at the top level of the block
    text[start:end] (start at its '{'): the block's own statements."""
    out = []
    i, fresh = start + 1, True
    while i < end:
        c = text[i]
        if c in '{([':
            i = pairs.get(i, end) + 1
            fresh = False
            continue
        if c in '\n;':
            fresh = True
        elif fresh and not c.isspace():
            fresh = False
            b = re.match(r'(\w+)\s*:(?!:)\s*([^;\n]*)', text[i:end])
            if b:
                out.append((i, b.group(1), i + b.start(2), b.group(2).strip()))
        i += 1
    return out


def round_rectangle_findings(path):
    """(line, what) for every Rectangle with corners of its own: a RoundRect."""
    text = strip(path.read_text(encoding='utf-8'))
    pairs = brace_pairs(text)
    found = []
    for m in re.finditer(r'(?<![\w.])Rectangle\s*\{', text):
        start = m.end() - 1
        end = pairs.get(start)
        if end is None:
            continue
        bindings = {name: value for _, name, _, value in top_level_bindings(text, start, end, pairs)}
        if bindings.get('radius', '0') not in ('0', '0.0') and 'gradient' not in bindings:
            found.append((text.count('\n', 0, m.start()) + 1,
                          'Rectangle with a radius: use RoundRect (Orvane.Design)'))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument('--pending', type=pathlib.Path)
    args = parser.parse_args()
    root = args.root.resolve()
    pending_file = args.pending or root / 'scripts' / 'kit-controls-pending.txt'
    pending = set()
    if pending_file.exists():
        for line in pending_file.read_text(encoding='utf-8').splitlines():
            line = line.split('#', 1)[0].strip()
            if line:
                pending.add(line)

    bad = 0
    clean_listed = []
    for top in SCANNED:
        for path in sorted((root / top).rglob('*.qml')):
            rel = path.relative_to(root).as_posix()
            hits = findings(path)
            if rel in pending:
                if not hits:
                    clean_listed.append(rel)
                continue
            for line, what in hits:
                print(f'{rel}:{line}: bare Qt Quick Controls {what}: use the kit\'s control', file=sys.stderr)
                bad += 1
    kit_types = set(KIT_TYPES) | {p.stem for p in (root / KIT_QML).glob('*.qml')}
    for top in FUNCTION_SCANNED:
        for path in sorted((root / top).rglob('*.qml')):
            rel = path.relative_to(root).as_posix()
            for line, what in function_findings(path, kit_types):
                print(f'{rel}:{line}: {what}', file=sys.stderr)
                bad += 1
    for path in sorted((root / 'src').rglob('*.qml')):
        rel = path.relative_to(root).as_posix()
        for line, what in round_rectangle_findings(path):
            print(f'{rel}:{line}: {what}', file=sys.stderr)
            bad += 1
    missing = sorted(p for p in pending if not (root / p).exists())
    for rel in clean_listed + missing:
        print(f'check-kit-controls: {rel} is clean now; remove it from {pending_file.name}', file=sys.stderr)
    if bad:
        print(f'check-kit-controls: {bad} bare Controls uses in pages, functions given to kit controls or rounded '
              f'Rectangles (see the header of this script)', file=sys.stderr)
        return 1
    print(f'check-kit-controls: pages use the kit\'s controls, and no kit control takes a function '
          f'({len(pending)} files pending)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
