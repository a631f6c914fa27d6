#!/usr/bin/env python3
"""How long a stylus move takes to be heard, in a real window under Xvfb.

    bench/sound_latency.py build/release/quillcase [TRIALS]

The program runs with SDL's disk driver, whose thread asks the program for
a block every 5 ms and hands it to the device at once, as a card's driver
does; bench_sound_block_clock, preloaded, notes when the driver is handed a
block that starts a sound after silence. The pen goes down and moves, which
opens the device; then, trial after trial, the pen rests until the voice is
silent and one move of 40 pixels is sent through XTest; the last three
trials rest 4 s first, so the device has closed and the move opens it
again. The figure is the
time from sending the move to the block that carries its sound: the
event's way through the X server and SDL, the stroke, and the wait for the
driver's next block. A card then plays that block after what is queued
before it, which the disk driver does not have: one block more with SDL's
double buffer.
"""

import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RATE = 48000
BLOCK = 256


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = ":" + f.readline().strip()
    return xvfb, display


def window_of(display, name):
    for _ in range(600):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                               env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
        if found.stdout.strip():
            return found.stdout.split()[0]
        time.sleep(0.05)
    sys.exit("no window")


def geometry(display, wid):
    info = subprocess.run(["xwininfo", "-id", wid], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, check=True).stdout
    field = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        field[key] = value.strip()
    x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
    w, h = int(field["Width"]), int(field["Height"])
    scale = min(w // 240, h // 320)
    left, top = x + (w - 240 * scale) // 2, y + (h - 320 * scale) // 2
    return lambda px, py: (left + px * scale + scale // 2, top + py * scale + scale // 2)


class Pointer:
    """XTest's pointer: one round trip a call, no process started."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.dpy = ctypes.c_void_p(self.x11.XOpenDisplay(display.encode()))
        if not self.dpy:
            sys.exit("no display")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)


def heard_since(clock, since, deadline):
    """The first moment the block clock noted past since, or None."""
    while time.monotonic_ns() < deadline:
        with open(clock) as f:
            later = [int(line) for line in f if line.strip() and int(line) > since]
        if later:
            return min(later)
        time.sleep(0.001)
    return None


def main():
    program = os.path.realpath(sys.argv[1])
    trials = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    tmp = tempfile.mkdtemp(prefix="qc-latency-")
    heard = os.path.join(tmp, "heard.raw")
    clock = os.path.join(tmp, "clock.txt")
    shim = os.path.join(os.path.dirname(program), "bench", "libbench_sound_block_clock.so")
    if not os.path.exists(shim):
        sys.exit(f"{shim} is missing: build with -DQC_BENCH=ON")
    open(clock, "w").close()
    os.mkdir(os.path.join(tmp, "home"))
    xvfb, display = start_xvfb()
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(DISPLAY=display, HOME=os.path.join(tmp, "home"), SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=heard, QC_BLOCK_CLOCK=clock, LD_PRELOAD=shim)
    app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        at = geometry(display, window_of(display, "Quillcase"))
        time.sleep(3)  # the title picture and the toolbar's slide
        pointer = Pointer(display)
        x, y = 40, 60
        pointer.move(*at(x, y))
        pointer.button(True)
        for _ in range(10):  # the first sound opens the device
            x += 4
            pointer.move(*at(x, y))
            time.sleep(0.01)
        def trial(rest):
            nonlocal x
            time.sleep(rest)
            # 40 pixels after the rest: about 80 pixels a second, well heard.
            x += 40 if x < 120 else -40
            sent = time.monotonic_ns()
            pointer.move(*at(x, y))
            arrived = heard_since(clock, sent, sent + 500_000_000)
            if arrived is None:
                sys.exit(f"a move after {rest} s was not heard within 500 ms")
            return (arrived - sent) / 1e6

        # The voice fades in half a second; the device stays open for 3 s.
        figures = sorted(trial(0.5) for _ in range(trials))
        # After 4 s the device has closed: the move opens it again.
        reopened = sorted(trial(4.0) for _ in range(3))
        pointer.button(False)
    finally:
        app.kill()
        app.wait()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(tmp, ignore_errors=True)
    print("| measure | figure |\n|---|---|")
    print(f"| trials | {len(figures)} |")
    print(f"| move to the block that carries its sound, median | {statistics.median(figures):.1f} ms |")
    print(f"| the same, least and most | {figures[0]:.1f} to {figures[-1]:.1f} ms |")
    print(f"| the same after 4 s of silence, the device opened again (3 moves) | {reopened[0]:.1f} to {reopened[-1]:.1f} ms |")
    print(f"| one block of the device ({BLOCK} samples at {RATE} Hz) | {1000 * BLOCK / RATE:.1f} ms |")


if __name__ == "__main__":
    main()
