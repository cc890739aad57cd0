#!/usr/bin/python3
"""Grainbox as a native Wayland client of a headless mutter with a scaled monitor, driven by
pointer and key events through mutter's remote desktop interface and watched through its
screen cast. Runs on a session bus of its own (dbus-run-session), against the GLFW build that
LD_LIBRARY_PATH points at. Environment: GRAINBOX_BINARY, the program; GRAINBOX_FRAME_TOOL,
expected_frame_tool, which writes the first frame's picture.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from gi.repository import Gio, GLib

PROGRAM = os.environ["GRAINBOX_BINARY"]
FRAME_TOOL = os.environ["GRAINBOX_FRAME_TOOL"]
SIZE_LINE = b"buffer.w=480 buffer.h=270\n"
TIMEOUT = 60
GRAB_TIMEOUT = 10  # for one frame of the screen cast, which takes well under a second
STONE = (120, 120, 120)
WHITE = (255, 255, 255)
CLEAR_GREY = ((127, 127, 127), (128, 128, 128))

# Linux input event codes, which mutter's remote desktop takes for keys and buttons.
KEY_3, KEY_H, KEY_LEFTSHIFT, KEY_F4, KEY_LEFTALT, KEY_LEFTMETA = 4, 35, 42, 62, 56, 125
BTN_LEFT = 272

DISPLAY_CONFIG = "org.gnome.Mutter.DisplayConfig"
REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
SCREEN_CAST = "org.gnome.Mutter.ScreenCast"


def wait_until(condition, timeout=TIMEOUT, interval=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(interval)
    return condition()


class Picture:
    """Tightly packed RGB rows from the top."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def save(self, name):
        with open(name, "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb)
        return name

    def differences(self, other):
        if (self.width, self.height) != (other.width, other.height):
            return "the sizes differ: %dx%d, not %dx%d" % (
                self.width, self.height, other.width, other.height)
        if self.rgb == other.rgb:
            return ""
        first = next(i for i in range(len(self.rgb)) if self.rgb[i] != other.rgb[i]) // 3
        x, y = first % self.width, first // self.width
        return "first at (%d, %d): %s instead of %s" % (x, y, self.at(x, y), other.at(x, y))


def expected_first_frame(factor):
    data = subprocess.run([FRAME_TOOL, str(factor)], check=True, stdout=subprocess.PIPE).stdout
    header, width, height, _, rgb = data.split(maxsplit=4)
    assert header == b"P6"
    return Picture(int(width), int(height), rgb)


class MutterDesktop:
    """pipewire, wireplumber and a headless mutter with one virtual monitor at the scale, a
    remote desktop session for input and a screen cast of the monitor."""

    def __init__(self, width, height, scale):
        self.width, self.height, self.scale = width, height, scale
        self.folder = tempfile.mkdtemp(prefix="grainbox-mutter-")
        self.environment = dict(os.environ)
        self.environment.pop("DISPLAY", None)
        self.environment.update(
            XDG_RUNTIME_DIR=os.path.join(self.folder, "runtime"),
            XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
            WAYLAND_DISPLAY="grainbox-test")
        os.mkdir(self.environment["XDG_RUNTIME_DIR"], 0o700)
        self.processes = []
        self.input = None
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _spawn(self, command):
        log = os.path.join(self.folder, os.path.basename(command[0]) + ".log")
        with open(log, "wb") as output:
            process = subprocess.Popen(command, env=self.environment, stdout=output,
                                       stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def _call(self, name, path, interface, method, arguments=None, reply=None):
        return self.bus.call_sync(name, path, interface, method, arguments,
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, 10000, None)

    def _start(self):
        self._spawn(["pipewire"])
        socket = os.path.join(self.environment["XDG_RUNTIME_DIR"], "pipewire-0")
        if not wait_until(lambda: os.path.exists(socket)):
            raise RuntimeError("pipewire did not start")
        self._spawn(["wireplumber"])
        self._spawn(["mutter", "--wayland", "--headless", "--no-x11", "--virtual-monitor",
                     "%dx%d" % (self.width, self.height), "--wayland-display",
                     self.environment["WAYLAND_DISPLAY"]])
        config = (DISPLAY_CONFIG, "/org/gnome/Mutter/DisplayConfig", DISPLAY_CONFIG)

        def current_state():
            try:
                return self._call(*config, "GetCurrentState").unpack()
            except GLib.Error:
                return None

        if not wait_until(lambda: current_state() is not None):
            raise RuntimeError("mutter did not start")
        serial, monitors, _, _ = current_state()
        self.connector = monitors[0][0][0]
        mode = next(m[0] for m in monitors[0][1] if m[6].get("is-current"))
        logical = [(0, 0, float(self.scale), 0, True, [(self.connector, mode, {})])]
        temporary = 1
        self._call(*config, "ApplyMonitorsConfig",
                   GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, temporary, logical, {})))

        self.input = self._call(REMOTE_DESKTOP, "/org/gnome/Mutter/RemoteDesktop",
                                REMOTE_DESKTOP, "CreateSession", reply="(o)").unpack()[0]
        session_id = self._call(REMOTE_DESKTOP, self.input, "org.freedesktop.DBus.Properties",
                                "Get", GLib.Variant("(ss)", (REMOTE_DESKTOP + ".Session",
                                                             "SessionId"))).unpack()[0]
        cast = self._call(SCREEN_CAST, "/org/gnome/Mutter/ScreenCast", SCREEN_CAST,
                          "CreateSession",
                          GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                    GLib.Variant("s", session_id)},)),
                          "(o)").unpack()[0]
        self.stream = self._call(SCREEN_CAST, cast, SCREEN_CAST + ".Session", "RecordMonitor",
                                 GLib.Variant("(sa{sv})", (self.connector, {})),
                                 "(o)").unpack()[0]
        nodes = []
        self.bus.signal_subscribe(SCREEN_CAST, SCREEN_CAST + ".Stream", "PipeWireStreamAdded",
                                  self.stream, None, Gio.DBusSignalFlags.NONE,
                                  lambda *signal: nodes.append(signal[5].unpack()[0]))
        self._session("Start")
        context = GLib.MainContext.default()

        def stream_added():
            while context.iteration(False):
                pass
            return bool(nodes)

        if not wait_until(stream_added, interval=0.01):
            raise RuntimeError("the screen cast did not start")
        self.node = nodes[0]

    def _session(self, method, arguments=None):
        self._call(REMOTE_DESKTOP, self.input, REMOTE_DESKTOP + ".Session", method, arguments)

    def move_pointer(self, x, y):
        """To the monitor pixel (x, y)."""
        self._session("NotifyPointerMotionAbsolute",
                      GLib.Variant("(sdd)", (self.stream, float(x), float(y))))

    def left_button(self, press):
        self._session("NotifyPointerButton", GLib.Variant("(ib)", (BTN_LEFT, press)))

    def key(self, code, press):
        self._session("NotifyKeyboardKeycode", GLib.Variant("(ub)", (code, press)))

    def shortcut(self, *codes):
        for code in codes:
            self.key(code, True)
        for code in reversed(codes):
            self.key(code, False)

    def grab(self):
        """One frame of the screen cast. Once in a while a consumer of the cast gets no frame at
        all (seen with mutter 48, just after a window was minimised); a new one then does."""
        shot = os.path.join(self.folder, "shot.rgb")
        deadline = time.monotonic() + TIMEOUT
        while True:
            try:
                subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % self.node,
                                "num-buffers=1", "!", "videoconvert", "!",
                                "video/x-raw,format=RGB", "!", "filesink", "location=" + shot],
                               env=self.environment, check=True, timeout=GRAB_TIMEOUT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                break
            except subprocess.TimeoutExpired:
                if time.monotonic() > deadline:
                    raise
        with open(shot, "rb") as data:
            rgb = data.read()
        return Picture(self.width, self.height, rgb)

    def start_program(self):
        return subprocess.Popen([PROGRAM], env=self.environment, stdout=subprocess.PIPE)

    def stop(self):
        # With a remote desktop session still open, mutter takes its time to end on SIGTERM.
        if self.input is not None:
            try:
                self._session("Stop")
            except GLib.Error:
                pass
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class OnMutter(unittest.TestCase):
    width, height, scale = 3840, 2160, 2

    def setUp(self):
        self.desktop = MutterDesktop(self.width, self.height, self.scale)
        self.addCleanup(self.desktop.stop)
        # GLFW 3.3 ends when a pointer appears after it has started; the first key event makes
        # the keyboard appear, and a press while it does is lost.
        self.desktop.move_pointer(1, 1)
        self.desktop.shortcut(KEY_LEFTSHIFT)
        self.program = self.desktop.start_program()
        self.addCleanup(self._stop_program)
        self.last = None

    def _stop_program(self):
        if self.program.poll() is None:
            self.program.kill()
        self.program.wait()
        self.program.stdout.close()

    def assertScreenShows(self, shows, what):
        def check():
            self.last = self.desktop.grab()
            return shows(self.last)

        if not wait_until(check, interval=0):
            name = self.last.save("%s.ppm" % self.id())
            self.fail("the screen never showed %s; it is kept in %s" % (what, name))

    def assertEndsWithinASecond(self, cause, expected_status):
        sent = time.monotonic()
        cause()
        try:
            status = self.program.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            self.fail("the program did not end")
        self.assertLess(time.monotonic() - sent, 1.0)
        self.assertEqual(status, expected_status)


class ScaleTwo(OnMutter):
    def test_first_frame_is_the_picture_scaled_by_two_and_the_brush_paints_under_the_pointer(self):
        picture = expected_first_frame(self.scale)
        self.assertScreenShows(lambda shot: shot.differences(picture) == "",
                               "the first frame at 8 pixels a cell")
        # Monitor pixel (1200, 800) is window unit (600, 400), so cell (150, 100).
        self.desktop.shortcut(KEY_3)
        self.desktop.move_pointer(1200, 800)
        self.desktop.left_button(True)

        def stone_square(shot):
            cell = 4 * self.scale
            for x in range(147, 154):
                for y in range(97, 104):
                    inside = 148 <= x <= 152 and 98 <= y <= 102
                    if (shot.at(cell * x, cell * y) == STONE) != inside:
                        return False
            return True

        self.assertScreenShows(stone_square, "Stone on cells 148 to 152 and nowhere around")
        self.desktop.left_button(False)
        self.assertEndsWithinASecond(lambda: self.desktop.shortcut(KEY_LEFTALT, KEY_F4), 0)
        self.assertEqual(self.program.stdout.read(), SIZE_LINE)


class Minimised(OnMutter):
    """A minimised window gets no go-ahead to draw from mutter."""

    def minimise(self):
        help_line_shown = lambda shot: shot.at(36 * self.scale, 32 * self.scale) == WHITE
        self.assertScreenShows(help_line_shown, "the help line")
        self.desktop.shortcut(KEY_LEFTMETA, KEY_H)
        self.assertScreenShows(lambda shot: not help_line_shown(shot), "the window minimised")
        time.sleep(1)

    def test_end_signals_end_it_within_a_second(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                if number != signal.SIGTERM:
                    self._stop_program()
                    self.program = self.desktop.start_program()
                self.minimise()
                self.assertEndsWithinASecond(lambda: self.program.send_signal(number),
                                             -number)


class LargerMonitor(OnMutter):
    """The full-screen window takes the monitor's size; the picture stays at the top-left."""
    width, height, scale = 2560, 1440, 1

    def test_first_frame_is_at_the_top_left_with_grey_beside_it(self):
        picture = expected_first_frame(1)

        def shows_picture(shot):
            if shot.at(1920, 0) not in CLEAR_GREY or shot.at(0, 1080) not in CLEAR_GREY:
                return False
            return all(shot.rgb[3 * y * shot.width:3 * (y * shot.width + picture.width)] ==
                       picture.rgb[3 * y * picture.width:3 * (y + 1) * picture.width]
                       for y in range(picture.height))

        self.assertScreenShows(shows_picture, "the first frame from the top-left, grey beside")
        self.assertEndsWithinASecond(lambda: self.desktop.shortcut(KEY_LEFTALT, KEY_F4), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
