"""Recording the private null sink and finding where sound is in it."""
import array
import subprocess

RATE = 16000           # samples per second of the recording, mono
WINDOW = RATE // 1000  # 1 ms windows
THRESHOLD = 300        # peak of a window that counts as sound (of 32767)
GAP_MS = 250           # a pause longer than this ends a stretch of sound


def start_recording(path):
    """parec of the null sink's monitor into path (raw s16le); stop it with stop_recording."""
    out = open(path, "wb")
    proc = subprocess.Popen(["parec", "-d", "tamireso.monitor", "--raw", "--format=s16le",
                             f"--rate={RATE}", "--channels=1", "--latency-msec=5"], stdout=out)
    return proc, out


def stop_recording(rec):
    proc, out = rec
    proc.terminate()
    proc.wait()
    out.close()


def sound_segments(path, offset_ms=0.0):
    """(start ms, end ms) of each stretch of sound, from the start of the recording."""
    data = array.array("h", open(path, "rb").read())
    segments = []
    start = last = None
    for k in range(len(data) // WINDOW):
        window = data[k * WINDOW:(k + 1) * WINDOW]
        if max(window) > THRESHOLD or -min(window) > THRESHOLD:
            if start is None:
                start = k
            elif k - last > GAP_MS:
                segments.append((start, last + 1))
                start = k
            last = k
    if start is not None:
        segments.append((start, last + 1))
    return [(s + offset_ms, e + offset_ms) for s, e in segments]
