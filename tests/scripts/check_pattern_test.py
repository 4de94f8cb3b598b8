"""The page-pattern check against its fixtures: everything off the pattern
is found (the lines marked `expect: off`), nothing that follows it, and
--report prints without failing."""
import pathlib
import re
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[1]
SCRIPT = ROOT / 'scripts' / 'check-pattern.py'
FIXTURES = HERE / 'pattern_fixtures'


def run(*args):
    done = subprocess.run([sys.executable, str(SCRIPT), *args], cwd=ROOT, capture_output=True, text=True)
    return done.returncode, done.stdout


def found(stdout):
    return {(pathlib.Path(m.group(1)).name, int(m.group(2))) for m in re.finditer(r'^(\S+):(\d+): ', stdout, re.M)}


def marked(folder):
    out = set()
    for path in folder.rglob('*'):
        if path.is_file():
            for number, line in enumerate(path.read_text().splitlines(), 1):
                if 'expect: off' in line:
                    out.add((path.name, number))
    return out


class PagePattern(unittest.TestCase):
    def test_everything_off_the_pattern_is_found(self):
        code, stdout = run(str(FIXTURES / 'off'))
        self.assertEqual(code, 1)
        self.assertEqual(found(stdout), marked(FIXTURES / 'off'), stdout)

    def test_code_on_the_pattern_and_the_allowed_places_pass(self):
        code, stdout = run(str(FIXTURES / 'on'))
        self.assertEqual((code, found(stdout)), (0, set()), stdout)

    def test_a_pending_file_may_stay_off_until_it_follows_the_pattern(self):
        off = sorted(p for p in (FIXTURES / 'off').rglob('*') if p.is_file())
        on = sorted(p for p in (FIXTURES / 'on').rglob('*') if p.is_file())
        listing = HERE / 'pattern_fixtures' / 'pending.tmp'
        try:
            rel = [p.relative_to(ROOT).as_posix() for p in off]
            listing.write_text('# every file off the pattern\n' + '\n'.join(rel) + '\n')
            code, stdout = run('--pending', str(listing), str(FIXTURES / 'off'))
            self.assertEqual((code, found(stdout)), (0, set()), stdout)
            # A listed file that follows the pattern is a stale line.
            listing.write_text(on[0].relative_to(ROOT).as_posix() + '\n')
            code, stdout = run('--pending', str(listing), str(FIXTURES / 'on'))
            self.assertEqual(code, 1)
            self.assertIn('follows the pattern now', stdout)
        finally:
            listing.unlink(missing_ok=True)

    def test_report_prints_and_succeeds(self):
        code, stdout = run('--report', str(FIXTURES / 'off'))
        self.assertEqual(code, 0)
        self.assertEqual(found(stdout), marked(FIXTURES / 'off'))


if __name__ == '__main__':
    unittest.main()
