#!/usr/bin/env bash
# Runs the benchmarks whose bounds docs/benchmarks.md keeps ("Bounds the check holds") and compares
# each benchmark's median time with its peer's: a row whose ratio passes the bound written beside it
# is printed as SHORT, and the script ends with status 1. Not part of CI: timings want a quiet machine.
#   scripts/bench-check.sh [BUILD_FOLDER]      (default: build)
# BENCH_CPUS    the processors every program is pinned to (taskset), default 2,3
# BENCH_REPS    repetitions of each benchmark, whose median is taken, default 3
# BENCH_ONLY    a regular expression: only the programs whose name matches run
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cpus=${BENCH_CPUS:-2,3}
reps=${BENCH_REPS:-3}
[[ -d $build/bench ]] || { echo "no benchmarks in $build/bench: build first (scripts/build.sh)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The bounds: the rows of the table that follows the marker in docs/benchmarks.md.
bounds=$out/bounds.tsv
awk -F'|' '
  /<!-- bench-check -->/ { on = 1; next }
  on && /^\|/ {
    for (i = 2; i <= 5; i++) { gsub(/^[ \t`]+|[ \t`]+$/, "", $i) }
    if ($2 == "program" || $2 ~ /^-+$/) next
    print $2 "\t" $3 "\t" $4 "\t" $5
    next
  }
  on && !/^\|/ { on = 0 }
' docs/benchmarks.md >"$bounds"
[[ -s $bounds ]] || { echo "docs/benchmarks.md holds no bounds table after <!-- bench-check -->" >&2; exit 2; }

# Each program runs once, with a filter naming every benchmark its rows need.
for program in $(cut -f1 "$bounds" | sort -u); do
  [[ -n ${BENCH_ONLY:-} && ! $program =~ $BENCH_ONLY ]] && continue
  [[ -x $build/bench/$program ]] || { echo "missing $build/bench/$program" >&2; exit 2; }
  names=$(awk -F'\t' -v p="$program" '$1 == p { print $2; if ($3 !~ /^=/) print $3 }' "$bounds" | sort -u |
          sed 's/[][\.^$*+?(){}|]/\\&/g' | paste -sd'|')
  echo "== $program" >&2
  # From the build folder, where the programs find the peers' scripts beside their sources.
  (cd "$build" && taskset -c "$cpus" "./bench/$program" --benchmark_filter="^($names)(/|\$)" \
     --benchmark_repetitions="$reps" --benchmark_out="$out/$program.json" --benchmark_out_format=json \
     >"$out/$program.log" 2>&1) || { cat "$out/$program.log" >&2; echo "$program failed" >&2; exit 2; }
done

/usr/bin/python3 - "$bounds" "$out" "${BENCH_ONLY:-}" <<'EOF'
import json, re, statistics, sys
bounds, folder, only = sys.argv[1], sys.argv[2], sys.argv[3]

def base(name):
    # "DeleteWholeSheet/2000/iterations:3/manual_time" -> "DeleteWholeSheet/2000"
    return "/".join(p for p in name.split("/") if ":" not in p and p not in ("manual_time", "real_time"))

results = {}  # program -> name -> (times in ms, counters)
def load(program):
    if program in results:
        return results[program]
    runs = {}
    with open(f"{folder}/{program}.json") as f:
        data = json.load(f)
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for b in data["benchmarks"]:
        if b.get("error_occurred"):
            runs.setdefault(base(b["run_name"]), {"times": [], "counters": {}, "error": b.get("error_message")})
            continue
        if b.get("run_type") == "aggregate":
            continue
        entry = runs.setdefault(base(b["run_name"]), {"times": [], "counters": {}, "error": None})
        entry["times"].append(b["real_time"] * scale[b.get("time_unit", "ns")])
        for k, v in b.items():
            if isinstance(v, (int, float)) and k not in ("real_time", "cpu_time", "iterations", "repetitions",
                                                         "repetition_index", "threads", "family_index",
                                                         "per_family_instance_index"):
                entry["counters"].setdefault(k, []).append(v)
    results[program] = runs
    return runs

def show(ms):
    return f"{ms / 1000:.2f} s" if ms >= 1000 else f"{ms:.1f} ms"

short = 0
print(f"{'program':<14} {'benchmark':<44} {'time':>10} {'peer':<36} {'peer time':>10} {'ratio':>7} {'bound':>6}")
for line in open(bounds):
    program, name, peer, bound = line.rstrip("\n").split("\t")
    if only and not re.search(only, program):
        continue
    bound = float(bound)
    runs = load(program)
    mine = runs.get(name)
    if mine is None or mine["error"] or not mine["times"]:
        print(f"{program:<14} {name:<44} {'':>10} {peer:<36} {'':>10} {'':>7} {bound:>6g}  SHORT: "
              f"{mine['error'] if mine else 'not run'}")
        short += 1
        continue
    t = statistics.median(mine["times"])
    if peer.startswith("="):
        counter = mine["counters"].get(peer[1:])
        ratio = statistics.median(counter) if counter else float("inf")
        peer_time = ""
    else:
        theirs = runs.get(peer)
        if theirs is None or theirs["error"] or not theirs["times"]:
            print(f"{program:<14} {name:<44} {show(t):>10} {peer:<36} {'':>10} {'':>7} {bound:>6g}  SHORT: peer not run")
            short += 1
            continue
        p = statistics.median(theirs["times"])
        ratio, peer_time = t / p, show(p)
    verdict = "" if ratio <= bound else "  SHORT"
    short += bool(verdict)
    print(f"{program:<14} {name:<44} {show(t):>10} {peer:<36} {peer_time:>10} {ratio:>7.2f} {bound:>6g}{verdict}")
print(f"\n{short} row(s) fall short" if short else "\nevery row within its bound")
sys.exit(1 if short else 0)
EOF
