"""The test programs that reach a file, from the build's own graph.

A source file is an input of the object compiled from it, the object of the static library holding
it, the library of every program linking it; ninja's inputs of a test program, followed to the end,
name them all, and the programs it is built after as well (a test program that runs qorhost,
QORRepair or the add-in depends on them). A header is named by the compiler's dependencies (ninja's
deps log) of the objects that include it, directly or through a precompiled header, and reaches
the programs those objects reach. Of the programs, those ctest runs tests of are kept."""

import os
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from .runs import TestRun, TestSet

HEADER_SUFFIXES = {".h", ".hpp"}


class Reach:
    def __init__(self, runner, root, build):
        self.runner, self.root, self.build = runner, root, build
        self.tests = runner.listed(build)
        self._inputs, self._owners = {}, None

    def node(self, text):
        """A path of the build graph as an absolute path (ninja names built files relative to the
        build folder and source files as CMake gave them)."""
        return os.path.normpath(text if os.path.isabs(text) else self.build / text)

    def programs(self):
        """The test programs, each with the numbers of its tests."""
        numbers = {}
        for number, (_, program) in enumerate(self.tests, 1):
            if program is not None:
                numbers.setdefault(program, []).append(number)
        return numbers

    def inputs(self, program):
        if program not in self._inputs:
            target = os.path.relpath(program, self.build)
            self._inputs[program] = {self.node(line.strip()) for line in
                                     self.runner.ninja_tool("inputs", target).splitlines() if line.strip()}
        return self._inputs[program]

    def owners(self, header):
        """The outputs (objects, precompiled headers) whose recorded dependencies name a header."""
        if self._owners is None:
            self._owners = {}
            output = None
            for line in self.runner.ninja_tool("deps").splitlines():
                if not line.strip():
                    continue
                if not line[0].isspace():
                    output = self.node(line.split(": #deps", 1)[0]) if ": #deps" in line else None
                elif output is not None:
                    self._owners.setdefault(self.node(line.strip()), set()).add(output)
        return self._owners.get(header, set())

    def programs_reaching(self, path):
        """The test programs that reach a file of the checkout, by their full paths."""
        source = os.path.normpath(self.root / path)
        nodes = self.owners(source) if Path(path).suffix in HEADER_SUFFIXES else {source}
        programs = list(self.programs())
        # Each program's inputs are one ninja run: a few at once.
        with ThreadPoolExecutor(max(1, self.runner.jobs)) as pool:
            reached = list(pool.map(lambda program: bool(nodes & self.inputs(program)), programs))
        return sorted(program for program, reaches in zip(programs, reached) if reaches)

    def test_set(self, path):
        """The tests of the programs that reach a file."""
        programs = self.programs_reaching(path)
        numbers = self.programs()
        return TestSet(tuple(Path(p).name for p in programs),
                       (TestRun(self.build, numbers=tuple(n for p in programs for n in numbers[p])),) if programs else (),
                       ", ".join(Path(p).name for p in programs) or "no test program")
