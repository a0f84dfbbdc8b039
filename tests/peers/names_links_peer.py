"""Prints what openpyxl reads of a workbook's defined names, hyperlinks and tables, one per line."""
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    for name in book.defined_names.definedName:
        scope = "-" if name.localSheetId is None else str(name.localSheetId)
        print("name\t%s\t%s\t%s\t%d" % (name.name, scope, name.attr_text, 1 if name.hidden else 0))
    for sheet in book.worksheets:
        # openpyxl hands each cell of a link's range its own copy of the link: one line per cell.
        for row in sheet.iter_rows():
            for cell in row:
                link = cell.hyperlink
                if link is not None:
                    print("link\t%s\t%s\t%s\t%s" % (sheet.title, cell.coordinate, link.target or "-",
                                                     link.location or "-"))
        for table in sheet.tables.values():
            print("table\t%s\t%s\t%s\t%s\t%s\t%s" % (sheet.title, table.name, table.ref, table.headerRowCount,
                                                 table.totalsRowCount or 0,
                                                 ",".join(c.name for c in table.tableColumns)))


if __name__ == "__main__":
    main(sys.argv[1])
