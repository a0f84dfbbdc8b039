// SheetJS (the npm package "xlsx") in the side-by-side table: node sheetjs_peer.js JOB FILE REPS.
// Writing turns an array of rows into a sheet and writes the file deflated (SheetJS stores entries
// uncompressed unless asked); reading parses the file and reads every cell's value. Prints one line of
// JSON with the same fields as the other peers.
"use strict";
const XLSX = require("xlsx");

const ROWS = 10000;
const COLS = 100;

const numberAt = (row, col) => (row * COLS + col) * 1.25 + 0.5;
const textAt = (i) => (i % 2 === 0 ? `Unique text ${i}` : `Repeated text ${Math.floor(i / 2) % 1000}`);

function rowsOf(numbers) {
  const rows = [];
  for (let row = 0; row < ROWS; ++row) {
    const values = new Array(COLS);
    for (let col = 0; col < COLS; ++col) values[col] = numbers ? numberAt(row, col) : textAt(row * COLS + col);
    rows.push(values);
  }
  return rows;
}

function write(path, rows) {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows), "Data");
  XLSX.writeFile(book, path, { compression: true });
  return "";
}

function read(path, numbers) {
  const book = XLSX.readFile(path);
  const sheet = book.Sheets[book.SheetNames[0]];
  let total = 0;
  let length = 0;
  for (let row = 0; row < ROWS; ++row) {
    for (let col = 0; col < COLS; ++col) {
      const cell = sheet[XLSX.utils.encode_cell({ r: row, c: col })];
      if (numbers) total += cell.v;
      else length += cell.v.length;
    }
  }
  return numbers ? String(Math.trunc(total * 4)) : String(length);
}

function main() {
  const [job, path, repsText] = process.argv.slice(2);
  const reps = Math.max(1, parseInt(repsText, 10));
  const numbers = job.endsWith("numbers");
  const rows = job.startsWith("write") ? rowsOf(numbers) : null;
  const times = [];
  let check = "";
  for (let rep = 0; rep < reps; ++rep) {
    const start = process.hrtime.bigint();
    check = rows ? write(path, rows) : read(path, numbers);
    times.push(Number(process.hrtime.bigint() - start) / 1e9);
  }
  const peak = process.resourceUsage().maxRSS / 1024;
  console.log(JSON.stringify({ peer: "SheetJS", job, times, peak_rss_mb: Math.round(peak * 10) / 10, check }));
}

main();
