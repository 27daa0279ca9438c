"""How long each drill text sounds with the system's voice, at several rates.

Says every distinct recitation, every cue and "おしまいです" with spd-say into the
private null sink (run it under scripts/with-private-audio) and prints, per rate, the
sound's length and the fit of a mora model: length ≈ (ms per mora × morae + ms per
pause × pauses) / speed(rate). Usage: python3 bench/speech_durations.py [rates...]
(rates as for spd-say, -100 … 100; Qt's rate r is spd-say's 100 r).
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import audio  # noqa: E402

SMALL = set("ゃゅょぁぃぅぇぉ")


def morae(text):
    return sum(1 for c in text if "\u3041" <= c <= "\u309f" and c not in SMALL)


def least_squares(rows, y):
    """Solves the normal equations of rows × coef ≈ y by Gauss-Jordan elimination."""
    n = len(rows[0])
    a = [[sum(r[i] * r[j] for r in rows) for j in range(n)] + [sum(r[i] * v for r, v in zip(rows, y))]
         for i in range(n)]
    for i in range(n):
        pivot = max(range(i, n), key=lambda k: abs(a[k][i]))
        a[i], a[pivot] = a[pivot], a[i]
        for k in range(n):
            if k != i:
                f = a[k][i] / a[i][i]
                a[k] = [x - f * z for x, z in zip(a[k], a[i])]
    return [a[i][n] / a[i][i] for i in range(n)]


def recitation_table():
    """(a, b) → (cue, recitation), read from the program's own table."""
    source = open(os.path.join(os.path.dirname(__file__), "..", "drill", "recitation_table.cpp"),
                  encoding="utf-8").read()
    cues_block = source[source.index("kCues"):source.index("struct ProductReading")]
    cues = re.findall(r'u"([^"]+)"', cues_block)
    readings = dict((int(p), r) for p, r in re.findall(r'\{(\d+), u"([^"]+)"\}', source))
    return {(a, b): (cues[a * 10 + b], cues[a * 10 + b] + "\u3000" + readings[a * b])
            for a in range(10) for b in range(10)}


def drill_texts():
    table = recitation_table().values()
    return sorted({cue for cue, _ in table}), sorted({recitation for _, recitation in table})


def measure(text, rate, tmp):
    rec = audio.start_recording(os.path.join(tmp, "say.raw"))
    time.sleep(0.15)
    subprocess.run(["spd-say", "-w", "-l", "ja", "-r", str(rate), text], check=True)
    time.sleep(0.15)
    audio.stop_recording(rec)
    segments = audio.sound_segments(os.path.join(tmp, "say.raw"))
    return segments[-1][1] - segments[0][0] if segments else 0


def main():
    rates = [int(r) for r in sys.argv[1:]] or [25, 50, 75, 100]
    cues, recitations = drill_texts()
    subprocess.run(["spd-say", "-w", "-l", "ja", "\u3042"], check=True)  # load the voice module
    with tempfile.TemporaryDirectory() as tmp:
        texts = recitations + cues[::5] + ["おしまいです"]
        normal = {t: measure(t, 0, tmp) for t in texts}
        rows = [(morae(t), t.count("\u3000"), ms) for t, ms in normal.items()]
        # least squares for ms = a × morae + b × breaths + c
        coef = least_squares([[m, b, 1.0] for m, b, _ in rows], [ms for _, _, ms in rows])
        err = sorted(abs(ms - (coef[0] * m + coef[1] * b + coef[2])) for m, b, ms in rows)
        for t, ms in sorted(normal.items(), key=lambda item: -item[1]):
            print(f"    {ms:5.0f} ms  {morae(t):2} morae  {t}")
        print(f"rate 0: {len(rows)} texts: {coef[0]:.1f} ms a mora, {coef[1]:.1f} ms a breath, {coef[2]:.1f} ms "
              f"fixed; model error median {err[len(err) // 2]:.0f} ms, 90th percentile "
              f"{err[len(err) * 9 // 10]:.0f} ms; longest {max(normal.values()):.0f} ms", flush=True)
        for rate in rates:
            sample = recitations[::5]
            speeds = sorted(normal[t] / max(1, measure(t, rate, tmp)) for t in sample)
            model = 1 + rate / 100 * (449 / 170 - 1)
            print(f"rate {rate / 100:.2f} (spd-say {rate}): speed against rate 0, median of {len(sample)}: "
                  f"{speeds[len(speeds) // 2]:.2f} (min {speeds[0]:.2f}); model {model:.2f}", flush=True)


if __name__ == "__main__":
    main()
