# Prints the hyperlinks xlrd, an independent reader, sees in an XLS file, one link a line:
#   sheet <TAB> first row <TAB> first col <TAB> type <TAB> url or path <TAB> place in the workbook <TAB> tooltip
import sys

import xlrd


def esc(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sheet in book.sheets():
    for link in sheet.hyperlink_list:
        print("\t".join([esc(sheet.name), str(link.frowx), str(link.fcolx), link.type, esc(link.url_or_path),
                         esc(link.textmark), esc(link.quicktip)]))
