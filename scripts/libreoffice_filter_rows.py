#!/usr/bin/python3
"""Lets LibreOffice apply the auto-filters of an XLSX book and prints which rows it hides.

LibreOffice keeps the hidden flags of a file's rows when it loads it; it does not filter again. This
script starts a headless LibreOffice listening on a pipe, loads the book (read only) through the Python
UNO bridge, and refreshes each sheet's unnamed database range, the one the sheet's auto-filter made:
LibreOffice runs the filter it read from the file again. (Taking the range's filter descriptor and
applying it through UNO instead loses details on the way, such as case-insensitive value lists and
blanks.) Then it prints, as JSON, per sheet: the filter fields LibreOffice understood (from the range's
filter descriptor) and the rows (counted from 0) it hides.

    libreoffice_filter_rows.py BOOK.xlsx RANGE      (RANGE like A1:D17, the same on every sheet)
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue

OPERATORS = {}


def operator_name(value):
    """The FilterOperator2 constant's name for a value."""
    if not OPERATORS:
        for name in ["EMPTY", "NOT_EMPTY", "EQUAL", "NOT_EQUAL", "GREATER", "GREATER_EQUAL", "LESS", "LESS_EQUAL",
                     "TOP_VALUES", "TOP_PERCENT", "BOTTOM_VALUES", "BOTTOM_PERCENT", "CONTAINS",
                     "DOES_NOT_CONTAIN", "BEGINS_WITH", "DOES_NOT_BEGIN_WITH", "ENDS_WITH", "DOES_NOT_END_WITH"]:
            OPERATORS[uno.getConstantByName("com.sun.star.sheet.FilterOperator2." + name)] = name
    return OPERATORS.get(value, str(value))


def connect(pipe):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(120):
        try:
            return resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
        except Exception:  # LibreOffice is still starting
            time.sleep(0.5)
    sys.exit("LibreOffice did not answer on its pipe")


def fields_of(descriptor):
    fields = []
    for field in descriptor.getFilterFields3():
        values = [v.StringValue if not v.IsNumeric else v.NumericValue for v in field.Values]
        fields.append({"column": field.Field, "connection": "or" if field.Connection.value == "OR" else "and",
                       "operator": operator_name(field.Operator), "values": values})
    return fields


def main():
    book_path, cell_range = os.path.abspath(sys.argv[1]), sys.argv[2]
    pipe = f"hq_filter_{os.getpid()}"
    profile = tempfile.mkdtemp(prefix="lo-filter-profile-")
    office = subprocess.Popen(["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--invisible",
                               "--norestore", f"--accept=pipe,name={pipe};urp;"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        context = connect(pipe)
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        options = []
        for name in ("Hidden", "ReadOnly"):  # read only: no lock file beside the book
            option = PropertyValue()
            option.Name, option.Value = name, True
            options.append(option)
        document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(book_path), "_blank", 0, tuple(options))
        if document is None:
            sys.exit(f"LibreOffice could not load {book_path}")
        answers = {}
        unnamed = document.getPropertyValue("UnnamedDatabaseRanges")
        for index, sheet in enumerate(document.Sheets):
            target = sheet.getCellRangeByName(cell_range)
            descriptor = target.createFilterDescriptor(False)
            if unnamed.hasByTable(index):
                unnamed.getByTable(index).refresh()
            else:
                target.filter(descriptor)
            rows = target.getRows()
            hidden_rows = [target.RangeAddress.StartRow + i for i in range(rows.getCount())
                           if not rows.getByIndex(i).IsVisible]
            answers[sheet.Name] = {"fields": fields_of(descriptor), "hidden": hidden_rows}
        document.close(True)
        print(json.dumps(answers))
    finally:
        try:
            desktop.terminate()
        except Exception:  # already gone, or never reached
            pass
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()


if __name__ == "__main__":
    main()
