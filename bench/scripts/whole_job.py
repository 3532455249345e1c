#!/usr/bin/env python3
"""The whole job side by side: zynedit against xmllint on the same page.

Each pair runs alternately, N times; the medians of wall time, CPU time (user + system)
and peak memory (max RSS) are printed with the ratios the goals are stated in:

  open and save      zynedit PAGE --save-as OUT   against  xmllint --html --output OUT PAGE
  edit and save      zynedit PAGE --select T --bold --save-as OUT  against the open and save
  opening scales     zynedit BIG against zynedit SMALL (no save)

With --every-page, every page of the test pages (and a page of 104 bytes) is opened and saved
against xmllint instead, each copied beside the outputs first, and the wall, CPU and peak
memory ratios are printed a line a page. Each page is then edited and saved too (a word from
the middle of its shown text made bold) against its own open and save, wall and CPU. With
--rounds R the whole pass is made R times, one round after another, and each page's lowest and
highest ratios are printed against the goals: on the three large pages wall and CPU at most 0.5
of xmllint's and memory at most its own, on every other page CPU at most 0.8 and wall and memory
at most 0.9; edit and save at most 1.1 of open and save.

Usage: bench/scripts/whole_job.py ZYNEDIT [--runs N] [--testdata DIR] [--every-page [--rounds R]]
"""
import argparse
import html.parser
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


GNU_TIME = "/usr/bin/time"


def run_once(argv):
    """Wall and CPU seconds and peak memory (MiB) of one run.

    The peak is taken by GNU time, which starts the program from its own small process: a
    child forked from this interpreter would count the interpreter's pages as its own until
    it starts the program, a floor of about 15 MiB under every figure."""
    with tempfile.NamedTemporaryFile("r") as peak:
        launch = [GNU_TIME, "-f", "%M", "-o", peak.name] + argv if os.access(GNU_TIME, os.X_OK) else argv
        start = time.perf_counter()
        proc = subprocess.Popen(launch, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        code = os.waitstatus_to_exitcode(status)
        # xmllint reports the page's HTML errors with status 1 and still writes the output.
        if code != 0 and not (argv[0].endswith("xmllint") and code == 1):
            sys.exit(f"failed: {' '.join(argv)}")
        text = peak.read().strip().splitlines()
        rss = float(text[-1]) / 1024.0 if launch is not argv and text else usage.ru_maxrss / 1024.0
    return wall, usage.ru_utime + usage.ru_stime, rss


def compare(label, commands, runs):
    """commands: {name: argv}; runs them alternately; prints medians; answers {name: medians}."""
    samples = {name: [] for name in commands}
    for _ in range(runs):
        for name, argv in commands.items():
            samples[name].append(run_once(argv))
    result = {}
    print(f"\n{label} (medians of {runs} runs)")
    for name, values in samples.items():
        wall = statistics.median(v[0] for v in values)
        cpu = statistics.median(v[1] for v in values)
        rss = statistics.median(v[2] for v in values)
        result[name] = (wall, cpu, rss)
        print(f"  {name:<28} wall {wall:7.3f} s   cpu {cpu:7.3f} s   max RSS {rss:7.1f} MiB")
    return result


# Wall, CPU and memory against xmllint's.
LARGE_GOAL = (0.5, 0.5, 1.0)
SMALL_GOAL = (0.9, 0.8, 0.9)
EDIT_GOAL = 1.1
LARGE_PAGES = ("nodejs-api-all.html", "python3.11-contents.html", "python3.11-genindex-all.html")
SMALL_PAGE = "<html><head><title>t</title></head><body><p>small page</p></body></html>\n".ljust(103) + "\n"


class ShownWords(html.parser.HTMLParser):
    """The words of a page's BODY as a reader sees them (not SCRIPT, STYLE or TITLE)."""

    HIDDEN = {"script", "style", "title", "head", "textarea", "noscript"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.hidden = 0
        self.words = []

    def handle_starttag(self, tag, attrs):
        if tag in self.HIDDEN:
            self.hidden += 1

    def handle_endtag(self, tag):
        if tag in self.HIDDEN and self.hidden > 0:
            self.hidden -= 1

    def handle_data(self, data):
        if not self.hidden:
            # Four letters at most: a run of kanji and kana is one "word" for \w.
            self.words += [w[:4] for w in re.findall(r"[^\W\d_]{4,}", data)]


def edit_words(page):
    """Words to select on the page, the one in the middle of its text first."""
    with open(page, "rb") as f:
        data = f.read()
    text = None
    for charset in ("utf-8", "shift_jis", "euc-jp", "cp1252"):
        try:
            text = data.decode(charset)
            break
        except UnicodeDecodeError:
            continue
    parser = ShownWords()
    parser.feed(text or data.decode("latin-1"))
    words = parser.words
    middle = len(words) // 2
    return [words[i] for i in sorted(range(len(words)), key=lambda i: abs(i - middle))][:20]


def edit_command(zynedit, page, out):
    """An edit and save the page takes: its first word (nearest the middle) that zynedit
    selects and makes bold; None when none does."""
    for word in edit_words(page):
        argv = [zynedit, page, "--select", word, "--bold", "--save-as", out]
        if subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return argv
    return None


def every_page(zynedit, xmllint, pages, runs, rounds):
    """Open and save of each page against xmllint's, alternated; a line of ratios a page and
    round, then each page's worst round against its goals."""
    names = sorted(f for f in os.listdir(pages) if f.endswith((".html", ".htm")))
    saves = {}  # page: [(wall, cpu, mem) ratios of each round]
    edits = {}  # page: [(word, wall, cpu) of each round], or None when no word is selected
    with tempfile.TemporaryDirectory() as work:
        sources = [(name, os.path.join(pages, name)) for name in names]
        tiny = os.path.join(work, "source-104-bytes.html")
        with open(tiny, "w") as f:
            f.write(SMALL_PAGE)
        sources.append(("(104-byte page)", tiny))
        out_zyn = os.path.join(work, "zyn.html")
        out_xml = os.path.join(work, "xml.html")
        for round_no in range(1, rounds + 1):
            print(f"\nround {round_no} of {rounds} (load {os.getloadavg()[0]:.1f})")
            print(f"{'page':34} {'bytes':>9} {'wall z/x':>8} {'cpu z/x':>8} {'MiB z':>6} {'MiB x':>6} "
                  f"{'mem z/x':>7} {'wall e/s':>8} {'cpu e/s':>8}")
            for name, source in sources:
                # Beside the outputs, so that saving does not move the page to another folder.
                page = os.path.join(work, "page.html")
                shutil.copyfile(source, page)
                zs, xs = [], []
                for _ in range(runs):
                    zs.append(run_once([zynedit, page, "--save-as", out_zyn]))
                    xs.append(run_once([xmllint, "--html", "--output", out_xml, page]))
                med = lambda samples, i: statistics.median(v[i] for v in samples)
                ratios = (med(zs, 0) / med(xs, 0), med(zs, 1) / max(med(xs, 1), 1e-6), med(zs, 2) / med(xs, 2))
                saves.setdefault(name, []).append(ratios)
                line = (f"{name[:34]:34} {os.path.getsize(page):9d} {ratios[0]:8.2f} {ratios[1]:8.2f} "
                        f"{med(zs, 2):6.1f} {med(xs, 2):6.1f} {ratios[2]:7.2f}")
                # The edit and save against the open and save of the same page, alternated.
                edit = edit_command(zynedit, page, out_zyn)
                if edit is None:
                    edits[name] = None
                    print(line + "  (no word zynedit selects and makes bold)")
                    continue
                es, ps = [], []
                for _ in range(runs):
                    ps.append(run_once([zynedit, page, "--save-as", out_zyn]))
                    es.append(run_once(edit))
                result = (edit[3], med(es, 0) / med(ps, 0), med(es, 1) / max(med(ps, 1), 1e-6))
                if edits.get(name, []) is not None:
                    edits.setdefault(name, []).append(result)
                print(line + f" {result[1]:8.2f} {result[2]:8.2f}")

    print(f"\neach page's ratios over {rounds} rounds (lowest-highest; medians of {runs} runs a round)")
    print("goals: open and save against xmllint, wall/CPU/memory: 0.5/0.5/1 on the three large pages, "
          f"0.9/0.8/0.9 on every other page; edit and save against open and save: {EDIT_GOAL}")
    print(f"{'page':34} {'wall z/x':>11} {'cpu z/x':>11} {'mem z/x':>11} {'goal':>11} {'wall e/s':>11} "
          f"{'cpu e/s':>11} {'over':>5}")
    span = lambda values: f"{min(values):.2f}-{max(values):.2f}"
    over = []
    for name, rows in saves.items():
        goal = LARGE_GOAL if name in LARGE_PAGES else SMALL_GOAL
        # A round is over when any of its ratios is over its goal.
        missed = sum(1 for r in rows if any(ratio > limit for ratio, limit in zip(r, goal)))
        edit_rows = edits.get(name)
        if edit_rows:
            missed_edits = sum(1 for _, wall, cpu in edit_rows if max(wall, cpu) > EDIT_GOAL)
            edit_text = f"{span([r[1] for r in edit_rows]):>11} {span([r[2] for r in edit_rows]):>11}"
        else:
            missed_edits = len(rows)
            edit_text = f"{'(no edit)':>23}"
        if missed or missed_edits:
            over.append(f"{name} ({missed + missed_edits} of {2 * len(rows)})")
        print(f"{name[:34]:34} {span([r[0] for r in rows]):>11} {span([r[1] for r in rows]):>11} "
              f"{span([r[2] for r in rows]):>11} {'/'.join(f'{g:g}' for g in goal):>11} {edit_text} {missed + missed_edits:5d}")
    print(f"\npages with a round over a goal: {', '.join(over) if over else 'none'}")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zynedit")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--every-page", action="store_true")
    parser.add_argument("--rounds", type=int, default=1)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--testdata", default=os.path.join(here, "..", "..", "..", "shared", "testdata"))
    args = parser.parse_args()

    pages = os.path.join(args.testdata, "pages")
    big = os.path.join(pages, "nodejs-api-all.html")
    small = os.path.join(pages, "python3.11-contents.html")
    xmllint = shutil.which("xmllint")
    if not os.path.exists(big) or not os.path.exists(small):
        print(f"the test pages are not in {pages}: nothing measured")
        return 0
    if not xmllint:
        print("xmllint is not installed: nothing measured")
        return 0

    if args.every_page:
        return every_page(args.zynedit, xmllint, pages, args.runs, args.rounds)

    with tempfile.TemporaryDirectory() as work:
        out_zyn = os.path.join(work, "zyn.html")
        out_xml = os.path.join(work, "xml.html")
        # The page is copied beside the outputs, so that saving does not move it to another folder.
        page = os.path.join(work, "page.html")
        shutil.copyfile(big, page)
        save = compare("open and save", {
            "zynedit --save-as": [args.zynedit, page, "--save-as", out_zyn],
            "xmllint --html --output": [xmllint, "--html", "--output", out_xml, page],
            "xmllint --html --noout": [xmllint, "--html", "--noout", page],
        }, args.runs)
        edit = compare("edit and save", {
            "zynedit --save-as": [args.zynedit, page, "--save-as", out_zyn],
            "zynedit --select --bold": [args.zynedit, page, "--select", "Stability", "--bold", "--save-as", out_zyn],
        }, args.runs)
        scale = compare("opening", {
            "zynedit 5.85 MB page": [args.zynedit, big],
            "zynedit 2.57 MB page": [args.zynedit, small],
        }, args.runs)

    z, x = save["zynedit --save-as"], save["xmllint --html --output"]
    print("\nratios (goal)")
    print(f"  open and save / xmllint --output: wall {z[0] / x[0]:.2f}  cpu {z[1] / x[1]:.2f}  (<= 1)")
    print(f"  peak memory / xmllint's:          {z[2] / x[2]:.2f}  (<= 1)")
    e, p = edit["zynedit --select --bold"], edit["zynedit --save-as"]
    print(f"  edit and save / open and save:    wall {e[0] / p[0]:.2f}  cpu {e[1] / p[1]:.2f}  (<= 1.1)")
    b, s = scale["zynedit 5.85 MB page"], scale["zynedit 2.57 MB page"]
    print(f"  5.85 MB page / 2.57 MB page:      wall {b[0] / s[0]:.2f}  cpu {b[1] / s[1]:.2f}  (<= 2.6)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
