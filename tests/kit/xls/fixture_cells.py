# Prints the cells of a fixture's .json twin (what xlrd saw in the file) one per line, for the tests:
#   sheet <TAB> name
#   cell <TAB> reference <TAB> num|str|bool <TAB> value
# Fields are escaped: backslash, tab, newline and carriage return as \\ \t \n \r.
import json
import sys


def esc(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


with open(sys.argv[1], encoding="utf-8") as f:
    sheets = json.load(f)
for name, sheet in sheets.items():
    print("sheet\t" + esc(name))
    for ref, value in sorted(sheet["cells"].items()):
        if isinstance(value, bool):
            print("cell\t%s\tbool\t%d" % (ref, 1 if value else 0))
        elif isinstance(value, (int, float)):
            print("cell\t%s\tnum\t%r" % (ref, float(value)))
        else:
            print("cell\t%s\tstr\t%s" % (ref, esc(value)))
