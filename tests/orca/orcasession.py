"""A screen reader reading the programs as a blind clerk hears them: Orca
from Debian, started on the private session and accessibility buses of
tests/e2e/atspi.py, speaking through a speech-dispatcher of its own whose
only voice is a command that does nothing, so no sound goes anywhere.
What Orca says is read back from its debug file, where it writes every
utterance as a line

    SPEECH OUTPUT: 'Endereço Completo da noiva'

    session = OrcaSession(program, work)       # an AccessibleSession
    ...                                        # Xvfb, buses, Orca started
    mark = session.said_mark()
    session.key("F6")
    session.hear("Convites", since=mark)       # waits on the debug file

Everything Orca needs is kept in the test's own folder: its settings (the
defaults, written before it starts, so it never asks its first questions),
the speech-dispatcher configuration, socket and logs, and a HOME of its own.
"""

import os
import re
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from atspi import SYSTEM_PYTHON, AccessibleSession  # noqa: E402
from xsession import Failure, die_with_parent, end_processes  # noqa: E402

START_ORCA = os.path.join(HERE, "start_orca.py")
SPEECHD = "speech-dispatcher"
SPEECHD_MODULES = "/usr/lib/speech-dispatcher-modules"
# Orca loads the pages of a big program slowly on these shared machines; a
# wait for what it says ends as soon as the line is in the debug file.
HEAR_TIMEOUT = 30
START_TIMEOUT = 60

# After the utterance, the voice it is said in, if any.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\{.*\}|\s.*)?$")
# The speech module: it takes each text and says nothing. Its folder's
# modules/ holds it, as speech-dispatcher looks for it there.
SILENT_MODULE = """\
GenericExecuteSynth "true"
GenericLanguage "pt" "pt" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "pt" "MALE1" "pt"
AddVoice "en" "MALE1" "en"
"""
SPEECHD_CONF = """\
CommunicationMethod "unix_socket"
SocketPath "{socket}"
LogLevel 3
LogDir "{logs}"
AudioOutputMethod "alsa"
DefaultModule "silencio"
AddModule "silencio" "sd_generic" "silencio.conf"
DefaultLanguage "pt"
"""


def missing():
    """Why Orca cannot run here, or None."""
    for tool in (SPEECHD, "orca"):
        if not shutil.which(tool):
            return "%s is not installed (Debian package %s)" % (tool, tool)
    if not os.access(os.path.join(SPEECHD_MODULES, "sd_generic"), os.X_OK):
        return "speech-dispatcher's generic module is missing"
    done = subprocess.run([SYSTEM_PYTHON, "-c", "import orca.settings, speechd"],
                          capture_output=True, text=True,
                          env={"PATH": os.environ.get("PATH", ""),
                               "HOME": "/nonexistent"})
    if done.returncode != 0:
        return "Orca's modules do not import in %s: %s" % (
            SYSTEM_PYTHON, done.stderr.strip()[-300:])
    return None


def said(debug_file):
    """Every utterance written to the debug file so far, in order."""
    try:
        with open(debug_file, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    spoken = []
    for line in lines:
        match = SPOKEN.search(line)
        if match:
            spoken.append(match.group(1))
    return spoken


class OrcaSession(AccessibleSession):
    def __init__(self, program, work):
        super().__init__(program, work)
        self.speechd = None
        self.orca = None
        self.debug_file = os.path.join(work, "orca-debug.log")

    def prepare(self):
        reason = super().prepare() or missing()
        if reason:
            return reason
        home = os.path.join(self.work, "home")
        for sub in ("config", "data", "cache", "orca", "speechd"):
            os.makedirs(os.path.join(home, sub), exist_ok=True)
        speechd_dir = os.path.join(home, "speechd")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speechd.sock")
        with open(os.path.join(speechd_dir, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(socket=socket, logs=speechd_dir))
        os.makedirs(os.path.join(speechd_dir, "modules"), exist_ok=True)
        with open(os.path.join(speechd_dir, "modules", "silencio.conf"),
                  "w") as f:
            f.write(SILENT_MODULE)
        # Audio, should any module make some, goes to ALSA's null device.
        with open(os.path.join(home, ".asoundrc"), "w") as f:
            f.write("pcm.!default { type null }\n")
        reader_env = dict(self.env)
        reader_env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            # Orca's speechd client finds the server by this address.
            "SPEECHD_ADDRESS": "unix_socket:" + socket,
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "1",
        })
        self.speechd = subprocess.Popen(
            [SPEECHD, "--run-single", "--config-dir", speechd_dir,
             "--module-dir", SPEECHD_MODULES, "--timeout", "0",
             "--communication-method", "unix_socket", "--socket-path", socket],
            env=reader_env, stdout=subprocess.DEVNULL,
            stderr=self._log("speechd.log"), preexec_fn=die_with_parent)
        deadline = time.monotonic() + 15
        while not os.path.exists(socket):
            if self.speechd.poll() is not None or time.monotonic() > deadline:
                return "speech-dispatcher did not start (see speechd.log)"
            time.sleep(0.1)
        self.orca = subprocess.Popen(
            [SYSTEM_PYTHON, START_ORCA, self.debug_file,
             os.path.join(home, "orca")],
            env=reader_env, stdout=self._log("orca.log"),
            stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
        # Orca is up once it has said it is.
        deadline = time.monotonic() + START_TIMEOUT
        while not said(self.debug_file):
            if self.orca.poll() is not None:
                raise Failure("Orca ended at its start (see orca.log and "
                              "orca-debug.log)")
            if time.monotonic() > deadline:
                raise Failure("Orca said nothing within %d s of its start"
                              % START_TIMEOUT)
            time.sleep(0.2)
        return None

    def _log(self, name):
        return open(os.path.join(self.work, name), "ab")

    # -- what Orca says -------------------------------------------------

    def said_mark(self):
        """A point in what Orca has said, for hear(since=...)."""
        return len(said(self.debug_file))

    def said_since(self, mark):
        return said(self.debug_file)[mark:]

    def hear(self, wanted, since, timeout=HEAR_TIMEOUT):
        """Waits until Orca says, after the mark, a text containing wanted
        (a string, or a compiled pattern searched for); returns that text."""
        def matches(text):
            if isinstance(wanted, str):
                return wanted in text
            return wanted.search(text) is not None

        deadline = time.monotonic() + timeout
        while True:
            for text in self.said_since(since):
                if matches(text):
                    return text
            if self.orca.poll() is not None:
                raise Failure("Orca ended while %r was awaited" % wanted)
            if time.monotonic() > deadline:
                raise Failure("Orca did not say %r; it said: %r"
                              % (getattr(wanted, "pattern", wanted),
                                 self.said_since(since)))
            time.sleep(0.1)

    def settle(self, quiet=1.0, timeout=HEAR_TIMEOUT):
        """Waits until Orca has said nothing new for `quiet` seconds, so that
        what comes after a key is told apart from what came before."""
        deadline = time.monotonic() + timeout
        count = -1
        still_since = time.monotonic()
        while time.monotonic() < deadline:
            now = self.said_mark()
            if now != count:
                count, still_since = now, time.monotonic()
            elif time.monotonic() - still_since >= quiet:
                return
            time.sleep(0.1)

    def stop(self):
        end_processes(self.app)
        self.app = None
        end_processes(self.orca, self.speechd)
        self.orca = self.speechd = None
        super().stop()
