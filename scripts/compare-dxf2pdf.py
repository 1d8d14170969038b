#!/usr/bin/env python3
"""Whole-process PDF export set against LibreCAD's DXF-to-PDF run ("librecad dxf2pdf -a") on the
same drawings of lines and circles, 10 000 to 200 000 figures.

Our side opens a project whose first floor-plan page holds the figures and exports that page the
way File > Export does (bench/wholeprocess); the other side prints the same figures, written as a
DXF file, to PDF. Runs alternate one of ours, one of theirs, after a warm-up of each; each run's
CPU time (user + system) and peak memory come from the kernel's accounting of that process. The
ratio is ours / theirs, taken run by run and given as the median. A one-figure drawing gives
each side's fixed cost of starting, opening and writing, and the net ratio leaves it out.

Usage: compare-dxf2pdf.py [BUILD_DIR] [RUNS]      (BUILD_DIR: a benchmark build, build/bench)
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [1, 10000, 50000, 100000, 200000]


def run(command, env):
    """CPU seconds, peak resident kilobytes and wall seconds of one process run to its end."""
    start = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit("failed (%d): %s\n%s" % (child.returncode, " ".join(command), err))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, wall


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/bench"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    tools = os.path.join(build, "bench", "wholeprocess")
    make_plan = os.path.join(tools, "kelvane_make_plan")
    export_plan = os.path.join(tools, "kelvane_export_plan")
    for program in (make_plan, export_plan):
        if not os.access(program, os.X_OK):
            sys.exit("%s is missing: build with -DKELVANE_BENCH=ON (make bench)" % program)
    librecad = shutil.which("librecad")
    if not librecad:
        sys.exit("librecad is not installed (make bench installs it)")

    work = tempfile.mkdtemp(prefix="kelvane-dxf2pdf-")
    try:
        env = dict(os.environ)
        # Neither program may touch the user's settings; both draw offscreen.
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                     "XDG_RUNTIME_DIR"):
            env[name] = os.path.join(work, name.lower())
            os.makedirs(env[name], mode=0o700, exist_ok=True)
        env["QT_QPA_PLATFORM"] = "offscreen"
        with open("/proc/loadavg") as f:
            print("load average before: %s" % " ".join(f.read().split()[:3]))
        print("%d runs of each after one warm-up; CPU = user + system seconds" % runs)
        print("%8s %10s %10s %7s %9s %9s %9s %9s %9s %9s" % (
            "figures", "ours_cpu", "peer_cpu", "ratio", "ours_wall", "peer_wall",
            "ours_MB", "peer_MB", "ours_pdf", "peer_pdf"))
        results = {}
        for n in SIZES:
            project = os.path.join(work, "plan%d.vdf" % n)
            dxf = os.path.join(work, "plan%d.dxf" % n)
            subprocess.run([make_plan, str(n), project, dxf], env=env, check=True)
            ours_out = os.path.join(work, "ours%d" % n)
            os.makedirs(ours_out, exist_ok=True)
            # LibreCAD 2.2 reads "-o" without a value (the name would be taken for a drawing):
            # its PDF goes into a folder, named after the drawing.
            peer_out = os.path.join(work, "peer%d" % n)
            os.makedirs(peer_out, exist_ok=True)
            peer_pdf = os.path.join(peer_out, "plan%d.pdf" % n)
            ours = [export_plan, project, ours_out]
            peer = [librecad, "dxf2pdf", "-a", "-t", peer_out, dxf]
            run(ours, env)
            run(peer, env)
            a, b = [], []
            for _ in range(runs):
                a.append(run(ours, env))
                b.append(run(peer, env))
            ratio = statistics.median(x[0] / y[0] for x, y in zip(a, b))
            ours_pdf = [os.path.join(ours_out, f) for f in os.listdir(ours_out)
                        if f.lower().endswith(".pdf")]
            med = lambda rows, i: statistics.median(r[i] for r in rows)
            results[n] = (med(a, 0), med(b, 0))
            print("%8d %10.3f %10.3f %7.3f %9.3f %9.3f %9.1f %9.1f %9d %9d" % (
                n, med(a, 0), med(b, 0), ratio, med(a, 2), med(b, 2),
                max(r[1] for r in a) / 1024, max(r[1] for r in b) / 1024,
                os.path.getsize(ours_pdf[0]) if ours_pdf else 0,
                os.path.getsize(peer_pdf)))
        base = results[SIZES[0]]
        print("net of each side's fixed cost (the %d-figure run):" % SIZES[0])
        for n in SIZES[1:]:
            ours, peer = results[n][0] - base[0], results[n][1] - base[1]
            print("%8d ours %.3f s  peer %.3f s  ratio %.3f" % (
                n, ours, peer, ours / peer if peer > 0 else float("nan")))
        with open("/proc/loadavg") as f:
            print("load average after: %s" % " ".join(f.read().split()[:3]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
