"""A shop's file server on this machine's loopback, for the tests: a Samba
server with one share over a temporary folder and a user with a password,
and that share mounted the ways a Linux desktop reaches it:

- gvfs as GNOME does it: a session bus of its own, gvfsd and gvfsd-fuse,
  `gio mount smb://USER@127.0.0.1/SHARE` answered on its standard input;
- smbnetfs twice, into two mount points, as two counters of the shop;
- sshfs over an sshd of its own, as a second kind of server.

Every process it starts it ends by process id (with the children they
started), and every mount it made it unmounts, also when a test fails.

Run it inside a network namespace of its own (`unshare -n`, see
`enter_network_namespace`), so that its ports can never meet another run's
on this machine and only loopback is ever reached.

As a module:

    with sharehost.ShareHost(work) as host:
        host.server_dir             # the share's folder on the server
        host.mounts["smbnetfs-a"]   # that folder as a counter sees it
        host.points["smbnetfs-a"]   # where that mount is mounted
        host.stop_samba(); host.start_samba()

As a program it brings up everything, runs a command with the places in
its environment (SHARE_SERVER_DIR, SHARE_GVFS, SHARE_SMBNETFS_A,
SHARE_SMBNETFS_B, SHARE_SSHFS) and takes it all down again:

    sharehost.py [--netns] [--only gvfs,sshfs] -- COMMAND...

It exits with 77 and a line beginning "SKIP:" where this machine cannot
hold such a server (no /dev/fuse, a missing program, no namespaces).
"""

import ctypes
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "e2e"))
from xsession import die_with_parent  # noqa: E402

SKIP = 77

USER = "nobody"  # an account every Debian system has; Samba needs a Unix one
PASSWORD = "balcao-2"
WORKGROUP = "WORKGROUP"
SHARE = "trabalhos"
HOST = "127.0.0.1"
SSH_PORT = 2222

# Every kind of mount this host makes, in the order they come up.
KINDS = ("gvfs", "smbnetfs-a", "smbnetfs-b", "sshfs")

START_TIMEOUT = 30  # seconds for a server or a mount to come up
LIBEXEC = ("/usr/libexec", "/usr/libexec/samba", "/usr/lib/gvfs", "/usr/lib/openssh")


class Unavailable(Exception):
    """This machine cannot hold the server or a mount; the tests skip."""


class Failure(Exception):
    """A server or a mount that should have come up did not."""


def find_program(name):
    found = shutil.which(name, path=os.pathsep.join(
        [os.environ.get("PATH", ""), "/usr/sbin", "/sbin", *LIBEXEC]))
    if not found:
        raise Unavailable("%s is not installed" % name)
    return found


def status_of(pid):
    """The fields of /proc/PID/stat after the process's name, the state
    first and the parent second; None once the process is gone."""
    try:
        with open("/proc/%s/stat" % pid, "rb") as f:
            stat = f.read()
    except OSError:
        return None
    # The name in parentheses may hold spaces and parentheses itself.
    return stat[stat.rfind(b")") + 2:].split()


def children(pid):
    """The process ids whose parent is pid, read from /proc."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            fields = status_of(entry)
            if fields and len(fields) > 1 and int(fields[1]) == pid:
                found.append(int(entry))
    return found


def descendants(pid):
    found = []
    for child in children(pid):
        found.extend(descendants(child))
        found.append(child)
    return found


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    # A zombie has ended; it only waits for its parent.
    fields = status_of(pid)
    return bool(fields) and fields[0] != b"Z"


def end_process(proc, grace=5):
    """Ends a process this host started, and the processes it started in
    turn, by their ids: SIGTERM, then SIGKILL after the grace time."""
    if proc is None:
        return
    pids = descendants(proc.pid) + [proc.pid]
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline and (
            proc.poll() is None or any(alive(p) for p in pids if p != proc.pid)):
        time.sleep(0.05)
    for pid in pids:
        if alive(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        pass


def processes_under(folder):
    """The ids of the processes whose command line names something in the
    folder: what a host working there left running."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                args = f.read()
        except OSError:
            continue
        if os.fsencode(folder) in args and alive(int(entry)):
            found.append(int(entry))
    return found


def mounted(path):
    """True while a file system is mounted exactly at path."""
    wanted = os.path.realpath(path)
    with open("/proc/self/mountinfo") as f:
        for line in f:
            point = line.split()[4].encode().decode("unicode_escape")
            if point == wanted:
                return True
    return False


def unmount(path):
    if not mounted(path):
        return
    for command in (["fusermount3", "-u", "-z", path],
                    ["fusermount", "-u", "-z", path], ["umount", "-l", path]):
        if shutil.which(command[0]):
            subprocess.run(command, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            if not mounted(path):
                return


def wait_for(check, what, timeout=START_TIMEOUT, process=None, log=None):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if check():
            return
        if process is not None and process.poll() is not None:
            break
        time.sleep(0.1)
    tail = ""
    if log and os.path.exists(log):
        with open(log, errors="replace") as f:
            tail = "\n" + f.read()[-3000:]
    raise Failure(what + tail)


def port_open(port):
    with socket.socket() as s:
        s.settimeout(0.5)
        return s.connect_ex((HOST, port)) == 0


def enter_network_namespace():
    """Moves this process into a network namespace of its own with only
    the loopback device, up. Raises Unavailable where that is not allowed."""
    libc = ctypes.CDLL(None, use_errno=True)
    CLONE_NEWNET = 0x40000000
    if libc.unshare(CLONE_NEWNET) != 0:
        raise Unavailable("cannot make a network namespace: %s"
                          % os.strerror(ctypes.get_errno()))
    done = subprocess.run([find_program("ip"), "link", "set", "lo", "up"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Unavailable("cannot bring up loopback: %s" % done.stderr.strip())


def terminated(*_):
    sys.exit(1)


def check_machine():
    if not os.path.exists("/dev/fuse"):
        raise Unavailable("this machine has no /dev/fuse")
    if not os.access("/dev/fuse", os.R_OK | os.W_OK):
        raise Unavailable("/dev/fuse cannot be opened")


class ShareHost:
    """The server and its mounts; a context manager that takes everything
    down on leaving, whatever happened inside."""

    def __init__(self, work=None, kinds=KINDS, server_options=""):
        self.owned_work = work is None
        # More lines for smb.conf's [global] section ("change notify = no").
        self.server_options = server_options
        self.work = work or tempfile.mkdtemp(prefix="tipolux-share-")
        self.kinds = kinds
        self.server_dir = os.path.join(self.work, "servidor")
        self.mounts = {}
        self.points = {}  # where each kind of mount is mounted
        self.samba = None
        self.rpc = None
        self.bus = None
        self.bus_address = None
        self.gvfsd = None
        self.gvfs_fuse = None
        self.gvfs_env = None
        self.gvfs_uri = "smb://%s@%s/%s" % (USER, HOST, SHARE)
        self.sshd = None
        self.fuse_clients = {}
        self.fuse_points = []

    # -- the whole -----------------------------------------------------

    def __enter__(self):
        # A test ended from outside (a time limit) still takes it all down:
        # SIGTERM leaves through the with block like any other failure.
        self.previous_term = None
        if signal.getsignal(signal.SIGTERM) == signal.SIG_DFL:
            self.previous_term = signal.signal(signal.SIGTERM, terminated)
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *_):
        self.stop()
        if self.previous_term is not None:
            signal.signal(signal.SIGTERM, self.previous_term)

    def start(self):
        check_machine()
        os.makedirs(self.server_dir, exist_ok=True)
        # Samba reaches the folder as the share's user, through this one.
        os.chmod(self.work, 0o755)
        # Samba writes as the share's user; sshd as root. Both may write here.
        os.chmod(self.server_dir, 0o777)
        smb_kinds = [k for k in self.kinds if k != "sshfs"]
        if smb_kinds:
            self.configure_samba()
            self.start_samba()
        for kind in self.kinds:
            if kind == "gvfs":
                self.mount_gvfs()
            elif kind.startswith("smbnetfs"):
                self.mount_smbnetfs(kind)
            elif kind == "sshfs":
                self.mount_sshfs()
            else:
                raise ValueError("no such mount: %s" % kind)

    def stop(self):
        """Unmounts what was mounted and ends what was started, by id; safe
        to call more than once and after a partial start."""
        if self.gvfs_env is not None and self.gvfsd is not None:
            subprocess.run([shutil.which("gio") or "gio", "mount", "-u",
                            self.gvfs_uri], env=self.gvfs_env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=20)
        for kind, proc in list(self.fuse_clients.items()):
            end_process(proc)
            del self.fuse_clients[kind]
        for name in ("gvfs_fuse", "gvfsd", "bus", "sshd", "samba", "rpc"):
            end_process(getattr(self, name))
            setattr(self, name, None)
        for point in self.fuse_points:
            unmount(point)
        self.fuse_points = []
        self.mounts = {}
        self.points = {}
        if self.owned_work:
            shutil.rmtree(self.work, ignore_errors=True)

    def environment(self):
        """The places, as the environment variables of a command run on
        this host."""
        names = {"gvfs": "SHARE_GVFS", "smbnetfs-a": "SHARE_SMBNETFS_A",
                 "smbnetfs-b": "SHARE_SMBNETFS_B", "sshfs": "SHARE_SSHFS"}
        env = {"SHARE_SERVER_DIR": self.server_dir}
        for kind, path in self.mounts.items():
            env[names[kind]] = path
        return env

    def path(self, kind, *parts):
        return os.path.join(self.mounts[kind], *parts)

    def log(self, name):
        return os.path.join(self.work, name + ".log")

    def spawn(self, args, log, **options):
        """Starts one server or client, its output into its log; it ends
        with this process however this one ends."""
        with open(self.log(log), "ab") as out:
            return subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT,
                                    stdin=subprocess.DEVNULL,
                                    preexec_fn=die_with_parent, **options)

    # -- Samba -----------------------------------------------------------

    def configure_samba(self):
        find_program("smbd")
        base = os.path.join(self.work, "samba")
        # Samba refuses an RPC socket folder that others cannot enter.
        for sub, mode in (("private", 0o700), ("lock", 0o755), ("state", 0o755),
                          ("cache", 0o755), ("pid", 0o755), ("ncalrpc", 0o755)):
            os.makedirs(os.path.join(base, sub), exist_ok=True)
            os.chmod(os.path.join(base, sub), mode)
        self.smb_conf = os.path.join(base, "smb.conf")
        with open(self.smb_conf, "w") as f:
            f.write("""[global]
    netbios name = TIPOLUXSERV
    workgroup = %(workgroup)s
    server role = standalone server
    interfaces = %(host)s
    bind interfaces only = yes
    smb ports = 445
    disable netbios = yes
    private dir = %(base)s/private
    lock directory = %(base)s/lock
    state directory = %(base)s/state
    cache directory = %(base)s/cache
    pid directory = %(base)s/pid
    ncalrpc dir = %(base)s/ncalrpc
    passdb backend = tdbsam:%(base)s/private/passdb.tdb
    log file = %(base)s/log.smbd
    log level = 1
    map to guest = never
    load printers = no
    printing = bsd
    printcap name = /dev/null
    disable spoolss = yes
    server min protocol = SMB2
    unix charset = UTF-8
    # smbd would start the RPC server itself, detached from everything: this
    # host starts it instead, to end it by its id.
    rpc start on demand helpers = no
%(options)s

[%(share)s]
    path = %(share_dir)s
    read only = no
    # A file the share's user may not write shows as read-only to the
    # counters, as a Windows server shows it: their clients cannot tell it
    # otherwise. Samba maps it only where it keeps no DOS attributes of its
    # own; the README asks the same of a shop's Samba server.
    map readonly = permissions
    store dos attributes = no
    browseable = yes
    valid users = %(user)s
    create mask = 0664
    directory mask = 0775
""" % {"workgroup": WORKGROUP, "host": HOST, "base": base, "share": SHARE,
       "share_dir": self.server_dir, "user": USER, "options": self.server_options})
        done = subprocess.run([find_program("smbpasswd"), "-c", self.smb_conf,
                               "-s", "-a", USER],
                              input="%s\n%s\n" % (PASSWORD, PASSWORD),
                              capture_output=True, text=True)
        if done.returncode != 0:
            raise Failure("smbpasswd -a %s failed: %s%s"
                          % (USER, done.stdout, done.stderr))

    def start_samba(self):
        """Starts smbd (again, after stop_samba) and waits until it answers."""
        self.rpc = self.spawn(
            [find_program("samba-dcerpcd"), "--libexec-rpcds", "--foreground",
             "--no-process-group", "--debug-stdout", "-s", self.smb_conf], "smbd",
            start_new_session=True)
        self.samba = self.spawn(
            [find_program("smbd"), "--foreground", "--no-process-group",
             "--debug-stdout", "-s", self.smb_conf], "smbd",
            # smbd ends its whole process group when it ends: not ours.
            start_new_session=True)
        wait_for(lambda: port_open(445), "smbd did not listen on %s:445" % HOST,
                 process=self.samba, log=self.log("smbd"))

    def stop_samba(self):
        """The server goes away, as when it is switched off: smbd and the
        processes it forked for each client end."""
        for name in ("samba", "rpc"):
            end_process(getattr(self, name))
            setattr(self, name, None)

    def pause_samba(self):
        """The server hangs, as a machine that stopped answering: smbd and
        every process it forked are stopped (SIGSTOP) until resume_samba."""
        self._signal_samba(signal.SIGSTOP)

    def resume_samba(self):
        self._signal_samba(signal.SIGCONT)

    def _signal_samba(self, number):
        for proc in (self.samba, self.rpc):
            for pid in [proc.pid] + descendants(proc.pid):
                try:
                    os.kill(pid, number)
                except ProcessLookupError:
                    pass

    # -- gvfs --------------------------------------------------------------

    def mount_gvfs(self):
        gvfsd = find_program("gvfsd")
        gvfsd_fuse = find_program("gvfsd-fuse")
        find_program("gvfsd-smb")
        gio = find_program("gio")
        dbus = find_program("dbus-daemon")
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ)
        env.update({"XDG_RUNTIME_DIR": runtime,
                    "HOME": os.path.join(self.work, "home-gvfs"),
                    "XDG_CONFIG_HOME": os.path.join(self.work, "home-gvfs", ".config"),
                    # No desktop's volume monitors: only what is mounted here.
                    "GIO_USE_VOLUME_MONITOR": "unix",
                    "GVFS_DISABLE_FUSE": "0"})
        os.makedirs(env["HOME"], exist_ok=True)
        read_end, write_end = os.pipe()
        log = self.log("gvfs")
        self.bus = self.spawn(
            [dbus, "--session", "--nofork", "--nopidfile",
             "--address=unix:path=%s/bus" % runtime,
             "--print-address=%d" % write_end], "gvfs",
            pass_fds=[write_end], env=env)
        os.close(write_end)
        address = b""
        deadline = time.monotonic() + START_TIMEOUT
        while not address.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 256)
            if not chunk:
                break
            address += chunk
        os.close(read_end)
        if not address.strip():
            raise Failure("the session bus did not start")
        env["DBUS_SESSION_BUS_ADDRESS"] = address.strip().decode()
        self.gvfs_env = env
        # gvfsd would start the FUSE bridge itself; started here instead, so
        # that its process id is known and it can be ended by it.
        self.gvfsd = self.spawn([gvfsd, "--no-fuse", "--replace"], "gvfs", env=env)
        point = os.path.join(runtime, "gvfs")
        os.makedirs(point, exist_ok=True)
        wait_for(lambda: self.bus_has("org.gtk.vfs.Daemon"),
                 "gvfsd did not come up on the session bus",
                 process=self.gvfsd, log=log)
        self.gvfs_fuse = self.spawn([gvfsd_fuse, point, "-f"], "gvfs", env=env)
        self.fuse_points.append(point)
        wait_for(lambda: mounted(point), "gvfsd-fuse did not mount %s" % point,
                 process=self.gvfs_fuse, log=log)
        # A server just started may turn the first login down; GNOME's own
        # dialog would ask again, and so does this.
        for _ in range(3):
            done = subprocess.run([gio, "mount", self.gvfs_uri],
                                  input="%s\n%s\n" % (WORKGROUP, PASSWORD),
                                  env=env, capture_output=True, text=True,
                                  timeout=START_TIMEOUT)
            if done.returncode == 0:
                break
            time.sleep(1)
        if done.returncode != 0:
            raise Failure("gio mount %s failed: %s%s"
                          % (self.gvfs_uri, done.stdout, done.stderr))
        share = os.path.join(point, "smb-share:server=%s,share=%s,user=%s"
                             % (HOST, SHARE, USER))
        wait_for(lambda: os.path.isdir(share),
                 "the gvfs mount did not show %s" % share, log=log)
        self.mounts["gvfs"] = share
        self.points["gvfs"] = point

    def bus_has(self, name):
        done = subprocess.run(
            ["dbus-send", "--session", "--print-reply",
             "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:" + name],
            env=self.gvfs_env, capture_output=True, text=True, timeout=10)
        return "boolean true" in done.stdout

    # -- smbnetfs ------------------------------------------------------------

    def mount_smbnetfs(self, kind):
        smbnetfs = find_program("smbnetfs")
        home = os.path.join(self.work, "home-" + kind)
        config = os.path.join(home, ".smb")
        os.makedirs(config, mode=0o700, exist_ok=True)
        # smbnetfs ignores configuration files that others may read.
        files = {
            "smbnetfs.conf": 'include "smbnetfs.auth"\ninclude "smbnetfs.host"\n'
                             'smb_query_browsers "false"\n'
                             'use_libsecret "false"\n',
            "smbnetfs.auth": 'auth "%s/%s" "%s"\n' % (WORKGROUP, USER, PASSWORD),
            "smbnetfs.host": "host %s visible=true\n" % HOST,
            "smb.conf": "[global]\n    client min protocol = SMB2\n",
        }
        for name, text in files.items():
            path = os.path.join(config, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o600)
        point = os.path.join(self.work, kind)
        os.makedirs(point, exist_ok=True)
        env = dict(os.environ, HOME=home)
        log = self.log(kind)
        self.fuse_clients[kind] = self.spawn([smbnetfs, point, "-f"], kind,
                                             env=env, cwd=home)
        self.fuse_points.append(point)
        wait_for(lambda: mounted(point), "smbnetfs did not mount %s" % point,
                 process=self.fuse_clients[kind], log=log)
        share = os.path.join(point, HOST, SHARE)
        wait_for(lambda: os.path.isdir(share),
                 "smbnetfs did not show %s" % share, log=log)
        self.mounts[kind] = share
        self.points[kind] = point

    # -- sshfs -----------------------------------------------------------------

    def mount_sshfs(self):
        sshd = find_program("sshd")
        sshfs = find_program("sshfs")
        keygen = find_program("ssh-keygen")
        base = os.path.join(self.work, "ssh")
        os.makedirs(base, mode=0o700, exist_ok=True)
        host_key = os.path.join(base, "host_key")
        user_key = os.path.join(base, "user_key")
        for key in (host_key, user_key):
            if not os.path.exists(key):
                subprocess.run([keygen, "-q", "-t", "ed25519", "-N", "", "-f", key],
                               check=True, stdout=subprocess.DEVNULL)
        authorized = os.path.join(base, "authorized_keys")
        shutil.copy(user_key + ".pub", authorized)
        os.chmod(authorized, 0o600)
        config = os.path.join(base, "sshd_config")
        with open(config, "w") as f:
            f.write("ListenAddress %s\nPort %d\nHostKey %s\nAuthorizedKeysFile %s\n"
                    "PidFile none\nUsePAM no\nPasswordAuthentication no\n"
                    "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
                    "StrictModes no\nSubsystem sftp internal-sftp\n"
                    % (HOST, SSH_PORT, host_key, authorized))
        # sshd wants its privilege separation folder.
        os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        self.sshd = self.spawn([sshd, "-D", "-e", "-f", config], "sshd")
        wait_for(lambda: port_open(SSH_PORT), "sshd did not listen on %d" % SSH_PORT,
                 process=self.sshd, log=self.log("sshd"))
        point = os.path.join(self.work, "sshfs")
        os.makedirs(point, exist_ok=True)
        user = subprocess.run(["id", "-un"], capture_output=True,
                              text=True).stdout.strip()
        log = self.log("sshfs")
        # dir_cache=no, as the README mounts it for a shop: by default sshfs
        # keeps what it saw of a folder for 20 s, and the board would see
        # another counter's save only then.
        self.fuse_clients["sshfs"] = self.spawn(
            [sshfs, "-f", "%s@%s:%s" % (user, HOST, self.server_dir), point,
             "-o", "dir_cache=no,port=%d,IdentityFile=%s,StrictHostKeyChecking=no,"
                   "UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR"
             % (SSH_PORT, user_key)], "sshfs")
        self.fuse_points.append(point)
        wait_for(lambda: mounted(point), "sshfs did not mount %s" % point,
                 process=self.fuse_clients["sshfs"], log=log)
        self.mounts["sshfs"] = point
        self.points["sshfs"] = point


def run_with_host(body, kinds=KINDS, server_options=""):
    """Runs body(host) with the server and these mounts up and returns its
    exit status; SKIP where this machine cannot hold them, 1 when they did
    not come up."""
    try:
        with ShareHost(kinds=kinds, server_options=server_options) as host:
            return body(host)
    except Unavailable as reason:
        print("SKIP: the shop's file server cannot run here: %s" % reason)
        return SKIP
    except Failure as failure:
        print("FAIL: the shop's file server did not come up: %s" % failure)
        return 1


def main(argv):
    args = argv[1:]
    netns = False
    kinds = KINDS
    while args and args[0] != "--":
        option = args.pop(0)
        if option == "--netns":
            netns = True
        elif option == "--only" and args:
            kinds = tuple(args.pop(0).split(","))
        else:
            print(__doc__)
            return 2
    command = args[1:]
    if not command:
        print(__doc__)
        return 2
    if netns:
        try:
            enter_network_namespace()
        except Unavailable as reason:
            print("SKIP: the shop's file server cannot run here: %s" % reason)
            return SKIP
    return run_with_host(
        lambda host: subprocess.run(
            command, env=dict(os.environ, **host.environment())).returncode,
        kinds)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
