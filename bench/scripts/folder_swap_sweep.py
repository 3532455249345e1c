#!/usr/bin/env python3
"""How many site runs reach outside the site when a folder of it is swapped for a symbolic link
before the run first holds it.

A site and a tree beside it ("outside") hold files of the same names, those outside marked
OUTSIDE:

  index.html  a/p1.html (links a/s.css, a/img/x.png, other/o1.html)  a/s.css  a/img/x.png
  a/feed.rss  a/news.xml (a feed its first bytes tell)  other/o1.html (links a/p1.html)

For a move (zynedit --site SITE --move a --to b/c) and a copy (zynedit --site SITE --copy-site
DEST), and for each of the folders a (what moves), a/img (one below it) and other (a folder whose
page links into it), the folder is swapped for a link to the same folder outside just before
the Nth call of the program that names it (tests/tools/standin/swapped_folder.cpp, preloaded),
for N = 1, 2, ... until the run makes no Nth such call (or --calls). Each run starts from fresh
trees. A run is counted when it

  opened     opened a descriptor of a file or folder outside the site
  linked     gave a file outside a second name (its link count is above 1 afterwards, or the
             stand-in saw the name given, though the run took it away again)
  bytes      left outside bytes in the site or the copy
  claimed    stopped saying "nothing outside the site was read or touched" after it opened one

and the totals are printed, with the runs that reached outside listed (--list).

Usage: bench/scripts/folder_swap_sweep.py ZYNEDIT STANDIN [--calls N] [--list] [--no-feed]
  --no-feed  the site without its feed (the feed's kind is read apart from the run's reads)
  STANDIN: the built stand-in (build/tests/libzyn_swapped_folder.so), or its source, which is
  then built here with g++.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from site_run_cost import HEAD, TAIL, put  # noqa: E402

CLAIM = "nothing outside the site was read or touched"


def make_trees(top, feed=True):
    for tree in ("site", "outside"):
        mark = "inside" if tree == "site" else "OUTSIDE"
        root = os.path.join(top, tree)
        put(os.path.join(root, "index.html"), HEAD + f'<a href="a/p1.html">{mark}</a>\n' + TAIL)
        put(os.path.join(root, "a/p1.html"),
            HEAD + '<link rel="stylesheet" href="s.css">\n<img src="img/x.png">\n'
            f'<a href="../other/o1.html">{mark}</a>\n' + TAIL)
        put(os.path.join(root, "a/s.css"), f"body {{ background: url(img/x.png) }} /* {mark} */\n")
        put(os.path.join(root, "a/img/x.png"), f"PNG {mark}")
        if feed:
            put(os.path.join(root, "a/feed.rss"),
                '<?xml version="1.0" encoding="UTF-8"?>\n<rss version="2.0"><channel><title>'
                f"{mark}</title><link>../other/o1.html</link></channel></rss>\n")
            put(os.path.join(root, "a/news.xml"),
                '<?xml version="1.0"?>\n<rss version="2.0"><channel><title>'
                f"{mark}</title><link>p1.html</link></channel></rss>\n")
        put(os.path.join(root, "other/o1.html"), HEAD + f'<a href="../a/p1.html">{mark}</a>\n' + TAIL)


def files_under(root):
    for folder, folders, files in os.walk(root):
        for name in files + [f for f in folders if os.path.islink(os.path.join(folder, f))]:
            yield os.path.join(folder, name)


def holds_outside_bytes(root):
    for path in files_under(root):
        if os.path.islink(path) or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            if b"OUTSIDE" in f.read():
                return True
    return False


def linked_outside(root):
    for path in files_under(root):
        st = os.lstat(path)
        if not os.path.islink(path) and st.st_nlink > 1:
            return True
    return False


def standin_library(given, scratch):
    if given.endswith(".so"):
        return given
    library = os.path.join(scratch, "libswapped_folder.so")
    subprocess.run(["g++", "-std=c++20", "-O1", "-shared", "-fPIC", "-o", library, given, "-ldl"], check=True)
    return library


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("zynedit")
    parser.add_argument("standin")
    parser.add_argument("--calls", type=int, default=400, help="the most calls swapped at, for each folder")
    parser.add_argument("--list", action="store_true", help="list each run that reached outside")
    parser.add_argument("--no-feed", action="store_true", help="a site without the feeds a/feed.rss and a/news.xml")
    args = parser.parse_args()
    zynedit = os.path.abspath(args.zynedit)
    scratch = tempfile.mkdtemp(prefix="folder_swap_sweep_")
    try:
        library = standin_library(os.path.abspath(args.standin), scratch)
        totals = {}
        listed = []
        for op in ("move", "copy"):
            for folder in ("a", "a/img", "other"):
                runs = opened = linked = stray = claimed = 0
                for call in range(1, args.calls + 1):
                    top = os.path.join(scratch, "t")
                    shutil.rmtree(top, ignore_errors=True)
                    os.makedirs(top)
                    make_trees(top, not args.no_feed)
                    site, outside, copy = (os.path.join(top, n) for n in ("site", "outside", "copy"))
                    log, done = os.path.join(top, "opened.log"), os.path.join(top, "swapped")
                    line = [zynedit, "--site", site] + (["--move", "a", "--to", "b/c"] if op == "move"
                                                        else ["--copy-site", copy])
                    env = dict(os.environ, LD_PRELOAD=library, ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0",
                               ZYN_SWAPPED_FOLDER=os.path.join(site, folder), ZYN_SWAP_AT_CALL=str(call),
                               ZYN_SWAP_LINK_TO=os.path.join(outside, folder), ZYN_SWAP_DONE=done,
                               ZYN_OUTSIDE=outside, ZYN_OPEN_LOG=log)
                    result = subprocess.run(line, env=env, cwd=top, capture_output=True, text=True, errors="replace")
                    if not os.path.exists(done):
                        break
                    runs += 1
                    reached = []
                    logged = open(log, encoding="utf-8", errors="replace").read().splitlines() \
                        if os.path.exists(log) else []
                    if any(not entry.startswith("second name: ") for entry in logged):
                        opened += 1
                        reached.append("opened")
                        if result.returncode != 0 and CLAIM in result.stdout + result.stderr:
                            claimed += 1
                            reached.append("claimed")
                    if linked_outside(outside) or any(entry.startswith("second name: ") for entry in logged):
                        linked += 1
                        reached.append("linked")
                    if holds_outside_bytes(site) or (os.path.exists(copy) and holds_outside_bytes(copy)):
                        stray += 1
                        reached.append("bytes")
                    if reached:
                        listed.append(f"  {op}, '{folder}' swapped at call {call}: {', '.join(reached)} "
                                      f"(exit {result.returncode})")
                totals[(op, folder)] = (runs, opened, linked, stray, claimed)
        print(f"{'run':6} {'folder':8} {'runs':>5} {'opened':>7} {'linked':>7} {'bytes':>6} {'claimed':>8}")
        sums = [0] * 5
        for (op, folder), row in totals.items():
            print(f"{op:6} {folder:8} " + " ".join(f"{v:>{w}}" for v, w in zip(row, (5, 7, 7, 6, 8))))
            sums = [a + b for a, b in zip(sums, row)]
        print(f"{'all':15} " + " ".join(f"{v:>{w}}" for v, w in zip(sums, (5, 7, 7, 6, 8))))
        reaching = sum(1 for entry in listed if "opened" in entry or "linked" in entry)
        print(f"runs that opened an outside file or gave one a second name: {reaching} of {sums[0]}")
        if args.list:
            print("\n".join(listed))
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
