"""What one run of a program costs, as the bench scripts measure it: its peak memory (GNU
time's max RSS) and its instructions (valgrind's callgrind, whose count does not depend on the
machine's load)."""
import re
import subprocess
import sys
import tempfile

GNU_TIME = "/usr/bin/time"


def peak_mib(argv):
    with tempfile.NamedTemporaryFile("r") as out:
        subprocess.run([GNU_TIME, "-f", "%M", "-o", out.name] + argv, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return float(out.read().strip().splitlines()[-1]) / 1024.0


def instructions(argv):
    proc = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    found = re.search(r"Collected\s*:\s*(\d+)", proc.stderr)
    if not found:
        sys.exit(f"no instruction count from valgrind for {' '.join(argv)}")
    return int(found.group(1))
