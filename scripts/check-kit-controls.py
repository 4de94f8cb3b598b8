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
  CheckBox, CheckDelegate, RadioButton, RadioDelegate, SwitchDelegate,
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
    missing = sorted(p for p in pending if not (root / p).exists())
    for rel in clean_listed + missing:
        print(f'check-kit-controls: {rel} is clean now; remove it from {pending_file.name}', file=sys.stderr)
    if bad:
        print(f'check-kit-controls: {bad} bare Controls uses in pages (see the header of this script for the kit\'s '
              f'counterparts)', file=sys.stderr)
        return 1
    print(f'check-kit-controls: pages use the kit\'s controls ({len(pending)} files pending)')
    return 0


if __name__ == '__main__':
    sys.exit(main())
