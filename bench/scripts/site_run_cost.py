#!/usr/bin/env python3
"""What a site run costs as the files it handles and the links of a page grow.

Each site is made here (none is kept in the project), a fresh copy for every run (all made
before the runs, none deleted before the benchmark ends):

  files     a site of N files (folders of 100: 25 pages, each linking three pictures of its
            folder, a page of another folder and the site's front page, and 75 pictures);
            its folder of files is moved one folder deeper (every page is rewritten) and the
            whole site is copied:
              zynedit --site SITE --move docs --to archive/docs
              zynedit --site SITE --copy-site DEST
  links     a page holding N links to one picture, in the site's top folder; it is moved into
            a subfolder (every link is rewritten), the site is copied (every link is left as
            written), and the page is saved under a name in that subfolder and saved as it is
            (the plain save the others are held against):
              zynedit --site SITE --move index.html --to sub/index.html
              zynedit --site SITE --copy-site DEST
              zynedit SITE/index.html --save-as SITE/sub/i.html
              zynedit SITE/index.html --save

N is 2,000 and 20,000 files, 8,000 and 80,000 links. The CPU time (user + system) of each run
is taken, the median of R runs, with the wall time and the medians of its user and system parts
beside it, and the ratios are printed against the goals: at most 12 times for 10 times the files
or links, and the move of the larger page at most 3 times its plain save. The machine's load
(uptime) is printed before and after.

Usage: bench/scripts/site_run_cost.py ZYNEDIT [--runs R] [--only files|links] [--small]
  --small   a tenth of each size (a quick look, not the figures of the goals)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 12.0
MOVE_GOAL = 3.0
HEAD = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>t</title></head><body>\n'
TAIL = "</body></html>\n"


def put(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def make_files_site(site, files):
    put(os.path.join(site, "index.html"), HEAD + '<a href="docs/d0/p0.html">docs</a>\n' + TAIL)
    folders = max(1, files // 100)
    for d in range(folders):
        folder = os.path.join(site, "docs", f"d{d}")
        os.makedirs(folder)
        for i in range(75):
            with open(os.path.join(folder, f"i{i}.gif"), "wb") as f:
                f.write(b"GIF89a")
        for p in range(25):
            other = (d * 7 + p) % folders
            links = "".join(f'<img src="i{(p * 3 + k) % 75}.gif">\n' for k in range(3))
            links += f'<a href="../d{other}/p{(p + 1) % 25}.html">next</a>\n<a href="../../index.html">top</a>\n'
            put(os.path.join(folder, f"p{p}.html"), HEAD + links + TAIL)


def make_links_site(site, links):
    put(os.path.join(site, "index.html"), HEAD + '<a href="pics/a.png">a</a>\n' * links + TAIL)
    os.makedirs(os.path.join(site, "sub"))
    os.makedirs(os.path.join(site, "pics"))
    with open(os.path.join(site, "pics", "a.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")


def run_once(argv):
    """Wall and CPU seconds of one run; stops the script when the run fails."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv)}\n{err}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_utime, usage.ru_stime


def measure(label, template, work, command, runs):
    """Runs command(site, dest) on a fresh copy of template R times; answers the median CPU.

    Every copy is made before the first run and none is deleted until the whole benchmark
    ends: a file system that has just deleted thousands of files scans past their inodes for
    a while when it makes new ones (ext4 keeps recently deleted inodes unused), a cost of the
    previous run's clean-up, not of the run measured."""
    sites = []
    for _ in range(runs):
        place = tempfile.mkdtemp(prefix="run", dir=work)
        shutil.copytree(template, os.path.join(place, "site"), symlinks=True)
        sites.append(place)
    os.sync()
    samples = [run_once(command(os.path.join(place, "site"), os.path.join(place, "dest"))) for place in sites]
    wall = statistics.median(s[0] for s in samples)
    cpu = statistics.median(s[1] for s in samples)
    user = statistics.median(s[2] for s in samples)
    system = statistics.median(s[3] for s in samples)
    print(f"  {label:<36} cpu {cpu:8.3f} s   wall {wall:8.3f} s   (user {user:.3f}, system {system:.3f})",
          flush=True)
    return cpu


def ratio_line(label, large, small, goal):
    ratio = large / small if small > 0 else float("inf")
    verdict = "" if ratio <= goal else "  OVER THE GOAL"
    print(f"  {label:<44} {ratio:7.2f} (at most {goal:g}){verdict}")
    return ratio <= goal


def measure_sizes(what, sizes, make, runs_at, root, work, runs):
    """Each run of runs_at(n) (kind, label, command) on a site of each size made by make; the
    CPU of each (kind, size), and whether every kind's larger size is within GOAL of its
    smaller one (printed)."""
    cpu = {}
    for n in sizes:
        template = os.path.join(root, f"{what}{n}")
        make(template, n)
        for kind, label, command in runs_at(n):
            cpu[kind, n] = measure(label, template, work, command, runs)
    print("larger / smaller (CPU):")
    met = True
    for kind, _, _ in runs_at(sizes[0]):
        met &= ratio_line(f"{kind} {sizes[1]} / {sizes[0]} {what}", cpu[kind, sizes[1]], cpu[kind, sizes[0]], GOAL)
    return cpu, met


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--only", choices=["files", "links"])
    parser.add_argument("--small", action="store_true")
    args = parser.parse_args()
    zynedit = os.path.abspath(args.zynedit)
    scale = 10 if args.small else 1
    files = (2000 // scale, 20000 // scale)
    links = (8000 // scale, 80000 // scale)
    print("load before:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    print(f"medians of {args.runs} runs, CPU = user + system")
    met = True
    with tempfile.TemporaryDirectory(prefix="zyn_site_run_cost_") as root:
        work = os.path.join(root, "work")
        os.makedirs(work)
        if args.only in (None, "files"):
            _, files_met = measure_sizes("files", files, make_files_site, lambda n: [
                ("move", f"move a folder of {n} files",
                 lambda s, d: [zynedit, "--site", s, "--move", "docs", "--to", "archive/docs"]),
                ("copy", f"copy a site of {n + 1} files", lambda s, d: [zynedit, "--site", s, "--copy-site", d]),
            ], root, work, args.runs)
            met &= files_met
        if args.only in (None, "links"):
            cpu, links_met = measure_sizes("links", links, make_links_site, lambda n: [
                ("move", f"move a page of {n} links into sub/",
                 lambda s, d: [zynedit, "--site", s, "--move", "index.html", "--to", "sub/index.html"]),
                ("copy", f"copy the site of a page of {n} links",
                 lambda s, d: [zynedit, "--site", s, "--copy-site", d]),
                ("save-as", "save it as sub/i.html",
                 lambda s, d: [zynedit, os.path.join(s, "index.html"), "--save-as", os.path.join(s, "sub", "i.html")]),
                ("save", "save it as it is", lambda s, d: [zynedit, os.path.join(s, "index.html"), "--save"]),
            ], root, work, args.runs)
            met &= links_met
            met &= ratio_line(f"move / plain save, {links[1]} links", cpu["move", links[1]], cpu["save", links[1]],
                              MOVE_GOAL)
    print("load after:", subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip())
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
