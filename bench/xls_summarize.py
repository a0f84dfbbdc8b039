#!/usr/bin/env python3
"""Prints our XLS codec's figures beside its peers' (xlwt saving, xlrd loading the same cells), the ratio
peer/ours, and the XLS targets: saving 1M numeric cells in at most 200 ms and loading them in at most
150 ms, ahead of both peers. Takes the Google Benchmark JSON files of a bench run; the medians of the
repetitions are the figures."""
import sys

from summarize import load, millis

# The most milliseconds our codec may take, by what is measured.
TARGETS_MS = {"save 1M numbers": 200, "load 1M numbers": 150}

# (what, our benchmark, the peer's benchmark, the peer's name)
PAIRS = [
    ("save 1M numbers", "BM_XlsSaveNumbers", "BM_XlwtSaveNumbers", "xlwt"),
    ("write+save 1M numbers", "BM_XlsWriteAndSaveNumbers", "BM_XlwtWriteAndSaveNumbers", "xlwt"),
    ("load 1M numbers", "BM_XlsLoadNumbers", "BM_XlrdLoadNumbers", "xlrd"),
    ("save 100k strings", "BM_XlsSaveStrings", "BM_XlwtSaveStrings", "xlwt"),
    ("write+save 100k strings", "BM_XlsWriteAndSaveStrings", "BM_XlwtWriteAndSaveStrings", "xlwt"),
    ("load 100k strings", "BM_XlsLoadStrings", "BM_XlrdLoadStrings", "xlrd"),
]


def main(paths):
    runs = load(paths)

    def figure(name):
        run = runs.get(name)
        return None if run is None or run.get("error_occurred") else millis(run)

    def shown(ms):
        return f"{ms:.0f} ms" if ms is not None else "-"

    print("\nXLS: our codec beside xlwt and xlrd (medians of the repetitions)")
    print(f"  {'':26} {'ours':>10} {'peer':>10} {'peer/ours':>10}")
    for what, ours_name, peer_name, peer in PAIRS:
        ours, theirs = figure(ours_name), figure(peer_name)
        ratio = f"{theirs / ours:.1f}" if ours and theirs else "-"
        print(f"  {what:26} {shown(ours):>10} {shown(theirs):>10} {ratio:>10}  ({peer})")

    def verdict(ok):
        return "met" if ok else "MISSED"

    print("\nXLS targets")
    for what, ours_name, peer_name, peer in PAIRS:
        if what not in TARGETS_MS:
            continue
        target = TARGETS_MS[what]
        ours, theirs = figure(ours_name), figure(peer_name)
        if ours is None:
            print(f"  {what}: no figure")
            continue
        line = f"  {what}: {ours:.0f} ms, target at most {target} ms ({verdict(ours <= target)})"
        if theirs is not None:
            line += f"; {peer} {theirs:.0f} ms, {theirs / ours:.1f} times ours ({verdict(ours < theirs)})"
        print(line)

if __name__ == "__main__":
    main(sys.argv[1:])
