#!/usr/bin/env bash
# The gallery: every window of the add-in and of QORRepair, opened through the programs' own script
# lines on a fresh machine, drawn into OUT/NAME.png, with what `look` sees of it in OUT/NAME.look
# (the window's client area, then each control's place, text and looks).
#
#   scripts/gallery.sh OUT [PROGRAM_DIR [PROGRAM_DATA_DIR]] [-- RUN…]
#
# PROGRAM_DIR is the built program folder (build/program unless given), PROGRAM_DATA_DIR the data
# files the build lays (build/program-data). The runs that open the windows are listed in
# scripts/gallery.windows; after "--" only the runs named are made. Each run's whole output lies in
# OUT/runs/RUN.out. The script ends with status 1 when a run failed or a window was not drawn.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
[[ $# -ge 1 ]] || { echo "usage: scripts/gallery.sh OUT [PROGRAM_DIR [PROGRAM_DATA_DIR]] [-- RUN…]" >&2; exit 2; }
out="$(mkdir -p "$1" && cd "$1" && pwd)"
shift
built_program="$source_dir/build/program"
built_data="$source_dir/build/program-data"
[[ $# -ge 1 && $1 != -- ]] && { built_program="$1"; shift; }
[[ $# -ge 1 && $1 != -- ]] && { built_data="$1"; shift; }
[[ ${1:-} == -- ]] && shift
only=("$@")
windows="$source_dir/scripts/gallery.windows"

work="$out/runs"
rm -rf "$work"
mkdir -p "$work"
# A one-page PDF document: a report's heading, a table of three rows and its frame, in A5.
sample_pdf() {
  local objects=(
    "<</Type/Catalog/Pages 2 0 R>>"
    "<</Type/Pages/Kids[3 0 R]/Count 1>>"
    "<</Type/Page/Parent 2 0 R/MediaBox[0 0 420 595]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>"
    ""
    "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>")
  local content="BT /F1 20 Tf 40 540 Td (Inspection report K) Tj ET
0.5 w 40 520 m 380 520 l S
BT /F1 11 Tf 40 490 Td (Length) Tj 120 0 Td (10.1) Tj ET
BT /F1 11 Tf 40 470 Td (Width) Tj 120 0 Td (5) Tj ET
BT /F1 11 Tf 40 450 Td (Result) Tj 120 0 Td (passed) Tj ET
30 430 360 130 re S"
  objects[3]="<</Length ${#content}>>
stream
$content
endstream"
  local pdf="%PDF-1.4"$'\n' offsets=() i
  for i in "${!objects[@]}"; do
    offsets+=("${#pdf}")
    pdf+="$((i + 1)) 0 obj${objects[$i]}"$'\n'"endobj"$'\n'
  done
  local xref=${#pdf}
  pdf+="xref"$'\n'"0 $(( ${#objects[@]} + 1 ))"$'\n'"0000000000 65535 f "$'\n'
  for i in "${offsets[@]}"; do pdf+="$(printf '%010d' "$i") 00000 n "$'\n'; done
  pdf+="trailer<</Size $(( ${#objects[@]} + 1 ))/Root 1 0 R>>"$'\n'"startxref"$'\n'"$xref"$'\n'"%%EOF"$'\n'
  printf '%s' "$pdf" >"$1"
}

# The built program folder with its data files, as the demo copies it, and a record file of a PDF
# document in its picture folder, as a person lays one there for a key.
cp -a "$built_program" "$work/program.built"
cp -a "$built_data"/. "$work/program.built"/
LC_ALL=C sample_pdf "$work/program.built/picture/record.pdf"
unset QOR_PROGRAM_DIR
# A shared folder with the data files, for the network page.
mkdir -p "$work/share"
cp "$work/program.built/QORBase.db" "$work/program.built/TimeData.db" "$work/share/"

# The windows file: "== RUN PROGRAM [keep]" starts a run (keep: on the machine the run before it
# left, which is made too when only this run is asked for), its lines are script lines of that
# program, with
#   @modal FORM [STEM]  the modal form's own actions look at it and draw it when it shows;
#   @shown FORM [STEM]  the shown (modeless) window looked at and drawn now;
# into OUT/STEM.png and OUT/STEM.look (STEM: the form's name unless given);
#   @OUT          the gallery's folder.
wanted() {
  [[ ${#only[@]} -eq 0 ]] && return 0
  local r
  for r in "${only[@]}"; do [[ $r == "$1" ]] && return 0; done
  return 1
}

# The databases of a program folder (SQLite writes them in place; every other file the programs
# write is written aside and renamed): made files of their own, no longer links.
own_databases() {
  find "$1" -name '*.db' -type f -exec sh -c 'for f; do cp -p "$f" "$f.own" && mv "$f.own" "$f"; done' sh {} +
}

# A worker's program folder and machine (PROGRAM, MACHINE), as the demo makes them: the built folder
# linked, its databases copied, the add-in registered there and the toolbox switched on by the
# set-up program's first start; the machine's network test asks the machine itself. Both are kept
# as they are then (PROGRAM.start, MACHINE.start), so that every chain of runs starts from them.
set_up_worker() {
  cp -al "$work/program.built" "$1"
  own_databases "$1"
  mkdir -p "$2/host/Excel"
  "$1/qorhost" --machine "$2" --register "$1/libQORTools.so" >/dev/null
  "$1/QORRepair" --machine "$2" --script "$source_dir/examples/first-start.qor" >/dev/null
  printf '\n[web]\nReachabilityHost=127.0.0.1\n' >>"$2/QORTools.ini"
  cp -al "$1" "$1.start"
  own_databases "$1.start"
  cp -a "$2" "$2.start"
}

# The worker's folders back as they were set up.
start_fresh() {
  rm -rf "$1" "$2"
  cp -al "$1.start" "$1"
  own_databases "$1"
  cp -a "$2.start" "$2"
}

# A run on the folders of its chain; its faults go to RUN.faults.
run_one() {
  local name=$1 prog=$2 script=$3 program=$4 machine=$5
  local outfile="$work/$name.out" faults="$work/$name.faults"
  : >"$faults"
  if ! (cd "$work" && "$program/$prog" --machine "$machine" --script "$script" >"$outfile" 2>&1); then
    { echo "gallery: run $name failed:"; tail -n 3 "$outfile"; } >>"$faults"
  fi
  # The look of each window the run drew goes to its own file.
  local form stem
  while read -r _ form stem; do
    stem=${stem:-$form}
    grep -A100000 "^look $form client " "$outfile" |
      awk -v f="$form" 'NR == 1 || /^  / || index($0, "look " f " ") == 1 { print; next } { exit }' >"$out/$stem.look" || true
    [[ -s $out/$stem.look && -s $out/$stem.png ]] || echo "gallery: run $name did not draw $form" >>"$faults"
  done < <(grep '^@\(modal\|shown\) ' "$script.src")
}

# The runs, read first: names, programs, keep marks and the scripts written for them.
names=() progs=() keeps=() scripts=()
while IFS= read -r line || [[ -n $line ]]; do
  if [[ $line =~ ^==\ ([^ ]+)\ ([^ ]+)\ ?([^ ]*) ]]; then
    names+=("${BASH_REMATCH[1]}")
    progs+=("${BASH_REMATCH[2]}")
    keeps+=("${BASH_REMATCH[3]}")
    script="$work/${BASH_REMATCH[1]}.qor"
    scripts+=("$script")
    : >"$script"
    : >"$script.src"
    continue
  fi
  [[ ${#names[@]} -eq 0 || $line =~ ^# ]] && continue
  printf '%s\n' "$line" >>"$script.src"
  line=${line//@OUT/$out}
  if [[ $line =~ ^@(modal|shown)\ ([^ ]+)\ ?([^ ]*)$ ]]; then
    form=${BASH_REMATCH[2]}
    stem=${BASH_REMATCH[3]:-$form}
    if [[ ${BASH_REMATCH[1]} == modal ]]; then
      line="form $form look; snapshot \"$out/$stem.png\""
    else
      line="look $form"$'\n'"snapshot $form \"$out/$stem.png\""
    fi
  fi
  printf '%s\n' "$line" >>"$script"
done <"$windows"

# The runs in chains: a run marked keep goes on from the run before it, in the same folders, and
# needs it (made too when it was not asked for). Chains run side by side.
chains=()
for i in "${!names[@]}"; do
  if [[ ${keeps[$i]} == keep && $i -gt 0 ]]; then
    chains[${#chains[@]} - 1]+=" $i"
  else
    chains+=("$i")
  fi
done
run_chain() {
  local program=$1 machine=$2 i
  shift 2
  local last=-1
  for i in "$@"; do wanted "${names[$i]}" && last=$i; done
  (( last >= 0 )) || return 0
  start_fresh "$program" "$machine"
  for i in "$@"; do
    (( i <= last )) || break
    run_one "${names[$i]}" "${progs[$i]}" "${scripts[$i]}" "$program" "$machine"
  done
}
# Each worker takes every QOR_GALLERY_JOBS-th chain (4 workers unless set).
workers=${QOR_GALLERY_JOBS:-4}
for ((w = 0; w < workers; ++w)); do
  mine=()
  for c in "${!chains[@]}"; do
    (( c % workers == w )) || continue
    for i in ${chains[$c]}; do wanted "${names[$i]}" && { mine+=("$c"); break; }; done
  done
  [[ ${#mine[@]} -gt 0 ]] || continue
  (
    program="$work/program.$w" machine="$work/machine.$w"
    set_up_worker "$program" "$machine"
    for c in "${mine[@]}"; do
      # shellcheck disable=SC2086
      run_chain "$program" "$machine" ${chains[$c]}
    done
    rm -rf "$program" "$machine" "$program.start" "$machine.start"
  ) &
done
wait
status=0
for i in "${!names[@]}"; do
  if [[ -s $work/${names[$i]}.faults ]]; then
    cat "$work/${names[$i]}.faults" >&2
    status=1
  fi
done
rm -rf "$work/program.built"
exit $status
