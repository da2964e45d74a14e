"""What the end-to-end tests on the shop's server share: the program in an
X server (tests/e2e/xsession.py) with the server and its mounts
(sharehost.py), a case folder that exists both on the server and on a
mount, the server's folder read back byte for byte, and the wait until the
window has handled a save, whatever came of it.
"""

import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import sharehost  # noqa: E402
import xsession as e2e  # noqa: E402
from xsession import Failure  # noqa: E402

# The program's message boxes are captioned with its executable's name.
MESSAGE_TITLE = "tipolux"
SAVE_TITLE = "Salvar como"
# The box of a window that waits for the share over a second.
WAIT_TITLE = "Esperando o servidor"
# The share's user owns what is on the server, as when a counter wrote it.
SHARE_UID = 65534
SHARE_GID = 65534
# A save that the window takes longer than this to finish is a freeze.
SETTLE_TIMEOUT = 30


class Place:
    """One case folder, as the server holds it and as a mount shows it."""

    def __init__(self, host, kind, name):
        self.kind = kind
        self.name = name
        self.server = os.path.join(host.server_dir, name)
        self.mount = os.path.join(host.mounts[kind], name)
        os.mkdir(self.server)
        os.chown(self.server, SHARE_UID, SHARE_GID)
        os.chmod(self.server, 0o775)
        wait_visible(self.mount)

    def on_server(self, name):
        return os.path.join(os.fsencode(self.server), os.fsencode(name))

    def on_mount(self, name):
        return os.path.join(os.fsencode(self.mount), os.fsencode(name))

    def put(self, name, data, mode=0o664):
        """A file on the server, as the share's user left it there."""
        path = self.on_server(name)
        with open(path, "wb") as f:
            f.write(data)
        os.chown(path, SHARE_UID, SHARE_GID)
        os.chmod(path, mode)
        wait_visible(self.on_mount(name))

    def expect(self, files):
        """The server's folder holds exactly these files, byte for byte
        (None: a folder, not looked into), besides the locks of the jobs a
        window has open (presenca_share_e2e.py looks at those)."""
        found = sorted(name for name in os.listdir(os.fsencode(self.server))
                       if not (name.startswith(b".") and name.endswith(b".tipolux-em-uso")))
        wanted = sorted(os.fsencode(name) for name in files)
        if found != wanted:
            raise Failure("the server's folder holds %s, expected %s"
                          % (found, wanted))
        for name, data in files.items():
            if data is None:
                continue
            with open(self.on_server(name), "rb") as f:
                held = f.read()
            if held != data:
                raise Failure("%s on the server: %s" % (name, difference(held, data)))


def wait_visible(path):
    """A FUSE client may keep an old listing for a moment."""
    deadline = time.monotonic() + e2e.STEP_TIMEOUT
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise Failure("%s does not show through the mount" % path)
        time.sleep(0.1)


def difference(held, data):
    if len(held) != len(data):
        return "%d bytes, expected %d" % (len(held), len(data))
    first = next(i for i in range(len(held)) if held[i] != data[i])
    return "differs at offset %d: %s, expected %s" % (
        first, held[first:first + 16].hex(" "), data[first:first + 16].hex(" "))


class ShareSession(e2e.Session):
    """An X session that also knows the server."""

    host = None

    def window_titled(self, title):
        done = self.xdotool("search", "--all", "--onlyvisible", "--pid",
                            str(self.app.pid), "--name", "^%s$" % title)
        ids = done.stdout.split()
        return ids[0] if ids else None

    def settle(self, window):
        """Waits until the window has handled every key sent to it so far
        and returns the message box it shows then, or None.

        Ctrl+B goes after those keys: its Save dialog can only open once
        the window is free again, and it is cancelled at once (a cancelled
        Save As does nothing). A message box that the save brought up stays
        in front instead, and is returned, still open. A save that waits
        over a second for the share shows the box that says so, which takes
        the keys meant for the window: Ctrl+B goes again once it has gone."""
        self.focus(window)
        self.key("ctrl+b")
        deadline = time.monotonic() + SETTLE_TIMEOUT
        waited = False
        while time.monotonic() < deadline:
            if self.window_titled(WAIT_TITLE):
                waited = True
                time.sleep(0.1)
                continue
            if waited:
                waited = False
                self.focus(window)
                self.key("ctrl+b")
            message = self.window_titled(MESSAGE_TITLE)
            if message:
                return message
            dialog = self.window_titled(SAVE_TITLE)
            if dialog:
                self.focus(dialog)
                self.key("Escape")
                self.wait_window_gone(SAVE_TITLE)
                self.focus(window)
                return None
            time.sleep(0.1)
        raise Failure("the window did not answer for %d s" % SETTLE_TIMEOUT)

    def type_into_dialog(self, keys, title, path):
        """As use_dialog, for a long path on a share: one folder at a time,
        each typed once the name box's completion has listed the one
        before (its list, read through the share, takes keys while it
        comes up)."""
        self.key(keys)
        dialog = self.find_window(title)
        self.focus(dialog)
        self.key("ctrl+a", "BackSpace")
        for part in os.fsdecode(path).split("/")[1:]:
            self.type("/" + part)
            time.sleep(0.5)
        self.snapshot(title)
        self.key("Return")
        self.wait_window_gone(title)

    def save_without_message(self, window, keys="ctrl+s"):
        self.snapshot("antes de " + keys)
        self.focus(window)
        self.key(keys)
        message = self.settle(window)
        if message:
            self.snapshot("mensagem")
            self.dismiss(message)
            raise Failure("the save (%s) showed a message" % keys)

    def save_with_message(self, window, keys="ctrl+s"):
        self.focus(window)
        self.key(keys)
        message = self.settle(window)
        if not message:
            raise Failure("the save (%s) showed no message" % keys)
        self.dismiss(message)

    def dismiss(self, message):
        self.focus(message)
        self.key("Return")
        self.wait_window_gone(MESSAGE_TITLE)

    def expect_no_message(self, window):
        message = self.settle(window)
        if message:
            self.snapshot("mensagem")
            self.dismiss(message)
            raise Failure("a message was shown")


def run(doc, cases, evidence, kinds=sharehost.KINDS, session=None):
    """Runs the cases (functions of the session, each named) in one X
    server, with one server and its mounts up for all of them; a failure
    keeps the servers' logs with the screens. `session` is a class made
    from ShareSession; by default, the class this module names so."""
    session = session or ShareSession

    def body(host):
        session.host = host
        status = e2e.run_cases(doc, session, cases, evidence)
        if status == 1:
            keep = os.path.join(sys.argv[-1], evidence)
            os.makedirs(keep, exist_ok=True)
            for name in os.listdir(host.work):
                if name.endswith(".log"):
                    with open(os.path.join(host.work, name), "rb") as f:
                        data = f.read()[-200000:]
                    with open(os.path.join(keep, name), "wb") as f:
                        f.write(data)
        return status
    return sharehost.run_with_host(body, kinds)


def per_mount(kinds, *cases):
    """Each case once on each of these mounts, named after both."""
    made = []
    for case in cases:
        for kind in kinds:
            name = "%s_%s" % (case.__name__, kind.replace("-", "_"))

            def bound(session, _folder, case=case, kind=kind, name=name):
                case(session, Place(session.host, kind, name))
            bound.__name__ = name
            made.append(bound)
    return made
