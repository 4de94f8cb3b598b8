"""The coroutine check against its fixtures: every thrown-away task it must
catch (the lines marked `expect: thrown away`), none in the clean code, and
the list of places not yet moved."""
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
SCRIPT = ROOT / 'scripts' / 'check-coroutines.py'
FIXTURES = HERE / 'coroutine_fixtures'


def run(*args):
    done = subprocess.run([sys.executable, str(SCRIPT), *args], cwd=ROOT, capture_output=True, text=True)
    return done.returncode, done.stderr


def flagged(stderr):
    return {(pathlib.Path(m.group(1)).name, int(m.group(2)))
            for m in re.finditer(r'^(\S+):(\d+): the task of \w+\(\) is thrown away', stderr, re.M)}


def marked(folder):
    out = set()
    for path in folder.iterdir():
        for number, line in enumerate(path.read_text().splitlines(), 1):
            if 'expect: thrown away' in line:
                out.add((path.name, number))
    return out


class DiscardedTasks(unittest.TestCase):
    def test_every_thrown_away_task_is_caught_and_nothing_else(self):
        code, stderr = run(str(FIXTURES / 'discarded'))
        self.assertEqual(code, 1)
        self.assertEqual(flagged(stderr), marked(FIXTURES / 'discarded'), stderr)

    def test_awaited_kept_passed_and_started_tasks_pass(self):
        code, stderr = run(str(FIXTURES / 'clean'))
        self.assertEqual(code, 0, stderr)

    def test_pending_places_are_accepted_and_stale_ones_reported(self):
        discarded = (FIXTURES / 'discarded').relative_to(ROOT).as_posix()
        names = ['refresh', 'save', 'count', 'start']
        with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as pending:
            pending.write('# places not yet moved\n')
            pending.writelines(f'{discarded}/store.cpp  {n}\n' for n in names)
            path = pending.name
        try:
            code, stderr = run(str(FIXTURES / 'discarded'), '--pending', path)
            self.assertEqual(code, 0, stderr)
            with open(path, 'a') as more:
                more.write(f'{discarded}/store.cpp  clear\n')
            code, stderr = run(str(FIXTURES / 'discarded'), '--pending', path)
            self.assertEqual(code, 1)
            self.assertIn('store.cpp  clear" throws no task away any more', stderr)
            self.assertEqual(flagged(stderr), set())
        finally:
            pathlib.Path(path).unlink()


if __name__ == '__main__':
    unittest.main()
