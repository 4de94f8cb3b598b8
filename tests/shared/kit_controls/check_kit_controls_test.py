#!/usr/bin/env python3
"""scripts/check-kit-controls.py on small trees of pages: a bare Controls type
fails with its file and line, the kit's controls pass, and the pending list
accepts its files and reports those that are clean."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE.parents[2] / 'scripts' / 'check-kit-controls.py'


def run(pages, pending=()):
    """Runs the check on a tree with the fixture pages at the given paths."""
    with tempfile.TemporaryDirectory() as root:
        root = pathlib.Path(root)
        for rel, fixture in pages.items():
            (root / rel).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(HERE / 'fixtures' / fixture, root / rel)
        (root / 'scripts').mkdir()
        (root / 'scripts' / 'kit-controls-pending.txt').write_text(''.join(p + '\n' for p in pending))
        r = subprocess.run([sys.executable, str(CHECK), '--root', str(root)], capture_output=True, text=True)
        return r.returncode, r.stderr


CASES = [
    # name, pages, pending, exit code, lines the report must hold
    ('a bare Button and attached ToolTip in a feature fail',
     {'src/features/demo/BarePage.qml': 'BarePage.qml'}, (), 1,
     ['src/features/demo/BarePage.qml:6: bare Qt Quick Controls Button',
      'src/features/demo/BarePage.qml:11: bare Qt Quick Controls attached ToolTip.visible',
      'src/features/demo/BarePage.qml:12: bare Qt Quick Controls attached ToolTip.text']),
    ('pages of the app shell are checked too',
     {'src/app/qml/BarePage.qml': 'BarePage.qml'}, (), 1, ['src/app/qml/BarePage.qml:6:']),
    ('the kit itself may build on Controls',
     {'src/shared/widgets/qml/BarePage.qml': 'BarePage.qml'}, (), 0, []),
    ('kit controls, comments, strings, own components and unwrapped types pass',
     {'src/features/demo/CleanPage.qml': 'CleanPage.qml'}, (), 0, []),
    ('a function given to a kit control, or a property var …Action, fails; a handler passes',
     {'src/features/demo/FunctionPage.qml': 'FunctionPage.qml'}, (), 1,
     ['src/features/demo/FunctionPage.qml:7: property var shareAction',
      'src/features/demo/FunctionPage.qml:10: InkButton.pressAction takes a function',
      'src/features/demo/FunctionPage.qml:14: GroupedRow.tapAction takes a function',
      'src/features/demo/FunctionPage.qml:17: Pressable.action takes a function']),
    ('the kit itself gives its controls no function either',
     {'src/shared/widgets/qml/FunctionPage.qml': 'FunctionPage.qml'}, (), 1,
     ['src/shared/widgets/qml/FunctionPage.qml:10: InkButton.pressAction takes a function']),
    ('a pending page is accepted',
     {'src/features/demo/BarePage.qml': 'BarePage.qml'}, ('src/features/demo/BarePage.qml',), 0, []),
    ('a pending page that is clean is reported',
     {'src/features/demo/CleanPage.qml': 'CleanPage.qml'}, ('src/features/demo/CleanPage.qml',), 0,
     ['src/features/demo/CleanPage.qml is clean now']),
]

failed = 0
for name, pages, pending, code, expected in CASES:
    got, report = run(pages, pending)
    problems = []
    if got != code:
        problems.append(f'exit code {got}, expected {code}')
    problems += [f'missing "{line}"' for line in expected if line not in report]
    if code == 0 and ('bare Qt Quick Controls' in report or 'takes a function' in report):
        problems.append('reported a finding')
    if problems:
        failed += 1
        print(f'FAIL {name}: ' + '; '.join(problems) + '\n' + report)
    else:
        print(f'ok   {name}')
print(f'{len(CASES) - failed} passed, {failed} failed')
sys.exit(1 if failed else 0)
