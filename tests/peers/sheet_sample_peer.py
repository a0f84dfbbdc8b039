#!/usr/bin/env python3
"""Reads a large workbook with openpyxl (read-only, as it streams rows) and prints what the calling test
samples of it, one item per line, fields separated by tabs:
    sheet   NAME    ROWS    CELLS         the sheet's last row and how many cells hold a value
    cell    NAME    REF     KIND    VALUE every cell of every row whose number is 1 modulo STEP, and of the last row
KIND is num (the value as repr of a float), str, bool (1 or 0) or formula (the text without "=").
Usage: sheet_sample_peer.py BOOK.xlsx STEP"""
import sys

import openpyxl


def kind_and_text(value):
    if isinstance(value, bool):
        return "bool", "1" if value else "0"
    if isinstance(value, (int, float)):
        return "num", repr(float(value))
    if isinstance(value, str) and value.startswith("="):
        return "formula", value[1:]
    return "str", str(value)


def main(path, step):
    book = openpyxl.load_workbook(path, read_only=True)
    for sheet in book.worksheets:
        last_row, cells, sampled, last = 0, 0, [], []
        for row in sheet.iter_rows():
            held = [cell for cell in row if cell.value is not None]
            if not held:
                continue
            cells += len(held)
            last_row = held[0].row
            last = held
            if (last_row - 1) % step == 0:
                sampled.extend(held)
        if last and (last_row - 1) % step != 0:
            sampled.extend(last)
        print(f"sheet\t{sheet.title}\t{last_row}\t{cells}")
        for cell in sampled:
            kind, text = kind_and_text(cell.value)
            print(f"cell\t{sheet.title}\t{cell.coordinate}\t{kind}\t{text}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]))
