# Prints xlrd's table of BIFF8 built-in functions: one "index<TAB>name" line per function.
import xlrd.formula

for index, definition in sorted(xlrd.formula.func_defs.items()):
    print("%d\t%s" % (index, definition[0]))
