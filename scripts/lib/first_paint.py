#!/usr/bin/python3
"""Times programs from their start to their window's first paint on the X server of DISPLAY.

    first_paint.py ROUNDS NAME=COMMAND [NAME=COMMAND...]

Each round starts every program once, in turn (the order turning each round), and takes two
times from its start: until its first top-level window is mapped, and until the X server first
sees that window drawn (the DAMAGE extension). Prints, as JSON, each program's median times in
milliseconds and every round's, so that ratios can be taken round by round.
"""
import json
import select
import shlex
import statistics
import subprocess
import sys
import time

from Xlib import X, display
from Xlib.ext import damage

TIMEOUT = 20.0


def one_start(d, command):
    """Milliseconds from the start of `command` to its window mapped, then painted."""
    started = time.perf_counter()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    mapped = painted = None
    watched = set()
    window = None
    try:
        while painted is None:
            if time.perf_counter() - started > TIMEOUT:
                raise RuntimeError(f"aucune fenêtre peinte en {TIMEOUT:.0f} s : {command}")
            if child.poll() is not None:
                raise RuntimeError(f"le programme s'est arrêté ({child.returncode}) : {command}")
            if not d.pending_events():
                # Wait for the server without spinning.
                select.select([d.fileno()], [], [], 0.05)
                continue
            event = d.next_event()
            now = time.perf_counter()
            if event.type == X.CreateNotify and not event.override:
                # Watched from its creation, so that no paint comes before the watch.
                event.window.damage_create(damage.DamageReportNonEmpty)
                watched.add(event.window.id)
            elif event.type == X.MapNotify and window is None and event.window.id in watched:
                window, mapped = event.window.id, now
            elif event.type == d.extension_event.DamageNotify and event.drawable.id == window:
                painted = now
    finally:
        child.terminate()
        child.wait()
        # The next program's events only.
        d.sync()
        while d.pending_events():
            d.next_event()
    return (mapped - started) * 1e3, (painted - started) * 1e3


def main():
    rounds = int(sys.argv[1])
    programs = [arg.split("=", 1) for arg in sys.argv[2:]]
    d = display.Display()
    if not d.has_extension("DAMAGE"):
        sys.exit("first_paint.py : le serveur X n'a pas l'extension DAMAGE")
    d.damage_query_version()
    d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
    d.sync()
    runs = {name: [] for name, _ in programs}
    # One start each first, not counted: the programs and their libraries into the page cache.
    for name, command in programs:
        one_start(d, shlex.split(command))
    for r in range(rounds):
        turn = programs[r % len(programs):] + programs[:r % len(programs)]
        for name, command in turn:
            runs[name].append(one_start(d, shlex.split(command)))
    result = {
        name: {
            "mapped_ms": statistics.median(m for m, _ in times),
            "painted_ms": statistics.median(p for _, p in times),
            "rounds": times,
        }
        for name, times in runs.items()
    }
    json.dump(result, sys.stdout, indent=1)
    print()


if __name__ == "__main__":
    main()
