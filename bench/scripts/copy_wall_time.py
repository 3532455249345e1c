#!/usr/bin/env python3
"""The wall time of a site's copy against the plain copies of its files.

Sites of 2,001 and 20,001 files are made as site_run_cost.py makes them (folders of 100: 25
pages and 75 pictures, and the front page), and each is copied into a new folder by

  zynedit --site SITE --copy-site DEST     (every page read and written for its place, the
                                            copy on the disk before it says it is done)
  cp -a SITE DEST
  rsync -a SITE/ DEST/

in turn, R rounds, each on a fresh copy of the site made (and flushed) before the first round;
none is deleted before the benchmark ends (see site_run_cost.measure). The median wall time of
each is printed, and zynedit's against rsync's against the goal: at most 3 times.

Usage: bench/scripts/copy_wall_time.py ZYNEDIT [--runs R] [--small]
  --small   a tenth of each size (a quick look, not the figures of the goal)
Run it on the cores a timing run may use, e.g. taskset -c 2-7.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from site_run_cost import make_files_site, run_once  # noqa: E402

GOAL = 3.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--small", action="store_true")
    args = parser.parse_args()
    zynedit = os.path.abspath(args.zynedit)
    rsync = shutil.which("rsync")
    if not rsync:
        sys.exit("rsync is not installed")
    scale = 10 if args.small else 1
    commands = [
        ("zynedit --copy-site", lambda s, d: [zynedit, "--site", s, "--copy-site", d]),
        ("cp -a", lambda s, d: ["cp", "-a", s, d]),
        ("rsync -a", lambda s, d: [rsync, "-a", s + "/", d + "/"]),
    ]
    print("load before:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    print(f"medians of {args.runs} rounds, wall time")
    met = True
    with tempfile.TemporaryDirectory(prefix="zyn_copy_wall_time_") as root:
        for files in (2000 // scale, 20000 // scale):
            template = os.path.join(root, f"files{files}")
            make_files_site(template, files)
            places = {}
            for label, _ in commands:
                places[label] = []
                for _ in range(args.runs):
                    place = tempfile.mkdtemp(prefix="run", dir=root)
                    shutil.copytree(template, os.path.join(place, "site"), symlinks=True)
                    places[label].append(place)
            os.sync()
            walls = {label: [] for label, _ in commands}
            for round_ in range(args.runs):
                for label, command in commands:
                    place = places[label][round_]
                    walls[label].append(run_once(command(os.path.join(place, "site"), os.path.join(place, "dest")))[0])
            medians = {label: statistics.median(w) for label, w in walls.items()}
            for label, _ in commands:
                print(f"  {files + 1} files, {label:<22} wall {medians[label]:8.3f} s", flush=True)
            ratio = medians["zynedit --copy-site"] / medians["rsync -a"]
            verdict = "" if ratio <= GOAL else "  OVER THE GOAL"
            print(f"  {files + 1} files, zynedit / rsync -a        {ratio:7.2f} (at most {GOAL:g}){verdict}", flush=True)
            met &= ratio <= GOAL
    print("load after:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
