#!/usr/bin/python3
"""Drives a private headless mutter for the end-to-end tests: pipewire, wireplumber and mutter
with one virtual monitor at a scale, input through mutter's remote desktop interface and the
screen read back through its screen cast. It runs on a session bus of its own, which
dbus-run-session makes and ends with it, since mutter's interfaces have one name on a bus:
drivers started side by side, as by ctest -j, would otherwise talk to the first mutter. The
tests talk to it through its standard input and output:

    dbus-run-session -- mutter_driver.py --width PIXELS --height PIXELS --scale FACTOR

It prints "ready WIDTH HEIGHT" once mutter runs, then answers each command line with one line,
"ok", "ok DATA" or "error MESSAGE":

    environment          the variables a program needs to run on this mutter, as NAME=VALUE
    grab PATH            the monitor's picture, written to PATH as a PNG file
    move X Y             the pointer to monitor pixel (X, Y)
    button down|up       the left button
    key NAME CODE down|up
                         a key by its place on the keyboard: its name, which this driver
                         does not need, and its Linux input event code
    close                Alt+F4, which closes the window that has the focus
    minimise             Super+H, which minimises it, and waits until the monitor's
                         picture has changed
    quit                 stops everything and ends; so do the end of the input and SIGTERM
"""

import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

from gi.repository import Gio, GLib

TIMEOUT = 60
GRAB_TIMEOUT = 10  # for one frame of the screen cast, which takes well under a second

# Linux input event codes, which mutter's remote desktop takes for keys and buttons: those of
# the shortcuts this driver presses itself.
KEY_H, KEY_LEFTSHIFT, KEY_F4, KEY_LEFTALT, KEY_LEFTMETA = 35, 42, 62, 56, 125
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


def write_png(path, width, height, rgb):
    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    stride = 3 * width
    rows = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


class MutterDesktop:
    def __init__(self, width, height, scale):
        self.width, self.height, self.scale = width, height, scale
        self.folder = tempfile.mkdtemp(prefix="grainbox-mutter-")
        self.environment = dict(os.environ)
        self.environment.pop("DISPLAY", None)
        self.program_environment = dict(
            XDG_RUNTIME_DIR=os.path.join(self.folder, "runtime"),
            XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
            WAYLAND_DISPLAY="grainbox-test")
        self.environment.update(self.program_environment)
        os.mkdir(self.program_environment["XDG_RUNTIME_DIR"], 0o700)
        self.processes = []
        self.input = None
        try:
            self._start()
        except BaseException:
            self.stop()
            raise

    def _spawn(self, command):
        log = os.path.join(self.folder, os.path.basename(command[0]) + ".log")
        with open(log, "wb") as output:
            process = subprocess.Popen(command, env=self.environment, stdout=output,
                                       stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def _call(self, name, path, interface, method, arguments=None, reply=None):
        return self.bus.call_sync(name, path, interface, method, arguments,
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, 10000, None)

    def _start(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        if self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                      "NameHasOwner", GLib.Variant("(s)", (DISPLAY_CONFIG,)), "(b)").unpack()[0]:
            raise RuntimeError("a mutter already runs on this session bus: the driver runs on "
                               "one of its own, through dbus-run-session")
        self._spawn(["pipewire"])
        socket = os.path.join(self.environment["XDG_RUNTIME_DIR"], "pipewire-0")
        if not wait_until(lambda: os.path.exists(socket)):
            raise RuntimeError("pipewire did not start")
        self._configure_wireplumber()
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
        # GLFW 3.3 ends when a pointer appears after it has started; the first key event makes
        # the keyboard appear, and a press while it does is lost.
        self.move_pointer(1, 1)
        self.shortcut(KEY_LEFTSHIFT)

    def _configure_wireplumber(self):
        """No Bluetooth, which the session does not need: its monitor loads WirePlumber's
        logind module, which watches systemd's seats, and where systemd never ran (a container,
        a fresh chroot) there are none, and WirePlumber ended at once, so that no stream was
        ever linked and the screen cast gave no frame. One file for WirePlumber 0.4 (Debian 12),
        one for 0.5 (Debian 13)."""
        config = os.path.join(self.program_environment["XDG_CONFIG_HOME"], "wireplumber")
        files = {
            "bluetooth.lua.d/51-no-bluetooth.lua": "bluez_monitor.enabled = false\n",
            "wireplumber.conf.d/51-no-bluetooth.conf":
                "wireplumber.profiles = {\n  main = {\n    monitor.bluez = disabled\n  }\n}\n",
        }
        for name, text in files.items():
            path = os.path.join(config, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as out:
                out.write(text)

    def _session(self, method, arguments=None):
        self._call(REMOTE_DESKTOP, self.input, REMOTE_DESKTOP + ".Session", method, arguments)

    def move_pointer(self, x, y):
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

    def minimise(self):
        before = os.path.join(self.folder, "before.png")
        after = os.path.join(self.folder, "after.png")
        self.grab(before)
        self.shortcut(KEY_LEFTMETA, KEY_H)

        def changed():
            self.grab(after)
            with open(before, "rb") as first, open(after, "rb") as second:
                return first.read() != second.read()

        if not wait_until(changed):
            raise RuntimeError("the window did not go from the monitor")

    def grab(self, path):
        """One frame of the screen cast. Once in a while a consumer of the cast gets no frame at
        all (seen with mutter 48, just after a window was minimised); a new one then does."""
        raw = os.path.join(self.folder, "shot.rgb")
        deadline = time.monotonic() + TIMEOUT
        while True:
            try:
                subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", "path=%d" % self.node,
                                "num-buffers=1", "!", "videoconvert", "!",
                                "video/x-raw,format=RGB", "!", "filesink", "location=" + raw],
                               env=self.environment, check=True, timeout=GRAB_TIMEOUT,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                break
            except subprocess.TimeoutExpired:
                if time.monotonic() > deadline:
                    raise
        with open(raw, "rb") as data:
            write_png(path, self.width, self.height, data.read())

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


def answer(desktop, words):
    command, arguments = words[0], words[1:]
    if command == "environment":
        return " ".join("%s=%s" % item for item in desktop.program_environment.items())
    if command == "grab":
        desktop.grab(arguments[0])
    elif command == "move":
        desktop.move_pointer(float(arguments[0]), float(arguments[1]))
    elif command == "button":
        desktop.left_button(arguments[0] == "down")
    elif command == "key":
        desktop.key(int(arguments[1]), arguments[2] == "down")
    elif command == "close":
        desktop.shortcut(KEY_LEFTALT, KEY_F4)
    elif command == "minimise":
        desktop.minimise()
    else:
        raise ValueError("no such command: " + command)
    return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--width", type=int, required=True)
    parser.add_argument("--height", type=int, required=True)
    parser.add_argument("--scale", type=int, default=1)
    options = parser.parse_args()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        desktop = MutterDesktop(options.width, options.height, options.scale)
    except Exception as error:
        print("error", error, flush=True)
        return 1
    try:
        print("ready", options.width, options.height, flush=True)
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            if words[0] == "quit":
                print("ok", flush=True)
                break
            try:
                data = answer(desktop, words)
                print(("ok " + data).rstrip(), flush=True)
            except (GLib.Error, RuntimeError, ValueError, KeyError, IndexError,
                    subprocess.SubprocessError) as error:
                print("error", str(error).replace("\n", " "), flush=True)
    finally:
        desktop.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
