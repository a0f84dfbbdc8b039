"""Checks with openpyxl that a workbook holds what the calling test expects.

Usage: openpyxl_check.py BOOK.xlsx EXPECTED.txt

EXPECTED holds one item per line, fields separated by tabs (tab, line feed, carriage return and backslash
in texts escaped as \\t, \\n, \\r and \\\\):
    sheets  NAME    NAME ...          the sheet names in order
    active  INDEX                     the active sheet
    cell    SHEET   REF     KIND    VALUE   every cell with a value, as openpyxl reads formulas
    cached  SHEET   REF     KIND    VALUE   the cached value of every formula cell
    comment SHEET   REF     AUTHOR  TEXT    every comment
KIND is num, str, bool (1 or 0), error (its text) or formula (the text without "=").
Prints the lines that differ and exits with 1 when openpyxl sees anything else.
"""
import sys

import openpyxl


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def kind_and_text(cell):
    value = cell.value
    if cell.data_type == "f" or (isinstance(value, str) and value.startswith("=")):
        return "formula", str(value)[1:]
    if cell.data_type == "e":
        return "error", str(value)
    if isinstance(value, bool):
        return "bool", "1" if value else "0"
    if isinstance(value, (int, float)):
        return "num", repr(float(value))
    return "str", str(value)


def normalise(line):
    fields = line.split("\t")
    if fields[0] in ("cell", "cached") and len(fields) == 5 and fields[3] == "num":
        fields[4] = repr(float(fields[4]))
    return "\t".join(fields)


def dump(path):
    lines = []
    formulas = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    lines.append("\t".join(["sheets"] + [escape(name) for name in formulas.sheetnames]))
    lines.append("active\t%d" % formulas.sheetnames.index(formulas.active.title))
    for sheet in formulas.worksheets:
        name = escape(sheet.title)
        # Only the cells the file holds (iter_rows would visit the whole used range, cell by cell).
        for _, cell in sorted(sheet._cells.items()):
            if cell.comment is not None:
                lines.append("\t".join(["comment", name, cell.coordinate, escape(cell.comment.author or ""),
                                        escape(cell.comment.text)]))
            if cell.value is None:
                continue
            kind, text = kind_and_text(cell)
            lines.append("\t".join(["cell", name, cell.coordinate, kind, escape(text)]))
            if kind == "formula":
                cached = values[sheet.title][cell.coordinate]
                if cached.value is not None:
                    ckind, ctext = kind_and_text(cached)
                    lines.append("\t".join(["cached", name, cell.coordinate, ckind, escape(ctext)]))
    return lines


def main():
    book, expected_path = sys.argv[1], sys.argv[2]
    with open(expected_path, encoding="utf-8") as source:
        expected = [normalise(line.rstrip("\n")) for line in source if line.strip()]
    actual = [normalise(line) for line in dump(book)]
    missing = [line for line in expected if line not in actual]
    extra = [line for line in actual if line not in expected]
    for line in missing:
        print("expected but not seen: " + line)
    for line in extra:
        print("seen but not expected: " + line)
    sys.exit(1 if missing or extra else 0)


if __name__ == "__main__":
    main()
