#!/usr/bin/env python3
"""The board's load of a share's folder over SMB itself, against the same
files read one by one through the mount (tests/tools/quadro/smb_reading_probe.cpp
makes both and tells every row that differs), through smbnetfs and gvfs:

- the first open: a record, one whose name needs escaping in an smb://
  address, a short file (damaged), an empty one, one longer than a record,
  one full of bytes no record holds, one the share's user may not read, and
  one written just now (kept out of the cache where times are whole
  seconds): every row as the mount gives it, the files read over SMB, only
  the unreadable one through the mount;
- the second open, from the board's cache, after a rewrite of one file with
  another time, a removal and a new file on the server: the changes show,
  and no file but one is asked for its identity through the mount (the
  server's one listing tells which changed);
- a folder no login can be had to (gvfs, nothing kept for the user): the
  load reads through the mount, as before, with the same rows.

Usage: quadro_leitura_smb_share.py <quadro_smb_reading_probe executable>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import os
import subprocess
import sys
import time

import sharecase
import sharehost
from quadro_avisos_share import probe_env

sys.path.insert(0, os.path.join(sharecase.HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(sharecase.HERE, "..", "tools", "quadro"))
from quadro_e2e import record  # noqa: E402

YESTERDAY = time.time() - 86400
ESCAPED = "Ação 100% #1.DGR"
ORDINARY = ["c%d.DGR" % n for n in range(20)]


class Failure(Exception):
    pass


def put(path, data, mode=0o664, when=YESTERDAY):
    with open(path, "wb") as f:
        f.write(data)
    os.chown(path, sharecase.SHARE_UID, sharecase.SHARE_GID)
    os.chmod(path, mode)
    if when is not None:
        os.utime(path, (when, when))


def make_folder(host, name):
    server = os.path.join(host.server_dir, name)
    os.mkdir(server)
    os.chown(server, sharecase.SHARE_UID, sharecase.SHARE_GID)
    os.chmod(server, 0o775)
    for n, file in enumerate(ORDINARY):
        put(os.path.join(server, file), record("Cliente %d" % n))
    put(os.path.join(server, ESCAPED), record("Conceição"))
    put(os.path.join(server, "curto.DGR"), record("Curto")[:500])
    put(os.path.join(server, "vazio.DGR"), b"")
    put(os.path.join(server, "longo.DGR"), record("Longo") + b"0123456789")
    put(os.path.join(server, "estragado.DGR"), b"\xff" * 1212)
    put(os.path.join(server, "fechado.DGR"), record("Fechado"), mode=0o000)
    put(os.path.join(server, "agora.DGR"), record("Agora"), when=None)
    return server


def run_probe(program, folder, cache, env, what):
    done = subprocess.run([program, folder, cache], env=env, capture_output=True,
                          timeout=300, preexec_fn=sharehost.die_with_parent)
    lines = [line.split("\t") for line in done.stdout.decode("utf-8", "replace").splitlines()]
    differs = [line[1:] for line in lines if line[0] == "differs"]
    if differs or done.returncode != 0:
        raise Failure("%s: the load's rows differ from the mount's (status %d): %s %s"
                      % (what, done.returncode, differs,
                         done.stderr.decode("utf-8", "replace")[-2000:]))
    loaded = next(line for line in lines if line[0] == "loaded")
    rows = {line[1]: line[2:] for line in lines if line[0] == "row"}
    count, mount_reads, smb_reads, stats = (int(x) for x in loaded[1:])
    print("   %s: %d rows; read %d over SMB, %d through the mount; %d asked their "
          "identity through the mount" % (what, count, smb_reads, mount_reads, stats))
    return rows, mount_reads, smb_reads, stats


def expect(condition, text):
    if not condition:
        raise Failure(text)


def over_smb(host, program, kind):
    server = make_folder(host, "leitura-" + kind)
    folder = os.path.join(host.mounts[kind], "leitura-" + kind)
    cache = os.path.join(host.work, "cache-" + kind)
    env = probe_env(host, kind, os.path.join(host.work, "home-smbnetfs-a"))
    files = len(os.listdir(server))

    rows, mount_reads, smb_reads, _ = run_probe(program, folder, cache, env,
                                                "%s, first open" % kind)
    expect(len(rows) == files, "%s: %d rows for %d files" % (kind, len(rows), files))
    # smbnetfs shows the name's '%' as "%25", gvfs as it is.
    escaped = next(name for name in rows if name.startswith("Ação"))
    expect(rows["curto.DGR"][0] == "danificado" and rows["vazio.DGR"][0] == "vazio"
           and rows["fechado.DGR"][0] == "ilegivel" and rows["longo.DGR"][2] == "10"
           and rows[escaped][1] == "Conceição",
           "%s: the rows' states: %s" % (kind, rows))
    # Only the file the share's user may not read comes through the mount.
    expect(smb_reads == files - 1 and mount_reads == 1,
           "%s: %d files read over SMB and %d through the mount, of %d"
           % (kind, smb_reads, mount_reads, files))

    # Another counter's changes while the board was closed.
    put(os.path.join(server, "c3.DGR"), record("Cliente 3 Novo"), when=YESTERDAY + 3600)
    os.remove(os.path.join(server, "vazio.DGR"))
    put(os.path.join(server, "novo.DGR"), record("Novo"))
    rows, mount_reads, smb_reads, stats = run_probe(program, folder, cache, env,
                                                    "%s, second open" % kind)
    expect(rows["c3.DGR"][1] == "Cliente 3 Novo" and "vazio.DGR" not in rows
           and rows["novo.DGR"][1] == "Novo",
           "%s: the second open missed a change: %s" % (kind, rows))
    # One file asked through the mount tells how it shows the server's times;
    # the unreadable one is read through it.
    expect(stats <= 2, "%s: %d files asked for their identity through the mount"
           % (kind, stats))
    # Read again: the two changed, the unreadable one (never kept) and, where
    # times are whole seconds, the one written just now.
    expect(smb_reads + mount_reads <= 4,
           "%s: the second open read %d files" % (kind, smb_reads + mount_reads))


def without_login(host, program):
    make_folder(host, "sem-login")
    folder = os.path.join(host.mounts["gvfs"], "sem-login")
    empty = os.path.join(host.work, "home-vazia")
    os.makedirs(empty, exist_ok=True)
    rows, mount_reads, smb_reads, _ = run_probe(
        program, folder, os.path.join(host.work, "cache-sem-login"),
        probe_env(host, "gvfs", empty), "gvfs, no login")
    expect(smb_reads == 0 and mount_reads == len(rows),
           "no login: %d files read over SMB" % smb_reads)


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    program = argv[1]

    def body(host):
        status = 0
        for name, case in (("smbnetfs", lambda: over_smb(host, program, "smbnetfs-a")),
                           ("gvfs", lambda: over_smb(host, program, "gvfs")),
                           ("no login", lambda: without_login(host, program))):
            try:
                case()
                print("ok: %s" % name)
            except (Failure, subprocess.TimeoutExpired) as failure:
                print("FAIL: %s: %s" % (name, failure))
                status = 1
        return status

    status = sharehost.run_with_host(body, ("gvfs", "smbnetfs-a"))
    if status != sharehost.SKIP:
        print("PASS" if status == 0 else "FAIL")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
