#!/usr/bin/env python3
"""Runs the side-by-side table: our kit and its peers on the four jobs (write + save 1M numbers, write + save
1M texts half repeated, load + read the numbers, load + read the texts), 10,000 rows of 100 columns.

Each repetition starts every peer once in turn, so a drift of the machine's speed touches all alike; each
peer times its own job (not its start-up) and reports its peak memory. The readers all read the files our
kit wrote, and must agree on what they read. Prints the medians and, per cell, the ratio of the peer's
median time to ours (above 1: we are faster).

Usage: run_peers.py --bin DIR --work DIR [--reps N] [--node-modules DIR] [--json FILE] [--note TEXT ...]"""
import argparse
import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PYTHON = "/usr/bin/python3"
JOBS = ["write-numbers", "write-strings", "read-numbers", "read-strings"]
JOB_TITLES = {
    "write-numbers": "write + save numbers",
    "write-strings": "write + save strings (half repeated)",
    "read-numbers": "load + read numbers",
    "read-strings": "load + read strings",
}


def peers(args):
    """Name -> (jobs it runs, command for a job, a file and a repetition count)."""
    kit = os.path.join(args.bin, "hq_bench_kit_peer")
    lxw = os.path.join(args.bin, "hq_bench_xlsxwriter_peer")
    table = {
        "kit": (JOBS, lambda job, path: [kit, job, path, "1"]),
        "libxlsxwriter": (JOBS[:2], lambda job, path: [lxw, job, path, "1"]),
        "libxlsxwriter-constant": (JOBS[:2], lambda job, path: [lxw, job, path, "1", "constant"]),
        "openpyxl": (JOBS, lambda job, path: [PYTHON, os.path.join(HERE, "openpyxl_peer.py"), job, path, "1"]),
    }
    if args.node_modules:
        table["SheetJS"] = (JOBS, lambda job, path: ["node", "--max-old-space-size=8192",
                                                     os.path.join(HERE, "sheetjs_peer.js"), job, path, "1"])
    table["xlrd"] = (JOBS[2:], lambda job, path: [PYTHON, os.path.join(HERE, "xlrd_peer.py"), job, path, "1"])
    return table


def run(command, env):
    done = subprocess.run(command, capture_output=True, text=True, env=env)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed: {done.stderr.strip() or done.stdout.strip()}")
    return json.loads(done.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--node-modules")
    parser.add_argument("--json")
    parser.add_argument("--note", action="append", default=[])
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    env = dict(os.environ)
    env["PYTHONPATH"] = HERE
    if args.node_modules:
        env["NODE_PATH"] = args.node_modules

    table = peers(args)
    inputs = {"read-numbers": os.path.join(args.work, "numbers.xlsx"),
              "read-strings": os.path.join(args.work, "strings.xlsx")}
    run(table["kit"][1]("write-numbers", inputs["read-numbers"]), env)
    run(table["kit"][1]("write-strings", inputs["read-strings"]), env)

    results = {}  # (peer, job) -> {"times": [...], "peak": MB, "check": text, "extra": {...}}
    failures = []
    for job in JOBS:
        for _ in range(args.reps):
            for name, (jobs, command) in table.items():
                if job not in jobs or (name, job) in failures:
                    continue
                path = inputs.get(job) or os.path.join(args.work, f"out-{name}-{job}.xlsx")
                try:
                    line = run(command(job, path), env)
                except (RuntimeError, ValueError) as error:
                    print(f"  {name} {job}: {error}", file=sys.stderr)
                    failures.append((name, job))
                    continue
                entry = results.setdefault((name, job), {"times": [], "peak": 0.0, "checks": set(), "extra": {}})
                entry["times"].extend(line["times"])
                entry["peak"] = max(entry["peak"], line["peak_rss_mb"])
                entry["checks"].add(line.get("check", ""))
                for key, value in line.items():
                    if key not in ("peer", "job", "times", "peak_rss_mb", "check"):
                        entry["extra"][key] = max(value, entry["extra"].get(key, 0))
                if not job.startswith("read"):
                    entry["file_mb"] = os.path.getsize(path) / 2 ** 20

    # Every reader must have read the same values as ours.
    for job in JOBS[2:]:
        ours = results.get(("kit", job), {}).get("checks", set())
        for (name, other), entry in results.items():
            if other == job and entry["checks"] != ours:
                print(f"  {name} {job}: read {sorted(entry['checks'])}, ours {sorted(ours)}", file=sys.stderr)

    names = list(table)
    median = {key: statistics.median(entry["times"]) for key, entry in results.items()}
    print(f"\nside by side: {args.reps} repetitions each, medians; 10,000 rows x 100 columns")
    print(f"\nratio of the peer's median time to ours (above 1: the kit is faster)")
    header = f"{'job':38}" + "".join(f"{name:>24}" for name in names[1:])
    print(header)
    for job in JOBS:
        cells = []
        for name in names[1:]:
            key = (name, job)
            cells.append(f"{median[key] / median[('kit', job)]:.2f}" if key in median and ("kit", job) in median
                         else "-")
        print(f"{JOB_TITLES[job]:38}" + "".join(f"{cell:>24}" for cell in cells))
    print(f"\nmedian seconds (peak memory MB, file MB)")
    print(f"{'job':38}" + "".join(f"{name:>24}" for name in names))
    for job in JOBS:
        cells = []
        for name in names:
            key = (name, job)
            if key not in median:
                cells.append("-")
                continue
            entry = results[key]
            size = f", {entry['file_mb']:.1f}" if "file_mb" in entry else ""
            cells.append(f"{median[key]:.3f} ({entry['peak']:.0f}{size})")
        print(f"{JOB_TITLES[job]:38}" + "".join(f"{cell:>24}" for cell in cells))
    growth = results.get(("kit", "write-numbers"), {}).get("extra", {}).get("save_growth_mb")
    if growth is not None:
        print(f"\npeak memory of the kit's 1M-number save above the written book: {growth:.1f} MB "
              f"(target at most 16 MB: {'met' if growth <= 16 else 'MISSED'})")
    for note in args.note:
        print(note)
    if failures:
        print("failed: " + ", ".join(f"{name} {job}" for name, job in failures))
    if args.json:
        with open(args.json, "w") as out:
            json.dump([{"peer": name, "job": job, "times": entry["times"], "median": median[(name, job)],
                        "peak_rss_mb": entry["peak"], **entry["extra"],
                        **({"file_mb": entry["file_mb"]} if "file_mb" in entry else {})}
                       for (name, job), entry in results.items()], out, indent=1)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
