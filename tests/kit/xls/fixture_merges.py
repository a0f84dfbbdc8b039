# Prints the merged ranges of a fixture's .json twin (what xlrd saw in the file), one per line:
#   sheet <TAB> name
#   merged <TAB> rowFirst <TAB> rowLast <TAB> colFirst <TAB> colLast      (bounds inclusive)
import json
import sys

with open(sys.argv[1], encoding="utf-8") as f:
    sheets = json.load(f)
for name, sheet in sheets.items():
    print("sheet\t" + name.replace("\\", "\\\\").replace("\t", "\\t"))
    for rlo, rhi, clo, chi in sheet.get("merged", []):
        print("merged\t%d\t%d\t%d\t%d" % (rlo, rhi - 1, clo, chi - 1))
