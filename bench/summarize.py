#!/usr/bin/env python3
"""Prints the figures of the benchmark runs (Google Benchmark JSON files) and compares them with the targets:
saving 1M numeric cells at least as fast as libxlsxwriter's constant-memory mode, loading them in under
1 s, under 24 bytes per numeric cell in a book, QT_Sheet_WriteNum under 1 microsecond per call, saving them with
1,000 column and 10,000 row records under 5% slower than without, one row inserted at the top of them under 20 ms,
and the peak memory of saving them at most 16 MB above the book."""
import json
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load(paths):
    runs = {}
    for path in paths:
        with open(path) as handle:
            for run in json.load(handle).get("benchmarks", []):
                if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                    continue
                name = run["run_name"].split("/")[0]
                runs[name] = run
    return runs


def millis(run):
    return run["real_time"] * TO_MS[run["time_unit"]]


def main(paths):
    runs = load(paths)
    print(f"{'benchmark':40} {'time':>12} {'per item':>10} {'peak RSS':>10} {'peak growth':>12}  other")
    for name, run in runs.items():
        if run.get("error_occurred"):
            print(f"{name:40} FAILED: {run.get('error_message', '')}")
            continue
        ms = millis(run)
        time = f"{ms * 1e6:.0f} ns" if ms < 0.01 else f"{ms:.1f} ms"
        # items are cells, strings or calls; the rate is per real second.
        per_item = f"{1e9 / run['items_per_second']:.0f} ns" if run.get("items_per_second") else "-"
        peak = f"{run['peak_rss_MB']:.1f} MB" if "peak_rss_MB" in run else "-"
        growth = f"{run['peak_growth_MB']:.1f} MB" if "peak_growth_MB" in run else "-"
        other = ", ".join(f"{key}={run[key]:.4g}" for key in ("bytes_per_cell_rss", "bytes_per_cell_heap", "file_MB")
                          if key in run)
        print(f"{name:40} {time:>12} {per_item:>10} {peak:>10} {growth:>12}  {other}")

    def figure(name, pick=millis):
        run = runs.get(name)
        return None if run is None or run.get("error_occurred") else pick(run)

    print("\ntargets")
    peer = figure("BM_XlsxwriterConstantMemoryNumbers")
    save = figure("BM_KitSaveNumbers")
    save_growth = figure("BM_KitSaveNumbers", lambda run: run.get("peak_growth_MB"))
    write_save = figure("BM_KitWriteAndSaveNumbers")
    load_ms = figure("BM_KitLoadNumbers")
    per_cell = figure("BM_KitBytesPerNumericCell", lambda run: run["bytes_per_cell_rss"])
    call_ns = figure("BM_ModuleWriteNumCallback", lambda run: millis(run) * 1e6)
    call_format_ns = figure("BM_ModuleWriteNumCallbackFormatNone", lambda run: millis(run) * 1e6)
    save_grid = figure("BM_KitSaveNumbersWithGrid")
    insert_row = figure("BM_KitInsertRowAtTop")

    def verdict(ok):
        return "met" if ok else "MISSED"

    if peer and save:
        print(f"  save 1M numbers: {save:.0f} ms, libxlsxwriter constant memory {peer:.0f} ms, "
              f"ratio {save / peer:.2f} ({verdict(save <= peer)})")
    if peer and write_save:
        print(f"  write+save 1M numbers: {write_save:.0f} ms, ratio to libxlsxwriter {write_save / peer:.2f}")
    if save_growth is not None:
        print(f"  peak memory of a 1M-number save above the book: {save_growth:.1f} MB, target at most 16 MB "
              f"({verdict(save_growth <= 16)})")
    if load_ms is not None:
        print(f"  load 1M numbers: {load_ms:.0f} ms, target under 1000 ms ({verdict(load_ms < 1000)})")
    if per_cell is not None:
        print(f"  bytes per numeric cell: {per_cell:.1f}, target under 24 ({verdict(per_cell < 24)})")
    if call_ns is not None:
        print(f"  QT_Sheet_WriteNum per call: {call_ns:.0f} ns, target under 1000 ns ({verdict(call_ns < 1000)})")
    if call_format_ns is not None:
        print(f"  QT_Sheet_WriteNum per call with the format given as 0: {call_format_ns:.0f} ns "
              f"({verdict(call_format_ns < 1000)})")
    if save and save_grid:
        print(f"  save 1M numbers with 1,000 column and 10,000 row records: {save_grid:.0f} ms, "
              f"{(save_grid / save - 1) * 100:+.1f}% against without, target under +5% "
              f"({verdict(save_grid < save * 1.05)})")
    if insert_row is not None:
        print(f"  insert a row at the top of 1M cells: {insert_row:.2f} ms, target under 20 ms "
              f"({verdict(insert_row < 20)})")


if __name__ == "__main__":
    main(sys.argv[1:])
