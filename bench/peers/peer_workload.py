"""The side-by-side workload in Python (the same values as peer_workload.h): a sheet of 10,000 rows of
100 columns, of numbers or of texts of which half are distinct and half come from 1,000 repeated ones;
and the line of JSON every peer prints."""
import json
import resource

ROWS = 10000
COLS = 100


def number_at(row, col):
    return (row * COLS + col) * 1.25 + 0.5


def text_at(i):
    return f"Unique text {i}" if i % 2 == 0 else f"Repeated text {(i // 2) % 1000}"


def number_rows():
    return [[number_at(row, col) for col in range(COLS)] for row in range(ROWS)]


def text_rows():
    return [[text_at(row * COLS + col) for col in range(COLS)] for row in range(ROWS)]


def number_check(total):
    """The sum of the numbers, times 4: a whole number, exact in a double for this grid."""
    return str(int(total * 4))


def report(peer, job, times, check=""):
    peak_mb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print(json.dumps({"peer": peer, "job": job, "times": times, "peak_rss_mb": round(peak_mb, 1),
                      "check": check}))
