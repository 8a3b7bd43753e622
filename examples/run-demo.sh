#!/usr/bin/env bash
# The main job: the add-in of the program folder is registered into a machine of its own, switched on
# by the set-up program's first start, and loaded by qorhost on an example workbook.
#
# The demo works in a fresh copy of the built program folder (build/demo-program), which is its
# data folder as well: what it stores (the settings file, the system database) never reaches
# build/program, and every run starts from the files the build laid.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/demo-program
machine=build/demo-machine
rm -rf "$program" "$machine" build/examples
# The programs of the program folder, with its data files as the build made them.
cp -a build/program "$program"
cp -a build/program-data/. "$program"/
mkdir -p "$machine/host/Excel" build/examples
# The add-in finds its data files beside its own library.
unset QOR_PROGRAM_DIR

run() { echo "\$ qorhost $*"; "$program/qorhost" "$@"; }

run --machine "$machine" --register "$program/libQORTools.so"
echo "\$ QORRepair --machine $machine --script examples/first-start.qor"
"$program/QORRepair" --machine "$machine" --script examples/first-start.qor
run --machine "$machine" --script examples/make-example.qor
# The host's manifest as an old installation left it: without the Common Controls dependency.
printf '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">\r\n</assembly>' \
  > "$machine/host/Excel/excel.exe.manifest"
run --machine "$machine" --script examples/demo.qor
# Record output: the example record sheet into a workbook and a Word template.
/usr/bin/python3 examples/make-output-example.py build/examples "$program/输出模板"
run --machine "$machine" --script examples/record-output.qor
echo "The host's manifest after the start-up check:"
grep -o 'name="Microsoft.Windows.Common-Controls"[^>]*' "$machine/host/Excel/excel.exe.manifest" || true
echo
echo "The same session at the terminal: $program/qorhost --machine $machine -"
