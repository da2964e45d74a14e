"""The accessibility tree of a running program, as screen readers such as
Orca read it: a private D-Bus session bus, the AT-SPI bus on it, the
programs started with Qt's accessibility bridge switched on, and the tree
read through pyatspi.

pyatspi lives in the system's Python (Debian's python3-pyatspi), which may
not be the Python running the tests; the tree is therefore read by
atspi_tree.py run on /usr/bin/python3 and handed back as JSON.

    bus = atspi.Bus(work)
    reason = bus.start(display_env)     # None, or why it cannot run here
    env = bus.program_env(display_env)  # start the program with this
    nodes = bus.tree(pid)               # list of dicts, see atspi_tree.py
    bus.stop()

or, for the cases of xsession.run_cases, AccessibleSession, a Session that
starts the bus once Xvfb runs (skipping the cases where it cannot) and starts
every program on it.
"""

import json
import os
import shutil
import subprocess
import time

from xsession import STEP_TIMEOUT, Failure, Session, die_with_parent, end_processes

SYSTEM_PYTHON = "/usr/bin/python3"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TREE_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "atspi_tree.py")
ASK_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          "atspi_ask.py")


def missing():
    """Why the tree cannot be read on this machine, or None."""
    for tool in ("dbus-daemon", "dbus-send"):
        if not shutil.which(tool):
            return "%s is not installed (Debian package dbus)" % tool
    if not os.access(BUS_LAUNCHER, os.X_OK):
        return "%s is missing (Debian package at-spi2-core)" % BUS_LAUNCHER
    if not os.access(SYSTEM_PYTHON, os.X_OK):
        return "%s is missing" % SYSTEM_PYTHON
    done = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"],
                          capture_output=True)
    if done.returncode != 0:
        return "pyatspi does not import in %s (Debian package python3-pyatspi)" \
            % SYSTEM_PYTHON
    return None


class Bus:
    def __init__(self, work):
        self.work = work
        self.address = None
        self.daemon = None
        self.launcher = None

    def start(self, env):
        """Starts a session bus and the accessibility bus on it, for the X
        display in env. Returns None, or the reason it cannot run here."""
        reason = missing()
        if reason:
            return reason
        read_end, write_end = os.pipe()
        try:
            self.daemon = subprocess.Popen(
                ["dbus-daemon", "--session", "--nofork",
                 "--print-address=%d" % write_end],
                pass_fds=[write_end], stdout=subprocess.DEVNULL,
                stderr=self._log("dbus.log"), preexec_fn=die_with_parent)
        finally:
            os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            self.address = pipe.readline().decode().strip()
        if not self.address:
            return "dbus-daemon started no session bus"
        bus_env = self._bus_env(env)
        self.launcher = subprocess.Popen(
            [BUS_LAUNCHER, "--launch-immediately"], env=bus_env,
            stdout=subprocess.DEVNULL, stderr=self._log("at-spi.log"),
            preexec_fn=die_with_parent)
        deadline = time.monotonic() + STEP_TIMEOUT
        while time.monotonic() < deadline:
            done = subprocess.run(
                ["dbus-send", "--session", "--print-reply",
                 "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"],
                env=bus_env, capture_output=True)
            if done.returncode == 0:
                return None
            if self.launcher.poll() is not None:
                break
            time.sleep(0.1)
        return "the accessibility bus did not come up (see at-spi.log)"

    def _log(self, name):
        return open(os.path.join(self.work, name), "ab")

    def _bus_env(self, env):
        bus_env = dict(env)
        bus_env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        return bus_env

    def program_env(self, env):
        """env for a Qt program whose tree is to be read."""
        program = self._bus_env(env)
        program["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        program["QT_ACCESSIBILITY"] = "1"
        return program

    def tree(self, pid, ready=None):
        """The program's tree as a list of nodes, read again until it is
        there and, when given, until ready(nodes) holds."""
        deadline = time.monotonic() + STEP_TIMEOUT
        nodes = []
        while True:
            done = subprocess.run([SYSTEM_PYTHON, TREE_SCRIPT, str(pid)],
                                  env=self._bus_env(os.environ),
                                  capture_output=True, text=True,
                                  timeout=STEP_TIMEOUT)
            if done.returncode == 0:
                nodes = json.loads(done.stdout)
                if ready is None or ready(nodes):
                    return nodes
            elif done.returncode != 3:
                raise Failure("reading the accessibility tree failed: %s"
                              % done.stderr.strip()[-2000:])
            if time.monotonic() > deadline:
                if done.returncode == 3:
                    raise Failure("program %d never appeared on the "
                                  "accessibility bus" % pid)
                raise Failure("the accessibility tree never became as "
                              "expected; last read:\n%s" % outline(nodes))
            time.sleep(0.3)

    def ask_text(self, pid, name, contents=None):
        """What a reader reads of the field named name, by character, word,
        sentence and line, its text first set to contents when given (see
        atspi_ask.py). A program that does not answer within STEP_TIMEOUT is
        hung, which is a failure."""
        setting = [] if contents is None else [contents]
        try:
            done = subprocess.run([SYSTEM_PYTHON, ASK_SCRIPT, "text", str(pid), name] + setting,
                                  env=self._bus_env(os.environ),
                                  capture_output=True, text=True,
                                  timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not answer a reader's questions "
                          "about the field %r within %d s: it hangs"
                          % (name, STEP_TIMEOUT))
        if done.returncode != 0:
            raise Failure("asking the field %r failed (status %d): %s"
                          % (name, done.returncode, done.stderr.strip()[-2000:]))
        return json.loads(done.stdout)

    def listen(self, pid, seconds):
        """Starts listening to the program's focus, selection and name events
        for the given seconds; returns a function that waits for the end and
        gives the events heard (see atspi_ask.py)."""
        listener = subprocess.Popen(
            [SYSTEM_PYTHON, ASK_SCRIPT, "events", str(pid), str(seconds)],
            env=self._bus_env(os.environ), stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, text=True, preexec_fn=die_with_parent)
        if listener.stdout.readline().strip() != "ready":
            listener.wait()
            raise Failure("the event listener did not start: %s"
                          % listener.stderr.read().strip()[-2000:])

        def heard():
            out, err = listener.communicate(timeout=seconds + STEP_TIMEOUT)
            if listener.returncode != 0:
                raise Failure("the event listener failed: %s" % err.strip()[-2000:])
            return json.loads(out)
        return heard

    def stop(self):
        end_processes(self.launcher, self.daemon)
        self.launcher = self.daemon = None


def find(nodes, role=None, name=None, showing=None):
    """The nodes with this role and name (None: any)."""
    return [n for n in nodes
            if (role is None or n["role"] == role)
            and (name is None or n["name"] == name)
            and (showing is None or ("showing" in n["states"]) == showing)]


def outline(nodes):
    """The tree as indented lines of role and name, for failure messages."""
    depth = {}
    lines = []
    for index, node in enumerate(nodes):
        parent = node["parent"]
        depth[index] = 0 if parent is None else depth[parent] + 1
        lines.append("%s%s %r" % ("  " * depth[index], node["role"],
                                  node["name"]))
    return "\n".join(lines)


class AccessibleSession(Session):
    def __init__(self, program, work):
        super().__init__(program, work)
        self.bus = Bus(work)

    def prepare(self):
        reason = self.bus.start(self.env)
        if reason is None:
            self.env = self.bus.program_env(self.env)
        return reason

    def tree(self, ready=None):
        """The running program's tree (see Bus.tree)."""
        return self.bus.tree(self.app.pid, ready)

    def ask_text(self, name, contents=None):
        return self.bus.ask_text(self.app.pid, name, contents)

    def listen(self, seconds):
        return self.bus.listen(self.app.pid, seconds)

    def stop(self):
        super().stop()
        self.bus.stop()
