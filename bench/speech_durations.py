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
    rates = [int(r) for r in sys.argv[1:]] or [0, 25, 50, 75, 100]
    cues, recitations = drill_texts()
    subprocess.run(["spd-say", "-w", "-l", "ja", "\u3042"], check=True)  # load the voice module
    with tempfile.TemporaryDirectory() as tmp:
        for rate in rates:
            texts = recitations if rate == 0 else recitations[::4]
            rows = [(t, morae(t), t.count("\u3000"), measure(t, rate, tmp)) for t in texts]
            if rate == 0:
                rows += [(t, morae(t), 0, measure(t, rate, tmp)) for t in cues[::5] + ["おしまいです"]]
            # least squares for ms = a × morae + b × pauses + c
            coef = least_squares([[r[1], r[2], 1.0] for r in rows], [r[3] for r in rows])
            worst = max(rows, key=lambda r: r[3])
            err = [abs(r[3] - (coef[0] * r[1] + coef[1] * r[2] + coef[2])) for r in rows]
            print(f"rate {rate:4}: {len(rows)} texts, {coef[0]:.1f} ms/mora, {coef[1]:.1f} ms/pause, "
                  f"{coef[2]:.1f} ms fixed; model error max {max(err):.0f} ms; "
                  f"longest {worst[0]} {worst[3]:.0f} ms", flush=True)
            if rate == 0:
                for r in rows:
                    print(f"    {r[3]:5.0f} ms  {r[1]:2} morae  {r[0]}")


if __name__ == "__main__":
    main()
