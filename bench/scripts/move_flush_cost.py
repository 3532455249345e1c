#!/usr/bin/env python3
"""What the flushes of a move cost: its wall time with them against the same move without.

Sites of 2,000 and 20,000 pages are made here (folders of 100 pages under docs/, each page
linking the site's front page, the next page of its folder and the first page of another
folder), and docs is moved one folder deeper, which rewrites every page:

  zynedit --site SITE --move docs --to archive/docs

once as it is and once with every flush made a no-op, both with the flush stand-in of the
tests preloaded (tests/tools/standin/flush_count.cpp; ZYN_FLUSH_NONE set for the move without
flushes), which counts the flushes of each run. The median wall time of R runs of each, each on
a fresh copy of the site made (and flushed) before the first run, is printed with the flushes
counted, and the ratio against the goal: the move at most twice the wall time of the same move
without its flushes. The machine's load (uptime) is printed before and after.

Usage: bench/scripts/move_flush_cost.py ZYNEDIT [--standin LIB] [--runs R] [--small]
  --standin  the flush stand-in (libzyn_flush_count.so of a build with its tests; found beside
             the build's tests/ when not given)
  --small    a tenth of each size (a quick look, not the figures of the goal)
Run it on the cores a timing run may use, e.g. taskset -c 2-7.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from site_run_cost import HEAD, TAIL, put  # noqa: E402

GOAL = 2.0


def make_pages_site(site, pages):
    put(os.path.join(site, "index.html"), HEAD + '<a href="docs/d0/p0.html">docs</a>\n' + TAIL)
    folders = max(1, pages // 100)
    for d in range(folders):
        for p in range(100):
            other = (d * 7 + p) % folders
            links = (f'<a href="../../index.html">top</a>\n<a href="p{(p + 1) % 100}.html">next</a>\n'
                     f'<a href="../d{other}/p0.html">other</a>\n')
            put(os.path.join(site, "docs", f"d{d}", f"p{p}.html"), HEAD + links + TAIL)


def run_counted(argv, standin, counts_file, flush):
    env = dict(os.environ, LD_PRELOAD=standin, ZYN_FLUSH_COUNT_FILE=counts_file)
    if not flush:
        env["ZYN_FLUSH_NONE"] = "1"
    start = time.perf_counter()
    proc = subprocess.run(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit(f"failed: {' '.join(argv)}\n{proc.stderr.decode(errors='replace')}")
    counts = {}
    with open(counts_file) as f:
        for line in f:
            what, n = line.split()
            counts[what] = int(n)
    return wall, counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--standin")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--small", action="store_true")
    args = parser.parse_args()
    zynedit = os.path.abspath(args.zynedit)
    standin = args.standin or os.path.join(os.path.dirname(zynedit), "..", "tests", "libzyn_flush_count.so")
    standin = os.path.abspath(standin)
    if not os.path.exists(standin):
        sys.exit(f"no flush stand-in at {standin}: build the target zyn_flush_count, or give --standin")
    scale = 10 if args.small else 1
    print("load before:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    print(f"medians of {args.runs} runs, wall time")
    met = True
    with tempfile.TemporaryDirectory(prefix="zyn_move_flush_cost_") as root:
        for pages in (2000 // scale, 20000 // scale):
            template = os.path.join(root, f"pages{pages}")
            make_pages_site(template, pages)
            places = {flush: [] for flush in (True, False)}
            for flush in places:
                for _ in range(args.runs):
                    place = tempfile.mkdtemp(prefix="run", dir=root)
                    shutil.copytree(template, os.path.join(place, "site"), symlinks=True)
                    places[flush].append(place)
            os.sync()
            walls = {True: [], False: []}
            counts = {}
            # Alternately, so that a change of the machine's load falls on both.
            for round_ in range(args.runs):
                for flush in (True, False):
                    site = os.path.join(places[flush][round_], "site")
                    wall, counted = run_counted([zynedit, "--site", site, "--move", "docs", "--to", "archive/docs"],
                                                standin, os.path.join(root, "counts"), flush)
                    walls[flush].append(wall)
                    counts[flush] = counted
            medians = {flush: statistics.median(w) for flush, w in walls.items()}
            for flush, label in ((True, "with its flushes"), (False, "flushes made no-ops")):
                c = counts[flush]
                print(f"  move of {pages} pages, {label:<20} wall {medians[flush]:8.3f} s   "
                      f"fsync {c.get('fsync', 0)}, fsync of folders {c.get('fsync-folder', 0)}, "
                      f"fdatasync {c.get('fdatasync', 0)}, sync_file_range {c.get('sync_file_range', 0)}, "
                      f"syncfs {c.get('syncfs', 0)}", flush=True)
            ratio = medians[True] / medians[False] if medians[False] > 0 else float("inf")
            verdict = "" if ratio <= GOAL else "  OVER THE GOAL"
            print(f"  move of {pages} pages, with / without flushes {ratio:7.2f} (at most {GOAL:g}){verdict}", flush=True)
            met &= ratio <= GOAL
    print("load after:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
