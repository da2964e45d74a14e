"""A Wayland desktop for the end-to-end tests: sway's headless backend and a
virtual keyboard that stays connected.

sway refuses to run as root, so where the tests run as root it runs as
nobody, with a runtime folder of its own; the programs and the keyboard
connect to its socket by path. The keyboard speaks the virtual-keyboard
protocol (zwp_virtual_keyboard_v1) over the socket itself: wtype, which
connects once per call, loses the first key of every call.
"""

import array
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time

from xsession import STEP_TIMEOUT, Failure, die_with_parent

# Keys by their Linux input codes (linux/input-event-codes.h).
KEY_ESC = 1
KEY_MINUS = 12
KEY_EQUAL = 13
KEY_LEFTCTRL = 29
KEY_F = 33
KEY_LEFTSHIFT = 42
KEY_F2 = 60
KEY_KPMINUS = 74
KEY_KPPLUS = 78

# The modifier masks of the keymap below.
SHIFT = 0x1
CONTROL = 0x4

KEYMAP = b"""xkb_keymap {
    xkb_keycodes { include "evdev+aliases(qwerty)" };
    xkb_types { include "complete" };
    xkb_compat { include "complete" };
    xkb_symbols { include "pc+us+inet(evdev)" };
};
\0"""

COMPOSITOR_USER = "nobody"


def missing():
    """Why no Wayland desktop can be had here, or None."""
    if not shutil.which("sway"):
        return "sway is not installed (Debian package sway)"
    if os.getuid() == 0:
        if not shutil.which("setpriv"):
            return "setpriv is missing (util-linux), needed to run sway as %s" \
                % COMPOSITOR_USER
        try:
            import pwd
            pwd.getpwnam(COMPOSITOR_USER)
        except KeyError:
            return "there is no user %s to run sway as" % COMPOSITOR_USER
    return None


def qt_wayland_missing():
    """Why Qt cannot draw on Wayland here, or None."""
    done = subprocess.run(
        ["sh", "-c", "ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"],
        capture_output=True)
    if done.returncode != 0:
        return "Qt's Wayland platform plugin is missing (Debian package qt6-wayland)"
    return None


class Compositor:
    def __init__(self, work):
        self.work = work
        self.runtime = None
        self.process = None
        self.socket = None

    def start(self):
        """Starts sway headless; returns None, or why it could not start."""
        reason = missing()
        if reason:
            return reason
        # Apart from the work folder, which the compositor's user cannot enter.
        self.runtime = tempfile.mkdtemp(prefix="tipolux-sway-", dir="/tmp")
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1280x1024\n")
        os.chmod(config, 0o644)
        command = ["sway", "-c", config]
        if os.getuid() == 0:
            import pwd
            user = pwd.getpwnam(COMPOSITOR_USER)
            os.chown(self.runtime, user.pw_uid, user.pw_gid)
            command = ["setpriv", "--reuid=%d" % user.pw_uid,
                       "--regid=%d" % user.pw_gid, "--clear-groups"] + command
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.runtime,
            "XDG_RUNTIME_DIR": self.runtime,
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
        }
        self.process = subprocess.Popen(
            command, env=env, cwd=self.runtime, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "sway.log"), "wb"),
            preexec_fn=die_with_parent)
        deadline = time.monotonic() + STEP_TIMEOUT
        while time.monotonic() < deadline:
            sockets = [name for name in os.listdir(self.runtime)
                       if name.startswith("wayland-")
                       and not name.endswith(".lock")]
            if sockets:
                self.socket = os.path.join(self.runtime, sockets[0])
                return None
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        return "sway did not start (see sway.log)"

    def program_env(self, env):
        """env for a Qt program drawn on this desktop."""
        program = dict(env)
        program.pop("DISPLAY", None)
        program["QT_QPA_PLATFORM"] = "wayland"
        program["WAYLAND_DISPLAY"] = self.socket
        # The headless desktop has no graphics card: the widgets draw into
        # shared memory, without loading (and dropping again) an EGL driver
        # that Qt would otherwise try first.
        program["QT_WAYLAND_CLIENT_BUFFER_INTEGRATION"] = "none"
        return program

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualKeyboard:
    """A keyboard of the compositor's seat, driven from here."""

    def __init__(self, socket_path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(socket_path)
        self.next_id = 2  # 1 is the display
        self.buffer = b""
        self.globals = {}
        registry = self._new_id()
        self._send(1, 1, struct.pack("<I", registry))  # wl_display.get_registry
        self._roundtrip(registry)
        for interface in ("wl_seat", "zwp_virtual_keyboard_manager_v1"):
            if interface not in self.globals:
                raise Failure("the compositor offers no %s" % interface)
        seat = self._bind(registry, "wl_seat", 1)
        manager = self._bind(registry, "zwp_virtual_keyboard_manager_v1", 1)
        self.keyboard = self._new_id()
        self._send(manager, 0, struct.pack("<II", seat, self.keyboard))
        keymap = tempfile.TemporaryFile()
        keymap.write(KEYMAP)
        keymap.flush()
        self._send(self.keyboard, 0, struct.pack("<I", 1) + struct.pack("<I", len(KEYMAP)),
                   fds=[keymap.fileno()])
        keymap.close()
        self._roundtrip(registry)
        self.time = 0

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _send(self, target, opcode, args, fds=()):
        message = struct.pack("<II", target, (8 + len(args)) << 16 | opcode) + args
        ancillary = []
        if fds:
            ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS,
                          array.array("i", fds).tobytes())]
        self.sock.sendmsg([message], ancillary)

    def _bind(self, registry, interface, version):
        new = self._new_id()
        self._send(registry, 0, struct.pack("<I", self.globals[interface])
                   + _string(interface) + struct.pack("<II", version, new))
        return new

    def _roundtrip(self, registry):
        """Waits until the compositor has answered every request so far,
        noting the globals it announces on the registry."""
        callback = self._new_id()
        self._send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        self.sock.settimeout(STEP_TIMEOUT)
        while True:
            while len(self.buffer) < 8 or \
                    len(self.buffer) < struct.unpack_from("<I", self.buffer, 4)[0] >> 16:
                chunk = self.sock.recv(65536)
                if not chunk:
                    raise Failure("the compositor closed the keyboard's connection")
                self.buffer += chunk
            sender, word = struct.unpack_from("<II", self.buffer)
            size, opcode = word >> 16, word & 0xFFFF
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if sender == 1 and opcode == 0:
                code = struct.unpack_from("<I", body, 4)[0]
                raise Failure("the compositor refused the keyboard (error %d)" % code)
            if sender == registry and opcode == 0:
                name, = struct.unpack_from("<I", body)
                length, = struct.unpack_from("<I", body, 4)
                interface = body[8:8 + length - 1].decode()
                self.globals.setdefault(interface, name)
            if sender == callback and opcode == 0:
                return

    def _key(self, code, pressed):
        self.time += 10
        self._send(self.keyboard, 1, struct.pack("<III", self.time, code,
                                                 1 if pressed else 0))

    def _modifiers(self, mask):
        self._send(self.keyboard, 2, struct.pack("<IIII", mask, 0, 0, 0))

    def press(self, code, modifiers=0, modifier_keys=()):
        """One key pressed and let go, with these modifiers held."""
        for key in modifier_keys:
            self._key(key, True)
        if modifiers:
            self._modifiers(modifiers)
        self._key(code, True)
        time.sleep(0.02)
        self._key(code, False)
        if modifiers:
            self._modifiers(0)
        for key in reversed(modifier_keys):
            self._key(key, False)
        time.sleep(0.03)

    def close(self):
        self.sock.close()
