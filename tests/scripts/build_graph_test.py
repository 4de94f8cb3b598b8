"""The build-graph check and the build simulator against small build folders
written here: a step graph in ninja's syntax, a CMake cache and the qmldir
files of two modules."""
import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / 'scripts' / 'check-build-graph.py'
SIMULATE = ROOT / 'scripts' / 'simulate-build.py'

# Orvane.Page uses Orvane.Kit; Page's qmlcachegen step reaches Kit's type
# description through the phony the module's generated steps wait for.
ORDERED = '''
build qml/Orvane/Kit/kit.qmltypes: CUSTOM_COMMAND kit/metatypes.json
build kit_typereg: phony qml/Orvane/Kit/kit.qmltypes
build page/deps: phony kit_typereg
build page/Page_qml.cpp: CUSTOM_COMMAND page/Page.qml qml/Orvane/Page/qmldir || page/deps
build kit/kit.o: CXX kit/kit.cpp || qml/Orvane/Kit/kit.qmltypes
build kit/libkit.a: CXX_STATIC_LIBRARY kit/kit.o
build page/Page_qml.o: CXX page/Page_qml.cpp
build page/libpage.a: CXX_STATIC_LIBRARY page/Page_qml.o
'''
# The same but the step waits for nothing of Kit's.
UNORDERED = ORDERED.replace('|| page/deps', '')
# Page's qmlcachegen waits for Kit's archive (and so for all of Kit).
ARCHIVE = ORDERED.replace('|| page/deps', '|| kit/libkit.a')


def build_dir(graph, shared=False):
    d = pathlib.Path(tempfile.mkdtemp())
    (d / 'build.ninja').write_text(textwrap.dedent(graph))
    (d / 'CMakeCache.txt').write_text(f'ORVANE_SHARED_LIBS:BOOL={"ON" if shared else "OFF"}\n')
    for name, depends in (('Kit', []), ('Page', ['Orvane.Kit', 'QtQuick'])):
        (d / 'qml' / 'Orvane' / name).mkdir(parents=True)
        (d / 'qml' / 'Orvane' / name / 'qmldir').write_text(
            f'module Orvane.{name}\ntypeinfo {name.lower()}.qmltypes\n' + ''.join(f'depends {u}\n' for u in depends))
    return d


def check(d):
    done = subprocess.run([sys.executable, str(CHECK), str(d)], capture_output=True, text=True)
    return done.returncode, done.stdout + done.stderr


class BuildGraphCheck(unittest.TestCase):
    def test_cases(self):
        cases = [
            # graph, shared build, passes, what the report names
            (ORDERED, False, True, '2 modules'),
            (UNORDERED, False, False, 'page/Page_qml.cpp (Orvane.Page) does not wait for qml/Orvane/Kit/kit.qmltypes'),
            (ARCHIVE, False, False, 'page/Page_qml.cpp waits for 1 archives (kit/libkit.a'),
            # A shared build links the libraries below: waiting for them is expected there.
            (ARCHIVE, True, True, '2 modules'),
        ]
        for graph, shared, passes, text in cases:
            with self.subTest(text=text, shared=shared):
                code, out = check(build_dir(graph, shared))
                self.assertEqual(code, 0 if passes else 1, out)
                self.assertIn(text, out)


class Simulator(unittest.TestCase):
    # Three independent 10 s compiles, one 30 s compile, an archive of all
    # four (1 s) and a link after it (5 s): each step's CPU seconds come from
    # the step log, the archive's from .ninja_log.
    GRAPH = '''
    build a.o: CXX a.cpp
    build b.o: CXX b.cpp
    build c.o: CXX c.cpp
    build d.o: CXX d.cpp
    build lib.a: AR a.o b.o c.o d.o
    build app: LINK lib.a
      pool = link_pool
    build all: phony app
    pool link_pool
      depth = 1
    '''

    def simulate(self, cores):
        d = pathlib.Path(tempfile.mkdtemp())
        (d / 'build.ninja').write_text(textwrap.dedent(self.GRAPH))
        (d / 'step-cpu.log').write_text(''.join(
            f'{d}/{o} {u} 0.00 {u}\n' for o, u in (('a.o', 10), ('b.o', 10), ('c.o', 10), ('d.o', 30), ('app', 5))))
        (d / '.ninja_log').write_text('# ninja log v5\n0\t1000\t0\tlib.a\tx\n')
        done = subprocess.run([sys.executable, str(SIMULATE), str(d), 'all', '--cores', cores, '--chain'],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout

    def test_wall_time_on_n_cores_and_the_longest_chain(self):
        out = self.simulate('1,2,4')
        self.assertIn('CPU: 66 s', out)
        self.assertIn('longest chain: 36 s', out)
        # One core runs it all in turn; two start the 30 s compile first
        # (longest chain first) and fit the three others beside it; four wait
        # only for the longest chain.
        self.assertIn('  1 cores: 66 s', out)
        self.assertIn('  2 cores: 36 s', out)
        self.assertIn('  4 cores: 36 s', out)
        chain = [line.split()[-1] for line in out.splitlines() if line.startswith('  ') and '+' in line]
        self.assertEqual(chain, ['d.o', 'lib.a', 'app'])


if __name__ == '__main__':
    unittest.main()
