"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe.

Chromium reads commands from its fd 3 and writes answers and events to its
fd 4, each message one JSON text ended by a NUL byte. Only the standard
library is used.
"""

import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time


class ProtocolError(Exception):
    pass


class Chromium:
    def __init__(self, executable=None, download_dir=None, language="en-US", profile=None):
        executable = executable or os.environ.get("QC_CHROMIUM") or shutil.which("chromium") \
            or shutil.which("chromium-browser")
        if not executable:
            raise ProtocolError("chromium not found (set QC_CHROMIUM)")
        # A profile given is the caller's, kept after close; else a new one.
        self.keep_profile = profile is not None
        self.profile = profile or tempfile.mkdtemp(prefix="qc-chromium-")
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()
        arguments = [executable, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-extensions", "--mute-audio", "--remote-debugging-pipe",
                     # The page speaks English whatever the machine's locale
                     # (its pixels are compared with the headless program's),
                     # or the language a test asks for.
                     "--lang=" + language, "--accept-lang=" + language,
                     "--user-data-dir=" + self.profile, "about:blank"]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")

        def child_fds():
            # Through fresh copies: dup2 onto the same number would keep the
            # pipe's close-on-exec flag.
            read_copy, write_copy = os.dup(commands_read), os.dup(answers_write)
            os.dup2(read_copy, 3)
            os.dup2(write_copy, 4)

        self.process = subprocess.Popen(arguments, preexec_fn=child_fds, close_fds=False,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(commands_read)
        os.close(answers_write)
        self._next_id = 0
        self._lock = threading.Lock()
        self._answered = {}
        self._answer_ready = threading.Condition(self._lock)
        self.events = queue.Queue()
        self._seen = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._answers, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                text, buffer = buffer.split(b"\0", 1)
                message = json.loads(text)
                if "id" in message:
                    with self._lock:
                        self._answered[message["id"]] = message
                        self._answer_ready.notify_all()
                else:
                    self.events.put(message)
        with self._lock:
            self._answered[None] = None
            self._answer_ready.notify_all()

    def send(self, method, params=None, session=None, timeout=60):
        with self._lock:
            self._next_id += 1
            number = self._next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        end = time.monotonic() + timeout
        with self._lock:
            while number not in self._answered:
                if None in self._answered:
                    raise ProtocolError("chromium ended")
                left = end - time.monotonic()
                if left <= 0:
                    raise ProtocolError(method + ": no answer")
                self._answer_ready.wait(left)
            answer = self._answered.pop(number)
        if "error" in answer:
            raise ProtocolError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def wait_event(self, method, matches=lambda params: True, timeout=10):
        """The first event of that method whose params match, seen or to come."""
        end = time.monotonic() + timeout
        while True:
            for event in self._seen:
                if event["method"] == method and matches(event.get("params", {})):
                    self._seen.remove(event)
                    return event["params"]
            left = end - time.monotonic()
            if left <= 0:
                raise ProtocolError("no event " + method)
            try:
                self._seen.append(self.events.get(timeout=left))
            except queue.Empty:
                pass

    def seen_events(self):
        """Every event so far (kept for wait_event)."""
        while not self.events.empty():
            self._seen.append(self.events.get())
        return list(self._seen)

    def close(self):
        try:
            self.send("Browser.close", timeout=10)
        except ProtocolError:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._commands)
        if not self.keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Tab:
    """One page target, attached in flat mode."""

    def __init__(self, browser, url="about:blank"):
        self.browser = browser
        self.target = browser.send("Target.createTarget", {"url": url})["targetId"]
        self.session = browser.send("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=60):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True}, timeout)
        if "exceptionDetails" in result:
            raise ProtocolError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10, poll=0.05):
        end = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > end:
                raise ProtocolError("timed out waiting for: " + expression)
            time.sleep(poll)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
