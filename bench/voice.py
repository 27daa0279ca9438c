"""The voice's figures: what it costs when off and on, how soon each recitation is
heard after it appears (against a warm spd-say of the same text), and the timed
drill's schedule with the voice on and off, and with the clips rendering meanwhile
(--rendering-only: that alone).

Run by bench/run --voice, under a private Xvfb and a private sound server."""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(__file__))
import audio  # noqa: E402
import report  # noqa: E402

TOGGLE = report.centre("VoiceToggle")  # "こえでよむ"
STEP_BUTTON = report.centre("Button3")  # "ひとつずつ"
DISPLAY = ["--display-bottom", str(report.DISPLAY_BOTTOM)]
WARM_UP_S = "15"  # speech-dispatcher and its voice module start on the first use: seconds when busy


def recitation_table():
    """(a, b) → (cue, recitation), read from the program's own table."""
    source = open(os.path.join(os.path.dirname(__file__), "..", "drill", "recitation_table.cpp"),
                  encoding="utf-8").read()
    cues_block = source[source.index("kCues"):source.index("struct ProductReading")]
    cues = re.findall(r'u"([^"]+)"', cues_block)
    readings = dict((int(p), r) for p, r in re.findall(r'\{(\d+), u"([^"]+)"\}', source))
    return {(a, b): (cues[a * 10 + b], cues[a * 10 + b] + "\u3000" + readings[a * b])
            for a in range(10) for b in range(10)}


class StreamingRecorder:
    """parec of the null sink, read as it comes, so that each sample has a time on
    CLOCK_MONOTONIC: the earliest arrival of a chunk, less its length, bounds when
    its first sample was recorded."""

    def __init__(self):
        self.proc = subprocess.Popen(["parec", "-d", "tamireso.monitor", "--raw", "--format=s16le",
                                      f"--rate={audio.RATE}", "--channels=1", "--latency-msec=5"],
                                     stdout=subprocess.PIPE, bufsize=0)
        self.data = bytearray()
        self.offset_ms = float("inf")  # monotonic ms of sample 0
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while True:
            chunk = self.proc.stdout.read(640)
            if not chunk:
                return
            now = time.monotonic() * 1000
            self.data += chunk
            self.offset_ms = min(self.offset_ms, now - len(self.data) / 2 / audio.RATE * 1000)

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.thread.join()

    def sound_starts(self):
        """Monotonic ms of the start of each stretch of sound."""
        with tempfile.NamedTemporaryFile(suffix=".raw") as raw:
            raw.write(bytes(self.data))
            raw.flush()
            return [s for s, _ in audio.sound_segments(raw.name, self.offset_ms)]


def first_after(starts, at, within=1000):
    later = [s - at for s in starts if at <= s < at + within]
    return later[0] if later else None


def spd_say_onsets(texts):
    """Onset of a warm spd-say of each text, from its start."""
    subprocess.run(["spd-say", "-w", "-l", "ja", "あ"], check=True)  # warm: daemon and module up
    recorder = StreamingRecorder()
    time.sleep(0.5)
    launched = []
    for text in texts:
        launched.append(time.monotonic() * 1000)
        subprocess.run(["spd-say", "-w", "-l", "ja", text], check=True)
        time.sleep(0.4)
    recorder.stop()
    starts = recorder.sound_starts()
    return [first_after(starts, at) for at in launched]


def program_onsets(answers):
    """Onset of each recitation of a step drill, from the first damage of its text."""
    recorder = StreamingRecorder()
    out = subprocess.run([report.PROBE, "clicks", *report.MESSAGE, *DISPLAY, "--click", TOGGLE, "--wait", WARM_UP_S, "--count",
                          str(2 * answers), "--every", "2200", "--press", STEP_BUTTON, "--",
                          *report.PROGRAM], check=True, capture_output=True, text=True, timeout=400).stdout
    recorder.stop()
    clicks = json.loads(out)["clicks"]
    starts = recorder.sound_starts()
    # Odd presses show a question (its message line empty: silent), even ones an answer.
    return [first_after(starts, damaged) if damaged > 0 else None for _, damaged in clicks[1::2]]


def drill_while_rendering(runs):
    """The 10-question timed drill at 1 s with the voice off and, in alternation, with
    the voice turned on just before it into an empty cache, so that the clips render
    while it runs. Returns the schedules, and how many clips were rendered by each
    rendering drill's end."""
    toggle = report.PLACES["VoiceToggle"]
    # The toggle changes its look once the clips are there: not a step of the drill.
    ignore = ["--ignore", f"{toggle.x - 4},{toggle.y - 4},{toggle.width + 8},{toggle.height + 8}"]
    drill = ["drill", *report.MESSAGE, *DISPLAY, *ignore, "--steps", "20", "--click", report.TABLE_1,
             "--click", report.MULTIPLIER_0]
    schedules = {"off": [], "rendering": []}
    rendered = []
    for _ in range(runs):
        out = subprocess.run([report.PROBE, *drill, "--press", report.TIMED_BUTTON, "--", *report.PROGRAM],
                             check=True, capture_output=True, text=True, timeout=400).stdout
        schedules["off"].append(report.schedule(json.loads(out), 20))
        with tempfile.TemporaryDirectory() as cache:
            out = subprocess.run([report.PROBE, *drill, "--click", TOGGLE, "--press", report.TIMED_BUTTON, "--",
                                  *report.PROGRAM], env=dict(os.environ, XDG_CACHE_HOME=cache), check=True,
                                 capture_output=True, text=True, timeout=400).stdout
            schedules["rendering"].append(report.schedule(json.loads(out), 20))
            rendered.append(sum(len([f for f in files if f.endswith(".wav")]) for _, _, files in os.walk(cache)))
    return schedules, rendered


def schedule_lines(schedules, what):
    runs = len(next(iter(schedules.values())))
    return [f"10-question timed drill, 1 s pause, voice {label}: step error median "
            f"{statistics.median(e[1] for e in errors):.2f} ms, max |error| "
            f"{statistics.median(e[0] for e in errors):.2f} ms (worst run {max(e[0] for e in errors):.2f} ms), "
            f"drift per step {statistics.median(e[2] for e in errors):.3f} ms (medians of {runs} {what}; max |error| "
            f"of each: {', '.join(f'{e[0]:.2f}' for e in errors)})"
            for label, errors in schedules.items()]


def summary(onsets):
    heard = [o for o in onsets if o is not None]
    missing = len(onsets) - len(heard)
    if not heard:
        return "none heard"
    return (f"median {statistics.median(heard):.1f} ms, max {max(heard):.1f} ms"
            + (f", {missing} not heard" if missing else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--answers", type=int, default=20)
    parser.add_argument("--drill-runs", type=int, default=3)
    parser.add_argument("--rendering-only", action="store_true")
    args = parser.parse_args()

    lines = []
    schedules, rendered = drill_while_rendering(args.drill_runs)
    lines += schedule_lines(schedules, "runs, in alternation")
    lines.append(f"clips in the cache at the end of each rendering drill: {rendered}")
    if args.rendering_only:
        print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.2f} at the end")
        print("\n".join(lines))
        return

    off = report.probe("startup", ["--idle", "10"], report.PROGRAM)
    on = report.probe("startup", ["--click", TOGGLE, "--wait", WARM_UP_S, "--idle", "10"], report.PROGRAM)
    lines.append(f"voice off: RSS {off['rss_kb'] / 1024:.1f} MiB, idle wake-ups over 10 s {off['idle_wakeups']}, "
                 f"speech module mapped: {off['speech_mapped']}")
    lines.append(f"voice on, nothing said: RSS {on['rss_kb'] / 1024:.1f} MiB, idle wake-ups over 10 s "
                 f"{on['idle_wakeups']}, idle CPU {on['idle_cpu_ms']:.1f} ms, "
                 f"speech module mapped: {on['speech_mapped']}")

    # The default drill, ascending: the first answers are 1×1 … 1×9, 2×1 …
    table = recitation_table()
    texts = [table[(a, b)][1] for a in range(1, 10) for b in range(1, 10)][:args.answers]
    reference = spd_say_onsets(texts)
    program = program_onsets(args.answers)
    lines.append(f"onset of {args.answers} recitations after their text's first damage: {summary(program)}")
    lines.append(f"onset of a warm spd-say of the same texts (reference): {summary(reference)}")

    # The timed drill with the voice on and off, in alternation: 10 questions at 1 s
    # (one table with ×0), so that most recitations are fitted to the pause.
    schedules = {"off": [], "on": []}
    for _ in range(args.drill_runs):
        for label, clicks in (("off", []), ("on", ["--click", TOGGLE, "--wait", WARM_UP_S])):
            result = report.probe("drill", [*DISPLAY, "--steps", "20", "--click", report.TABLE_1, "--click",
                                            report.MULTIPLIER_0, *clicks, "--press", report.TIMED_BUTTON],
                                  report.PROGRAM)
            schedules[label].append(report.schedule(result, 20))
    lines += schedule_lines(schedules, "runs")
    print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.2f} at the end")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
