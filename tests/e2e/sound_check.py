#!/usr/bin/env python3
# Sound timing from a recording: presses by real X keys (or paplay runs) logged on one clock, reference clicks
# as the recording's time reference, onsets found by RMS over 2 ms windows, each press matched to its onset.
# The clicks go into a low-latency stream that is open before the first one (pacat fed through a pipe): no
# process to start and no stream to set up per click, so a busy machine moves them by little more than a
# scheduling delay, far less than paplay's own start (whose pace is measured beside, as a reference).
#   sound_check.py click FILE.wav                       writes the reference click
#   sound_check.py drive LOG CLICK.wav N INTERVAL [--paplay STEP.wav CLEAR.wav]
#                                                       plays the clicks, then N Right presses (or paplay runs)
#   sound_check.py analyse REC.raw LOG [--limit-ms MS]  prints one line per press; with --limit-ms, exits 1
#                                                       unless every press is heard within MS and the last one
#                                                       brings the clear sound; exits 3 when the reference
#                                                       clicks disagree (the machine too busy to measure),
#                                                       4 when the only fault is a press heard too late
import json
import math
import os
import statistics
import struct
import subprocess
import sys
import time
import wave

RATE = 44100
CHANNELS = 2
WINDOW = RATE * 2 // 1000          # 2 ms
THRESHOLD = 150                    # RMS on the 16-bit scale; the null sink is digital silence between sounds
QUIET_WINDOWS = 10                 # 20 ms below the threshold ends a sound and allows the next onset
CLICKS = 5                         # reference clicks, 0.3 s apart; their median offset aligns the recording
CLICK_GAP = 0.3
CLICK_SETTLE = 1.0                 # seconds between the last click and the first press
# The step wave sounds for about 0.1 s above the threshold, the clear wave for about 0.37 s.
CLEAR_MIN_MS = 250
STEP_MAX_MS = 200
EARLY_MS = 5                       # an onset this much before a press still belongs to it (clock reading jitter)
UNRELIABLE = 3                     # exit status: the recording cannot be put on the presses' clock
LATE = 4                           # exit status: every press heard, the right sounds, but not all in time


def write_click(path):
    # 20 ms of a 1 kHz square wave: a sharp, unmistakable onset, shorter than either of the game's sounds.
    frames = b''.join(struct.pack('<hh', v, v)
                      for v in (20000 if (i * 2000 // RATE) % 2 == 0 else -20000 for i in range(RATE * 20 // 1000)))
    frames += bytes(RATE // 50 * 4)
    with wave.open(path, 'wb') as w:
        w.setnchannels(CHANNELS)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def drive(log, click, count, interval, paplay):
    events = []
    with wave.open(click) as w:
        click_frames = w.readframes(w.getnframes())
    clicker = subprocess.Popen(['pacat', '--raw', '--format=s16le', '--rate=%d' % RATE, '--channels=%d' % CHANNELS,
                                '--latency-msec=5'], stdin=subprocess.PIPE)
    time.sleep(0.5)  # connected and idle: between clicks the stream runs dry and the server plays silence

    def play_clicks(kind):
        start = time.monotonic()
        for i in range(CLICKS):
            time.sleep(max(0.0, start + i * CLICK_GAP - time.monotonic()))
            t = time.monotonic()
            clicker.stdin.write(click_frames)
            clicker.stdin.flush()
            events.append({'kind': kind, 't': t})

    play_clicks('click')
    first_press = events[-1]['t'] + CLICK_SETTLE
    players = []
    for i in range(count):
        target = first_press + i * interval
        time.sleep(max(0.0, target - time.monotonic()))
        t = time.monotonic()
        if paplay:
            players.append(subprocess.Popen(['paplay', paplay[0]]))
            if i == count - 1:
                for p in players[:-1]:
                    p.kill()
                players[-1].kill()  # cut off, as a new sound does in the game
                players.append(subprocess.Popen(['paplay', paplay[1]]))
        else:
            subprocess.run(['xdotool', 'keydown', 'Right'], check=True)
        events.append({'kind': 'press', 't': t})
        if not paplay:
            subprocess.run(['xdotool', 'keyup', 'Right'], check=True)
    time.sleep(1.0)
    for p in players:
        p.wait()
    play_clicks('end_click')
    time.sleep(0.3)
    clicker.stdin.close()
    clicker.wait()
    with open(log, 'w') as f:
        json.dump(events, f)


def onsets(raw_path):
    """Sounds in the recording as (start_ms, length_ms)."""
    with open(raw_path, 'rb') as f:
        data = f.read()
    count = len(data) // 2
    samples = struct.unpack('<%dh' % count, data[:count * 2])
    step = WINDOW * CHANNELS
    found = []
    quiet = QUIET_WINDOWS
    start = None
    last_loud = 0
    for w in range(len(samples) // step):
        block = samples[w * step:(w + 1) * step]
        rms = math.sqrt(sum(s * s for s in block) / len(block))
        if rms >= THRESHOLD:
            if start is None and quiet >= QUIET_WINDOWS:
                start = w
            last_loud = w
            quiet = 0
        else:
            quiet += 1
            if start is not None and quiet >= QUIET_WINDOWS:
                found.append((start * 2.0, (last_loud - start + 1) * 2.0))
                start = None
    if start is not None:
        found.append((start * 2.0, (last_loud - start + 1) * 2.0))
    return found


def analyse(raw_path, log, limit_ms):
    with open(log) as f:
        events = json.load(f)
    sounds = onsets(raw_path)
    if not sounds:
        print('no sound at all in the recording (not even the reference click)')
        return 1
    clicks = [e['t'] * 1000.0 for e in events if e['kind'] == 'click']
    end_clicks = [e['t'] * 1000.0 for e in events if e['kind'] == 'end_click']
    if len(sounds) < len(clicks) + len(end_clicks):
        print('the recording holds %d sounds, fewer than the %d reference clicks'
              % (len(sounds), len(clicks) + len(end_clicks)))
        return 1
    # The first sounds are the clicks before the presses, the last ones those after, each played at its logged
    # time. A click held up on a busy machine sounds late; the median ignores it, as long as most agree. The
    # recording's clock can run off the wall's by a few parts in a thousand on a busy machine: the two groups
    # give a straight line from one to the other.
    groups = []
    for logged, heard in ((clicks, sounds[:len(clicks)]), (end_clicks, sounds[len(sounds) - len(end_clicks):])):
        offsets = [c - s[0] for c, s in zip(logged, heard)]
        offset = statistics.median(offsets)
        agreeing = sum(1 for o in offsets if abs(o - offset) <= 15)
        if agreeing * 2 <= len(offsets):
            print('the reference clicks disagree (offsets %s ms): the recording is not on one clock'
                  % ', '.join('%.1f' % (o - offset) for o in offsets))
            return UNRELIABLE
        groups.append((statistics.median(s[0] for s in heard), offset))
    (t0, o0), (t1, o1) = groups
    drift = (o1 - o0) / (t1 - t0) if t1 > t0 else 0.0
    print('recording clock against the wall: %+.2f ms per second' % (drift * 1000.0))
    presses = [e['t'] * 1000.0 for e in events if e['kind'] == 'press']
    later = [(start + o0 + (start - t0) * drift, length)
             for start, length in sounds[len(clicks):len(sounds) - len(end_clicks)]]
    latencies = []
    failures = []
    late = []
    for i, p in enumerate(presses):
        end = presses[i + 1] if i + 1 < len(presses) else math.inf
        match = [(s, length) for s, length in later if p - EARLY_MS <= s < end - EARLY_MS]
        last = i == len(presses) - 1
        if not match:
            print('press %d: not heard' % (i + 1))
            failures.append('press %d not heard' % (i + 1))
            continue
        s, length = match[0]
        kind = 'clear' if length >= CLEAR_MIN_MS else 'step' if length <= STEP_MAX_MS else 'unclear'
        latency = s - p
        latencies.append(latency)
        extra = '' if len(match) == 1 else ' (%d more sounds before the next press)' % (len(match) - 1)
        print('press %d: %+7.1f ms  %s, %.0f ms long%s' % (i + 1, latency, kind, length, extra))
        if limit_ms is not None and latency > limit_ms:
            late.append('press %d heard after %.1f ms' % (i + 1, latency))
        if last and kind != 'clear':
            failures.append('the last press brought %s, not the clear sound' % kind)
        if not last and kind != 'step':
            failures.append('press %d brought %s, not the step sound' % (i + 1, kind))
    if latencies:
        print('heard %d of %d; min %.1f ms, median %.1f ms, max %.1f ms'
              % (len(latencies), len(presses), min(latencies), statistics.median(latencies), max(latencies)))
    if limit_ms is not None and failures:
        print('FAIL: ' + '; '.join(failures + late))
        return 1
    if limit_ms is not None and late:
        print('LATE: ' + '; '.join(late))
        return LATE
    return 0


def main(argv):
    if len(argv) >= 3 and argv[1] == 'click':
        write_click(argv[2])
        return 0
    if len(argv) >= 6 and argv[1] == 'drive':
        paplay = argv[7:9] if len(argv) >= 9 and argv[6] == '--paplay' else None
        drive(argv[2], argv[3], int(argv[4]), float(argv[5]), paplay)
        return 0
    if len(argv) >= 4 and argv[1] == 'analyse':
        limit = float(argv[5]) if len(argv) >= 6 and argv[4] == '--limit-ms' else None
        return analyse(argv[2], argv[3], limit)
    print(__doc__ or 'usage: see the head of ' + os.path.basename(argv[0]), file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
