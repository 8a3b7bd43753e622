"""The peak resident memory of opening workbooks with the host program, each open a whole process:
the median peak memory and wall time of several runs taken in turn, beside the size of the file.
Every run is pinned to the same processors (taskset).

    /usr/bin/python3 bench/xl/open_memory.py [--runs N] [--build DIR] [--against DIR] [--cores LIST]

--against names the build folder of another qorhost, which then opens each workbook in turn with
this one, run by run, for a comparison taken in one harness.

The workbooks: 1,000,000 cells of office data with a shared strings table (make_office_book.py),
2,000,000 numeric and text cells (make_book.py), and 1,500 rows that each list all 16,384 cells
of the sheet's width and hold one value (make_sparse_book.py).
"""
import argparse
import os
import statistics
import subprocess
import tempfile

from compare_peers import HERE, measure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--against", help="the build folder of a qorhost to compare with")
    parser.add_argument("--cores", default="2,3", help="the processors every run is pinned to")
    args = parser.parse_args()
    hosts = [("", os.path.join(os.path.abspath(args.build), "program", "qorhost"))]
    if args.against:
        hosts.append((" against", os.path.join(os.path.abspath(args.against), "program", "qorhost")))

    with tempfile.TemporaryDirectory(prefix="qor-memory-") as tmp:
        books = [
            ("1,000,000 cells of office data", "office.xlsx", ["make_office_book.py", "shared", "100000"]),
            ("2,000,000 cells", "book-2M.xlsx", ["make_book.py", "400000"]),
            ("1,500 rows of 16,384 listed cells", "sparse.xlsx", ["make_sparse_book.py", "1500"]),
        ]
        machine = os.path.join(tmp, "machine")
        os.makedirs(machine)
        work = []
        for title, name, maker in books:
            book = os.path.join(tmp, name)
            subprocess.run(["/usr/bin/python3", os.path.join(HERE, maker[0])] + maker[1:] + [book], check=True)
            script = os.path.join(tmp, name + ".txt")
            with open(script, "w", encoding="utf-8") as out:
                out.write('open "%s"\n' % book)
            for which, host in hosts:
                work.append(("%s (%d KB)%s" % (title, os.path.getsize(book) // 1024, which),
                             ["taskset", "-c", args.cores, host, "--machine", machine, "--script", script]))
        results = measure(work, args.runs, dict(os.environ))
        print("%-56s %10s %12s" % ("open", "median s", "peak MB"))
        for name, figures in results.items():
            print("%-56s %10.3f %12.1f" % (name, statistics.median(s for s, _ in figures),
                                           statistics.median(m for _, m in figures)))


if __name__ == "__main__":
    main()
