// SheetJS opening a workbook and, given a second file, saving it there: for compare_peers.py.
//   node sheetjs_book.js BOOK [SAVED]
const XLSX = require("xlsx");
const [book, saved] = process.argv.slice(2);
const wb = XLSX.readFile(book);
if (saved) XLSX.writeFile(wb, saved);
