"""Runs Tamireso and the baseline side by side under the probe and prints a table of
medians and ratios. Runs are interleaved (program, baseline, program, ...) after a
warm-up, so a noisy machine moves both alike."""

import argparse
import collections
import contextlib
import json
import os
import shutil
import signal
import sqlite3
import statistics
import subprocess
import tempfile

PROGRAM = ["build/tamireso"]
BASELINE = ["build/bench/bench_baseline"]
PROBE = "build/bench/xprobe"
LAYOUT = "build/tools/print_layout"


Place = collections.namedtuple("Place", "x y width height centre_x centre_y")


def places():
    """Where each control sits in the window, from the layout tables; the baseline
    puts its labels and its button where Tamireso has them."""
    out = subprocess.run([LAYOUT], check=True, capture_output=True, text=True).stdout
    return {name: Place(*map(int, numbers)) for name, *numbers in (line.split() for line in out.splitlines())}


PLACES = places()


def centre(name):
    return f"{PLACES[name].centre_x},{PLACES[name].centre_y}"


TIMED_BUTTON = centre("Button1")     # "タイマーで"
TABLE_1 = centre("CheckBox1")        # "１のだん": it clears "ぜんぶのだん", so the drill has 9 questions
MULTIPLIER_0 = centre("CheckBox12")  # "×０もあり": with it, 10 questions, 20 steps
MESSAGE_LINE = PLACES["Label4"]      # shows "はじめますか？" once painted
MESSAGE = ["--message", f"{MESSAGE_LINE.x},{MESSAGE_LINE.y},{MESSAGE_LINE.width},{MESSAGE_LINE.height}"]
QUIZ_BUTTON = centre("QuizButton")  # "テスト"
DISPLAY_BOTTOM = max(PLACES[label].y + PLACES[label].height for label in ("Label1", "Label2", "Label3", "Label4"))


def probe(mode, options, command):
    out = subprocess.run([PROBE, mode, *MESSAGE, *options, "--", *command], check=True,
                         capture_output=True, text=True, timeout=400).stdout
    return json.loads(out)


def interleaved(runs, mode, options, program_args=(), baseline_args=()):
    probe(mode, options, PROGRAM + list(program_args))  # warm-up: caches, fonts
    probe(mode, options, BASELINE + list(baseline_args))
    program, baseline = [], []
    for _ in range(runs):
        program.append(probe(mode, options, PROGRAM + list(program_args)))
        baseline.append(probe(mode, options, BASELINE + list(baseline_args)))
    return program, baseline


def median(results, key):
    return statistics.median(r[key] for r in results)


def schedule(result, steps):
    """Error of each display change after the press against k × 1000 ms: the largest,
    the median (the constant part: how far behind the press each step reaches the
    screen), and the drift per step (least-squares slope of the error over k)."""
    changes = result["changes_ms"]
    if len(changes) != steps + 1:
        raise SystemExit(f"expected {steps + 1} display changes, saw {len(changes)}")
    errors = [changes[k] - k * 1000.0 for k in range(1, steps + 1)]
    ks = range(1, steps + 1)
    mean_k, mean_e = statistics.mean(ks), statistics.mean(errors)
    slope = sum((k - mean_k) * (e - mean_e) for k, e in zip(ks, errors)) / sum((k - mean_k) ** 2 for k in ks)
    return max(abs(e) for e in errors), statistics.median(errors), slope


def typing(runs, keys, start_keys="Return"):
    """A digit typed into "こたえ" in Tamireso's quiz window (or, after other start keys,
    into the page they reach) and into a bare QLineEdit in the baseline's second
    window, in alternation: each press to its first damage; and the time from the
    click that opens the window to its first paint."""
    options = ["--open", QUIZ_BUTTON, "--start-key", start_keys, "--key", "7", "--count", str(keys)]
    program, baseline = interleaved(runs, "typing", options, baseline_args=["--quiz"])
    def presses(results):
        times = [t for r in results for t in r["key_to_screen_ms"]]
        if any(t < 0 for t in times):
            raise SystemExit("a typed digit never reached the screen")
        return times
    return presses(program), presses(baseline), program, baseline


def grid_rows(args):
    """A digit typed into a cell of the ひゃくます grid (the test window, Tab to
    "ひゃくます", Return) against the baseline's QLineEdit, which the same keys leave as
    it is."""
    program_keys, baseline_keys, _, _ = typing(args.typing_runs, args.keys, "Tab,Tab,Return")
    p, b = statistics.median(program_keys), statistics.median(baseline_keys)
    return [
        row(f"digit typed into a ひゃくます cell, key to screen (median of {len(program_keys)})", p, b, "ms", 2),
        f"| the same, tamireso − baseline (goal: at most 1 ms) | {p - b:+.2f} ms | – | {'✔' if p - b <= 1.0 else '✘'} |",
        row("digit typed into a cell, 90th percentile", statistics.quantiles(program_keys, n=10)[-1],
            statistics.quantiles(baseline_keys, n=10)[-1], "ms", 2),
    ]


def row(name, program, baseline, unit, digits=1):
    ratio = f"{program / baseline:.2f}" if baseline else "–"
    return f"| {name} | {program:.{digits}f} {unit} | {baseline:.{digits}f} {unit} | {ratio} |"


def typing_rows(args):
    program_keys, baseline_keys, program, baseline = typing(args.typing_runs, args.keys)
    p, b = statistics.median(program_keys), statistics.median(baseline_keys)
    count = len(program_keys)
    return [
        row(f"digit typed into こたえ, key to screen (median of {count})", p, b, "ms", 2),
        f"| the same, tamireso − baseline (goal: at most 1 ms) | {p - b:+.2f} ms | – | {'✔' if p - b <= 1.0 else '✘'} |",
        row("digit typed, 90th percentile", statistics.quantiles(program_keys, n=10)[-1],
            statistics.quantiles(baseline_keys, n=10)[-1], "ms", 2),
        row("テスト window, click to first paint (median)", median(program, "open_first_paint_ms"),
            median(baseline, "open_first_paint_ms"), "ms"),
    ]


def answering(runs, answers):
    """Answers typed into the test window with the record on (a file in a private folder
    on this disk, each answer committed) and off (a place that cannot be created, so no
    answer reaches a disk), in alternation: the digit, Return to the answer marked, and
    Return to the next question, each to its first damage."""
    folder = tempfile.mkdtemp(prefix="record-bench-", dir="build")
    try:
        record_on = ["--record", os.path.join(folder, "record.sqlite")]
        record_off = ["--record", "/dev/null/record.sqlite"]
        # "0" is wrong for every fact of ぜんぶのだん: each answer waits for its Return,
        # never going on by itself as a right one does.
        options = ["--open", QUIZ_BUTTON, "--start-key", "Return", "--key", "0", "--submit-key", "Return",
                   "--count", str(answers)]
        probe("typing", options, PROGRAM + record_on)  # warm-up
        on, off = [], []
        for _ in range(runs):
            on.append(probe("typing", options, PROGRAM + record_on))
            off.append(probe("typing", options, PROGRAM + record_off))
        # The record was on indeed: every answer of every run with it is in the file.
        with contextlib.closing(sqlite3.connect(os.path.join(folder, "record.sqlite"))) as record:
            rows = record.execute("SELECT count(*) FROM answer").fetchone()[0]
        if rows != (runs + 1) * answers:
            raise SystemExit(f"the record holds {rows} answers, not {(runs + 1) * answers}")
    finally:
        shutil.rmtree(folder)
    def times(results, key):
        values = [t for r in results for t in r[key]]
        if any(t < 0 for t in values):
            raise SystemExit(f"a press never reached the screen ({key})")
        return values
    return {key: (times(on, key), times(off, key))
            for key in ("key_to_screen_ms", "submit_to_screen_ms", "next_to_screen_ms")}


def answering_rows(args):
    figures = answering(args.answering_runs, args.keys)
    lines = ["| figure | record on | record off | on − off |", "|---|---|---|---|"]
    for key, name in (("key_to_screen_ms", "digit typed, key to screen"),
                      ("submit_to_screen_ms", "Return, key to the answer marked"),
                      ("next_to_screen_ms", "Return, key to the next question")):
        on, off = figures[key]
        p, b = statistics.median(on), statistics.median(off)
        verdict = "✔" if p - b <= 1.0 else "✘"
        lines.append(f"| {name} (median of {len(on)}) | {p:.2f} ms | {b:.2f} ms | {p - b:+.2f} ms {verdict} |")
    return lines


@contextlib.contextmanager
def stalled_class_server(folder):
    """A private PostgreSQL on a Unix socket in `folder`, every process of it stopped
    with SIGSTOP once it runs: a server that takes connections and never answers, the
    worst a class's network can do to the sync. Yields the class-server address."""
    versions = sorted(os.listdir("/usr/lib/postgresql"), key=int)
    bin_folder = f"/usr/lib/postgresql/{versions[-1]}/bin"
    data = os.path.join(folder, "data")
    # PostgreSQL will not run as root: there it runs as nobody, in a folder nobody owns.
    as_server = ["runuser", "-u", "nobody", "--"] if os.geteuid() == 0 else []
    if os.geteuid() == 0:
        shutil.chown(folder, "nobody")
    subprocess.run(as_server + [f"{bin_folder}/initdb", "-D", data, "-U", "postgres", "-A", "trust",
                                "--no-sync"], check=True, capture_output=True)
    subprocess.run(as_server + [f"{bin_folder}/pg_ctl", "-D", data, "-w", "-l", os.path.join(folder, "log"),
                                "-o", f"-k {folder} -c listen_addresses=''", "start"],
                   check=True, capture_output=True)
    with open(os.path.join(data, "postmaster.pid")) as pid_file:
        postmaster = int(pid_file.readline())
    children = subprocess.run(["ps", "-o", "pid=", "--ppid", str(postmaster)], capture_output=True,
                              text=True).stdout.split()
    server = [postmaster] + [int(pid) for pid in children]
    for pid in server:
        os.kill(pid, signal.SIGSTOP)
    try:
        yield f"postgresql://postgres@/postgres?host={folder}&connect_timeout=10"
    finally:
        for pid in server:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGCONT)
        subprocess.run(as_server + [f"{bin_folder}/pg_ctl", "-D", data, "-m", "immediate", "stop"],
                       capture_output=True)


def class_answering_rows(args):
    """Answers typed into the test window while the class sync sends to a stalled
    server, against no server at all, in alternation; the record on in both."""
    folder = tempfile.mkdtemp(prefix="class-bench-", dir="/tmp")
    os.chmod(folder, 0o755)  # the server's user must reach its folder inside
    server_folder = os.path.join(folder, "server")
    os.makedirs(server_folder)
    try:
        with stalled_class_server(server_folder) as address:
            record = ["--record", os.path.join(folder, "record.sqlite")]
            stalled = record + ["--class-server", address, "--class", "bench"]
            options = ["--open", QUIZ_BUTTON, "--start-key", "Return", "--key", "0", "--submit-key", "Return",
                       "--count", str(args.keys)]
            probe("typing", options, PROGRAM + stalled)  # warm-up
            runs = {"stalled": [], "none": []}
            for _ in range(args.answering_runs):
                runs["stalled"].append(probe("typing", options, PROGRAM + stalled))
                runs["none"].append(probe("typing", options, PROGRAM + record))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    lines = ["| figure | server stalled | no server | stalled − none |", "|---|---|---|---|"]
    for key, name in (("key_to_screen_ms", "digit typed, key to screen"),
                      ("submit_to_screen_ms", "Return, key to the answer marked"),
                      ("next_to_screen_ms", "Return, key to the next question")):
        stalled_times = [t for r in runs["stalled"] for t in r[key]]
        none_times = [t for r in runs["none"] for t in r[key]]
        if any(t < 0 for t in stalled_times + none_times):
            raise SystemExit(f"a press never reached the screen ({key})")
        p, b = statistics.median(stalled_times), statistics.median(none_times)
        verdict = "✔" if p - b <= 1.0 else "✘"
        lines.append(f"| {name} (median of {len(stalled_times)}) | {p:.2f} ms | {b:.2f} ms | {p - b:+.2f} ms {verdict} |")
    return lines


def windows_rows(args):
    """The first paint of the Windows build against the baseline built the same way, both
    under Wine from build-windows/ (Qt for Windows on their path, scripts/wine-run), in
    one run, with one Wine server kept up throughout so that neither pays its start."""
    global PROGRAM, BASELINE
    PROGRAM = ["scripts/wine-run", "build-windows/tamireso.exe"]
    BASELINE = ["scripts/wine-run", "build-windows/bench_baseline.exe"]
    os.environ.pop("QT_QPA_PLATFORM", None)  # Qt for Windows' own platform, not the host's
    prefix = os.environ.setdefault("TAMIRESO_WINEPREFIX", os.path.abspath("build-windows/wine-prefix"))
    # The server and Wine's services started here, their output nowhere: started by the
    # first probed program, they would keep the probe's pipes open.
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    subprocess.run(["scripts/wine-run", "cmd", "/c", "exit"], check=True, **quiet)  # the prefix made
    subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=prefix), check=True)
    server = subprocess.Popen(["wineserver", "-f", "-p"], env=dict(os.environ, WINEPREFIX=prefix), **quiet)
    subprocess.run(["scripts/wine-run", "cmd", "/c", "exit"], check=True, **quiet)
    try:
        program, baseline = interleaved(args.runs, "startup", ["--idle", "0"])
    finally:
        # Ends Wine's services with the server, which a signal to the server alone leaves.
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix), check=False)
        server.wait()
    return ["| figure, under Wine | tamireso | baseline | ratio |", "|---|---|---|---|",
            row("start-up to first paint (median)", median(program, "first_paint_ms"),
                median(baseline, "first_paint_ms"), "ms"),
            f"machine: {os.cpu_count()} cores; medians of {args.runs} runs each, interleaved"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--idle-runs", type=int, default=3)
    parser.add_argument("--drill-runs", type=int, default=5)
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--typing-runs", type=int, default=7)
    parser.add_argument("--keys", type=int, default=20)
    parser.add_argument("--typing-only", action="store_true", help="only the quiz window's figures")
    parser.add_argument("--grid-only", action="store_true", help="only the ひゃくます grid's figures")
    parser.add_argument("--answering-runs", type=int, default=7)
    parser.add_argument("--record-only", action="store_true",
                        help="only answering with the record on against off")
    parser.add_argument("--class-only", action="store_true",
                        help="only answering with the class sync stalled on its server against no server")
    parser.add_argument("--windows", action="store_true",
                        help="only the first paint, of the Windows build and its baseline under Wine")
    args = parser.parse_args()

    if args.windows:
        print("\n".join(windows_rows(args)))
        return

    if args.class_only:
        print("\n".join(class_answering_rows(args)))
        return

    if args.record_only:
        print("\n".join(answering_rows(args)))
        return

    if args.grid_only:
        print("\n".join(["| figure | tamireso | baseline | ratio |", "|---|---|---|---|"] + grid_rows(args)))
        return

    if args.typing_only:
        print("\n".join(["| figure | tamireso | baseline | ratio |", "|---|---|---|---|"] + typing_rows(args)))
        return

    lines = ["| figure | tamireso | baseline | ratio |", "|---|---|---|---|"]
    program, baseline = interleaved(args.runs, "startup", ["--idle", "0"])
    lines.append(row("start-up to first paint (median)", median(program, "first_paint_ms"),
                     median(baseline, "first_paint_ms"), "ms"))
    lines.append(row("CPU time, start and first second shown (median)", median(program, "startup_cpu_ms"),
                     median(baseline, "startup_cpu_ms"), "ms"))
    lines.append(row("RSS once shown", median(program, "rss_kb") / 1024, median(baseline, "rss_kb") / 1024, "MiB"))
    lines.append(row("PSS once shown", median(program, "pss_kb") / 1024, median(baseline, "pss_kb") / 1024, "MiB"))

    program, baseline = interleaved(args.idle_runs, "startup", ["--idle", "10"])
    lines.append(row("idle CPU over 10 s", median(program, "idle_cpu_ms"), median(baseline, "idle_cpu_ms"), "ms"))
    lines.append(row("idle wake-ups over 10 s", median(program, "idle_wakeups"),
                     median(baseline, "idle_wakeups"), "", 0))

    drills = [(10, ["--click", TABLE_1, "--click", MULTIPLIER_0], ["--ticks", "10"])]
    if args.full:
        drills.append((81, [], ["--ticks", "81"]))
    for questions, program_clicks, baseline_args in drills:
        steps = 2 * questions
        options = ["--steps", str(steps), "--display-bottom", str(DISPLAY_BOTTOM)]
        press = ["--press", TIMED_BUTTON]
        program, baseline = [], []
        for _ in range(args.drill_runs if questions == 10 else 1):
            program.append(probe("drill", options + program_clicks + press, PROGRAM))
            baseline.append(probe("drill", options + press, BASELINE + baseline_args))
        p_err = [schedule(r, steps) for r in program]
        b_err = [schedule(r, steps) for r in baseline]
        label = f"{questions}-question timed drill, 1 s pause"
        lines.append(row(f"{label}: CPU per step", statistics.median(r["cpu_ms"] for r in program) / steps,
                         statistics.median(r["cpu_ms"] for r in baseline) / steps, "ms", 2))
        lines.append(row(f"{label}: median error of a step", statistics.median(e[1] for e in p_err),
                         statistics.median(e[1] for e in b_err), "ms", 2))
        lines.append(row(f"{label}: max \\|error\\| of a step", statistics.median(e[0] for e in p_err),
                         statistics.median(e[0] for e in b_err), "ms", 2))
        lines.append(row(f"{label}: drift per step", statistics.median(e[2] for e in p_err),
                         statistics.median(e[2] for e in b_err), "ms", 3))

    lines.extend(typing_rows(args))
    lines.extend(grid_rows(args))
    lines.append("")
    lines.extend(answering_rows(args))

    print(f"machine: {os.cpu_count()} cores; medians of {args.runs} start-up, {args.idle_runs} idle and "
          f"{args.drill_runs} drill runs of each, interleaved after a warm-up")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
