"""Running ninja and ctest for the slips: each command in its own process group, logged."""

import json
import os
import re
import signal
import subprocess
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class TestRun:
    """One run of ctest: in a folder of the build, the tests a regular expression names (all of them
    without one), or those of these numbers."""

    folder: Path
    regex: str = None
    numbers: tuple = None


@dataclass(frozen=True)
class TestSet:
    """The tests a slip is tried against: the programs to build and the runs of ctest that run
    their tests."""

    programs: tuple
    runs: tuple
    label: str


class Runner:
    def __init__(self, root, build, jobs, timeout, log):
        self.root, self.build, self.jobs, self.timeout, self.log = root, build, jobs, timeout, log
        self.env = dict(os.environ, CCACHE_BASEDIR=str(root), CCACHE_NOHASHDIR="1",
                        CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime")

    def run(self, command, quiet=False):
        """Runs a command in its own process group (stopped whole when this script is broken off);
        returns its exit status and output. A quiet command's output is not logged."""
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
            log.write(("" if quiet else output) + f"[exit {process.returncode}]\n")
        return process.returncode, output

    def ninja_tool(self, *arguments):
        """The output of a ninja tool on the build folder (ninja -t ...)."""
        status, output = self.run(["ninja", "-C", str(self.build), "-t", *arguments], quiet=True)
        if status != 0:
            raise SystemExit(f"slips: ninja -t {arguments[0]} failed:\n{output[-2000:]}")
        return output

    def listed(self, folder, regex=None):
        """The tests ctest knows in a folder of the build, in its order (their numbers there are
        their places from 1): [(name, program)], program None for a program not built yet."""
        command = ["ctest", "--test-dir", str(folder), "--show-only=json-v1"] + (["-R", regex] if regex else [])
        status, output = self.run(command, quiet=True)
        if status != 0:
            raise SystemExit(f"slips: ctest cannot list the tests of {folder}:\n{output}")
        tests = []
        for test in json.loads(output).get("tests", []):
            name = test.get("name", "")
            if name.endswith("_NOT_BUILT"):
                tests.append((name, None))
            elif test.get("command"):
                tests.append((name, test["command"][0]))
        return tests

    @staticmethod
    def program_names(tests):
        """The build targets of the programs of these tests."""
        return sorted({name[:-len("_NOT_BUILT")] if program is None else Path(program).name for name, program in tests})

    def build_programs(self, programs):
        return self.run(["ninja", "-C", str(self.build), f"-j{self.jobs}", *programs])

    def test(self, test_set):
        """(passed, what failed) for a set of tests."""
        for run in test_set.runs:
            selection = ["-R", run.regex] if run.regex else []
            if run.numbers is not None:
                # ctest -I reads "start,end,stride,number,number..." from a file; a stride of 0 runs
                # no range, only the numbers.
                numbers = self.build / "slips-tests.txt"
                numbers.write_text("0,0,0," + ",".join(map(str, run.numbers)) + "\n", encoding="utf-8")
                selection = ["-I", str(numbers)]
            status, output = self.run(["ctest", "--test-dir", str(run.folder), *selection, f"-j{self.jobs}",
                                       "--timeout", str(self.timeout), "--no-tests=error", "--stop-on-failure"])
            if status != 0:
                failed = re.findall(r"^\s*\d+ - (\S+) \((\w+)\)", output, re.M)
                return False, ", ".join(f"{name} ({why.lower()})" for name, why in failed[:3]) or "ctest failed"
        return True, ""


def first_error(output):
    for text in output.splitlines():
        if " error: " in text or text.startswith("error:") or "undefined reference" in text:
            return text.strip()
    return "the build failed"
