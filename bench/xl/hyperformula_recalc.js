// One edit of a workbook in HyperFormula and the recalculation it brings, timed, or the building of
// the engine from the cells with the calculation of every formula, as compare_recalc.py runs them:
//   node hyperformula_recalc.js MODULES CELLS.json delete-row ROW SHOW...
//   node hyperformula_recalc.js MODULES CELLS.json type CELL NUMBER SHOW...
//   node hyperformula_recalc.js MODULES CELLS.json open SHOW...
// CELLS.json holds the first sheet's rows (numbers, texts, formula texts, null for empty cells).
// Reading it is not timed; building the engine from it is timed for open alone. Prints the seconds,
// then the value of each SHOW.
'use strict';
const fs = require('fs');
const path = require('path');

const [modules, cellsFile, op, ...rest] = process.argv.slice(2);
const { HyperFormula } = require(path.join(modules, 'hyperformula'));

function address(text) {
  const m = /^([A-Z]+)(\d+)$/.exec(text);
  let col = 0;
  for (const ch of m[1]) col = col * 26 + (ch.charCodeAt(0) - 64);
  return { sheet: 0, row: Number(m[2]) - 1, col: col - 1 };
}

const rows = JSON.parse(fs.readFileSync(cellsFile, 'utf8'));
// The sheet as large as the spreadsheet program's (HyperFormula's own default stops at 40,000 rows).
// Opening workbooks of lookups, HyperFormula keeps its index of columns, its fastest way to look up
// (without it, 10,000 lookups into 100,000 rows take it minutes).
const build = () => HyperFormula.buildFromArray(rows, {
  licenseKey: 'gpl-v3', maxRows: 1048576, maxColumns: 16384, useColumnIndex: op === 'open',
});
let hf = op === 'open' ? null : build();
let shown;
const start = process.hrtime.bigint();
if (op === 'open') {
  hf = build();
  shown = rest;
} else if (op === 'delete-row') {
  hf.removeRows(0, [Number(rest[0]) - 1, 1]);
  shown = rest.slice(1);
} else if (op === 'type') {
  hf.setCellContents(address(rest[0]), [[Number(rest[1])]]);
  shown = rest.slice(2);
} else {
  throw new Error('unknown edit ' + op);
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
process.stdout.write(seconds.toFixed(6) + '\n');
for (const cell of shown) {
  const v = hf.getCellValue(address(cell));
  process.stdout.write(cell + ' ' + (typeof v === 'number' ? Number(v.toPrecision(10)) : 'other') + '\n');
}
