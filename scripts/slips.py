#!/usr/bin/env python3
"""Plants small slips in the code a change added and prints each one that no test caught.

A slip is a mistake a developer could plausibly make, each a single change that compiles: a
comparison's bound moved (< and <=, > and >= swapped, a literal bound one higher or lower), == and
!= flipped, && and || swapped, a condition negated or one of its terms dropped, a named constant,
an initial value or a returned literal off by one (true and false swapped), a conditional's two
branches swapped, the wrong one of two alike names where both are in reach (row and col, Rows() and
Columns(), width and height, first and second, begin and end, min and max, x and y, ...), a
statement removed; a statement or an if's or while's condition written across lines removed whole
or negated; a check moved after the step it guards, a loop's order reversed, a call given the other
of two alike names in reach (any two names differing in one word), an offset or a slice's start
dropped, one of several lines the change rewrote alike left on the old rule. The slips are taken from the lines the change added under addin/, common/, platform/
and setup/ (never from tests, benchmarks or fuzz targets), chosen by a seed so a run can be
repeated, and planted one at a time: the file is changed, only what depends on it is rebuilt
(ninja in the build folder), the tests of every test program that reaches the file are run, and
the file is restored, always, even when the run is broken off. A slip that does not compile is
reported as such and is not counted.

  scripts/slips.py                      the last commit's change, 10 slips
  scripts/slips.py --base main          everything the work tree adds to main
  scripts/slips.py --base 5c7a7d5 platform/xl/model/number_format.cpp --count 5
  scripts/slips.py --tests 'TableEdits|TableColumns' --list

The tests of a slip are those of every test program that reaches its file by the build's graph:
the programs linking the file's object (for a header, the objects that include it), directly or
through a library, or built after a program that does (the tests that run qorhost, QORRepair or the
add-in). --test-dir names test folders whose tests run instead, --tests REGEX those ctest -R selects
(in the --test-dir folders, else in the whole build). The exit status is 1 when a slip survived, 0
when every planted slip was caught.
"""

import argparse
import signal
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from slipkit.changes import added_lines, candidates, choose, kinds_counted, replaced_lines  # noqa: E402
from slipkit.planter import Planter  # noqa: E402
from slipkit.reach import Reach  # noqa: E402
from slipkit.runs import Runner, TestRun, TestSet, first_error  # noqa: E402


def stop_on_signals():
    def stop(number, _frame):
        raise KeyboardInterrupt(f"signal {number}")
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop)


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter,
                                     epilog="\n\n".join(__doc__.split("\n\n")[1:]))
    parser.add_argument("paths", nargs="*", metavar="PATH",
                        help="only slips in these files or folders (globs allowed), or on one line of a file "
                             "(PATH:LINE)")
    parser.add_argument("--base", default="HEAD~1", help="the revision the change is measured from (HEAD~1)")
    parser.add_argument("--seed", type=int, default=1, help="chooses the slips; the same seed, the same slips (1)")
    parser.add_argument("--count", type=int, default=10, help="slips to plant in all (10; 0: every one)")
    parser.add_argument("--per-file", type=int, help="at most this many slips in one file")
    parser.add_argument("--build", default="build", help="the configured build folder (build)")
    parser.add_argument("--tests", metavar="REGEX",
                        help="the CTest tests to run instead (ctest -R, in the --test-dir folders, else in the "
                             "whole build); default: every test of the test programs that reach the slip's file")
    parser.add_argument("--test-dir", action="append", default=[], metavar="DIR",
                        help="a test folder whose tests run instead (tests/platform/hostapp); may be repeated")
    parser.add_argument("--jobs", "-j", type=int, default=3, help="build and test jobs at once (3)")
    parser.add_argument("--timeout", type=int, default=300,
                        help="seconds a test may take; a slower one counts as caught (300)")
    parser.add_argument("--list", action="store_true", help="print the chosen slips and plant none")
    parser.add_argument("--no-baseline", action="store_true",
                        help="skip the run of the tests on the unchanged code")
    return parser.parse_args()


def named_tests(runner, build, args):
    """The tests --test-dir and --tests name, with their programs built."""
    runs = tuple(TestRun(build / d, args.tests) for d in sorted(set(args.test_dir))) or (TestRun(build, args.tests),)
    programs = set()
    for run in runs:
        programs.update(runner.program_names(runner.listed(run.folder, run.regex)))
    label = ", ".join(sorted(set(args.test_dir))) or "the whole build"
    return TestSet(tuple(sorted(programs)), runs, label + (f" (-R '{args.tests}')" if args.tests else ""))


def tests_reaching(runner, root, build, paths):
    """{path: the tests of the programs reaching it}, every test program built first (the build's
    record of the headers each object includes, and the tests of a program, are known once it is)."""
    status, output = runner.build_programs(runner.program_names(runner.listed(build)))
    if status != 0:
        raise SystemExit("slips: the unchanged code does not build: " + first_error(output))
    reach = Reach(runner, root, build)
    return {path: reach.test_set(path) for path in paths}


def joined(test_sets):
    """One set of all these tests, for the run on the unchanged code."""
    programs = sorted({p for s in test_sets for p in s.programs})
    named, numbered = [], {}
    for test_set in test_sets:
        for run in test_set.runs:
            if run.numbers is not None:
                numbered.setdefault(run.folder, set()).update(run.numbers)
            elif run not in named:
                named.append(run)
    runs = named + [TestRun(folder, numbers=tuple(sorted(numbers))) for folder, numbers in numbered.items()]
    return TestSet(tuple(programs), tuple(runs), "all")


def main():
    args = arguments()
    root = Path(subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                               capture_output=True, text=True).stdout.strip())
    build = (Path.cwd() / args.build).resolve()
    planter = Planter(root, build)
    planter.restore_left_over()

    added = added_lines(root, args.base, args.paths)
    found = candidates(root, added, replaced_lines(root, args.base, args.paths))
    chosen = choose(found, args.seed, args.count or None, args.per_file)
    print(f"slips: {len(found)} possible in {len(added)} files changed since {args.base} ({kinds_counted(found)}); "
          f"{len(chosen)} chosen (seed {args.seed})")
    if args.list:
        for kind in kinds_counted(found).split(", "):
            print(f"  {kind}")
        for slip in chosen:
            print(f"{slip.where()}  {slip.kind}\n{slip.shown()}")
        return 0
    if not chosen:
        return 0
    if not (build / "build.ninja").exists():
        raise SystemExit(f"slips: {build} is not a configured build folder (scripts/build.sh makes one)")

    log = build / "slips.log"
    log.write_text("", encoding="utf-8")
    runner = Runner(root, build, args.jobs, args.timeout, log)
    stop_on_signals()
    paths = sorted({slip.path for slip in chosen})
    if args.tests or args.test_dir:
        named = named_tests(runner, build, args)
        test_sets = {path: named for path in paths}
    else:
        test_sets = tests_reaching(runner, root, build, paths)
    for path in paths:
        test_set = test_sets[path]
        count = sum(len(r.numbers) for r in test_set.runs if r.numbers is not None)
        print(f"slips: tests of {path}: {test_set.label}" + (f" ({count} tests)" if count else ""))
    print(f"slips: log {log}", flush=True)

    every = joined(list(test_sets.values()))
    status, output = runner.build_programs(every.programs)
    if status != 0:
        raise SystemExit("slips: the unchanged code does not build: " + first_error(output))
    if not args.no_baseline and every.runs:
        passed, failed = runner.test(every)
        if not passed:
            raise SystemExit(f"slips: the tests fail on the unchanged code: {failed}")

    survived, not_compiled, caught = [], [], 0
    try:
        for number, slip in enumerate(chosen, 1):
            started = time.monotonic()
            test_set = test_sets[slip.path]
            try:
                planter.plant(slip)
                status, output = runner.build_programs(test_set.programs)
                if status != 0:
                    verdict = "does not compile: " + first_error(output)
                    not_compiled.append(slip)
                elif not test_set.runs:
                    verdict = "SURVIVED (no test program reaches the file)"
                    survived.append(slip)
                else:
                    passed, failed = runner.test(test_set)
                    if passed:
                        verdict = "SURVIVED"
                        survived.append(slip)
                    else:
                        verdict = "caught by " + failed
                        caught += 1
            finally:
                planter.restore()
            print(f"[{number}/{len(chosen)}] {slip.where()} {slip.kind}: {verdict} "
                  f"({time.monotonic() - started:.0f} s)", flush=True)
    except KeyboardInterrupt:
        planter.restore()
        print("slips: broken off; the file is put back", file=sys.stderr)
        return 130
    # The restored files are compiled again, so that the build folder holds the code as it is (had
    # it been broken off, the next build would do it: a restored file is newer than what was built).
    runner.build_programs(every.programs)

    print(f"slips: {caught} caught, {len(survived)} survived, {len(not_compiled)} did not compile")
    for slip in survived:
        print(f"survived: {slip.where()} ({slip.kind})\n{slip.shown()}")
    return 1 if survived else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        print("slips: broken off", file=sys.stderr)
        sys.exit(130)
