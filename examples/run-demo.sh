#!/usr/bin/env bash
# The main job: the add-in of the program folder is registered into a machine of its own, switched on
# by the set-up program's first start, and loaded by qorhost on an example workbook; then a person
# walks the record road through the ribbon and its dialogs.
#
#   examples/run-demo.sh [DEMO_DIR [PROGRAM_DIR [PROGRAM_DATA_DIR]]]
#
# The demo works in a fresh copy of the built program folder (DEMO_DIR/demo-program, DEMO_DIR being
# build/ unless given), which is its data folder as well: what it stores (the settings file, the
# databases, the templates) never reaches the built program folder, and every run starts from the
# files the build laid. The scripts' workbooks lie in DEMO_DIR/examples.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
demo_dir="${1:-$source_dir/build}"
built_program="${2:-$source_dir/build/program}"
built_data="${3:-$source_dir/build/program-data}"
examples="$source_dir/examples"
mkdir -p "$demo_dir"
cd "$demo_dir"
program=demo-program
machine=demo-machine
rm -rf "$program" "$machine" examples
# The programs of the program folder, with its data files as the build made them.
cp -a "$built_program" "$program"
cp -a "$built_data"/. "$program"/
mkdir -p "$machine/host/Excel" examples
# The add-in finds its data files beside its own library.
unset QOR_PROGRAM_DIR

run() { echo "\$ qorhost $*"; "$program/qorhost" "$@"; }

run --machine "$machine" --register "$program/libQORTools.so"
echo "\$ QORRepair --machine $machine --script examples/first-start.qor"
"$program/QORRepair" --machine "$machine" --script "$examples/first-start.qor"
run --machine "$machine" --script "$examples/make-example.qor"
# The host's manifest as an old installation left it: without the Common Controls dependency.
printf '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">\r\n</assembly>' \
  > "$machine/host/Excel/excel.exe.manifest"
run --machine "$machine" --script "$examples/demo.qor"
echo "The host's manifest after the start-up check:"
grep -o 'name="Microsoft.Windows.Common-Controls"[^>]*' "$machine/host/Excel/excel.exe.manifest" || true
echo
run --machine "$machine" --script "$examples/record-road.qor"
# Record output: the example record sheet into a workbook and a Word template.
/usr/bin/python3 "$examples/make-output-example.py" examples "$program/输出模板"
run --machine "$machine" --script "$examples/record-output.qor"
# Batch printing: the reports just written, listed from their folder and printed by kind.
run --machine "$machine" --script "$examples/printing.qor"
# Mail: the outbox goes to a mail server on this machine, which keeps what it receives in mail/.
mail=mail
rm -rf "$mail" && mkdir -p "$mail"
/usr/bin/python3 "$source_dir/tests/platform/net/support/local_mail_server.py" "$mail" demo@example.com demo-pass &
mail_server=$!
trap 'kill "$mail_server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [[ -s $mail/ready ]] && break; sleep 0.1; done
smtp_port=$(cut -d' ' -f1 "$mail/ready")
printf '\n[web]\nReachabilityHost=127.0.0.1\n' >> "$machine/QORTools.ini"
sed "s/SMTP_PORT/$smtp_port/" "$examples/mail.qor" > examples/mail.qor
run --machine "$machine" --script examples/mail.qor
echo "The mail server received:"
cat "$mail"/msg-*/subject
echo
# Favourites: added and stored, then shown in the ribbon at the next load.
run --machine "$machine" --script "$examples/favorites.qor"
run --machine "$machine" --script "$examples/favorites-ribbon.qor" | grep -A1 'custMenu61' || true
# Network mode: this computer is set to work on a shared folder, which then receives the data files.
# The switch's network test asks the machine itself (ReachabilityHost, set for the mail above).
mkdir -p network-share
sed "s|network-share|$PWD/network-share|" "$examples/network-settings.qor" > examples/network-settings.qor
run --machine "$machine" --script examples/network-settings.qor
cp "$program/QORBase.db" "$program/Data.db" "$program/TimeData.db" network-share/
run --machine "$machine" --script "$examples/network-mode.qor"
echo
# The cell tools: a lookup fill between two sheets, then colour statistics of filled cells.
/usr/bin/python3 "$examples/make-cell-tools-example.py" examples
run --machine "$machine" --script "$examples/cell-tools.qor"
# The picture and comment tools: pictures named after cells of a list, drawn from the
# program's own bitmaps.
mkdir -p examples/pictures
n=4011
for name in a b c d; do cp "$program/picture/$n.bmp" "examples/pictures/$name.bmp"; n=$((n + 1)); done
run --machine "$machine" --script "$examples/picture-tools.qor"
echo
# The kanban board paging a sheet, its windows before and after.
run --machine "$machine" --script "$examples/kanban.qor"
echo
echo "The same session at the terminal: $demo_dir/$program/qorhost --machine $demo_dir/$machine -"
