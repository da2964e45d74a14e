"""The plumbing the end-to-end tests share: an X server of their own (Xvfb),
real key events (xdotool), the program started and stopped, the record's
slots read back byte by byte, and a runner that skips where Xvfb or xdotool
is missing (exit status 77) and keeps screens and logs of a failure.
"""

import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time


SKIP = 77

# The data file holds one record of 25 slots; a slot of width W is its length
# byte followed by W bytes of Windows-1252 text. Offsets are written out, not
# summed, so that a shifted slot in the program shows up here.
SLOTS = [
    ("Nome", 0, 50),
    ("Endereco", 51, 50),
    ("Cidade", 102, 40),
    ("UF", 143, 2),
    ("CEP", 146, 10),
    ("Contato", 157, 60),
    ("Servico", 218, 50),
    ("Orcamento", 269, 50),
    ("InfoAdicional", 320, 50),
    ("Noiva", 371, 50),
    ("EnderecoNoiva", 422, 50),
    ("PaisNoiva", 473, 70),
    ("Noivo", 544, 50),
    ("EnderecoNoivo", 595, 50),
    ("PaisNoivo", 646, 70),
    ("DataCerimonia", 717, 10),
    ("Horario", 728, 10),
    ("Local", 739, 50),
    ("Modelo", 790, 25),
    ("CartaoNome", 816, 50),
    ("CartaoDescricao", 867, 50),
    ("CartaoEndereco", 918, 80),
    ("CartaoContato", 999, 80),
    ("CartaoPropaganda", 1080, 60),
    ("CartaoInfoAdicional", 1141, 70),
]
RECORD_SIZE = 1212

MAIN_TITLE = "Tipolux - Controle de Clientes e Serviços"

# Every accented letter a Brazilian text may hold, and the ordinals (nº, 1ª);
# each gets a key of its own.
PORTUGUESE_LETTERS = "áàâãéêíóôõúüçºª"

STEP_TIMEOUT = 15  # seconds for any one wait
TYPE_DELAY_MS = "20"


class Failure(Exception):
    pass


def die_with_parent():
    """Run in each child before exec: it gets SIGTERM when this script dies,
    however it dies, so no Xvfb or program is left behind."""
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def bind_letters(display, text):
    """Gives every accented letter of the text, small and capital, a key of
    its own in the X server's keymap before the program starts.

    Without this xdotool rebinds a spare key for each such character while
    typing; the program may read the key after it was rebound to the next
    character, and a capital like "Ô" arrives as "ô" because the spare key
    has no Shift level."""
    keysym = lambda c: ord(c) if 0xA0 <= ord(c) <= 0xFF else 0x01000000 | ord(c)
    letters = sorted({c.lower() for c in text if ord(c) > 0x7F and c.isalpha()})
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte,
                                        ctypes.c_int,
                                        ctypes.POINTER(ctypes.c_int)]
    x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int,
                                           ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_ulong),
                                           ctypes.c_int]
    for name in ("XDisplayKeycodes", "XSync", "XFree", "XCloseDisplay"):
        getattr(x11, name).argtypes = None
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure("cannot open display %s to set the keymap" % display)
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(ctypes.c_void_p(dpy), ctypes.byref(low),
                             ctypes.byref(high))
        count = high.value - low.value + 1
        per = ctypes.c_int()
        table = x11.XGetKeyboardMapping(ctypes.c_void_p(dpy), low.value, count,
                                        ctypes.byref(per))
        free = [low.value + k for k in range(count)
                if not any(table[k * per.value + j] for j in range(per.value))]
        x11.XFree(table)
        if len(free) < len(letters):
            raise Failure("the keymap has no spare keys for %s" % letters)
        for code, letter in zip(free, letters):
            pair = (ctypes.c_ulong * 2)(keysym(letter), keysym(letter.upper()))
            x11.XChangeKeyboardMapping(ctypes.c_void_p(dpy), code, 2, pair, 1)
        x11.XSync(ctypes.c_void_p(dpy), 0)
    finally:
        x11.XCloseDisplay(ctypes.c_void_p(dpy))


class Session:
    # The X server's one screen; a session may ask for another size.
    SCREEN = "1280x1024x24"

    def __init__(self, program, work):
        self.program = program
        self.work = work
        self.xvfb = None
        self.app = None
        self.display = None
        self.env = None
        self.snapshots = 0

    # -- X server -------------------------------------------------------

    def start_xvfb(self):
        """Starts Xvfb on a display it picks itself; returns False when no
        server can be had here."""
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 self.SCREEN, "-nolisten", "tcp", "-noreset"],
                pass_fds=[write_end], stdout=subprocess.DEVNULL,
                stderr=open(os.path.join(self.work, "xvfb.log"), "wb"),
                preexec_fn=die_with_parent)
        finally:
            os.close(write_end)
        number = b""
        deadline = time.monotonic() + STEP_TIMEOUT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.2)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
            elif self.xvfb.poll() is not None:
                break
        os.close(read_end)
        if not number.strip().isdigit():
            return False
        self.display = ":" + number.strip().decode()
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display,
            "QT_QPA_PLATFORM": "xcb",
            # xdotool reads the text to type in the locale's encoding.
            "LC_ALL": "C.UTF-8",
            "XDG_CONFIG_HOME": os.path.join(self.work, "config"),
            # The board keeps its cache of folders here, not in the user's.
            "XDG_CACHE_HOME": os.path.join(self.work, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.work, "runtime"),
        })
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        bind_letters(self.display, PORTUGUESE_LETTERS)
        return True

    def prepare(self):
        """Starts what the cases need besides the X server, once it runs;
        returns None, or why the cases cannot run here (they are skipped)."""
        return None

    def xdotool(self, *args, timeout=STEP_TIMEOUT):
        try:
            done = subprocess.run(["xdotool", *args], env=self.env,
                                  capture_output=True, text=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure("xdotool %s did not finish within %s s"
                          % (" ".join(args), timeout))
        return done

    def find_window(self, title):
        """Waits until a visible window of the program has exactly this
        title and returns its id."""
        done = self.xdotool("search", "--sync", "--all", "--onlyvisible",
                            "--pid", str(self.app.pid),
                            "--name", "^%s$" % title)
        ids = done.stdout.split()
        if done.returncode != 0 or not ids:
            raise Failure("no window titled %r appeared" % title)
        return ids[0]

    def window_gone_within(self, title, seconds):
        """Whether no visible window of the program has this title, or none
        has after waiting up to `seconds`."""
        deadline = time.monotonic() + seconds
        while True:
            done = self.xdotool("search", "--all", "--onlyvisible",
                                "--pid", str(self.app.pid),
                                "--name", "^%s$" % title)
            if not done.stdout.split():
                return True
            if time.monotonic() >= deadline:
                return False
            time.sleep(0.1)

    def wait_window_gone(self, title):
        if not self.window_gone_within(title, STEP_TIMEOUT):
            raise Failure("the window %r did not close" % title)

    def titled_windows(self, title):
        """The visible windows of any program with exactly this title."""
        done = self.xdotool("search", "--all", "--onlyvisible",
                            "--name", "^%s$" % title)
        return done.stdout.split()

    def topmost(self, windows):
        """Of these windows, the one highest in the stacking order (there is
        no window manager, so they are the root's own children)."""
        done = subprocess.run(["xwininfo", "-root", "-children"], env=self.env,
                              capture_output=True, text=True,
                              timeout=STEP_TIMEOUT)
        # xwininfo lists the children from the top of the stack down.
        wanted = {int(w) for w in windows}
        for line in done.stdout.splitlines():
            word = line.strip().split(" ", 1)[0]
            if word.startswith("0x") and int(word, 16) in wanted:
                return int(word, 16)
        return None

    def focus(self, window):
        # There is no window manager, so the keyboard focus is given by hand.
        done = self.xdotool("windowfocus", "--sync", window)
        if done.returncode != 0:
            raise Failure("could not focus window %s: %s"
                          % (window, done.stderr.strip()))

    def key(self, *keys):
        self.xdotool("key", "--delay", TYPE_DELAY_MS, *keys)

    def type(self, text):
        self.xdotool("type", "--delay", TYPE_DELAY_MS, text, timeout=60)

    def snapshot(self, step):
        """Keeps the screen as it was just before a dialog was confirmed, to
        show after a failure what had been typed."""
        self.snapshots += 1
        name = "%d-%s.png" % (self.snapshots, step.replace(" ", "_"))
        self.screenshot(os.path.join(self.work, name))

    def screenshot(self, path):
        if not shutil.which("import") or not self.display:
            return
        subprocess.run(["import", "-window", "root", path], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=STEP_TIMEOUT)

    # -- the program ----------------------------------------------------

    def start_program(self, args=(), cwd=None, title=MAIN_TITLE, env=None,
                      log_name="tipolux.log"):
        """Starts the program with these arguments (bytes or text), by
        default in a folder of its own away from the data files, so that the
        dialogs must really take the typed paths; returns its window with
        this title, focused."""
        log = open(os.path.join(self.work, log_name), "ab")
        try:
            self.app = subprocess.Popen([self.program, *args],
                                        cwd=cwd or self.start_dir(),
                                        env=env or self.env, stdout=log,
                                        stderr=log, preexec_fn=die_with_parent)
        except OSError as error:
            raise Failure("cannot start %s: %s" % (self.program, error))
        window = self.find_window(title)
        self.focus(window)
        return window

    def start_dir(self):
        folder = os.path.join(self.work, "inicio")
        os.makedirs(folder, exist_ok=True)
        return folder

    def use_dialog(self, keys, title, path):
        """Presses the keys that open a file dialog, types the path into its
        name box and confirms with Enter."""
        self.snapshot("antes de " + keys)
        self.key(keys)
        dialog = self.find_window(title)
        self.focus(dialog)
        # The name box has the focus and may hold the current name: replace it.
        self.key("ctrl+a")
        self.type(path)
        self.snapshot(title)
        self.key("Return")
        # The name box's list of completions, which pops up once the folder
        # it completes from has been read (late on a loaded machine), takes
        # the first Enter: it puts the same name in the box and closes. The
        # dialog takes the next one.
        if not self.window_gone_within(title, 1.5):
            self.key("Return")
        self.wait_window_gone(title)

    def close_program(self, window):
        self.focus(window)
        self.key("ctrl+f")
        try:
            code = self.app.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("Ctrl+F did not end the program")
        self.app = None
        if code != 0:
            raise Failure("the program ended with status %d" % code)

    def stop(self):
        end_processes(self.app, self.xvfb)


def end_processes(*processes):
    """Ends each process still running, in the order given: asked first,
    killed when it has not ended after 5 s. None stands for no process."""
    for proc in processes:
        if proc is None or proc.poll() is not None:
            continue
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def wait_until(check, what):
    deadline = time.monotonic() + STEP_TIMEOUT
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.1)
    raise Failure(what)


def wait_for_file(path):
    deadline = time.monotonic() + STEP_TIMEOUT
    while time.monotonic() < deadline:
        if os.path.isfile(path) and os.path.getsize(path) == RECORD_SIZE:
            return
        time.sleep(0.1)
    raise Failure("%s was not written with %d bytes" % (path, RECORD_SIZE))


def slot_texts(data):
    """The 25 texts of a record: each slot's length byte and that many
    bytes after it."""
    texts = {}
    for name, offset, width in SLOTS:
        length = data[offset]
        if length > width:
            raise Failure("slot %s at %d: length byte %d exceeds width %d"
                          % (name, offset, length, width))
        texts[name] = data[offset + 1:offset + 1 + length]
    return texts


def run_cases(usage, make_session, cases, evidence_name, arguments=1):
    """Runs each case, a function of the session and a fresh folder, in one
    X server. sys.argv holds the programs (`arguments` of them) and the
    folder that keeps the screens and logs of a failure. Returns the exit
    status: 0, 1 when a case failed, SKIP without Xvfb or xdotool."""
    if len(sys.argv) != arguments + 2:
        print(usage)
        return 2
    programs = [os.path.abspath(path) for path in sys.argv[1:-1]]
    evidence_dir = sys.argv[-1]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print("SKIP: %s is not installed; running the program in a real X "
                  "server needs the Debian packages xvfb and xdotool" % tool)
            return SKIP

    # CTest ends a test that runs too long with a signal; leave cleanly then.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    # Evidence of an earlier failure must not outlive a later run.
    evidence = os.path.join(evidence_dir, evidence_name)
    shutil.rmtree(evidence, ignore_errors=True)
    work = tempfile.mkdtemp(prefix="tipolux-e2e-", dir="/tmp")
    session = make_session(*programs, work)
    failures = []
    try:
        if not session.start_xvfb():
            print("SKIP: Xvfb could not start a display here")
            with open(os.path.join(work, "xvfb.log"), errors="replace") as log:
                print(log.read()[-2000:])
            return SKIP
        reason = session.prepare()
        if reason:
            print("SKIP: %s" % reason)
            return SKIP
        for case in cases:
            folder = os.path.join(work, case.__name__)
            os.makedirs(folder)
            try:
                case(session, folder)
                print("PASS: %s" % case.__name__)
            except Failure as failure:
                session.screenshot(os.path.join(work, case.__name__ + ".png"))
                print("FAIL: %s: %s" % (case.__name__, failure))
                failures.append(case.__name__)
                if session.app and session.app.poll() is None:
                    session.app.kill()
                    session.app.wait()
                session.app = None
        if failures:
            os.makedirs(evidence, exist_ok=True)
            for name in sorted(os.listdir(work)):
                if name.endswith((".png", ".log")):
                    shutil.copy(os.path.join(work, name), evidence)
            print("screens and logs: %s (<case>.png is the screen at its failure)"
                  % evidence)
            return 1
        return 0
    finally:
        session.stop()
        shutil.rmtree(work, ignore_errors=True)
