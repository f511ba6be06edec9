#!/usr/bin/env python3
"""What the machine itself adds to a fixed piece of work.

Copies 1.2 MB (one 640 x 480 frame of 32-bit pixels) every 16 ms and times
each copy by the processor time of its thread, the clock by which the
browser bench judges the game's passes, until its standard input closes.
Then prints the times in milliseconds, as JSON, on standard output. The work
never changes, so whatever makes one copy slower than the others is the
machine's: another program, or the host that runs this virtual machine.
"""
import json
import os
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "e2e"))
import game_facts  # noqa: E402

FRAME_BYTES = game_facts.frameWidth * game_facts.frameHeight * 4  # 32-bit pixels
SLOT_SECONDS = game_facts.slotMs / 1000


def main():
    source = bytearray(b"\x5a") * FRAME_BYTES
    dest = bytearray(FRAME_BYTES)
    closed = threading.Event()
    threading.Thread(target=lambda: (sys.stdin.read(), closed.set()), daemon=True).start()
    times = []
    while not closed.is_set():
        start = time.thread_time_ns()
        dest[:] = source
        times.append((time.thread_time_ns() - start) / 1e6)
        time.sleep(SLOT_SECONDS)
    json.dump(times, sys.stdout)


if __name__ == "__main__":
    main()
