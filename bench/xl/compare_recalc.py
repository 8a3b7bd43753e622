"""Recalculation after one edit: the host program against LibreOffice and HyperFormula, on the same
cells, in the same run. Each case is a workbook and an edit:

  running totals, one row deleted:   A1:A50000 the numbers 1…50,000, B<n> =SUM(A$1:A<n>), and
                                     C1 =B50000 (a formula reading a formula standing later);
                                     row 2 deleted
  running totals, one typed value:   the same workbook, 5 typed into A1 (every total changes)
  100,000 formulas, one typed value: B<n> =A<n>*2 and C<n> =B<n>+A<n> for 50,000 rows; 7 typed into
                                     A25000 (two formulas read it)

The host program is build/bench/recalc_bench, which opens the file, then times the edit with the
recalculation it brings. LibreOffice (headless, through python3-uno) opens the same file and times
its calculateAll, a full recalculation. HyperFormula (the npm package, in node) is built from the
same cells and times the same edit, its own recalculation included. Every program runs pinned to
the same processors (taskset); the host and HyperFormula run as a whole process each time, their
peak resident memory taken from the process; LibreOffice's is the peak of its office process over
its runs. Prints the median of the runs (a warm-up run first, not counted) for each.

    /usr/bin/python3 bench/xl/compare_recalc.py [--runs N] [--build DIR] [--cores LIST]

The set-up installs nodejs and npm with scripts/deps.sh when node or npm is missing, and hyperformula
(HYPERFORMULA below) into DIR/bench/hyperformula once.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
HYPERFORMULA = "3.5.0"
ROWS = 50000


def running_totals(rows):
    cells = [[r, "=SUM(A$1:A%d)" % r, None] for r in range(1, rows + 1)]
    cells[0][2] = "=B%d" % rows
    return cells


def formula_pairs(rows):
    return [[r, "=A%d*2" % r, "=B%d+A%d" % (r, r)] for r in range(1, rows + 1)]


TOTAL = ROWS * (ROWS + 1) // 2
CASES = [
    ("one row deleted, 50,000 running totals", running_totals, ["delete-row", "2"], {"C1": TOTAL - 2}),
    ("one typed value, 50,000 running totals", running_totals, ["type", "A1", "5"], {"C1": TOTAL + 4}),
    ("one typed value, 100,000 formulas (2 read it)", formula_pairs, ["type", "A25000", "7"], {"C25000": 21}),
]


def write_book(cells, path):
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    for row in cells:
        ws.append(row)
    wb.save(path)


def set_up_node(folder):
    modules = os.path.join(folder, "node_modules")
    if not os.path.isdir(os.path.join(modules, "hyperformula")):
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix", folder,
                        "hyperformula@" + HYPERFORMULA], check=True, stdout=subprocess.DEVNULL)
    return modules


def run(argv):
    """Runs a timing program: the seconds it printed, its shown values and its peak memory (MB)."""
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = proc.stdout.read().decode()
    err = proc.stderr.read().decode(errors="replace")
    _, status, usage = os.wait4(proc.pid, 0)
    proc.stdout.close()
    proc.stderr.close()
    if status != 0:
        sys.exit("%s failed: %s" % (" ".join(argv), err[-800:]))
    lines = out.split()
    values = {lines[i]: lines[i + 1] for i in range(1, len(lines) - 1, 2)}
    return float(lines[0]), values, usage.ru_maxrss / 1024.0


def shown_time(seconds):
    return "%.3f s" % seconds if seconds >= 0.01 else "%.3f ms" % (seconds * 1000)


def check(name, who, values, expected):
    for cell, value in expected.items():
        if values.get(cell) is None or abs(float(values[cell]) - value) > 1e-6 * max(1, abs(value)):
            sys.exit("%s: %s shows %s in %s, not %s" % (name, who, values.get(cell), cell, value))


class Office:
    """A headless LibreOffice pinned to the cores, driven through python3-uno."""

    def __init__(self, cores, profile):
        import uno
        self.pipe = "qor_recalc_%d" % os.getpid()
        self.proc = subprocess.Popen(
            ["taskset", "-c", cores, "soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
             "--headless", "--invisible", "--norestore", "--nolockcheck", "--nodefault",
             "--accept=pipe,name=%s;urp;" % self.pipe],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.time() + 120
        while True:
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe)
                break
            except Exception:
                if time.time() > deadline:
                    raise
                time.sleep(0.3)
        self.desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)

    def calculate_all(self, path, expected):
        import uno
        from com.sun.star.beans import PropertyValue
        hidden = PropertyValue()
        hidden.Name, hidden.Value = "Hidden", True
        doc = self.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0, (hidden,))
        try:
            start = time.perf_counter()
            doc.calculateAll()
            seconds = time.perf_counter() - start
            sheet = doc.Sheets.getByIndex(0)
            values = {cell: str(sheet.getCellRangeByName(cell).getValue()) for cell in expected}
        finally:
            doc.close(True)
        return seconds, values

    def peak_megabytes(self):
        """The peak resident memory of the office process (soffice.bin) serving the pipe."""
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open("/proc/%s/cmdline" % pid, "rb") as f:
                    cmdline = f.read()
                if b"soffice.bin" not in cmdline or self.pipe.encode() not in cmdline:
                    continue
                with open("/proc/%s/status" % pid) as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            return int(line.split()[1]) / 1024.0
            except OSError:
                continue
        return float("nan")

    def close(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass
        try:
            self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--cores", default="2,3")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    host = os.path.join(build, "bench", "recalc_bench")
    if not os.path.exists(host):
        sys.exit("build recalc_bench first: QOR_BUILD_TARGET=recalc_bench scripts/build.sh")
    # node and npm for HyperFormula, beside what the build needs (LibreOffice, python3-uno, openpyxl);
    # a node that brings its own npm is taken as it is.
    missing = [package for package, program in (("nodejs", "node"), ("npm", "npm")) if not shutil.which(program)]
    if missing:
        subprocess.run(["bash", os.path.join(HERE, "..", "..", "scripts", "deps.sh")] + missing, check=True)
    modules = set_up_node(os.path.join(build, "bench", "hyperformula"))
    pin = ["taskset", "-c", args.cores]
    print("| edit | `qorhost` | peak | HyperFormula | peak | LibreOffice calculateAll | peak |")
    print("|---|---|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        for name, make, edit, expected in CASES:
            cells = make(ROWS)
            book = os.path.join(folder, "book.xlsx")
            cells_file = os.path.join(folder, "cells.json")
            write_book(cells, book)
            with open(cells_file, "w") as f:
                json.dump(cells, f)
            shown = list(expected)
            figures = {"host": [], "hf": []}
            for round_ in range(args.runs + 1):
                h = run(pin + [host, book] + edit + shown)
                f = run(pin + ["node", os.path.join(HERE, "hyperformula_recalc.js"), modules, cells_file] + edit + shown)
                check(name, "the host", h[1], expected)
                check(name, "HyperFormula", f[1], expected)
                if round_ > 0:
                    figures["host"].append(h)
                    figures["hf"].append(f)
            office = Office(args.cores, os.path.join(folder, "profile"))
            try:
                office_times = []
                for round_ in range(args.runs + 1):
                    seconds, _ = office.calculate_all(book, expected)
                    if round_ > 0:
                        office_times.append(seconds)
                office_peak = office.peak_megabytes()
            finally:
                office.close()

            def median(items, i):
                return statistics.median(item[i] for item in items)
            print("| %s | %s | %.0f MB | %s | %.0f MB | %s | %.0f MB |" % (
                name, shown_time(median(figures["host"], 0)), median(figures["host"], 2),
                shown_time(median(figures["hf"], 0)), median(figures["hf"], 2),
                shown_time(statistics.median(office_times)), office_peak), flush=True)


if __name__ == "__main__":
    main()
