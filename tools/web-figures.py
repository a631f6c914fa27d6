#!/usr/bin/env python3
"""Figures of the web page in headless Chromium against a local server: the
bytes of every file the page loads (as served, and gzip -9), the time from
navigation to the first picture on the canvas, and the CPU time of the tab
while the program idles. With --against OTHER_SITE_DIR (a build of the page
from an earlier commit) each visit of the site alternates with one of the
other, each from its own server, and both first frames are given with their
ratio, since on a shared machine only figures of the same run compare.
Usage: tools/web-figures.py [SITE_DIR] [RUNS] [--against OTHER_SITE_DIR]"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import Page, Server  # noqa: E402
from cdp import Chromium  # noqa: E402


def renderer_cpu_seconds(browser):
    """User and system time of the browser's renderer processes so far."""
    total, ticks = 0, os.sysconf("SC_CLK_TCK")
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as file:
                # Chromium rewrites its command line as one text.
                arguments = file.read().replace(b"\0", b" ").split()
            with open("/proc/%s/stat" % pid) as file:
                fields = file.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if b"--type=renderer" in arguments and any(a.startswith(b"--user-data-dir=" + browser.profile.encode())
                                                   for a in arguments):
            total += int(fields[11]) + int(fields[12])
    return total / ticks


def metric(page, name):
    metrics = page.tab.send("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == name)


def first_frame(server):
    """Milliseconds from the navigation to the first picture on the canvas, in a new profile."""
    browser = Chromium()
    page = Page(browser, server.origin + "/")
    at = page.evaluate("Module.qcScreen.firstUploadAt")
    browser.close()
    return at


def main():
    arguments = sys.argv[1:]
    against = None
    if "--against" in arguments:
        at = arguments.index("--against")
        against = os.path.abspath(arguments[at + 1])
        del arguments[at:at + 2]
    site = os.path.abspath(arguments[0] if arguments else "build/web/site")
    runs = int(arguments[1]) if len(arguments) > 1 else 5
    server = Server(site)
    other = Server(against) if against else None
    first_frames, other_frames, loaded = [], [], set()
    idle_share = None
    for run in range(runs):
        if other:
            other_frames.append(first_frame(other))
        browser = Chromium()
        page = Page(browser, server.origin + "/")
        first_frames.append(page.evaluate("Module.qcScreen.firstUploadAt"))
        for event in browser.seen_events():
            if event["method"] == "Network.requestWillBeSent":
                loaded.add(event["params"]["request"]["url"][len(server.origin) + 1:] or "index.html")
        if run == 0:
            time.sleep(4)  # the start-up picture, the toolbar, then a second of the same picture
            task, script = metric(page, "TaskDuration"), metric(page, "ScriptDuration")
            cpu = renderer_cpu_seconds(browser)
            time.sleep(10)
            idle_share = ((metric(page, "TaskDuration") - task) / 10, (metric(page, "ScriptDuration") - script) / 10,
                          (renderer_cpu_seconds(browser) - cpu) / 10)
        browser.close()
    server.stop()
    if other:
        other.stop()

    total = total_gzip = 0
    for name in sorted(loaded):
        data = open(os.path.join(site, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total, total_gzip = total + len(data), total_gzip + packed
        print("%-20s %8d bytes  %8d gzip" % (name, len(data), packed))
    print("%-20s %8d bytes  %8d gzip" % ("all", total, total_gzip))
    print("navigation to first frame: median %.0f ms of %d runs (%s)" %
          (statistics.median(first_frames), runs, ", ".join("%.0f" % t for t in first_frames)))
    if other:
        print("the other site's first frame: median %.0f ms (%s); this one against it: %.2fx" %
              (statistics.median(other_frames), ", ".join("%.0f" % t for t in other_frames),
               statistics.median(first_frames) / statistics.median(other_frames)))
    print("idle tab: main thread busy %.2f%% of the time, scripts %.2f%%; renderer process CPU %.2f%%" %
          tuple(share * 100 for share in idle_share))


if __name__ == "__main__":
    main()
