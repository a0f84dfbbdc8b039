# Prints the defined names xlrd, an independent reader, sees in an XLS file, one name a line:
#   name <TAB> scope (-1 the workbook, else the sheet index) <TAB> hidden <TAB> built-in <TAB> formula text
import sys

import xlrd


def esc(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


book = xlrd.open_workbook(sys.argv[1])
for name in book.name_obj_list:
    text = name.result.text if name.result is not None and name.result.text else "?"
    print("\t".join([esc(name.name), str(name.scope), str(int(name.hidden)), str(int(name.builtin)), esc(text)]))
