"""The web page in a real, headless Chromium, served from 127.0.0.1.

The canvas is read back and compared, pixel for pixel in the program's
16-bit colours, with what the headless program shows at the same moment of
the same run, so the page is checked to be the same program.

Usage: browser_test.py SITE_DIR HEADLESS_PROGRAM [unittest arguments]
Environment: QC_CHROMIUM names the browser (else chromium on PATH);
QC_WEB_SHOTS=DIR keeps screenshots of the page there.
"""

import base64
import ctypes
import json
import ctypes.util
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Chromium, Tab  # noqa: E402

SITE = HEADLESS = None
WIDTH, HEIGHT = 240, 320
SCALE = 2  # the viewport below fits the display twice

# Places on the 240 x 320 display.
CLOSE_BUTTON = (232, 308)
EXIT_OK = (204, 222)
PAGE_NUMBER = (218, 310)
SAVE_BUTTON = (199, 306)
SAVE_OK = (215, 232)
OPEN_BUTTON = (207, 198)
FIRST_PICTURE = (36, 68)
CHOSEN_PRINT = (84, 215)  # the open dialog's actions once a picture is chosen
CHOSEN_SHARE = (135, 215)
CHOSEN_DELETE = (188, 215)
STROKE = ((40, 60), (200, 60))
SET_PASSWORD = (40, 222)
SOUND_BUTTON = (40, 204)  # above "Parent lock" in the exit confirmation
EXIT_CANCEL = (140, 222)
KEYPAD = {"1": (50, 125), "2": (66, 125), "3": (82, 125), "4": (50, 141)}
CODE_OK = (200, 207)
MESSAGE_OK = (119, 208)
CLEAR_BUTTON = (9, 306)
CLEAR_YES = (81, 196)
PAGE_COLOUR = (160, 100)  # pale yellow in the page colour picker
PAGE_COLOUR_OK = (192, 276)
# The rows of the title picture that hold the name and the version line.
TITLE_NAME_ROWS = (112, 210)
# Modifiers of a key event (Chrome DevTools Protocol).
CTRL, SHIFT = 2, 8
KEEP_LOCK_YES = (80, 208)
SETTINGS = "/home/web_user/.config/Orvanta/Quillcase.conf"
# The corner of the undo and redo buttons: the undo button dimmed or not, the
# redo button shown or not, by what the run has done, not by what the page
# holds.
UNDO_CORNER = (185, 255, 240, 296)


def outside_undo_corner(pixels):
    left, top, right, bottom = UNDO_CORNER
    return [p for i, p in enumerate(pixels) if not (left <= i % WIDTH < right and top <= i // WIDTH < bottom)]


def read_png(path):
    """The RGB pixels of an 8-bit RGB PNG, as bytes."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    position, idat, width, height = 8, b"", 0, 0
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 2, path
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 3] if x >= 3 else 0
            up = previous[x]
            corner = previous[x - 3] if x >= 3 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, b"".join(rows)


def to565(rgb):
    """Each pixel's 16-bit colour: both the canvas and the headless shots
    keep the top bits of every channel exactly."""
    return [(rgb[i] >> 3) << 11 | (rgb[i + 1] >> 2) << 5 | rgb[i + 2] >> 3 for i in range(0, len(rgb), 3)]


def headless_shots(script_lines, files=None, locale="C"):
    """Plays a scenario on the headless program in a fresh home holding the
    files given (path below home: text), in the locale given (English
    unless asked); the shots' 16-bit pixels by name."""
    home = tempfile.mkdtemp(prefix="qc-web-ref-")
    for path, text in (files or {}).items():
        os.makedirs(os.path.dirname(os.path.join(home, path)), exist_ok=True)
        with open(os.path.join(home, path), "w") as file:
            file.write(text)
    lines, names = [], []
    for line in script_lines:
        if line.startswith("shot "):
            names.append(line[5:])
            line = "shot %s/%s.png" % (home, line[5:])
        lines.append(line)
    with open(os.path.join(home, "script.txt"), "w") as script:
        script.write("\n".join(lines) + "\n")
    # Every frame of the reference run is also checked against a full repaint.
    # English, as the browser's page speaks it (--lang=en-US).
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    environment.update(HOME=home, XDG_CONFIG_HOME="", XDG_DATA_HOME="", QC_REPAINT_CHECK="1", LANG=locale)
    try:
        subprocess.run([HEADLESS, os.path.join(home, "script.txt")], env=environment, check=True, cwd=home)
        return {name: to565(read_png(os.path.join(home, name + ".png"))[2]) for name in names}
    finally:
        shutil.rmtree(home, ignore_errors=True)


class Server:
    """python3 -m http.server on a free port of 127.0.0.1."""

    def __init__(self, folder):
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        self.port = probe.getsockname()[1]
        probe.close()
        self.process = subprocess.Popen([sys.executable, "-m", "http.server", str(self.port), "--bind",
                                         "127.0.0.1", "--directory", folder],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                break
            except OSError:
                time.sleep(0.05)
        self.origin = "http://127.0.0.1:%d" % self.port

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Page:
    """A tab showing the page at the test's viewport."""

    def __init__(self, browser, url, prepare=None, navigated=None):
        """prepare(tab) runs before the navigation, navigated(tab) after it,
        before the program has started."""
        self.offset = (0, 0)  # where the canvas begins in the page
        self.blocks = (SCALE, 0, 0)  # its scale and blended columns and rows
        self.tab = Tab(browser)
        for domain in ("Page", "Runtime", "Network", "Performance"):
            self.tab.send(domain + ".enable")
        self.tab.send("Emulation.setDeviceMetricsOverride",
                      {"width": WIDTH * SCALE, "height": HEIGHT * SCALE, "deviceScaleFactor": 1, "mobile": False})
        if prepare:
            prepare(self.tab)
        self.tab.send("Page.navigate", {"url": url})
        if navigated:
            navigated(self.tab)
        self.wait_started()

    def wait_started(self):
        self.tab.wait_for("typeof Module !== 'undefined' && Module.qcScreen && Module.qcScreen.uploads > 0", 20)

    def evaluate(self, expression, timeout=60):
        return self.tab.evaluate(expression, timeout)

    def canvas(self):
        """The canvas's pixels as the program's 16-bit colours: between
        whole-number scales, where the canvas has the picture's device
        pixels, the first pixel of each display pixel's block."""
        text = self.evaluate("""(() => {
            const canvas = document.getElementById('screen');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            const n = Math.floor(canvas.width / 240), extraW = canvas.width - 240 * n;
            const m = Math.floor(canvas.height / 320), extraH = canvas.height - 320 * m;
            let rgb = '';
            for (let y = 0; y < 320; ++y)
                for (let x = 0; x < 240; ++x) {
                    const i = ((y * m + Math.floor(y * extraH / 319)) * canvas.width +
                               x * n + Math.floor(x * extraW / 239)) * 4;
                    rgb += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
                }
            return btoa(rgb);
        })()""")
        return to565(base64.b64decode(text))

    def wait_canvas(self, expected, timeout=10, compare=lambda pixels: pixels):
        end = time.monotonic() + timeout
        while True:
            shown = self.canvas()
            if compare(shown) == compare(expected):
                return
            if time.monotonic() > end:
                differ = sum(1 for a, b in zip(shown, expected) if a != b)
                raise AssertionError("the canvas differs in %d pixels" % differ)
            time.sleep(0.1)

    def to_page(self, x, y):
        """The page's pixel inside display pixel (x, y): in its block of
        whole pixels, past any blended ones (blocks of `scale` pixels,
        `extra` blended columns and rows spread between them)."""
        n, extra_w, extra_h = self.blocks
        return (self.offset[0] + x * n + x * extra_w // 239 + n // 2,
                self.offset[1] + y * n + y * extra_h // 319 + n // 2)

    def mouse(self, kind, point, pressed=True):
        x, y = self.to_page(*point)
        self.tab.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y,
                       "button": "left",
                       "buttons": 1 if pressed else 0, "clickCount": 1})

    def tap(self, point):
        self.mouse("mousePressed", point)
        time.sleep(0.04)
        self.mouse("mouseReleased", point, False)
        # Past the 50 ms in which another press counts as a bounce.
        time.sleep(0.12)

    def drag(self, start, end, steps=10):
        self.mouse("mousePressed", start)
        for i in range(1, steps + 1):
            time.sleep(0.02)
            point = (start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            self.mouse("mouseMoved", point)
        self.mouse("mouseReleased", end, False)
        time.sleep(0.12)

    def pen(self, kind, point, force, tilt=(0, 0), touching=True):
        """A pen's event of DevTools' mouse input, with its pressure and tilt;
        not touching, a move is the pen hovering."""
        x, y = point
        pressed = touching and kind != "mouseReleased"
        self.tab.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": self.offset[0] + x * SCALE + 1, "y": self.offset[1] + y * SCALE + 1,
                       "button": "left" if pressed or kind == "mouseReleased" else "none",
                       "buttons": 1 if pressed else 0, "clickCount": 1,
                       "pointerType": "pen", "force": force, "tiltX": tilt[0], "tiltY": tilt[1]})

    def pen_drag(self, start, end, forces, tilt=(0, 0)):
        """A pen from start to end, one move for each force after the first
        (the down's)."""
        self.pen("mousePressed", start, forces[0], tilt)
        steps = len(forces) - 1
        for i in range(1, steps + 1):
            time.sleep(0.02)
            point = (start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            self.pen("mouseMoved", point, forces[i], tilt)
        self.pen("mouseReleased", end, 0, tilt)
        time.sleep(0.12)

    def settle(self, before, timeout=10):
        """Until the canvas has changed from before, then a moment more (a
        blinking caret never lets a dialog hold still)."""
        end = time.monotonic() + timeout
        while self.canvas() == before:
            if time.monotonic() > end:
                raise AssertionError("nothing changed on the canvas")
            time.sleep(0.05)
        time.sleep(0.3)
        return self.canvas()

    def tap_and_settle(self, point):
        before = self.canvas()
        self.tap(point)
        return self.settle(before)

    def type_code(self, code):
        for digit in code:
            self.tap(KEYPAD[digit])
            time.sleep(0.1)
        self.tap(CODE_OK)

    def key(self, name, code, modifiers=0):
        for kind in ("rawKeyDown", "keyUp"):
            self.tab.send("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                     "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code,
                                                     "modifiers": modifiers})
        time.sleep(0.12)

    def touch_drag(self, start, end, steps=10):
        """One finger from start to end."""
        self.tab.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        for i in range(steps + 1):
            point = (start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            finger = {"x": point[0] * SCALE + 1, "y": point[1] * SCALE + 1, "id": 1}
            self.tab.send("Input.dispatchTouchEvent", {"type": "touchStart" if i == 0 else "touchMove",
                                                       "touchPoints": [finger]})
            time.sleep(0.02)
        self.tab.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.12)

    def wait_written(self):
        """Until the page has written a change and the browser keeps it."""
        self.tab.wait_for("Module.qcStorage.writes > 0 && !Module.qcStorage.syncing", 10)

    def reload(self):
        self.tab.send("Page.reload")
        time.sleep(0.3)
        self.wait_started()

    def home_unlike_storage(self):
        """The files and folders the browser keeps that the program's home,
        as read at the start, does not hold: a folder with its mode, a file
        with its mode, time and bytes (the folder list written at each start
        aside)."""
        return self.evaluate("""new Promise((resolve, reject) => {
            const open = indexedDB.open('/home/web_user');
            open.onerror = () => reject(open.error);
            open.onsuccess = () => {
                const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
                const paths = store.getAllKeys(), entries = store.getAll();
                entries.onsuccess = () => {
                    open.result.close();
                    const unlike = [];
                    // Kept as the program wrote them, signed or not.
                    const bytes = (a) => new Uint8Array(a.buffer, a.byteOffset, a.byteLength);
                    paths.result.forEach((path, at) => {
                        const kept = entries.result[at];
                        if (path.endsWith('/.config/user-dirs.dirs'))
                            return;
                        try {
                            const stat = FS.stat(path);
                            // A folder's time is that of its latest change, made by the reading itself.
                            const same = stat.mode === kept.mode && (!FS.isFile(stat.mode) ||
                                (stat.mtime.getTime() === kept.timestamp.getTime() &&
                                 FS.readFile(path).join() === bytes(kept.contents).join()));
                            if (!same)
                                unlike.push(path);
                        } catch (e) {
                            unlike.push(path + ' (missing)');
                        }
                    });
                    resolve(paths.result.length ? unlike : ['nothing kept']);
                };
            };
        })""")

    def idb_file(self, path):
        """A file of the program's home as the browser keeps it (base64), or None."""
        return self.evaluate("""new Promise((resolve, reject) => {
            const open = indexedDB.open('/home/web_user');
            open.onerror = () => reject(open.error);
            open.onsuccess = () => {
                const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(%r);
                get.onsuccess = () => {
                    const file = get.result;
                    if (!file || !file.contents) return resolve(null);
                    const bytes = new Uint8Array(file.contents.buffer, file.contents.byteOffset,
                                                 file.contents.length);
                    let text = '';
                    for (const byte of bytes) text += String.fromCharCode(byte);
                    resolve(btoa(text));
                };
                get.onerror = () => reject(get.error);
            };
        })""" % path)

    def screenshot(self, name):
        folder = os.environ.get("QC_WEB_SHOTS")
        if folder:
            data = self.tab.send("Page.captureScreenshot", {"format": "png"})["data"]
            with open(os.path.join(folder, name), "wb") as out:
                out.write(base64.b64decode(data))


def is_white(pixel):
    return pixel == 0xFFFF


class WebPageTest(unittest.TestCase):
    """Each test gets a new browser profile, so empty storage."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server(SITE)
        cls.url = cls.server.origin + "/"
        cls.reference = headless_shots(["wait 300", "shot title", "wait 2400", "shot main"])

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.downloads = tempfile.mkdtemp(prefix="qc-web-downloads-")
        self.browser = Chromium()
        self.browser.send("Browser.setDownloadBehavior",
                          {"behavior": "allow", "downloadPath": self.downloads, "eventsEnabled": True})

    def tearDown(self):
        self.browser.close()
        shutil.rmtree(self.downloads, ignore_errors=True)

    def open(self):
        return Page(self.browser, self.url)

    def test_start_draw_turn_the_page_and_reload(self):
        page = self.open()
        page.wait_canvas(self.reference["title"])
        page.screenshot("web-title.png")
        # The toolbar slides in over the blank first page.
        page.wait_canvas(self.reference["main"])

        page.drag(*STROKE)
        time.sleep(0.3)
        drawn = page.canvas()
        row = STROKE[0][1]
        marked = [x for x in range(STROKE[0][0], STROKE[1][0]) if not is_white(drawn[row * WIDTH + x])]
        self.assertGreater(len(marked), 120, "the stroke left no pencil line")
        untouched = [i for i in range(WIDTH * 120, WIDTH * 250) if drawn[i] != self.reference["main"][i]]
        self.assertEqual(untouched, [], "the stroke changed pixels far from it")
        page.screenshot("web.png")

        # A finger draws as the mouse does, through the same placement.
        page.touch_drag((40, 150), (200, 150))
        time.sleep(0.3)
        fingered = page.canvas()
        self.assertGreater(sum(1 for x in range(40, 200) if not is_white(fingered[150 * WIDTH + x])), 120,
                           "the finger left no pencil line")
        drawn = fingered

        # Written 2 s after the stroke; a reload shows the same drawing.
        page.wait_written()
        page.reload()
        page.wait_canvas(drawn, compare=outside_undo_corner)
        reloaded = page.canvas()

        page.tap(PAGE_NUMBER)
        time.sleep(0.3)
        turned = page.canvas()
        self.assertTrue(all(is_white(turned[row * WIDTH + x]) for x in marked), "the page did not turn")
        self.assertNotEqual(turned[-WIDTH * 20:], drawn[-WIDTH * 20:], "the page number did not change")
        # The Down arrow is the hardware button that turns back.
        page.key("ArrowDown", 40)
        page.wait_canvas(reloaded, timeout=3)

        # A wider page: the picture fills its height, 2.19 times (blocks of
        # 2 x 2 pixels with 45 blended columns and 60 rows between), the
        # canvas has those 525 x 700 pixels, and taps find their place
        # through the same blocks.
        page.tab.send("Emulation.setDeviceMetricsOverride",
                      {"width": 1000, "height": 700, "deviceScaleFactor": 1, "mobile": False})
        time.sleep(0.3)
        box = page.evaluate("(() => { const c = document.getElementById('screen'), r = c.getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
        self.assertEqual(box, [237, 0, 525, 700, 525, 700])
        page.wait_canvas(reloaded, timeout=3)
        page.screenshot("web.png")
        page.offset, page.blocks = (237, 0), (2, 45, 60)
        page.tap(PAGE_NUMBER)
        time.sleep(0.3)
        self.assertEqual(page.canvas()[:WIDTH * 250], turned[:WIDTH * 250], "the page did not turn")

    def test_saved_picture_is_downloaded_and_kept(self):
        page = self.open()
        page.wait_canvas(self.reference["main"])
        page.drag(*STROKE)
        time.sleep(0.3)
        drawn = page.canvas()
        page.tap(SAVE_BUTTON)
        time.sleep(0.5)
        page.screenshot("web-save.png")
        page.tap(SAVE_OK)
        begun = self.browser.wait_event("Browser.downloadWillBegin", timeout=10)
        name = begun["suggestedFilename"]
        self.assertRegex(name, r"^[A-Z0-9_]+\.BMP$")
        self.browser.wait_event("Browser.downloadProgress",
                                lambda p: p["guid"] == begun["guid"] and p["state"] == "completed", 10)
        with open(os.path.join(self.downloads, name), "rb") as file:
            data = file.read()
        self.assertEqual(len(data), 230454)
        self.assertEqual(data[:2], b"BM")
        # The same picture stays in the browser's storage, where Open finds it.
        page.wait_written()
        kept = page.idb_file("/home/web_user/Downloads/" + name)
        self.assertIsNotNone(kept)
        self.assertEqual(base64.b64decode(kept), data)

        # Open lists it there and puts it onto the next, blank page.
        time.sleep(1.0)  # the saved notice goes by itself
        page.tap(PAGE_NUMBER)
        page.tap(SAVE_BUTTON)
        time.sleep(0.5)
        page.tap(OPEN_BUTTON)
        time.sleep(0.8)
        page.tap(FIRST_PICTURE)  # chosen
        time.sleep(0.3)

        # Share: the browser encodes the picture enlarged by 4 and downloads it.
        page.tap(CHOSEN_SHARE)
        begun = self.browser.wait_event("Browser.downloadWillBegin", timeout=10)
        self.assertEqual(begun["suggestedFilename"], name[:-4] + ".PNG")
        self.browser.wait_event("Browser.downloadProgress",
                                lambda p: p["guid"] == begun["guid"] and p["state"] == "completed", 10)
        with open(os.path.join(self.downloads, begun["suggestedFilename"]), "rb") as file:
            shared = file.read()
        self.assertEqual(shared[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", shared[16:24]), (960, 1280))

        # Print: the browser's print with the picture alone on one page.
        page.evaluate("window.qcPrinted = 0; window.print = () => { window.qcPrinted++; }; true")
        page.tap(CHOSEN_PRINT)
        page.tab.wait_for("window.qcPrinted === 1", 10)
        page.tab.send("Emulation.setEmulatedMedia", {"media": "print"})
        shown = page.evaluate("""JSON.stringify(Array.from(document.body.children)
            .filter(e => getComputedStyle(e).display !== 'none').map(e => e.id))""")
        page.tab.send("Emulation.setEmulatedMedia", {"media": ""})
        self.assertEqual(json.loads(shown), ["print-picture"])
        pdf = base64.b64decode(page.tab.send("Page.printToPDF", {"printBackground": True})["data"])
        pages = len(re.findall(rb"/Type\s*/Page\b", pdf))
        self.assertEqual(pages, 1, "the print is not one page")
        self.assertGreaterEqual(len(re.findall(rb"/Subtype\s*/Image", pdf)), 1, "the print has no picture")

        page.tap(FIRST_PICTURE)  # a second tap opens it
        drawing_area = WIDTH * 250
        page.wait_canvas(drawn, timeout=5, compare=lambda pixels: pixels[:drawing_area])

        # Delete: asked first ("Yes" by Enter), then the picture leaves the
        # browser's storage and the grid at once.
        page.tap(SAVE_BUTTON)
        time.sleep(0.5)
        page.tap(OPEN_BUTTON)
        time.sleep(0.8)
        page.tap(FIRST_PICTURE)
        time.sleep(0.3)
        writes = page.evaluate("Module.qcStorage.writes")
        page.tap(CHOSEN_DELETE)
        time.sleep(0.5)
        page.key("Enter", 13)
        page.tab.wait_for("Module.qcStorage.writes > %d && !Module.qcStorage.syncing" % writes, 10)
        self.assertIsNone(page.idb_file("/home/web_user/Downloads/" + name))

        # The next visit reads every file and folder back as it was kept.
        page.wait_written()
        page.reload()
        self.assertEqual(page.home_unlike_storage(), [])

    def test_second_tab_refuses_and_leaves_the_first_alone(self):
        first = self.open()
        first.wait_canvas(self.reference["main"])
        first.drag(*STROKE)
        first.wait_written()
        drawn = first.canvas()

        second = self.open()
        second.tab.wait_for("Module.qcLock.held === false", 10)
        time.sleep(1.0)
        self.assertTrue(first.evaluate("Module.qcLock.held"))
        notice = second.canvas()
        self.assertNotEqual(notice, drawn)
        # "Quillcase is already running." stands over the title picture and
        # leaves its name and version line whole.
        top, bottom = TITLE_NAME_ROWS
        title = self.reference["title"]
        self.assertEqual(notice[top * WIDTH:bottom * WIDTH], title[top * WIDTH:bottom * WIDTH],
                         "the notice covers the name")
        self.assertNotEqual(notice[bottom * WIDTH:], title[bottom * WIDTH:], "no notice over the title picture")
        second.screenshot("web-second-tab.png")
        second.tab.close()

        # The first tab's pages are as it left them.
        first.reload()
        first.wait_canvas(drawn, compare=outside_undo_corner)

    def test_undo_and_redo_show_on_the_canvas(self):
        """Every step back and forth reaches the canvas at once, by each key
        that takes it. The canvas is compared with itself earlier in the same
        run, since the page's jitter starts from its own clock. The undo
        corner is left out: its buttons show what can be undone, not what
        the page holds."""
        page = self.open()
        page.wait_canvas(self.reference["main"])
        blank = page.canvas()
        page.drag(*STROKE)
        drawn = page.settle(blank)
        self.assertNotEqual(outside_undo_corner(drawn), outside_undo_corner(blank), "the stroke left nothing")

        steps = [("Ctrl+Z", ("z", 90, CTRL), blank), ("Ctrl+Y", ("y", 89, CTRL), drawn),
                 ("Right", ("ArrowRight", 39, 0), blank), ("Ctrl+Shift+Z", ("Z", 90, CTRL | SHIFT), drawn)]
        for name, key, expected in steps:
            with self.subTest(key=name):
                page.key(*key)
                page.wait_canvas(expected, timeout=3, compare=outside_undo_corner)

        # A clear with a page colour is one step: undone, the drawing before
        # the clear comes back; undone once more, the page before the stroke.
        page.tap_and_settle(CLEAR_BUTTON)
        page.tap_and_settle(CLEAR_YES)
        page.tap_and_settle(PAGE_COLOUR)
        page.tap(PAGE_COLOUR_OK)
        coloured = page.settle(drawn)
        self.assertTrue(all(not is_white(coloured[100 * WIDTH + x]) for x in range(WIDTH)), "no page colour")
        for expected in (drawn, blank):
            page.key("z", 90, CTRL)
            page.wait_canvas(expected, timeout=3, compare=outside_undo_corner)

    def test_a_stroke_draws_what_the_headless_program_draws(self):
        """The jitter is the same generator on every backend: with the
        headless program's seed (its clock's start) the page's stroke is the
        headless program's, pixel for pixel. The stroke is level, so the
        page's moves give the same stamps however the frames gather them."""
        reference = headless_shots(["wait 2700", "drag %d %d %d %d 10" % (STROKE[0] + STROKE[1]), "wait 300",
                                    "shot stroke"])
        page = Page(self.browser, self.url + "?jitterseed=100000")
        page.wait_canvas(self.reference["main"])
        page.drag(*STROKE)
        page.wait_canvas(reference["stroke"], timeout=5)

    def test_the_pencil_is_heard_after_the_first_tap(self):
        """No audio context before the first tap (browsers refuse sound
        before it), a running one after it, and the processor gets the
        stroke's samples (Chromium runs muted here: the samples are checked,
        not the speaker)."""
        page = self.open()
        page.wait_canvas(self.reference["main"])
        self.assertFalse(page.evaluate("!!Module.qcSound.context"), "an audio context before any tap")
        page.drag(*STROKE)
        page.tab.wait_for("Module.qcSound.context && Module.qcSound.context.state === 'running'", 5)
        time.sleep(0.5)
        page.evaluate("Module.qcSound.peak = 0")
        blocks = page.evaluate("Module.qcSound.blocks")
        page.drag((40, 100), (200, 120), steps=20)
        time.sleep(0.3)
        self.assertGreater(page.evaluate("Module.qcSound.blocks"), blocks, "the processor pulled no samples")
        peak = page.evaluate("Module.qcSound.peak")
        self.assertGreater(peak, 0.01, "the stroke was not heard")
        self.assertLess(peak, 0.9)

    def test_the_sound_switched_off_stays_off_at_the_next_visit(self):
        """The exit confirmation's sound button writes sound=0 into the
        stored settings; the next visit makes no audio context at its first
        taps, and the button switched back on lets the next tap make one."""
        page = self.open()
        page.wait_canvas(self.reference["main"])
        page.tap_and_settle(CLOSE_BUTTON)
        page.tap_and_settle(SOUND_BUTTON)
        page.tap_and_settle(EXIT_CANCEL)
        page.wait_written()
        page.tab.wait_for("Module.qcStorage.flushed().then(() => true)", 10)
        settings = base64.b64decode(page.idb_file(SETTINGS)).decode()
        self.assertIn("\nsound=0\n", settings)

        page.reload()
        page.wait_canvas(self.reference["main"])
        page.drag(*STROKE)
        time.sleep(0.5)
        self.assertFalse(page.evaluate("!!Module.qcSound.context"), "an audio context while the sound is off")

        page.tap_and_settle(CLOSE_BUTTON)
        page.tap_and_settle(SOUND_BUTTON)
        page.tap_and_settle(EXIT_CANCEL)
        page.drag((40, 100), (200, 120), steps=20)
        page.tab.wait_for("Module.qcSound.context && Module.qcSound.context.state === 'running'", 5)

    def test_a_pens_pressure_and_tilt_draw_what_the_headless_program_draws(self):
        """DevTools' pen input with its pressure and tilt, against the
        headless program's scenario of the same samples under the same seed:
        a light stroke (its first reading, which has not yet varied, carries
        no pressure), then a harder one leaning 60 degrees across the line,
        which shades with the side of the lead. Every move of a stroke has
        the same pressure and tilt, so the page's moves give the same stamps
        however the frames gather them."""
        light = ((40, 60), (200, 60), [0.3] + [0.6] * 10, (0, 0))
        leaning = ((40, 100), (200, 100), [0.9] * 11, (0, 60))
        script = ["wait 2700"]
        for (x0, y0), (x1, y1), forces, (tx, ty) in (light, leaning):
            tilt = " tilt=%d,%d" % (tx, ty)
            script.append("down %d %d pen pressure=%s%s" % (x0, y0, forces[0], tilt))
            for i in range(1, len(forces)):
                x = x0 + (x1 - x0) * i // 10
                script += ["wait 16", "move %d %d pen pressure=%s%s" % (x, y0, forces[i], tilt)]
            script += ["up %d %d pen pressure=0%s" % (x1, y1, tilt), "wait 150"]
        reference = headless_shots(script + ["wait 300", "shot pen"])
        plain = headless_shots(["wait 2700", "drag 40 60 200 60 10", "wait 150", "drag 40 100 200 100 10",
                                "wait 300", "shot mouse"])
        self.assertNotEqual(reference["pen"], plain["mouse"], "the pen draws as the mouse does")
        page = Page(self.browser, self.url + "?jitterseed=100000")
        page.wait_canvas(self.reference["main"])
        for start, end, forces, tilt in (light, leaning):
            page.pen_drag(start, end, forces, tilt)
        page.wait_canvas(reference["pen"], timeout=5)

    def test_a_palm_beside_a_hovering_pen_draws_nothing(self):
        """A finger that lands while a pen hovers is the hand that holds the
        pen; a second after the pen was last seen, a finger draws again."""
        page = self.open()
        page.wait_canvas(self.reference["main"])
        blank = page.canvas()
        page.pen("mouseMoved", (120, 40), 0, touching=False)
        page.touch_drag((40, 150), (200, 150))
        time.sleep(0.3)
        self.assertTrue(page.canvas() == blank, "the palm drew")
        time.sleep(1.0)
        page.touch_drag((40, 150), (200, 150))
        fingered = page.settle(blank)
        self.assertGreater(sum(1 for x in range(40, 200) if not is_white(fingered[150 * WIDTH + x])), 120,
                           "the finger left no pencil line")

    def test_exit_writes_the_pages_and_offers_a_way_back(self):
        page = self.open()
        page.wait_canvas(self.reference["main"])
        page.drag(*STROKE)
        time.sleep(0.3)
        drawn = page.canvas()
        page.tap(CLOSE_BUTTON)
        time.sleep(0.5)
        page.tap(EXIT_OK)
        page.tab.wait_for("Module.qcScreen.ended", 10)
        farewell = page.canvas()
        self.assertNotEqual(farewell, drawn)
        page.screenshot("web-ended.png")

        # A tap loads the page again, with the drawing (written at the exit,
        # before any autosave was due).
        page.tap((120, 160))
        time.sleep(0.5)
        page.wait_started()
        page.wait_canvas(drawn, compare=outside_undo_corner)

    def test_a_browser_in_german_gets_the_program_and_its_page_in_german(self):
        # Chromium's own language setting, as a German browser has it; the
        # exit confirmation then shows what the desktop program shows in a
        # German locale, and the page's own texts are German too.
        self.browser.close()
        self.browser = Chromium(language="de")
        script = ["wait 2700", "shot main", "tap %d %d" % CLOSE_BUTTON, "wait 500", "shot exit"]
        german = headless_shots(script, locale="de_DE.UTF-8")
        self.assertNotEqual(german["exit"], headless_shots(script)["exit"],
                            "the headless program spoke English in a German locale")
        page = self.open()
        self.assertEqual(page.evaluate("navigator.languages[0]"), "de")
        page.wait_canvas(german["main"])
        page.tap(CLOSE_BUTTON)
        page.wait_canvas(german["exit"])
        page.screenshot("web-de.png")
        self.assertEqual(page.evaluate("qcTr('Fatal Error: ')"), "Schwerer Fehler: ")

    def test_digest_is_the_one_libsodium_reads(self):
        sodium = ctypes.CDLL(ctypes.util.find_library("sodium") or "libsodium.so.23")
        self.assertGreaterEqual(sodium.sodium_init(), 0)
        page = self.open()
        made = page.evaluate("Module.qcDigest.make(new TextEncoder().encode('1234'))")
        # Fetched for the first code, once.
        page.evaluate("Module.qcDigest.make(new TextEncoder().encode('5678'))")
        requests = [e["params"]["request"]["url"] for e in self.browser.seen_events()
                    if e["method"] == "Network.requestWillBeSent"]
        self.assertEqual([url for url in requests if url.endswith("/argon2.umd.min.js")],
                         [self.server.origin + "/argon2.umd.min.js"])
        self.assertRegex(made, r"^\$argon2id\$v=19\$m=65536,t=2,p=1\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43}$")
        self.assertEqual(sodium.crypto_pwhash_str_verify(made.encode(), b"1234", ctypes.c_ulonglong(4)), 0)
        self.assertNotEqual(sodium.crypto_pwhash_str_verify(made.encode(), b"1243", ctypes.c_ulonglong(4)), 0)

        theirs = ctypes.create_string_buffer(128)
        self.assertEqual(sodium.crypto_pwhash_str(theirs, b"4321", ctypes.c_ulonglong(4), ctypes.c_ulonglong(2),
                                                  ctypes.c_size_t(64 << 20)), 0)
        verify = "Module.qcDigest.verify(%r, new TextEncoder().encode(%r))"
        self.assertTrue(page.evaluate(verify % (theirs.value.decode(), "4321")))
        self.assertFalse(page.evaluate(verify % (theirs.value.decode(), "1234")))
        self.assertFalse(page.evaluate(verify % ("$argon2id$v=19$m=65536,t=2,p=1$broken", "4321")))

    def test_parent_lock_set_in_the_page_guards_the_next_visit(self):
        page = self.open()
        page.wait_canvas(self.reference["main"])
        page.tap_and_settle(CLOSE_BUTTON)
        page.tap_and_settle(SET_PASSWORD)
        before = page.canvas()
        page.type_code("1234")
        before = page.settle(before)
        page.type_code("1234")
        page.settle(before)  # the message that the lock is set
        page.tap_and_settle(MESSAGE_OK)
        page.tap_and_settle(CLOSE_BUTTON)
        page.type_code("1234")
        page.tab.wait_for("Module.qcScreen.ended", 15)

        # The settings keep the digest, in the form libsodium verifies.
        page.tab.wait_for("Module.qcStorage.flushed().then(() => true)", 10)
        settings = base64.b64decode(page.idb_file(SETTINGS)).decode()
        digest = re.search(r'pass="([^"]+)"', settings).group(1)
        sodium = ctypes.CDLL(ctypes.util.find_library("sodium") or "libsodium.so.23")
        self.assertGreaterEqual(sodium.sodium_init(), 0)
        self.assertEqual(sodium.crypto_pwhash_str_verify(digest.encode(), b"1234", ctypes.c_ulonglong(4)), 0)
        self.assertNotIn("1234", settings)

        # The next visit asks whether the lock stays, as the desktop program
        # does with the same settings, and the right code ends it.
        question = headless_shots(["wait 1700", "shot question"], {".config/Orvanta/Quillcase.conf": settings})
        page.tap((120, 160))
        time.sleep(0.5)
        page.wait_started()
        page.wait_canvas(question["question"])
        page.tap_and_settle(KEEP_LOCK_YES)
        page.tap_and_settle(CLOSE_BUTTON)
        page.screenshot("web-enter-password.png")
        page.type_code("1234")
        page.tab.wait_for("Module.qcScreen.ended", 15)

    def test_full_storage_is_said_and_the_drawing_stays(self):
        page = self.open()
        page.wait_canvas(self.reference["main"])
        page.tab.send("Storage.overrideQuotaForOrigin", {"origin": self.server.origin, "quotaSize": 4096})
        page.drag(*STROKE)
        time.sleep(0.3)
        drawn = page.canvas()
        notice = page.tab.wait_for("(() => { const box = document.getElementById('message');"
                                   " return !box.hidden && box.textContent; })()", 10)
        self.assertIn("does not keep the drawings", notice)
        # The program goes on with the drawing it has, never waiting for the
        # storage that does not answer.
        page.drag((40, 100), (200, 100))
        time.sleep(0.3)
        now = page.canvas()
        self.assertTrue(any(not is_white(now[100 * WIDTH + x]) for x in range(40, 200)), "no second stroke")
        self.assertTrue(now[:WIDTH * 80] == drawn[:WIDTH * 80], "the first stroke is gone")

    def test_hidden_tab_writes_its_pages_and_rests(self):
        page = self.open()
        page.wait_canvas(self.reference["main"])
        page.drag(*STROKE)
        time.sleep(0.2)
        drawn = page.canvas()
        window = self.browser.send("Browser.getWindowForTarget", {"targetId": page.tab.target})["windowId"]
        self.browser.send("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": "minimized"}})
        page.tab.wait_for("document.hidden", 5)
        time.sleep(0.2)  # the one turn that takes the suspension
        turns = page.evaluate("Module.qcFrames.turns")
        # No turn runs while hidden, so the write 2 s after the stroke cannot
        # come: the page is in the storage because hiding wrote it.
        time.sleep(3)
        self.assertEqual(page.evaluate("Module.qcFrames.turns"), turns, "a hidden tab ran")
        self.assertIsNotNone(page.idb_file("/home/web_user/.local/share/Orvanta/Quillcase/Quillcase_240x320_1.bmp"))

        self.browser.send("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": "normal"}})
        page.tab.wait_for("!document.hidden", 5)
        page.drag((40, 100), (200, 100))
        time.sleep(0.3)
        shown = page.canvas()
        self.assertTrue(any(not is_white(shown[100 * WIDTH + x]) for x in range(40, 200)), "no turns once shown")
        self.assertTrue(shown[:WIDTH * 80] == drawn[:WIDTH * 80])

    def test_page_stays_on_its_origin_and_rests_when_idle(self):
        page = self.open()
        page.wait_canvas(self.reference["main"])
        time.sleep(1.5)  # past the second after which an unchanged picture idles
        uploads = page.evaluate("Module.qcScreen.uploads")
        time.sleep(2.0)
        self.assertEqual(page.evaluate("Module.qcScreen.uploads"), uploads, "an unchanged picture was uploaded")

        requests = [e["params"]["request"]["url"] for e in self.browser.seen_events()
                    if e["method"] == "Network.requestWillBeSent"]
        self.assertTrue(requests)
        foreign = [url for url in requests if not url.startswith(self.server.origin + "/")]
        self.assertEqual(foreign, [])
        # The program is fetched once, by the page's preloads, which its
        # loader then takes up; the Argon2 module waits for a code. The start
        # script is inside the page, allowed by its hash in the policy: had
        # the policy refused it, the program would have started without it.
        names = [url[len(self.server.origin) + 1:] for url in requests]
        self.assertEqual(names.count("quillcase.wasm"), 1, names)
        self.assertEqual(names.count("quillcase.js"), 1, names)
        self.assertNotIn("argon2.umd.min.js", names)
        self.assertTrue(page.evaluate("typeof Module.qcEarly === 'object' && Module.qcEarly.storage !== null"))
        policy = page.evaluate("document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
        self.assertIn("default-src 'none'", policy)
        self.assertIn("'wasm-unsafe-eval'", policy)
        errors = [e for e in self.browser.seen_events() if e["method"] == "Runtime.exceptionThrown"]
        self.assertEqual(errors, [])

    def test_a_first_visit_whose_program_comes_late_makes_its_home_and_keeps_it(self):
        """At a first visit the storage says that nothing is kept before the
        WebAssembly is there: the home's folders are made all the same, and
        the first stroke is written once the database is made."""
        def hold_the_program(tab):
            tab.send("Fetch.enable", {"patterns": [{"urlPattern": "*quillcase.wasm"}]})

        def let_it_come(tab):
            paused = self.browser.wait_event("Fetch.requestPaused", timeout=10)
            time.sleep(0.5)  # the origin's list of databases answers meanwhile
            tab.send("Fetch.continueRequest", {"requestId": paused["requestId"]})
            tab.send("Fetch.disable")

        page = Page(self.browser, self.url, hold_the_program, let_it_come)
        page.wait_canvas(self.reference["main"])
        self.assertEqual(page.evaluate("FS.readFile('/home/web_user/.config/user-dirs.dirs', {encoding: 'utf8'})"),
                         'XDG_DOCUMENTS_DIR="$HOME/Downloads"\n')
        self.assertTrue(page.evaluate("FS.isDir(FS.stat('/home/web_user/Downloads').mode)"))
        warnings = [e for e in self.browser.seen_events() if e["method"] == "Runtime.consoleAPICalled"
                    and e["params"]["type"] == "warning"]
        self.assertEqual(warnings, [])
        page.drag(*STROKE)
        page.wait_written()
        self.assertIsNotNone(page.idb_file("/home/web_user/.local/share/Orvanta/Quillcase/Quillcase_240x320_1.bmp"))

    def test_installs_and_starts_without_a_network(self):
        page = self.open()
        page.wait_canvas(self.reference["main"])
        self.assertEqual(page.tab.send("Page.getInstallabilityErrors")["installabilityErrors"], [])
        manifest = page.tab.send("Page.getAppManifest")
        self.assertEqual(manifest["errors"], [])
        # The worker has kept the page's files; from the next visit on it
        # answers the page's requests.
        page.evaluate("navigator.serviceWorker.ready.then(() => true)")
        page.drag(*STROKE)
        time.sleep(0.3)
        drawn = page.canvas()
        page.wait_written()
        page.reload()
        page.tab.wait_for("navigator.serviceWorker.controller !== null", 10)
        kept = page.evaluate("caches.keys()")
        self.assertEqual(len(kept), 1, kept)
        self.assertTrue(kept[0].startswith("quillcase-"), kept)
        # Offline, a reload still starts Quillcase, with its pages.
        page.tab.send("Network.emulateNetworkConditions",
                      {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        page.reload()
        page.wait_canvas(drawn, compare=outside_undo_corner)
        self.assertTrue(page.evaluate("navigator.serviceWorker.controller !== null"))
        errors = [e for e in self.browser.seen_events() if e["method"] == "Runtime.exceptionThrown"]
        self.assertEqual(errors, [])
        requests = [e["params"]["request"]["url"] for e in self.browser.seen_events()
                    if e["method"] == "Network.requestWillBeSent"]
        self.assertEqual([url for url in requests if not url.startswith(self.server.origin + "/")], [])

    def test_a_new_version_replaces_the_kept_one(self):
        # A copy of the site of its own, which the test then changes as a new
        # build would: a file, and the worker's version.
        folder = tempfile.mkdtemp(prefix="qc-web-site-")
        site = os.path.join(folder, "site")
        shutil.copytree(SITE, site)
        server = Server(site)
        try:
            page = Page(self.browser, server.origin + "/")
            page.evaluate("navigator.serviceWorker.ready.then(() => true)")
            page.reload()
            page.tab.wait_for("navigator.serviceWorker.controller !== null", 10)
            old = page.evaluate("caches.keys()")
            self.assertEqual(len(old), 1, old)

            with open(os.path.join(site, "quillcase.css"), "a") as css:
                css.write("/* the next version */\n")
            worker = os.path.join(site, "quillcase-sw.js")
            with open(worker) as source:
                text = source.read()
            self.assertIn("var CACHE = '%s';" % old[0], text)
            with open(worker, "w") as target:
                target.write(text.replace(old[0], old[0] + "next"))
            page.evaluate("navigator.serviceWorker.getRegistration().then(r => r.update()).then(() => true)")
            # The new worker keeps the new files in a cache of its own and
            # removes the old one; the page then gets the new files.
            page.tab.wait_for("caches.keys().then(k => k.length === 1 && k[0] === %r)" % (old[0] + "next"), 20)
            page.reload()
            self.assertTrue(page.evaluate(
                "fetch('quillcase.css').then(r => r.text()).then(t => t.includes('the next version'))"))
        finally:
            server.stop()
            shutil.rmtree(folder, ignore_errors=True)


def main():
    global SITE, HEADLESS
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    SITE, HEADLESS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0]] + sys.argv[3:], verbosity=2)


if __name__ == "__main__":
    main()
