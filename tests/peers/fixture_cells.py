"""Turns the .json twin of a fixture workbook into lines a C++ test reads easily.

Output, one item per line, fields separated by tabs (tab, line feed, carriage return and backslash in
texts escaped as \\t, \\n, \\r and \\\\):
    sheet   NAME
    cell    SHEET   REF     KIND    VALUE
    comment SHEET   REF     AUTHOR  TEXT    (as openpyxl, the reader of the twins, reads the workbook)
KIND is num, str, bool (1 or 0), formula (the text without "="), or date (an ISO date and time turned
into the serial number of the workbook's date system).
"""
import datetime
import json
import re
import sys
import zipfile

import openpyxl

ISO = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?$")


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def uses_1904(xlsx_path):
    with zipfile.ZipFile(xlsx_path) as archive:
        workbook = archive.read("xl/workbook.xml").decode("utf-8")
    return re.search(r"date1904=\"(1|true)\"", workbook) is not None


def serial(text, date1904):
    moment = datetime.datetime.fromisoformat(text)
    if date1904:
        return (moment - datetime.datetime(1904, 1, 1)).total_seconds() / 86400
    days = (moment - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
    # Before 1 March 1900 the 1900 system is one day behind (it counts a 29 February 1900).
    return days - 1 if moment < datetime.datetime(1900, 3, 1) else days


def main():
    json_path, xlsx_path = sys.argv[1], sys.argv[2]
    date1904 = uses_1904(xlsx_path)
    with open(json_path, encoding="utf-8") as source:
        book = json.load(source)
    for name, sheet in book.items():
        print("sheet\t" + escape(name))
        for ref, value in sheet["cells"].items():
            if isinstance(value, bool):
                kind, text = "bool", "1" if value else "0"
            elif isinstance(value, (int, float)):
                kind, text = "num", repr(float(value))
            elif isinstance(value, str) and value.startswith("="):
                kind, text = "formula", value[1:]
            elif isinstance(value, str) and ISO.match(value):
                kind, text = "date", repr(serial(value, date1904))
            else:
                kind, text = "str", str(value)
            print("\t".join(["cell", escape(name), ref, kind, escape(text)]))
    workbook = openpyxl.load_workbook(xlsx_path)
    for sheet in workbook.worksheets:
        for _, cell in sorted(sheet._cells.items()):
            if cell.comment is not None:
                # openpyxl reports an empty author as the text "None".
                author = cell.comment.author
                author = "" if author in (None, "None") else author
                print("\t".join(["comment", escape(sheet.title), cell.coordinate, escape(author),
                                 escape(cell.comment.text)]))


if __name__ == "__main__":
    main()
