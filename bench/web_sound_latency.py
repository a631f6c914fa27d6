#!/usr/bin/env python3
"""How long a stylus move takes to be heard on the web page, in headless
Chromium (run muted, as the browser tests run it: the audio clock still
runs and the processor is still pulled).

    bench/web_sound_latency.py build/web/site build/release/quillcase-headless [TRIALS]

The pen goes down and draws, which makes the audio context at the first
tap; then, trial after trial, the pen rests until the voice is silent and
one move of 40 pixels is sent. A listener of the page notes the audio
clock at the move, and a wrap around the ScriptProcessor's handler notes
each block's playbackTime, the moment on the same clock at which that block
is played. The figure is the first block that carries the move's sound,
played after the move: the wait for the processor's next pull (1,024
samples, 21 ms at 48 kHz) and the blocks the browser queues ahead of it.
The context's outputLatency (what the system adds after the browser) is
printed beside it.
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test  # noqa: E402
from cdp import Chromium  # noqa: E402

WATCH = """(() => {
    const s = Module.qcSound, fill = s.fill;
    window.qcLatency = {moves: [], blocks: []};
    window.addEventListener('pointermove', e => {
        if (e.buttons)
            qcLatency.moves.push(s.context.currentTime);
    }, true);
    s.node.onaudioprocess = event => {
        fill(event);
        const out = event.outputBuffer.getChannelData(0);
        let heard = false;
        for (let i = 0; i < out.length && !heard; ++i)
            heard = Math.abs(out[i]) > 0.002;
        qcLatency.blocks.push([event.playbackTime, heard]);
    };
    return true;
})()"""

# Per trial: the move's time and the first block after it, in seconds of the
# audio clock, with whether the block before it was silent.
LAST = """(() => {
    const move = qcLatency.moves[qcLatency.moves.length - 1];
    const blocks = qcLatency.blocks.filter(b => b[0] >= move);
    const heard = blocks.find(b => b[1]);
    return JSON.stringify({move: move, heard: heard ? heard[0] : null,
                           output: Module.qcSound.context.outputLatency || 0,
                           base: Module.qcSound.context.baseLatency || 0});
})()"""


def main():
    import json

    if len(sys.argv) < 3:
        sys.exit(__doc__)
    browser_test.SITE = os.path.abspath(sys.argv[1])
    trials = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    server = browser_test.Server(browser_test.SITE)
    browser = Chromium()
    figures = []
    try:
        page = browser_test.Page(browser, server.origin + "/")
        page.tab.wait_for("Module.qcScreen.uploads > 2", 10)
        time.sleep(3)  # the title picture and the toolbar's slide
        page.drag((40, 60), (200, 60))
        page.tab.wait_for("Module.qcSound.context && Module.qcSound.context.state === 'running'", 5)
        page.evaluate(WATCH)
        x, y = 40, 100
        page.mouse("mousePressed", (x, y))
        for trial in range(trials):
            time.sleep(0.5)
            x += 40 if trial % 2 == 0 else -40
            page.mouse("mouseMoved", (x, y))
            time.sleep(0.25)
            seen = json.loads(page.evaluate(LAST))
            if seen["heard"] is None:
                sys.exit(f"trial {trial}: the move was not heard")
            figures.append(1000 * (seen["heard"] - seen["move"]))
        page.mouse("mouseReleased", (x, y), False)
    finally:
        browser.close()
        server.stop()
    figures.sort()
    print("| measure | figure |\n|---|---|")
    print(f"| trials | {len(figures)} |")
    print(f"| move to the moment its block is played, median | {statistics.median(figures):.1f} ms |")
    print(f"| the same, least and most | {figures[0]:.1f} to {figures[-1]:.1f} ms |")
    print(f"| the context's baseLatency / outputLatency | {1000 * seen['base']:.1f} / {1000 * seen['output']:.1f} ms |")


if __name__ == "__main__":
    main()
