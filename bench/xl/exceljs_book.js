// exceljs opening a workbook and, given a second file, saving it there: for compare_peers.py.
//   node exceljs_book.js BOOK [SAVED]
const ExcelJS = require("exceljs");
const [book, saved] = process.argv.slice(2);
(async () => {
  const wb = new ExcelJS.Workbook();
  await wb.xlsx.readFile(book);
  if (saved) await wb.xlsx.writeFile(saved);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
