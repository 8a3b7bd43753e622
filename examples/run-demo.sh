#!/usr/bin/env bash
# The main job: the add-in of the program folder is registered into a machine of its own, switched on
# by the set-up program's first start, and loaded by qorhost on an example workbook.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/program
machine=build/demo-machine
rm -rf "$machine" build/examples
mkdir -p "$machine/host/Excel" build/examples

run() { echo "\$ qorhost $*"; "$program/qorhost" "$@"; }

run --machine "$machine" --register "$program/libQORTools.so"
echo "\$ QORRepair --machine $machine --script examples/first-start.qor"
"$program/QORRepair" --machine "$machine" --script examples/first-start.qor
run --machine "$machine" --script examples/make-example.qor
# The host's manifest as an old installation left it: without the Common Controls dependency.
printf '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<assembly xmlns="urn:schemas-microsoft-com:asm.v1" manifestVersion="1.0">\r\n</assembly>' \
  > "$machine/host/Excel/excel.exe.manifest"
run --machine "$machine" --script examples/demo.qor
echo "The host's manifest after the start-up check:"
grep -o 'name="Microsoft.Windows.Common-Controls"[^>]*' "$machine/host/Excel/excel.exe.manifest" || true
echo
echo "The same session at the terminal: $program/qorhost --machine $machine -"
