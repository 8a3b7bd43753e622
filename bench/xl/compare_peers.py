"""Opening and saving the same workbooks with the host program and with other readers, each as a
whole process: the median wall time and peak resident memory of several runs taken in turn, and
each program's time as a multiple of the host program's and of the floor's. The floor is
DIR/bench/xlsx_floor, which only inflates every part of the workbook once and deflates its sheets'
XML once with libdeflate, the least work any round trip of the same file does. Every program runs pinned
to the same processors (taskset).

    /usr/bin/python3 bench/xl/compare_peers.py [--runs N] [--build DIR] [--cores LIST]

The set-up installs the peers' npm packages (SheetJS "xlsx" 0.18.5, exceljs 4.4.0) into DIR/bench/node
once; openpyxl is Debian's (python3-openpyxl). The workbooks are those of make_book.py: 200,000
cells (40,000 rows of 5) and 2,000,000 cells (400,000 rows of 5), and those of make_office_book.py:
1,000,000 cells of dates, Chinese texts, decimals and blanks, with a shared strings table and with
the texts inline.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEERS = {"xlsx": "0.18.5", "exceljs": "4.4.0"}


def set_up_node(folder):
    """Installs the peers' packages into folder unless they are there."""
    modules = os.path.join(folder, "node_modules")
    if all(os.path.isdir(os.path.join(modules, name)) for name in PEERS):
        return modules
    os.makedirs(folder, exist_ok=True)
    subprocess.run(["npm", "install", "--no-audit", "--no-fund", "--prefix", folder]
                   + ["%s@%s" % item for item in PEERS.items()], check=True, stdout=subprocess.DEVNULL)
    return modules


def run(argv, env):
    """Runs a command; its wall seconds and peak resident memory (MB)."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if status != 0:
        sys.exit("%s failed: %s" % (" ".join(argv), err[-500:]))
    return seconds, usage.ru_maxrss / 1024.0


def measure(work, runs, env):
    """work: [(name, argv)]; the runs go in turn, one warm-up each first."""
    results = {name: [] for name, _ in work}
    for round_ in range(runs + 1):
        for name, argv in work:
            figure = run(argv, env)
            if round_ > 0:
                results[name].append(figure)
    return results


def report(title, results, ours, floor=None):
    print("\n" + title)
    print("%-22s %10s %10s %12s %10s %10s" % ("", "median s", "min s", "peak MB", "× ours", "× floor"))

    def ratio(seconds, name):
        # The ratio run by run (the runs went in turn), then its median.
        return statistics.median(s / b for s, b in zip(seconds, [s for s, _ in results[name]]))

    for name, figures in results.items():
        seconds = [s for s, _ in figures]
        print("%-22s %10.3f %10.3f %12.1f %9.1f× %10s" % (
            name, statistics.median(seconds), min(seconds), statistics.median(m for _, m in figures),
            ratio(seconds, ours), "%.2f×" % ratio(seconds, floor) if floor else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--cores", default="2,3", help="the processors every program is pinned to")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    host = os.path.join(build, "program", "qorhost")
    floor = os.path.join(build, "bench", "xlsx_floor")
    pinned = ["taskset", "-c", args.cores]
    env = dict(os.environ, NODE_PATH=set_up_node(os.path.join(build, "bench", "node")))

    with tempfile.TemporaryDirectory(prefix="qor-peers-") as tmp:
        books = {}
        for label, rows in (("200k", 40000), ("2M", 400000)):
            books[label] = os.path.join(tmp, "book-%s.xlsx" % label)
            subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_book.py"), str(rows), books[label]], check=True)
        for kind in ("shared", "inline"):
            books[kind] = os.path.join(tmp, "office-%s.xlsx" % kind)
            subprocess.run(["/usr/bin/python3", os.path.join(HERE, "make_office_book.py"), kind, "100000", books[kind]],
                           check=True)
        machine = os.path.join(tmp, "machine")
        os.makedirs(machine)

        def host_run(book, save):
            script = os.path.join(tmp, "%s-%s.txt" % (os.path.basename(book), "save" if save else "open"))
            with open(script, "w", encoding="utf-8") as out:
                out.write('open "%s"\n' % book)
                if save:
                    out.write('saveas "%s"\n' % os.path.join(tmp, "saved-%s" % os.path.basename(book)))
            return pinned + [host, "--machine", machine, "--script", script]

        def floor_run(book):
            return pinned + [floor, book]

        def peer(kind, book, save):
            saved = [os.path.join(tmp, "%s-%s" % (kind, os.path.basename(book)))] if save else []
            if kind == "openpyxl":
                return pinned + ["/usr/bin/python3", os.path.join(HERE, "openpyxl_open_save.py"), book] + saved
            return pinned + ["node", os.path.join(HERE, "%s_book.js" % kind), book] + saved

        b200k, b2m = books["200k"], books["2M"]
        # The host program answers the question whether to replace the saved file itself.
        report("open + save, 200,000 cells", measure([
            ("floor (libdeflate)", floor_run(b200k)),
            ("qorhost", host_run(b200k, True)),
            ("SheetJS xlsx 0.18.5", peer("sheetjs", b200k, True)),
            ("exceljs 4.4.0", peer("exceljs", b200k, True)),
            ("openpyxl", peer("openpyxl", b200k, True)),
        ], args.runs, env), "qorhost", "floor (libdeflate)")
        for kind, title in (("shared", "shared strings"), ("inline", "inline strings")):
            report("open + save, 1,000,000 cells of office data (%s)" % title, measure([
                ("floor (libdeflate)", floor_run(books[kind])),
                ("qorhost", host_run(books[kind], True)),
                ("SheetJS xlsx 0.18.5", peer("sheetjs", books[kind], True)),
                ("exceljs 4.4.0", peer("exceljs", books[kind], True)),
            ], args.runs, env), "qorhost", "floor (libdeflate)")
        report("open, 2,000,000 cells", measure([
            ("qorhost", host_run(b2m, False)),
            ("SheetJS xlsx 0.18.5", peer("sheetjs", b2m, False)),
        ], max(3, args.runs // 2), env), "qorhost")
        report("growth, host program (200,000 → 2,000,000 cells)", measure([
            ("open 200k", host_run(b200k, False)),
            ("open 2M", host_run(b2m, False)),
            ("open + save 200k", host_run(b200k, True)),
            ("open + save 2M", host_run(b2m, True)),
        ], args.runs, env), "open 200k")


if __name__ == "__main__":
    main()
