"""Where each recitation of the timed drill ends, at the rate the program fits it to
the pause, against the next question.

For each text, speech_fit (built from bench/speech_fit.cpp) gives the rate the voice is
told and the length the program expects. Each text is then synthesised by espeak-ng
at the words a minute speech-dispatcher makes of that rate (exact, however busy the
machine), and, under scripts/with-private-audio, said by spd-say at that rate and
recorded from the null sink (the length heard: the median of --repeats). The end of
the text is the onset (from the end-to-end test: the voice starts 25-35 ms after its
text is painted; --onset) plus the length; the margin is what is left of the pause.

Usage: scripts/with-private-audio python3 bench/speech_fit.py SPEECH_FIT [--pause 1000]
       [--onset 35] [--repeats 3] [--texts recitations|cues|all]
"""
import argparse
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import audio  # noqa: E402
from speech_durations import synthesised_length, spoken_length  # noqa: E402


def speechd_rate(rate):
    """speech-dispatcher takes whole hundredths; the engine rounds the rate up."""
    return min(100, math.ceil(rate * 100 - 1e-9))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("speech_fit")
    parser.add_argument("--pause", type=int, default=1000)
    parser.add_argument("--onset", type=float, default=35)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--texts", default="recitations")
    args = parser.parse_args()

    rows = []
    for line in subprocess.run([args.speech_fit, str(args.pause)], check=True, capture_output=True,
                               text=True).stdout.splitlines():
        text, rate, expected = line.split("\t")
        recitation = "\u3000" in text
        if args.texts == "all" or (args.texts == "recitations") == recitation:
            rows.append((text, float(rate), float(expected)))
    spoken = bool(os.environ.get("TAMIRESO_AUDIO_DIR"))
    with tempfile.TemporaryDirectory() as tmp:
        if spoken:
            subprocess.run(["spd-say", "-w", "-l", "ja", "\u3042"], check=True)  # start the daemon and module
        results = []
        for text, rate, expected in rows:
            r = speechd_rate(rate)
            synth = synthesised_length(text, r / 100, tmp)
            heard = statistics.median(spoken_length(text, r, tmp) for _ in range(args.repeats)) if spoken else None
            results.append((text, rate, expected, synth, heard))
            print(f"{text}\trate {rate:.2f}\texpected {expected:.0f}\tsynthesised {synth:.0f}"
                  + (f"\theard {heard:.0f}" if heard is not None else ""), flush=True)

    def margins(lengths):
        return sorted(args.pause - args.onset - length for length in lengths)

    print(f"pause {args.pause} ms, onset {args.onset:.0f} ms, {len(results)} texts, "
          f"{sum(1 for r in results if r[1] > 0)} at a raised rate; load average {os.getloadavg()[0]:.1f}")
    for label, column in (("expected", 2), ("synthesised", 3), ("heard", 4)):
        if results[0][column] is None:
            continue
        m = margins(r[column] for r in results)
        print(f"{label}: margin median {statistics.median(m):.0f} ms, least {m[0]:.0f} ms, "
              f"under 100 ms: {sum(1 for x in m if x < 100)} of {len(m)}")
    worst = sorted(results, key=lambda r: -(r[4] if r[4] is not None else r[3]))[:5]
    print("longest against the pause:")
    for text, rate, expected, synth, heard in worst:
        print(f"    {text} at {rate:.2f}: expected {expected:.0f}, synthesised {synth:.0f}"
              + (f", heard {heard:.0f}" if heard is not None else ""))


if __name__ == "__main__":
    main()
