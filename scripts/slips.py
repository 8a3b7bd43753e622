#!/usr/bin/env python3
"""Plants small slips in the code a change added and prints each one that no test caught.

A slip is a mistake a developer could plausibly make: a comparison's bound moved (< and <=, > and
>= swapped, a literal bound one higher or lower), a condition negated or one of its terms dropped,
a statement removed. The slips are taken from the lines the change added under addin/, common/,
platform/ and setup/ (never from tests, benchmarks or fuzz targets), chosen by a seed so a run can
be repeated, and planted one at a time: the file is changed, only what depends on it is rebuilt
(ninja in the build folder), the test programs of that area are run, and the file is restored,
always, even when the run is broken off. A slip that does not compile is reported as such and is
not counted.

  scripts/slips.py                      the last commit's change, 10 slips, the tests of its folders
  scripts/slips.py --base main          everything the work tree adds to main
  scripts/slips.py --base 5c7a7d5 platform/xl/model/number_format.cpp --count 5
  scripts/slips.py --tests 'TableEdits|TableColumns' --list

The tests of a slip are those of the test folder that mirrors its file's folder (tests/platform/xl for
platform/xl/model/...) and of each --test-dir, or those --tests REGEX selects (ctest -R) in the
--test-dir folders, else in the whole build. The exit
status is 1 when a slip survived, 0 when every planted slip was caught.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

AREAS = ("addin", "common", "platform", "setup")
NOT_CODE = {"tests", "bench", "fuzz"}
SOURCE_SUFFIXES = {".cpp", ".cc", ".cxx", ".h", ".hpp"}
BACKUP_FOLDER = ".slips-backup"


@dataclass(frozen=True)
class Slip:
    path: str  # relative to the checkout
    line: int  # 1-based
    kind: str
    before: str
    after: str

    def where(self):
        return f"{self.path}:{self.line}"


# ---------------------------------------------------------------- reading the code


def masked(text):
    """The text with comments and the insides of string and character literals blanked out (same
    length, newlines kept), so that no slip is planted in them."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_") or text[i - 1] in "uUL8"):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i + 1, end)
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum() and not re.match(r"(?:^|[^\w])(?:u8|[uUL])$", text[max(0, i - 3):i]):
                i += 1  # a digit separator, as in 1'000
                continue
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            end = min(k + 1, n)
            blank(i + 1, end - 1)
            i = end
        else:
            i += 1
    return "".join(out)


def closing(code, open_at):
    """Index of the bracket closing the one at open_at on this line, or -1."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    depth = 0
    for k in range(open_at, len(code)):
        if code[k] in pairs:
            depth += 1
        elif code[k] in pairs.values():
            depth -= 1
            if depth == 0:
                return k
    return -1


def balanced(code):
    depth = 0
    for c in code:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return False
    return depth == 0


COMPARISON = re.compile(r"(?<=\s)(<=|>=|<|>)(?=\s)")
LITERAL_BOUND = re.compile(r"(?<=\s)(<=|>=|<|>)(\s+)(-?\d+)(?![\w.'])(?=\s*(?:[);,?:]|&&|\|\||$))")
CONDITION = re.compile(r"\b(if|while)(\s*)\(")
JOINED = re.compile(r"\s(&&|\|\|)\s")
DECLARATION = re.compile(
    r"^\s*(?:(?:const|constexpr|static|inline|thread_local|mutable|unsigned|signed|struct|enum|class)\s+)*"
    r"[A-Za-z_][\w:]*(?:<[^;=]*>)?[\s*&]+[A-Za-z_]\w*\s*(?:=|\{|;|\(|\[|:)")
NOT_A_STATEMENT = re.compile(r"^\s*(?:return\b|co_return\b|case\b|default\b|using\b|typedef\b|namespace\b|template\b|"
                             r"static_assert\b|friend\b|public\b|private\b|protected\b|#|[.}{?:+\-*/|&<>=,])")
SWAP = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}


def operand_end(code, start):
    """Where the operand of && or || that begins at start ends on this line (its last index + 1),
    or -1 when it runs on past the line."""
    depth = 0
    k = start
    while k < len(code):
        c = code[k]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                return k
            depth -= 1
        elif depth == 0 and (c in ";?,:" or code.startswith(" && ", k) or code.startswith(" || ", k)):
            return k
        k += 1
    return -1


def operand_start(code, end):
    """Where the operand ending at end begins, when it starts right after an opening bracket."""
    depth = 0
    k = end - 1
    while k >= 0:
        c = code[k]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth == 0:
                return k + 1
            depth -= 1
        elif depth == 0 and (code.startswith(" && ", k - 1) or code.startswith(" || ", k - 1) or c in ";?,"
                             or (c == "=" and code[k - 1:k] not in ("<", ">", "=", "!") and code[k + 1:k + 2] != "=")
                             or (c == ":" and ":" not in (code[k - 1:k], code[k + 1:k + 2]))):
            return -1
        k -= 1
    return -1


def slips_of_line(path, number, line, code, previous_code):
    """Every slip this line allows. line is the text, code the same line masked."""
    found = []

    def add(kind, start, end, replacement):
        after = line[:start] + replacement + line[end:]
        if after != line:
            found.append(Slip(path, number, kind, line, after))

    if code.lstrip().startswith("#"):
        return found
    for m in COMPARISON.finditer(code):
        add("bound moved", m.start(), m.end(), SWAP[m.group(1)])
    for m in LITERAL_BOUND.finditer(code):
        value = int(m.group(3))
        for moved in (value + 1, value - 1):
            add("bound moved", m.start(3), m.end(3), str(moved))
    for m in CONDITION.finditer(code):
        open_at = m.end() - 1
        close_at = closing(code, open_at)
        inside = code[open_at + 1:close_at]
        if close_at < 0 or ";" in inside or not inside.strip():
            continue
        add("condition negated", open_at + 1, close_at, "!(" + line[open_at + 1:close_at] + ")")
    for m in JOINED.finditer(code):
        end = operand_end(code, m.end())
        if end > m.end():
            add("condition dropped", m.start(), end, "")
        begin = operand_start(code, m.start())
        if begin >= 0 and begin < m.start():
            add("condition dropped", begin, m.end(), "")
    statement = code.strip()
    if (statement.endswith(";") and statement != ";" and balanced(statement)
            and not NOT_A_STATEMENT.match(code) and not DECLARATION.match(code)
            and "= default" not in statement and "= delete" not in statement
            and (previous_code is None or previous_code.rstrip()[-1:] in ("", ";", "{", "}", ")", ":"))):
        indent = line[:len(line) - len(line.lstrip())]
        found.append(Slip(path, number, "statement removed", line, indent + ";"))
    return found


def added_lines(root, base, paths):
    """{file: [line numbers]} of the lines the work tree adds in the code folders to where it left
    base (their merge base: what base gained since is no part of the change)."""
    fork = subprocess.run(["git", "merge-base", base, "HEAD"], cwd=root, capture_output=True, text=True).stdout.strip()
    diff = subprocess.run(["git", "diff", "-U0", "--no-color", "--no-ext-diff", fork or base, "--", *AREAS],
                          cwd=root, check=True, capture_output=True, text=True).stdout
    added = {}
    current = None
    for text in diff.splitlines():
        if text.startswith("+++ "):
            name = text[4:]
            current = name[2:] if name.startswith("b/") else None
            if current is not None:
                parts = Path(current).parts
                if (Path(current).suffix not in SOURCE_SUFFIXES or NOT_CODE.intersection(parts)
                        or not wanted(current, paths)):
                    current = None
        elif text.startswith("@@") and current is not None:
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", text)
            first, count = int(m.group(1)), int(m.group(2) or "1")
            added.setdefault(current, []).extend(n for n in range(first, first + count) if wanted(current, paths, n))
    return added


def split_line(selection):
    """A selection "PATH" or "PATH:LINE": the path and the line (None for every line)."""
    m = re.fullmatch(r"(.*):(\d+)", selection)
    return (m.group(1), int(m.group(2))) if m else (selection, None)


def wanted(path, selected, line=None):
    if not selected:
        return True
    from fnmatch import fnmatch
    for selection in selected:
        s, only = split_line(selection)
        if (path == s or path.startswith(s.rstrip("/") + "/") or fnmatch(path, s)) and (line is None or only in (None, line)):
            return True
    return False


def candidates(root, added):
    found = []
    for path, numbers in sorted(added.items()):
        text = (root / path).read_text(encoding="utf-8")
        lines = text.split("\n")
        code_lines = masked(text).split("\n")
        for number in sorted(set(numbers)):
            if number > len(lines):
                continue
            previous = None
            for k in range(number - 2, -1, -1):
                if code_lines[k].strip():
                    previous = code_lines[k]
                    break
            found.extend(slips_of_line(path, number, lines[number - 1], code_lines[number - 1], previous))
    return found


def choose(found, seed, count, per_file):
    rng = random.Random(seed)
    order = list(found)
    rng.shuffle(order)
    chosen, per = [], {}
    for slip in order:
        if count is not None and len(chosen) >= count:
            break
        if per_file is not None and per.get(slip.path, 0) >= per_file:
            continue
        per[slip.path] = per.get(slip.path, 0) + 1
        chosen.append(slip)
    return chosen


# ---------------------------------------------------------------- building and testing


class Runner:
    def __init__(self, root, build, jobs, timeout, tests, log):
        self.root, self.build, self.jobs, self.timeout = root, build, jobs, timeout
        self.tests, self.log = tests, log
        self.known = {}
        self.env = dict(os.environ, CCACHE_BASEDIR=str(root), CCACHE_NOHASHDIR="1",
                        CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime")

    def run(self, command):
        """Runs a command in its own process group (stopped whole when this script is broken off);
        returns its exit status and output."""
        with open(self.log, "a", encoding="utf-8") as log:
            log.write("$ " + " ".join(command) + "\n")
        process = subprocess.Popen(command, cwd=self.root, env=self.env, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, errors="replace", start_new_session=True)
        try:
            output, _ = process.communicate()
        except BaseException:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
            raise
        with open(self.log, "a", encoding="utf-8") as log:
            log.write(output + f"[exit {process.returncode}]\n")
        return process.returncode, output

    def ctest(self, folder, *extra):
        command = ["ctest", "--test-dir", str(folder), *extra]
        if self.tests:
            command += ["-R", self.tests]
        return command

    def folders(self, test_dirs):
        """The build folders whose tests run: those of the test folders, or the whole build."""
        return [self.build / d for d in test_dirs] if test_dirs else [self.build]

    def programs(self, test_dirs):
        """The build targets of the test programs of these test folders."""
        key = tuple(test_dirs)
        if key not in self.known:
            self.known[key] = self.listed(test_dirs)
        return self.known[key]

    def listed(self, test_dirs):
        names = set()
        for folder in self.folders(test_dirs):
            status, output = self.run(self.ctest(folder, "--show-only=json-v1"))
            if status != 0:
                raise SystemExit(f"slips: ctest cannot list the tests of {folder}:\n{output}")
            for test in json.loads(output).get("tests", []):
                name = test.get("name", "")
                if name.endswith("_NOT_BUILT"):
                    names.add(name[:-len("_NOT_BUILT")])
                elif test.get("command"):
                    names.add(Path(test["command"][0]).name)
        return sorted(names)

    def build_programs(self, programs):
        return self.run(["ninja", "-C", str(self.build), f"-j{self.jobs}", *programs])

    def test(self, test_dirs):
        """(passed, what failed) for the tests of these test folders."""
        for folder in self.folders(test_dirs):
            status, output = self.run(self.ctest(folder, f"-j{self.jobs}", "--timeout", str(self.timeout),
                                                 "--no-tests=error", "--stop-on-failure"))
            if status != 0:
                failed = re.findall(r"^\s*\d+ - (\S+) \((\w+)\)", output, re.M)
                return False, ", ".join(f"{name} ({why.lower()})" for name, why in failed[:3]) or "ctest failed"
        return True, ""


def mirrored_test_dir(root, path):
    """The test folder that mirrors a code file's folder: tests/<folder>, or the nearest above it."""
    folder = Path(path).parent
    while folder.parts:
        if (root / "tests" / folder / "CMakeLists.txt").exists():
            return "tests/" + folder.as_posix()
        folder = folder.parent
    return None


def first_error(output):
    for text in output.splitlines():
        if " error: " in text or text.startswith("error:") or "undefined reference" in text:
            return text.strip()
    return "the build failed"


# ---------------------------------------------------------------- planting, always restoring


class Planter:
    """Changes one line of a file and puts the file back, keeping a copy of it in the build folder
    until it is back (a later run puts back what a killed run left changed)."""

    def __init__(self, root, build):
        self.root, self.backups = root, build / BACKUP_FOLDER
        self.target = None

    def restore_left_over(self):
        if not self.backups.is_dir():
            return
        for backup in sorted(p for p in self.backups.rglob("*") if p.is_file()):
            path = backup.relative_to(self.backups)
            kept, now = backup.read_bytes().split(b"\n"), (self.root / path).read_bytes().split(b"\n")
            if len(kept) != len(now) or sum(a != b for a, b in zip(kept, now)) > 1:
                # Changed by hand since: that is left alone, and so is the copy.
                raise SystemExit(f"slips: {backup} holds {path} as it was before a run that was killed, "
                                 "and the file has been changed since: compare them and delete the copy")
            shutil.copyfile(backup, self.root / path)
            backup.unlink()
            print(f"slips: {path} was left changed by an earlier run; put back")
        shutil.rmtree(self.backups, ignore_errors=True)

    def plant(self, slip):
        target = self.root / slip.path
        original = target.read_bytes()
        backup = self.backups / slip.path
        backup.parent.mkdir(parents=True, exist_ok=True)
        backup.write_bytes(original)
        lines = original.decode("utf-8").split("\n")
        if lines[slip.line - 1] != slip.before:
            backup.unlink()
            raise RuntimeError(f"{slip.where()} changed since the slips were chosen")
        lines[slip.line - 1] = slip.after
        self.original, self.target, self.backup = original, target, backup
        target.write_bytes("\n".join(lines).encode("utf-8"))

    def restore(self):
        """Puts the planted file back, if one is planted. It is written afresh (not given its old
        time back), so that the next build compiles it again."""
        if self.target is None:
            return
        self.target.write_bytes(self.original)
        self.backup.unlink()
        self.target = None


def stop_on_signals():
    def stop(number, _frame):
        raise KeyboardInterrupt(f"signal {number}")
    for number in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, stop)


def main():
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
                        help="the CTest tests to run (ctest -R, in the --test-dir folders, else in the whole "
                             "build); default: every test of the test folder that mirrors the slip's folder")
    parser.add_argument("--test-dir", action="append", default=[], metavar="DIR",
                        help="a further test folder to run (tests/platform/hostapp); may be repeated")
    parser.add_argument("--jobs", "-j", type=int, default=3, help="build and test jobs at once (3)")
    parser.add_argument("--timeout", type=int, default=300,
                        help="seconds a test may take; a slower one counts as caught (300)")
    parser.add_argument("--list", action="store_true", help="print the chosen slips and plant none")
    parser.add_argument("--no-baseline", action="store_true",
                        help="skip the run of the tests on the unchanged code")
    args = parser.parse_args()

    root = Path(subprocess.run(["git", "rev-parse", "--show-toplevel"], check=True,
                               capture_output=True, text=True).stdout.strip())
    build = (Path.cwd() / args.build).resolve()
    planter = Planter(root, build)
    planter.restore_left_over()

    added = added_lines(root, args.base, args.paths)
    found = candidates(root, added)
    chosen = choose(found, args.seed, args.count or None, args.per_file)
    print(f"slips: {len(found)} possible in {len(added)} files changed since {args.base}; "
          f"{len(chosen)} chosen (seed {args.seed})")
    if args.list:
        for slip in chosen:
            print(f"{slip.where()}  {slip.kind}\n  - {slip.before.strip()}\n  + {slip.after.strip()}")
        return 0
    if not chosen:
        return 0
    if not (build / "build.ninja").exists():
        raise SystemExit(f"slips: {build} is not a configured build folder (scripts/build.sh makes one)")

    # The tests of a slip: those of the test folder mirroring its folder and the folders named, or
    # the tests --tests names (in the folders named, else in the whole build).
    def tests_of(slip):
        if args.tests:
            return sorted(set(args.test_dir))
        mirrored = mirrored_test_dir(root, slip.path)
        return sorted(({mirrored} if mirrored else set()) | set(args.test_dir))

    for slip in chosen:
        if not args.tests and not tests_of(slip):
            raise SystemExit(f"slips: no test folder mirrors {slip.path}; name its tests with --tests or --test-dir")
    log = build / "slips.log"
    log.write_text("", encoding="utf-8")
    runner = Runner(root, build, args.jobs, args.timeout, args.tests, log)
    every = sorted({tuple(tests_of(slip)) for slip in chosen})
    print("slips: tests: " + "; ".join(", ".join(dirs) or "the whole build" for dirs in every) +
          (f" (-R '{args.tests}')" if args.tests else "") + f"; log {log}", flush=True)
    stop_on_signals()

    # The test programs are built first (the tests of one not yet built are known only once it is).
    for dirs in every:
        status, output = runner.build_programs(runner.listed(list(dirs)))
        if status != 0 or runner.build_programs(runner.programs(list(dirs)))[0] != 0:
            raise SystemExit("slips: the unchanged code does not build: " + first_error(output))
        if not args.no_baseline:
            passed, failed = runner.test(list(dirs))
            if not passed:
                raise SystemExit(f"slips: the tests fail on the unchanged code: {failed}")

    survived, not_compiled, caught = [], [], 0
    try:
        for number, slip in enumerate(chosen, 1):
            started = time.monotonic()
            dirs = tests_of(slip)
            try:
                planter.plant(slip)
                status, output = runner.build_programs(runner.programs(dirs))
                if status != 0:
                    verdict = "does not compile: " + first_error(output)
                    not_compiled.append(slip)
                else:
                    passed, failed = runner.test(dirs)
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
    for dirs in every:
        runner.build_programs(runner.programs(list(dirs)))

    print(f"slips: {caught} caught, {len(survived)} survived, {len(not_compiled)} did not compile")
    for slip in survived:
        print(f"survived: {slip.where()} ({slip.kind})\n  - {slip.before.strip()}\n  + {slip.after.strip()}")
    return 1 if survived else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        print("slips: broken off", file=sys.stderr)
        sys.exit(130)
