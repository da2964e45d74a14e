#!/usr/bin/env python3
"""tipolux-dgr on the shop's server, through every mount (gvfs, smbnetfs,
sshfs): show, check, find and agenda read the jobs there, and export -o
writes the table onto the share, first new and then over the one it wrote:
its bytes on the server are those export writes to standard output, and
nothing else is left in the server's folder.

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


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    dgr = os.path.abspath(sys.argv[1])
    failures = 0
    try:
        with sharehost.ShareHost(kinds=KINDS) as host:
            for kind in KINDS:
                try:
                    check_mount(dgr, host, kind)
                    print("PASS: tipolux-dgr on %s" % kind)
                except (Failure, subprocess.TimeoutExpired) as failure:
                    print("FAIL: tipolux-dgr on %s: %s" % (kind, failure))
                    failures += 1
    except sharehost.Unavailable as reason:
        print("SKIP: %s" % reason)
        return sharehost.SKIP
    except sharehost.Failure as failure:
        print("FAIL: the server did not come up: %s" % failure)
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
