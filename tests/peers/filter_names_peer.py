"""Prints each sheet's auto-filter range as openpyxl sees it, and the workbook's defined names as the
package's workbook part holds them (openpyxl drops "_xlnm._FilterDatabase" while it reads, so the names are
read from the part's XML), one fact a line, fields separated by tabs:
    autofilter SHEET REF
    name       NAME LOCAL_SHEET_ID HIDDEN DEFINITION
An absent sheet id prints as "-", flags as 1 or 0.

Usage: filter_names_peer.py BOOK.xlsx
"""
import sys
import zipfile
import xml.etree.ElementTree as ElementTree

import openpyxl

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def main(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        if sheet.auto_filter.ref:
            print(f"autofilter\t{sheet.title}\t{sheet.auto_filter.ref}")
    with zipfile.ZipFile(path) as package:
        workbook = ElementTree.fromstring(package.read("xl/workbook.xml"))
    for name in workbook.iter(MAIN + "definedName"):
        local = name.get("localSheetId", "-")
        hidden = 1 if name.get("hidden") in ("1", "true") else 0
        print(f"name\t{name.get('name')}\t{local}\t{hidden}\t{name.text}")


if __name__ == "__main__":
    main(sys.argv[1])
