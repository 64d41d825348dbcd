# SPDX-License-Identifier: MIT
"""A private desktop for reading a program through the accessibility bus, as a screen reader does.

Starts Xvfb on a display it picks itself, jwm as the window manager (so windows are activated and
focused as on a desktop), a private D-Bus session bus, the AT-SPI bus on it, and then the program
with its accessibility bridge on. The client side (libatspi through python3-gi) reads the tree and
records the events a screen reader listens to. Every process started here is ended by its PID when
the session closes, together with whatever those processes started (the AT-SPI registry, the bus
daemon the launcher runs), so nothing outlives a failed or timed-out run.
"""
import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

warnings.filterwarnings("ignore", category=DeprecationWarning)  # libatspi names a few calls deprecated

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# The events a screen reader such as Orca listens to, and so the ones the program must be asked for:
# a Qt program sends only the event types some client has registered.
EVENT_TYPES = (
    "window:create",
    "window:activate",
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:text-changed:insert",
)


class SessionError(Exception):
    pass


def _read_line(fd, timeout):
    """One line a child writes on the pipe fd (a display number, a bus address)."""
    data = b""
    end = time.monotonic() + timeout
    try:
        while b"\n" not in data and time.monotonic() < end:
            ready, _, _ = select.select([fd], [], [], 0.05)
            if ready:
                chunk = os.read(fd, 256)
                if not chunk:
                    break
                data += chunk
    finally:
        os.close(fd)
    return data.decode("utf-8", "replace").strip()


def _children_of(pid):
    """The PIDs whose parent is pid."""
    result = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry, "rb") as f:
                stat = f.read().decode("utf-8", "replace")
        except OSError:
            continue
        fields = stat[stat.rfind(")") + 2:].split()
        if int(fields[1]) == pid:
            result.append(int(entry))
    return result


def _descendants(pid):
    """Every PID below pid, deepest first."""
    found = []
    for child in _children_of(pid):
        found += _descendants(child)
        found.append(child)
    return found


class Event:
    """One recorded AT-SPI event, with what its source said about itself when it came."""

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        any_data = event.any_data
        self.any_data = any_data
        self.source = event.source
        self.role = _safe(lambda: event.source.get_role_name(), "")
        self.name = _safe(lambda: event.source.get_name(), "")
        self.description = _safe(lambda: event.source.get_description(), "")
        self.time = time.monotonic()

    def __repr__(self):
        return "%s(%s %r, any_data=%r, detail1=%s)" % (self.type, self.role, self.name, self.any_data, self.detail1)


def _safe(call, default):
    try:
        return call()
    except GLib.Error:
        return default


class Session:
    def __init__(self, jwmrc, screen="1024x768x24"):
        self.jwmrc = jwmrc
        self.screen = screen
        self.tmp = tempfile.mkdtemp(prefix="pumprate-atspi.")
        self.started = []  # (what, Popen) in start order
        self.program = None
        self.display = None
        self.session_address = None
        self.events = []
        self._listener = None
        # Whatever the started processes leave behind (the registry the bus activates and which
        # then detaches) becomes this process's child, so it can be found and ended.
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER

    # ---- start-up -------------------------------------------------------------------------------

    def _spawn(self, what, argv, env=None, pass_fds=()):
        log = open(os.path.join(self.tmp, what + ".log"), "ab")
        try:
            process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                       env=env, pass_fds=pass_fds)
        except OSError as e:
            raise SessionError("cannot start %s: %s (scripts/deps.sh test installs it)" % (argv[0], e.strerror))
        finally:
            log.close()
        self.started.append((what, process))
        return process

    def log(self, what):
        try:
            with open(os.path.join(self.tmp, what + ".log"), "rb") as f:
                return f.read()[-4000:].decode("utf-8", "replace")
        except OSError:
            return ""

    def start(self):
        self._start_x()
        self._start_session_bus()
        self._start_accessibility_bus()
        self._start_client()

    def _start_x(self):
        read_end, write_end = os.pipe()
        self._spawn("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen, "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,))
        os.close(write_end)
        number = _read_line(read_end, 20)
        if not number.isdigit():
            raise SessionError("Xvfb did not start: " + self.log("xvfb"))
        self.display = ":" + number
        env = dict(os.environ, DISPLAY=self.display)
        self._spawn("jwm", ["jwm", "-f", self.jwmrc], env=env)
        if not self.wait(lambda: subprocess.run(["xprop", "-display", self.display, "-root",
                                                 "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                                text=True).stdout.count("window id"), 20, pump=False):
            raise SessionError("jwm did not start: " + self.log("jwm"))

    def _start_session_bus(self):
        config = os.path.join(self.tmp, "session.conf")
        with open(config, "w") as f:
            f.write("""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""" % self.tmp)
        read_end, write_end = os.pipe()
        self._spawn("session-bus", ["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile",
                                    "--print-address=%d" % write_end], pass_fds=(write_end,))
        os.close(write_end)
        self.session_address = _read_line(read_end, 20)
        if not self.session_address.startswith("unix:"):
            raise SessionError("the session bus did not start: " + self.log("session-bus"))

    def _environment(self):
        env = dict(os.environ)
        for name in ("AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "DBUS_STARTER_ADDRESS", "DBUS_STARTER_BUS_TYPE",
                     "NO_AT_BRIDGE", "SESSION_MANAGER"):
            env.pop(name, None)
        env.update(DISPLAY=self.display, DBUS_SESSION_BUS_ADDRESS=self.session_address, XDG_RUNTIME_DIR=self.tmp,
                   GSETTINGS_BACKEND="memory")
        return env

    def _start_accessibility_bus(self):
        self._spawn("atspi-bus", [BUS_LAUNCHER, "--launch-immediately", "--a11y=1", "--screen-reader=1"],
                    env=self._environment())
        connection = Gio.DBusConnection.new_for_address_sync(
            self.session_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        address = None
        end = time.monotonic() + 20
        while not address and time.monotonic() < end:
            try:
                reply = connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                             GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NO_AUTO_START, 2000, None)
                address = reply.unpack()[0]
            except GLib.Error:
                time.sleep(0.02)
        connection.close_sync(None)
        if not address:
            raise SessionError("the AT-SPI bus did not start: " + self.log("atspi-bus"))
        self.accessibility_address = address

    def _start_client(self):
        os.environ["AT_SPI_BUS_ADDRESS"] = self.accessibility_address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.session_address
        os.environ["DISPLAY"] = self.display
        Atspi.init()
        Atspi.set_timeout(5000, 15000)
        # Read every property from the program when asked, never from a cache an event may not
        # have updated.
        Atspi.get_desktop(0).set_cache_mask(Atspi.Cache.NONE)
        self._listener = Atspi.EventListener.new(lambda event: self.events.append(Event(event)))
        for event_type in EVENT_TYPES:
            self._listener.register(event_type)

    def start_program(self, argv, extra_env=None):
        """Starts the program with its accessibility bridge on; it finds the bus through the session
        bus, as on a desktop where a screen reader runs."""
        env = self._environment()
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
                   LC_ALL="C.UTF-8")
        env.update(extra_env or {})
        self.program = self._spawn("program", argv, env=env)

    # ---- waiting and reading --------------------------------------------------------------------

    def pump(self, seconds=0.0):
        """Delivers the events that have arrived, for at least the given time."""
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.pending():
                context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.01)

    def wait(self, condition, seconds, pump=True):
        """Polls condition until it gives a true value, which it returns, or None after seconds."""
        end = time.monotonic() + seconds
        while True:
            if pump:
                self.pump()
            try:
                value = condition()
            except GLib.Error:
                value = None
            if value:
                return value
            if time.monotonic() > end:
                return None
            time.sleep(0.05)

    def application(self):
        """The program's application node on the bus, or None while it has not registered."""
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.program.pid:
                return app
        return None

    def window(self, title, seconds=10):
        """The program's showing top-level window with this title."""
        def find():
            app = self.application()
            if app is None:
                return None
            for i in range(app.get_child_count()):
                window = app.get_child_at_index(i)
                if window is not None and window.get_name() == title and \
                        window.get_state_set().contains(Atspi.StateType.SHOWING):
                    return window
            return None
        return self.wait(find, seconds)

    def window_gone(self, title, seconds=10):
        return self.wait(lambda: self.window(title, 0) is None, seconds)

    def events_since(self, mark):
        return self.events[mark:]

    def program_exit(self, seconds):
        end = time.monotonic() + seconds
        while self.program.poll() is None and time.monotonic() < end:
            self.pump(0.05)
        return self.program.poll()

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.display), check=True,
                       capture_output=True, timeout=20)

    # ---- the end --------------------------------------------------------------------------------

    def close(self):
        if self._listener is not None:
            for event_type in EVENT_TYPES:
                try:
                    self._listener.deregister(event_type)
                except GLib.Error:
                    pass
        me = os.getpid()
        # The program first, then the rest in the reverse order of their start; then whatever was
        # left to this process (the registry). Each with TERM, then KILL after two seconds.
        order = [p for _, p in ([s for s in self.started if s[0] == "program"] +
                                [s for s in reversed(self.started) if s[0] != "program"])]
        for process in order:
            if process.poll() is None:
                self._end([process.pid] + _descendants(process.pid)[::-1])
        self._end(_descendants(me))
        for _, process in self.started:
            try:
                process.wait(timeout=1)
            except subprocess.TimeoutExpired:
                pass
        shutil.rmtree(self.tmp, ignore_errors=True)

    @staticmethod
    def _end(pids):
        """Ends the processes: TERM, then KILL for any still running two seconds later."""
        for pid in pids:
            _signal(pid, signal.SIGTERM)
        deadline = time.monotonic() + 2
        for pid in pids:
            while _running(pid) and time.monotonic() < deadline:
                time.sleep(0.02)
            if _running(pid):
                _signal(pid, signal.SIGKILL)


def _signal(pid, number):
    try:
        os.kill(pid, number)
    except ProcessLookupError:
        pass


def _running(pid):
    """Whether pid still runs; a child of this process that has ended is reaped on the way."""
    try:
        os.waitpid(pid, os.WNOHANG)
    except ChildProcessError:
        pass
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            stat = f.read().decode("utf-8", "replace")
    except OSError:
        return False
    return stat[stat.rfind(")") + 2:].split()[0] != "Z"
