#!/usr/bin/env python3
"""tipolux-dgr on the shop's server, through every mount (gvfs, smbnetfs,
sshfs): show, check, find and agenda read the jobs there, and export -o
writes the table onto the share, first new and then over the one it wrote:
its bytes on the server are those export writes to standard output, and
nothing else is left in the server's folder; a table the share's user may
only read is refused and left as it was.

Usage: dgr_share_test.py <tipolux-dgr executable>
Run inside a network namespace of its own; exit status 77 means skipped.
"""

import datetime
import os
import subprocess
import sys

import sharecase
import sharehost
from sharecase import Failure

sys.path.insert(0, sharecase.HERE + "/../e2e")
from abrir_e2e import FIXTURE, record  # noqa: E402

SOON = (datetime.date.today() + datetime.timedelta(days=2)).strftime("%d/%m/%Y")
JOBS = {
    "MARIA.DGR": record(dict(FIXTURE, DataCerimonia=SOON)),
    "JOSE.DGR": record({"Nome": "José Conceição", "Cidade": "Recife",
                        "DataCerimonia": "01/01/2001"}),
}
KINDS = ("gvfs", "smbnetfs-a", "sshfs")
# The mounts whose server checks the share's user against the file's mode;
# sshfs logs in as the owner of everything here.
BY_USER = ("gvfs", "smbnetfs-a")


def run(dgr, *args):
    done = subprocess.run([dgr, *args], capture_output=True, timeout=60,
                          env=dict(os.environ, LC_ALL="C.UTF-8"))
    return done.returncode, done.stdout, done.stderr


def expect_success(what, result, contains=()):
    code, out, err = result
    if code != 0:
        raise Failure("%s ended with %d: %s" % (what, code, err.decode(errors="replace")))
    for text in contains:
        if text.encode() not in out:
            raise Failure("%s does not show %r:\n%s" % (what, text,
                                                        out.decode(errors="replace")))
    return out


def check_mount(dgr, host, kind):
    place = sharecase.Place(host, kind, "dgr_" + kind.replace("-", "_"))
    for name, data in JOBS.items():
        place.put(name, data)
    folder = place.mount
    maria = place.on_mount("MARIA.DGR").decode()
    expect_success("show", run(dgr, "show", maria), ["Maria Souza", "Curitiba"])
    expect_success("check", run(dgr, "check", maria, place.on_mount("JOSE.DGR").decode()))
    expect_success("find", run(dgr, "find", "conceicao", folder), ["JOSE.DGR"])
    agenda = expect_success("agenda", run(dgr, "agenda", "--days", "7", folder),
                            ["Maria Souza"])
    if b"Jos" in agenda:
        raise Failure("agenda shows a job of 2001:\n%s" % agenda.decode())

    table = expect_success("export", run(dgr, "export", folder), ["Maria Souza"])
    target = os.path.join(folder, "clientes.csv")
    for attempt in ("new", "over the old one"):
        expect_success("export -o (%s)" % attempt, run(dgr, "export", "-o", target, folder))
        place.expect(dict(JOBS, **{"clientes.csv": table}))
    if kind in BY_USER:
        # A table only the server's administrator may change is refused,
        # not replaced by one the share's user may write.
        place.put("fechado.csv", b"antiga\n", mode=0o444)
        code, _, _ = run(dgr, "export", "-o", place.on_mount("fechado.csv").decode(), folder)
        if code == 0:
            raise Failure("export -o replaced a table the share's user may only read")
        place.expect(dict(JOBS, **{"clientes.csv": table, "fechado.csv": b"antiga\n"}))
        mode = os.stat(place.on_server("fechado.csv")).st_mode & 0o777
        if mode != 0o444:
            raise Failure("the refused export left the table with mode %o" % mode)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    dgr = os.path.abspath(sys.argv[1])

    def body(host):
        failures = 0
        for kind in KINDS:
            try:
                check_mount(dgr, host, kind)
                print("PASS: tipolux-dgr on %s" % kind)
            except (Failure, subprocess.TimeoutExpired) as failure:
                print("FAIL: tipolux-dgr on %s: %s" % (kind, failure))
                failures += 1
        return 1 if failures else 0
    return sharehost.run_with_host(body, KINDS)


if __name__ == "__main__":
    sys.exit(main())
