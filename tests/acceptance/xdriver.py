"""Drives the real windows of an X display through xdotool and takes screenshots with ImageMagick's import.

Every wait is bounded: a window that does not come within its time-out raises StepFailure with what was
awaited, so the step that waited names itself and stops."""

import os
import re
import subprocess
import time


class StepFailure(Exception):
    """What a step expected and did not find."""


class XDriver:
    def __init__(self, display, log=None):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.log = log or (lambda text: None)

    def _run(self, *args, check=False, timeout=10):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise StepFailure("xdotool %s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result

    def windows(self, pattern):
        """The visible windows whose name matches the regular expression, as (id, name) pairs."""
        found = self._run("search", "--onlyvisible", "--name", pattern).stdout.split()
        named = []
        for window in found:
            name = self._run("getwindowname", window)
            if name.returncode == 0:
                named.append((window, name.stdout.rstrip("\n")))
        return [(w, n) for w, n in named if re.search(pattern, n)]

    def visible_names(self):
        return [name for _, name in self.windows(".")]

    def wait_window(self, pattern, timeout=20.0, retry=None, retry_every=3.0):
        """Waits until a visible window's name matches; retry (when given) is called again every retry_every
        seconds while it has not come (a key that was sent before the screen could take it)."""
        deadline = time.monotonic() + timeout
        next_retry = time.monotonic() + retry_every
        while True:
            found = self.windows(pattern)
            if found:
                return found[-1][0]
            if time.monotonic() > deadline:
                raise StepFailure("no window named /%s/ within %.0f s (visible: %s)"
                                  % (pattern, timeout, "; ".join(self.visible_names()) or "none"))
            if retry is not None and time.monotonic() > next_retry:
                retry()
                next_retry = time.monotonic() + retry_every
            time.sleep(0.2)

    def wait_gone(self, pattern, timeout=20.0):
        deadline = time.monotonic() + timeout
        while self.windows(pattern):
            if time.monotonic() > deadline:
                raise StepFailure("the window /%s/ was still shown after %.0f s" % (pattern, timeout))
            time.sleep(0.2)

    def wait_gone_window(self, window, timeout=20.0):
        """Waits until one window (by id) is no longer shown."""
        deadline = time.monotonic() + timeout
        while window in [w for w, _ in self.windows(".")]:
            if time.monotonic() > deadline:
                raise StepFailure("window %s was still shown after %.0f s" % (window, timeout))
            time.sleep(0.2)

    def active_window(self):
        return self._run("getactivewindow").stdout.strip()

    def activate(self, window, timeout=5.0):
        """Makes the window the active one. A window that a modal box stands over never becomes active: that
        fails with the box's name, since the step did not expect it."""
        deadline = time.monotonic() + timeout
        while True:
            if self.active_window() == window:
                return
            self._run("windowactivate", window)
            time.sleep(0.2)
            if self.active_window() == window:
                return
            if time.monotonic() > deadline:
                active = self.active_window()
                name = self._run("getwindowname", active).stdout.strip() if active else "none"
                raise StepFailure("could not bring window %s forward; the active window is %r" % (window, name))

    def key(self, window, *keys, pause=0.15):
        """Keys to a window, one after the other, through the X test extension so that Qt sees them as a
        person's keys (the window is made active first)."""
        self.activate(window)
        self.log("key %s" % " ".join(keys))
        self._run("key", "--clearmodifiers", "--delay", "120", *keys, check=True, timeout=30)
        time.sleep(pause)

    def type(self, window, text, pause=0.25):
        self.activate(window)
        self.log("type %r" % text)
        self._run("type", "--clearmodifiers", "--delay", "20", "--", text, check=True, timeout=60)
        time.sleep(pause)

    def click(self, window, x, y):
        """A click at a point of the window; only where no key does the same."""
        self.activate(window)
        self._run("mousemove", "--window", window, str(x), str(y), "click", "1", check=True)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True, timeout=30)
