#!/usr/bin/env python3
"""The peer of the XLS benchmarks: xlwt writing and saving, xlrd loading, the workloads of
bench/xls_workloads.h. hq_bench_xls runs it once per repetition:

    xls_peer.py save|write-and-save|load numbers|strings PATH

save            writes the cells into a new xlwt workbook (not timed), then times saving it to PATH
write-and-save  times a new xlwt workbook, every cell and the file at PATH
load            times xlrd opening PATH (every sheet, every cell), then checks the cells (not timed)

It prints "seconds S" (the timed step), "peak_rss_MB M" (this process's resident peak) and, for load,
"cells N"; on a failure it prints why on standard error and exits with 1.
"""
import resource
import sys
import time

NUMBER_ROWS, NUMBER_COLS = 10000, 100
STRING_ROWS, STRING_COLS = 10000, 10


def number_at(row, col):
    return (row * NUMBER_COLS + col) * 1.25 + 0.5


def string_at(row, col):
    return "Item %07d of the catalogue" % (row * STRING_COLS + col)


WORKLOADS = {
    "numbers": ("Numbers", NUMBER_ROWS, NUMBER_COLS, number_at),
    "strings": ("Strings", STRING_ROWS, STRING_COLS, string_at),
}


def write_cells(workload):
    import xlwt

    name, rows, cols, value_at = WORKLOADS[workload]
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet(name)
    for row in range(rows):
        for col in range(cols):
            sheet.write(row, col, value_at(row, col))
    return book


def save(workload, path):
    book = write_cells(workload)
    start = time.perf_counter()
    book.save(path)
    return time.perf_counter() - start


def write_and_save(workload, path):
    start = time.perf_counter()
    write_cells(workload).save(path)
    return time.perf_counter() - start


def load(workload, path):
    import xlrd

    start = time.perf_counter()
    book = xlrd.open_workbook(path)
    seconds = time.perf_counter() - start
    name, rows, cols, value_at = WORKLOADS[workload]
    sheet = book.sheet_by_index(0)
    if sheet.name != name or sheet.nrows != rows or sheet.ncols != cols:
        fail("xlrd sees sheet %r with %d x %d cells" % (sheet.name, sheet.nrows, sheet.ncols))
    for row in range(0, rows, 7):
        for col in range(0, cols, 3):
            if sheet.cell_value(row, col) != value_at(row, col):
                fail("xlrd reads %r at (%d, %d)" % (sheet.cell_value(row, col), row, col))
    print("cells %d" % (sheet.nrows * sheet.ncols))
    return seconds


def fail(why):
    print(why, file=sys.stderr)
    sys.exit(1)


def main(argv):
    steps = {"save": save, "write-and-save": write_and_save, "load": load}
    if len(argv) != 4 or argv[1] not in steps or argv[2] not in WORKLOADS:
        fail("usage: xls_peer.py save|write-and-save|load numbers|strings PATH")
    seconds = steps[argv[1]](argv[2], argv[3])
    print("seconds %.9f" % seconds)
    print("peak_rss_MB %.3f" % (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0))


if __name__ == "__main__":
    main(sys.argv)
