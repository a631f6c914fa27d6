#!/usr/bin/env python3
"""Figures of the web page in headless Chromium against a local server
(python3 -m http.server, which sends no precompressed file): the bytes of
every file the page loads (as served, and gzip -9), the time from navigation
to the first picture on the canvas, and the CPU time of the tab while the
program idles.

The first frame is timed twice: cold, each visit in a new profile (the
first visit of a browser: no storage, nothing cached), and warm, each visit
a new browser on a profile that has visited the page before, drawn a stroke
and kept it (the database exists with pages in it, the browser's caches and
the page's service worker, if it has one, hold its files), as the page of a
child who opens it every day starts.

With --against OTHER_SITE_DIR (a build of the page from an earlier commit)
each visit of the site alternates with one of the other, each from its own
server and with its own warm profile, and every figure is given for both,
with their ratio, since on a shared machine only figures of the same run
compare.
--cold leaves out the warm visits.
Usage: bench/web-figures.py [SITE_DIR] [RUNS] [--against OTHER_SITE_DIR] [--cold]"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser_test import STROKE, Page, Server  # noqa: E402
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


class Site:
    """One build of the page, its server, its warm profile and its figures."""

    def __init__(self, folder):
        self.folder = folder
        self.server = Server(folder)
        self.profile = None
        self.cold, self.warm, self.loaded, self.idle = [], [], set(), None

    def visit(self, profile=None, idle=False):
        """Milliseconds from the navigation to the first picture on the canvas."""
        browser = Chromium(profile=profile)
        page = Page(browser, self.server.origin + "/")
        at = page.evaluate("Module.qcScreen.firstUploadAt")
        for event in browser.seen_events():
            if event["method"] == "Network.requestWillBeSent":
                self.loaded.add(event["params"]["request"]["url"][len(self.server.origin) + 1:] or "index.html")
        if idle:
            time.sleep(4)  # the start-up picture, the toolbar, then a second of the same picture
            task, script = metric(page, "TaskDuration"), metric(page, "ScriptDuration")
            cpu = renderer_cpu_seconds(browser)
            time.sleep(10)
            self.idle = ((metric(page, "TaskDuration") - task) / 10, (metric(page, "ScriptDuration") - script) / 10,
                         (renderer_cpu_seconds(browser) - cpu) / 10)
        browser.close()
        return at

    def make_warm_profile(self):
        """A profile that has shown the page, drawn a stroke on it and kept it."""
        self.profile = tempfile.mkdtemp(prefix="qc-web-figures-")
        browser = Chromium(profile=self.profile)
        page = Page(browser, self.server.origin + "/")
        time.sleep(2.5)  # past the start-up picture and the toolbar's slide
        page.drag(*STROKE)
        time.sleep(3.5)  # the pages are written 2 s after a stroke
        browser.close()

    def stop(self):
        self.server.stop()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)


def median_line(name, times):
    return "%s: median %.0f ms of %d visits (%s)" % (name, statistics.median(times), len(times),
                                                     ", ".join("%.0f" % t for t in times))


def main():
    arguments = sys.argv[1:]
    against = None
    if "--against" in arguments:
        at = arguments.index("--against")
        against = os.path.abspath(arguments[at + 1])
        del arguments[at:at + 2]
    cold_only = "--cold" in arguments
    arguments = [a for a in arguments if a != "--cold"]
    site = Site(os.path.abspath(arguments[0] if arguments else "build/web/site"))
    runs = int(arguments[1]) if len(arguments) > 1 else 5
    other = Site(against) if against else None
    sites = [s for s in (other, site) if s]
    for run in range(runs):
        for s in sites:
            s.cold.append(s.visit(idle=run == 0))
    for s in sites if not cold_only else []:
        s.make_warm_profile()
    for run in range(runs if not cold_only else 0):
        for s in sites:
            s.warm.append(s.visit(s.profile))
    for s in sites:
        s.stop()

    total = total_gzip = 0
    for name in sorted(site.loaded):
        data = open(os.path.join(site.folder, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total, total_gzip = total + len(data), total_gzip + packed
        print("%-20s %8d bytes  %8d gzip" % (name, len(data), packed))
    print("%-20s %8d bytes  %8d gzip" % ("all", total, total_gzip))
    for kind in ("cold",) if cold_only else ("cold", "warm"):
        times = getattr(site, kind)
        print(median_line("navigation to first frame, " + kind, times))
        if other:
            before = getattr(other, kind)
            print("  the other site's: %s; this one against it: %.2fx" %
                  (median_line(kind, before), statistics.median(times) / statistics.median(before)))
    for s, name in ((site, "this site"), (other, "the other site")):
        if s:
            print("idle tab of %s: main thread busy %.2f%% of the time, scripts %.2f%%; renderer process CPU %.2f%%" %
                  ((name,) + tuple(share * 100 for share in s.idle)))


if __name__ == "__main__":
    main()
