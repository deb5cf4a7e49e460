#!/usr/bin/env python3
"""End-to-end tests of `orv synchronize` against the loopback server in server.py.

Certificates are made afresh with openssl for every run (a CA, a server certificate for
localhost, one for another name, a self-signed one, and a client certificate), never kept.
Each test runs the real binary in a fresh folder and checks its output, its exit status, the
request bytes the server received and the data files afterwards.
"""

import argparse
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from certs import make_certificates

HERE = os.path.dirname(os.path.abspath(__file__))
BINARY = None
CERTS = None
NOW = "1781524800"
KEY_HEADER = "client: orv 2.5.0\nkey: k3y\norg: Org\nprotocol: v1\ntype: sync\nuser: me\n\n"


class Server:
    def __init__(self, folder, cert="server", extra=(), count=1):
        self.port_file = os.path.join(folder, "port")
        self.record = os.path.join(folder, "request")
        for path in (self.port_file, self.record):
            if os.path.exists(path):
                os.remove(path)
        command = [sys.executable, os.path.join(HERE, "server.py"),
                   "--cert", os.path.join(CERTS, f"{cert}.pem"),
                   "--key", os.path.join(CERTS, f"{cert}.key"),
                   "--client-ca", os.path.join(CERTS, "ca.pem"),
                   "--port-file", self.port_file, "--record", self.record,
                   "--count", str(count), "--timeout", "20", *extra]
        self.process = subprocess.Popen(command)
        deadline = time.monotonic() + 20
        while not os.path.exists(self.port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the test server did not start")
            time.sleep(0.01)
        with open(self.port_file) as handle:
            self.port = int(handle.read())

    def request(self):
        self.process.wait(timeout=30)
        if not os.path.exists(self.record):
            return None
        with open(self.record, "rb") as handle:
            return handle.read().decode()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


class SyncTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="orv-sync-")
        self.data = os.path.join(self.folder, "data")
        os.makedirs(os.path.join(self.folder, "home"))
        os.makedirs(self.data)
        self.rc = os.path.join(self.folder, "orvrc")
        self.settings = {
            "confirmation": "off",
            # Everything but the header, which names the temporary folders.
            "verbose": "blank,footnote,label,new-id,affected,edit,special,project,sync,unwait,"
                       "recur",
            "orvd.credentials": "Org/me/k3y",
            "orvd.ca": os.path.join(CERTS, "ca.pem"),
            "orvd.certificate": os.path.join(CERTS, "client.pem"),
            "orvd.key": os.path.join(CERTS, "client.key"),
        }
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        shutil.rmtree(self.folder)

    def write_rc(self, **changes):
        settings = dict(self.settings)
        settings.update({name.replace("_", "."): value for name, value in changes.items()})
        with open(self.rc, "w") as handle:
            for name, value in settings.items():
                if value is not None:
                    handle.write(f"{name}={value}\n")

    def orv(self, *args, stdin="", env=None, setup=None):
        environment = {
            "PATH": os.environ.get("PATH", ""),
            "HOME": os.path.join(self.folder, "home"),
            "ORVRC": self.rc,
            "ORVDATA": self.data,
            "TZ": "UTC",
            "LC_ALL": "C",
            "ORV_NOW": NOW,
            "ORV_SYNC_TIMEOUT": "3",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "TMPDIR"):
            if name in os.environ:
                environment[name] = os.environ[name]
        environment.update(env or {})
        if setup is None:
            result = subprocess.run([BINARY, *args], cwd=self.folder, env=environment,
                                    input=stdin.encode(), capture_output=True, timeout=60)
        else:
            # `setup` runs in the child just before the binary, for closed descriptors and
            # resource limits.
            result = subprocess.run([BINARY, *args], cwd=self.folder, env=environment,
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                                    preexec_fn=setup)
        return result.returncode, result.stdout.decode(), result.stderr.decode()

    def serve(self, *extra, cert="server", count=1, host="localhost"):
        server = Server(self.folder, cert=cert, extra=extra, count=count)
        self.servers.append(server)
        self.write_rc(orvd_server=f"{host}:{server.port}")
        return server

    def file(self, name):
        path = os.path.join(self.data, name)
        if not os.path.exists(path):
            return None
        with open(path) as handle:
            return handle.read()

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as handle:
            handle.write(text)
        return path

    def add_tasks(self, *descriptions):
        self.write_rc(orvd_server="localhost:1")
        for description in descriptions:
            status, _, err = self.orv("add", description)
            self.assertEqual(status, 0, err)

    # --- settings --------------------------------------------------------------------------

    def test_settings_are_checked_in_order_before_anything_is_touched(self):
        missing = os.path.join(self.folder, "missing.pem")
        cases = [
            ({"orvd_server": None}, "Orvserver is not configured."),
            ({"orvd_server": "localhost"}, "Orvserver is not configured."),
            ({"orvd_server": "h:1", "orvd_credentials": None}, "Orvserver credentials malformed."),
            ({"orvd_server": "h:1", "orvd_credentials": "a/b"}, "Orvserver credentials malformed."),
            ({"orvd_server": "h:1", "orvd_credentials": "a/b/c/d"},
             "Orvserver credentials malformed."),
            ({"orvd_server": "h:1", "orvd_credentials": "a//c"}, "Orvserver credentials malformed."),
            ({"orvd_server": "h:1", "orvd_trust": "Strict"},
             "The 'orvd.trust' settings may now only contain a value of 'strict', "
             "'ignore hostname' or 'allow all'."),
            ({"orvd_server": "h:1", "orvd_ca": missing}, "CA certificate not found."),
            ({"orvd_server": "h:1", "orvd_trust": "allow all"},
             "You should either provide a CA certificate or override verification, but not "
             "both."),
            ({"orvd_server": "h:1", "orvd_certificate": None}, "Orvserver certificate missing."),
            ({"orvd_server": "h:1", "orvd_certificate": "~/client.pem"},
             "Orvserver certificate missing."),
            ({"orvd_server": "h:1", "orvd_key": missing}, "Orvserver key missing."),
        ]
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        for changes, message in cases:
            with self.subTest(changes=changes):
                self.write_rc(**changes)
                status, out, err = self.orv("synchronize")
                self.assertEqual(err, message + "\n")
                self.assertEqual(out, "")
                self.assertNotEqual(status, 0)
                self.assertEqual(self.file("backlog.data"), backlog)

    def test_a_home_relative_certificate_is_expanded(self):
        shutil.copy(os.path.join(CERTS, "client.pem"), os.path.join(self.folder, "home"))
        server = self.serve("--code", "201")
        self.write_rc(orvd_server=f"localhost:{server.port}", orvd_certificate="~/client.pem")
        status, _, err = self.orv("synchronize")
        self.assertEqual((status, err), (0, "Sync successful.  No changes.\n"))

    # --- requests --------------------------------------------------------------------------

    def test_the_request_carries_the_backlog_exactly(self):
        self.add_tasks("one", "two")
        backlog = "old-key\n" + self.file("backlog.data")
        with open(os.path.join(self.data, "backlog.data"), "w") as handle:
            handle.write(backlog)
        server = self.serve("--code", "200", "--payload", self.write("payload", "new-key\n"))
        status, out, err = self.orv("synchronize")
        self.assertEqual(server.request(), KEY_HEADER + backlog + "\n\n")
        self.assertEqual(status, 0, err)
        self.assertEqual(out, f"Syncing with localhost:{server.port}\n\n")
        self.assertEqual(err, "Sync successful.  2 changes uploaded.\n")
        self.assertEqual(self.file("backlog.data"), "new-key\n")

    def test_initialize_uploads_every_pending_task_and_replaces_the_backlog(self):
        self.add_tasks("one", "two")
        exported = [json.loads(line) for line in self.file("backlog.data").splitlines()]
        server = self.serve("--code", "200", "--payload", self.write("payload", "fresh\n"))
        status, _, err = self.orv("synchronize", "init")
        request = server.request()
        self.assertEqual(status, 0, err)
        self.assertTrue(request.startswith(KEY_HEADER))
        self.assertTrue(request.endswith("\n\n\n"))
        uploaded = [json.loads(line) for line in request[len(KEY_HEADER):].splitlines() if line]
        self.assertEqual([task["uuid"] for task in uploaded], [t["uuid"] for t in exported])
        self.assertEqual(err, "Sync successful.  2 changes uploaded.\n")
        self.assertEqual(self.file("backlog.data"), "fresh\n")

    def test_changes_made_during_the_exchange_stay_in_the_backlog(self):
        self.add_tasks("one")
        server = self.serve("--code", "200", "--delay", "1.5",
                            "--payload", self.write("payload", "new-key\n"))
        environment = dict(os.environ, ORVRC=self.rc, ORVDATA=self.data, ORV_NOW=NOW,
                           HOME=os.path.join(self.folder, "home"))
        sync = subprocess.Popen([BINARY, "synchronize"], env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # The request is on its way once the server has recorded it.
        deadline = time.monotonic() + 10
        while not os.path.exists(server.record) and time.monotonic() < deadline:
            time.sleep(0.01)
        status, _, err = self.orv("add", "meanwhile")
        self.assertEqual(status, 0, err)
        out, err = sync.communicate(timeout=30)
        self.assertEqual(sync.returncode, 0, err)
        lines = self.file("backlog.data").splitlines()
        self.assertEqual(lines[0], "new-key")
        self.assertEqual(len(lines), 2)
        self.assertEqual(json.loads(lines[1])["description"], "meanwhile")

    def test_initialize_refused_sends_nothing(self):
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        server = self.serve("--code", "200")
        self.write_rc(orvd_server=f"localhost:{server.port}", confirmation="on")
        status, out, err = self.orv("synchronize", "initialize", stdin="no\n")
        self.assertNotEqual(status, 0)
        self.assertIn("Orvane will not proceed with first-time sync initialization.", err)
        server.stop()
        self.assertIsNone(server.request())
        self.assertEqual(self.file("backlog.data"), backlog)

    def test_a_failed_initialization_keeps_the_backlog(self):
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        self.serve("--code", "500", "--status", "broken")
        status, _, err = self.orv("synchronize", "initialize")
        self.assertEqual(status, 2)
        self.assertEqual(err, "Sync failed.  The Orvserver returned error: 500 broken\n")
        self.assertEqual(self.file("backlog.data"), backlog)

    # --- responses -------------------------------------------------------------------------

    def downloaded(self, uuid, description, status="pending"):
        return json.dumps({"description": description, "entry": "20260601T120000Z",
                           "status": status, "uuid": uuid}, separators=(",", ":"))

    def test_200_with_tasks_and_a_key_merges_them(self):
        self.add_tasks("kept")
        status, out, _ = self.orv("log", "finished")
        self.assertEqual(status, 0)
        status, out, _ = self.orv("export")
        tasks = json.loads(out)
        finished = next(t for t in tasks if t["description"] == "finished")
        with open(os.path.join(self.data, "backlog.data"), "w") as handle:
            handle.write("old-key\n")
        new_uuid = "0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a11"
        payload = "\n".join([
            self.downloaded(new_uuid, "from the server"),
            self.downloaded(finished["uuid"], "finished elsewhere", "completed"),
            "",
            "new-key",
        ]) + "\n"
        server = self.serve("--code", "200", "--messages", "Hello\x1b[2J there",
                            "--payload", self.write("payload", payload))
        status, out, err = self.orv("synchronize")
        self.assertEqual(server.request(), KEY_HEADER + "old-key\n\n\n")
        self.assertEqual(status, 0, err)
        self.assertEqual(out, f"Syncing with localhost:{server.port}\n"
                              f"     add {new_uuid} 'from the server'\n"
                              f"  modify {finished['uuid']} 'finished elsewhere'\n\n")
        self.assertEqual(err, "Sync successful.  2 changes downloaded.\nHello[2J there\n")
        self.assertEqual(self.file("backlog.data"), "new-key\n")
        completed = self.file("completed.data")
        self.assertEqual(completed.count(finished["uuid"]), 1)
        self.assertIn("finished elsewhere", completed)
        self.assertNotIn(finished["uuid"], self.file("pending.data"))
        self.assertIn(new_uuid, self.file("pending.data"))

    def test_200_without_a_key_keeps_the_backlog(self):
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        uuid = "0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a12"
        self.serve("--code", "200", "--payload", self.write("p", self.downloaded(uuid, "x") + "\n"))
        status, _, err = self.orv("synchronize")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(self.file("backlog.data"), backlog)
        self.assertIn(uuid, self.file("pending.data"))

    def test_201_changes_nothing(self):
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        self.serve("--code", "201")
        status, _, err = self.orv("synchronize")
        self.assertEqual((status, err), (0, "Sync successful.  No changes.\n"))
        self.assertEqual(self.file("backlog.data"), backlog)

    def test_refusals_report_the_server_and_keep_the_backlog(self):
        cases = [
            (("--code", "301", "--info", "sync.example.com:53589"), 2,
             "The server account has been relocated.  Please update your configuration using:\n"
             "  orv config orvd.server sync.example.com:53589\n"),
            (("--code", "301", "--info", "$(rm -rf ~)"), 2,
             "The server account has been relocated, but the Orvserver gave no valid new "
             "address.\n"),
            (("--code", "430"), 2,
             "Sync failed.  Either your credentials are incorrect, or your account doesn't exist "
             "on the Orvserver.\n"),
            (("--code", "500", "--status", "Bad\x1b]0;title\x07 thing"), 2,
             "Sync failed.  The Orvserver returned error: 500 Bad]0;title thing\n"),
            ((), 2, "Sync failed.  The Orvserver returned error:  \n"),
        ]
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        for extra, code, message in cases:
            with self.subTest(extra=extra):
                self.serve(*extra)
                status, _, err = self.orv("synchronize")
                self.assertEqual((status, err), (code, message))
                self.assertEqual(self.file("backlog.data"), backlog)

    def test_an_invalid_task_line_writes_nothing(self):
        self.add_tasks("one")
        files = {name: self.file(name) for name in ("pending.data", "backlog.data", "undo.data")}
        payload = self.downloaded("0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a13", "x") + "\n{nonsense\nk\n"
        self.serve("--code", "200", "--payload", self.write("p", payload))
        status, _, err = self.orv("synchronize")
        self.assertNotEqual(status, 0)
        self.assertNotEqual(err, "")
        for name, text in files.items():
            self.assertEqual(self.file(name), text, name)

    def test_a_short_uuid_from_the_server_is_refused(self):
        self.add_tasks("one")
        pending = self.file("pending.data")
        self.serve("--code", "200", "--payload", self.write("p", self.downloaded("ab", "x") + "\n"))
        status, _, err = self.orv("synchronize")
        self.assertNotEqual(status, 0)
        self.assertEqual(err, "The Orvserver sent a task with an invalid uuid 'ab'.\n")
        self.assertEqual(self.file("pending.data"), pending)

    # --- the connection --------------------------------------------------------------------

    def test_an_unreachable_port(self):
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        server = self.serve("--code", "200")
        server.stop()
        status, _, err = self.orv("synchronize")
        self.assertEqual(status, 1)
        self.assertEqual(err, f"Could not connect to localhost {server.port}\n"
                              "Sync failed.  Could not connect to the Orvserver.\n")
        self.assertEqual(self.file("backlog.data"), backlog)

    def test_framing_faults(self):
        cases = [
            (("--malformed",), "ERROR: Malformed message"),
            (("--empty-frame",), "ERROR: Malformed message"),
            (("--length", "2"), "The Orvserver sent a message of an invalid length (2 bytes)."),
            (("--length", "4294967295"),
             "The Orvserver sent a message of an invalid length (4294967295 bytes)."),
            (("--code", "200", "--over-announce", "50"),
             "The Orvserver closed the connection before the whole answer arrived."),
        ]
        self.add_tasks("one")
        backlog = self.file("backlog.data")
        for extra, message in cases:
            with self.subTest(extra=extra):
                self.serve(*extra)
                status, _, err = self.orv("synchronize")
                self.assertEqual((status, err),
                                 (1, message + "\nSync failed.  Could not connect to the "
                                               "Orvserver.\n"))
                self.assertEqual(self.file("backlog.data"), backlog)

    def test_a_split_frame_and_a_large_body_arrive_whole(self):
        for extra in (("--split",), ("--big", "40000")):
            with self.subTest(extra=extra):
                self.serve("--code", "201", *extra)
                status, _, err = self.orv("synchronize")
                self.assertEqual((status, err), (0, "Sync successful.  No changes.\n"))

    def test_a_closed_standard_input_leaves_descriptor_0_to_the_socket(self):
        # With nothing on descriptor 0 the socket is the first descriptor the run opens.
        self.add_tasks("one")
        server = self.serve("--code", "200", "--payload", self.write("payload", "new-key\n"))
        status, _, err = self.orv("synchronize", setup=lambda: os.close(0))
        self.assertEqual((status, err), (0, "Sync successful.  1 changes uploaded.\n"))
        self.assertTrue(server.request().startswith(KEY_HEADER))
        self.assertEqual(self.file("backlog.data"), "new-key\n")

    def test_a_large_announced_length_takes_no_memory_before_its_bytes(self):
        # A frame announced at the largest length accepted, then a close: under a limit far
        # below that length the run must fail on the short answer, not on memory.
        limit = 200 * 1024 * 1024

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        self.add_tasks("one")
        status, _, _ = self.orv("_version", setup=limited)
        if status != 0:
            self.skipTest("this build does not run under an address-space limit")
        backlog = self.file("backlog.data")
        self.serve("--length", str(512 * 1024 * 1024))
        status, _, err = self.orv("synchronize", setup=limited)
        self.assertEqual((status, err),
                         (1, "The Orvserver closed the connection before the whole answer "
                             "arrived.\nSync failed.  Could not connect to the Orvserver.\n"))
        self.assertEqual(self.file("backlog.data"), backlog)

    def test_a_server_that_never_answers_times_out(self):
        self.add_tasks("one")
        self.serve("--silent")
        started = time.monotonic()
        status, _, err = self.orv("synchronize")
        self.assertLess(time.monotonic() - started, 15)
        self.assertEqual((status, err), (1, "The Orvserver did not answer within 3 seconds.\n"
                                            "Sync failed.  Could not connect to the Orvserver.\n"))

    def test_trust_levels(self):
        handshake = "Handshake failed.  Error in the certificate.\n"
        failed = "Sync failed.  Could not connect to the Orvserver.\n"
        unchecked = ("Warning: the Orvserver's certificate is not checked (orvd.trust=allow all), "
                     "so its identity is not verified.\n")
        unnamed = ("Warning: the Orvserver's host name is not checked (orvd.trust=ignore "
                   "hostname), so its identity is not fully verified.\n")
        ok = "Sync successful.  No changes.\n"
        ca = os.path.join(CERTS, "ca.pem")
        cases = [
            ("server", "strict", ca, 0, ok),
            ("other", "strict", ca, 1, handshake + failed),
            ("self", "strict", ca, 1, handshake + failed),
            ("server", "strict", os.path.join(CERTS, "self.pem"), 1, handshake + failed),
            ("other", "ignore hostname", ca, 0, unnamed + ok),
            ("self", "ignore hostname", ca, 1, unnamed + handshake + failed),
            ("self", "allow all", None, 0, unchecked + ok),
        ]
        for cert, trust, authority, code, message in cases:
            with self.subTest(cert=cert, trust=trust, authority=authority):
                server = self.serve("--code", "201", cert=cert)
                self.write_rc(orvd_server=f"localhost:{server.port}", orvd_trust=trust,
                              orvd_ca=authority)
                status, _, err = self.orv("synchronize")
                self.assertEqual((status, err), (code, message))

    def test_debug_lines_never_show_the_key(self):
        self.serve("--code", "201")
        status, out, _ = self.orv("rc.debug.tls=1", "synchronize")
        self.assertEqual(status, 0)
        self.assertIn("c: INFO Sending 'XXXX", out)
        self.assertIn("key: ***", out)
        self.assertNotIn("k3y", out)

    def test_no_colour_on_a_pipe_and_colour_when_forced(self):
        uuid = "0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a14"
        payload = self.write("p", self.downloaded(uuid, "x") + "\n")
        self.serve("--code", "200", "--payload", payload)
        _, out, _ = self.orv("synchronize")
        self.assertNotIn("\x1b", out)
        os.remove(os.path.join(self.data, "pending.data"))
        self.serve("--code", "200", "--payload", payload)
        _, out, _ = self.orv("rc._forcecolor=on", "synchronize")
        self.assertIn("\x1b[", out)


def main():
    global BINARY, CERTS
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    args, rest = parser.parse_known_args()
    BINARY = os.path.abspath(args.binary)
    folder = tempfile.mkdtemp(prefix="orv-sync-certs-")
    try:
        make_certificates(folder)
        CERTS = folder
        program = unittest.main(argv=[sys.argv[0], *rest], exit=False, verbosity=2)
        return 0 if program.result.wasSuccessful() else 1
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    sys.exit(main())
