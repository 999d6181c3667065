#!/usr/bin/python3
"""Kills and concurrent writers against the real dravctl, with the databases checked after each blow.

Makes a fresh demo server folder (`dravctl init --demo`) with its own installation root, settings and loopback
SMS gateway, then:

  kills        runs writing commands of every kind and ends each with SIGKILL at a random moment (a uniform
               delay up to a little more than the command's usual running time), then checks every database
               (PRAGMA integrity_check), the atomicity of what the command writes (a document line whole or not
               at all, a receipt exactly once, a deposit once, a library import all or nothing, an SMS alert
               logged exactly when its outbox row is marked sent and never requested twice, a chat message
               stored once), that no number is used twice, that no submitted T.R.A. lacks its computed amounts,
               and that the same command then works;
  concurrency  runs N writers at once, each a loop of member, document, payment and deposit commands, for a
               bounded time, and checks the same (every acknowledged write present exactly once, refusals only
               with a message).

Every loop is bounded in count and in time. The seed is printed first; --seed replays a run. At the end a table
says what was done and found; the exit code is 1 when anything was found, 0 otherwise.

    reliability.py --root BUILD/root [--kills N] [--minutes M] [--writers N] [--seed S] [--kinds a,b] [--keep]
"""

import argparse
import json
import os
import random
import secrets
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(HERE, "..", "acceptance"))

from servers import SmsGateway  # noqa: E402

BRANCH = "MAIN"
YEAR = "2026"
TODAY = "2026-03-10"
AREA = "900001"
MEMBER_TRA = ["000031", "000032", "000033", "000035", "000036", "000037"]
ITEMS = ["10000011", "10000028", "10000035", "10000059"]
PAYER = "000055"
SUBMITTED = ("\u00ba", "\u00ba*")
COMMAND_TIMEOUT = 60

KINDS = ["member", "doc", "pay", "receipt", "deposit", "library", "sms", "chat"]


class Finding(Exception):
    pass


def said(acknowledged):
    return "acknowledged" if acknowledged else "killed"


class Harness:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.work = tempfile.mkdtemp(prefix="drav-reliability-")
        self.password = "Rel" + secrets.token_hex(6)
        self.master = "Mst" + secrets.token_hex(6)
        self.findings = []
        self.seen = set()
        self.rows = {}           # kind -> counters for the table
        self.durations = {}      # kind -> list of seconds of unkilled runs
        self.counter = 0
        self.gateway = None
        self.deadline = time.monotonic() + args.limit_seconds
        self.expected = {"members": {}, "pays": {}, "deposits": {}, "lines": {}, "chat": {}}
        self.receipts = []       # acknowledged P.R. numbers with their (amount, remarks)

    # ---- environment --------------------------------------------------------------------------------------

    def log(self, text):
        if self.args.verbose:
            print(text, flush=True)

    def env(self):
        env = dict(os.environ)
        for key in ("DRAVCTL_PASSWORD", "DRAVCTL_MASTER_PASSWORD", "QT_QPA_PLATFORM", "DISPLAY"):
            env.pop(key, None)
        env.update({
            "HOME": os.path.join(self.work, "home"),
            "XDG_CONFIG_HOME": os.path.join(self.work, "home", ".config"),
            "XDG_CACHE_HOME": os.path.join(self.work, "home", ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.work, "runtime"),
            "DRAVENLE_CONFIG_DIR": os.path.join(self.work, "config"),
            "DRAVENLE_INSTALL_ROOT": self.root,
            "DRAVENLE_BUSY_TIMEOUT_MS": "10000",
            "DRAVCTL_PASSWORD": self.password,
            "DRAVCTL_MASTER_PASSWORD": self.master,
            "LC_ALL": "C.UTF-8",
        })
        return env

    def make_root(self):
        """An installation root of the run's own: programs linked, the program folder's data copied."""
        build = os.path.abspath(self.args.root)
        self.root = os.path.join(self.work, "root")
        os.makedirs(self.root)
        for entry in os.listdir(build):
            source = os.path.join(build, entry)
            if entry != "Systems" and os.path.isfile(source) and os.access(source, os.X_OK):
                os.symlink(source, os.path.join(self.root, entry))
        systems, target = os.path.join(build, "Systems"), os.path.join(self.root, "Systems")
        os.makedirs(target)
        for entry in os.listdir(systems):
            source = os.path.join(systems, entry)
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(target, entry), symlinks=True)
            elif os.access(source, os.X_OK):
                os.symlink(source, os.path.join(target, entry))
            else:
                shutil.copy2(source, os.path.join(target, entry))

    def command(self, args, server=None):
        if args[0] == "--server":
            server, args = args[1], args[2:]
        return [os.path.join(self.root, "dravctl"), "--server", server or self.server, "--user", "SUPERVISOR",
                "--today", TODAY] + list(args)

    def run(self, args, server=None, check=True):
        result = subprocess.run(self.command(args, server), env=self.env(), capture_output=True, text=True,
                                timeout=COMMAND_TIMEOUT, cwd=self.work)
        if check and result.returncode != 0:
            raise Finding("dravctl %s failed (%d): %s%s" % (" ".join(args), result.returncode, result.stdout,
                                                           result.stderr))
        return result

    def prepare(self):
        for folder in ("home", "config", "runtime"):
            os.makedirs(os.path.join(self.work, folder), mode=0o700)
        self.make_root()
        self.server = os.path.join(self.work, "server")
        init = subprocess.run([os.path.join(self.root, "dravctl"), "init", "--server", self.server, "--branch",
                               BRANCH, "--year", YEAR, "--today", TODAY, "--demo"], env=self.env(),
                              capture_output=True, text=True, timeout=COMMAND_TIMEOUT, cwd=self.work)
        if init.returncode != 0:
            raise Finding("dravctl init --demo failed: %s%s" % (init.stdout, init.stderr))
        self.korb = os.path.join(self.server, "DataServ", BRANCH, YEAR, "KORB.mdb")
        self.sms = os.path.join(self.server, "DataServ", BRANCH, YEAR, "KORBSMS.mdb")
        self.library = os.path.join(self.server, "Holvard", "KORBLIB.mdb")
        self.gateway = SmsGateway()
        for section, key, value in (("SMSGateway", "URL", self.gateway.url), ("SMSGateway", "TimeoutSeconds", "5")):
            self.run(["settings", "set", section, key, value])
        subprocess.run(self.command(["settings", "set", "SMSGateway", "AccountCode"]), env=self.env(),
                       input="RELIABILITY\n", capture_output=True, text=True, timeout=COMMAND_TIMEOUT, check=True)
        self.prepare_library_files()
        self.prepare_company()
        self.watched = self.databases()

    def prepare_library_files(self):
        """Two library files to import in turn, told apart by their item count, so that every import changes
        the library and a half-done one shows."""
        self.library_a = os.path.join(self.work, "library-a.mdb")
        self.library_b = os.path.join(self.work, "library-b.mdb")
        self.run(["library", "export", "--to", self.library_a])
        shutil.copy2(self.library_a, self.library_b)
        with sqlite3.connect(self.library_b) as db:
            item = db.execute("SELECT * FROM ITEMS ORDER BY itemcode LIMIT 1").fetchone()
            names = [r[1] for r in db.execute("PRAGMA table_info(ITEMS)")]
            row = dict(zip(names, item))
            for n in range(200):
                row["itemcode"] = "%08d" % (20000000 + n)
                row["itemname"] = "RELIABILITY ITEM %d" % n
                db.execute("INSERT INTO ITEMS (%s) VALUES (%s)" % (", ".join(names), ", ".join("?" * len(names))),
                           [row[c] for c in names])
        self.library_signatures = {self.library_signature(self.library_a): "A",
                                   self.library_signature(self.library_b): "B"}
        if len(self.library_signatures) != 2:
            raise Finding("the two library files cannot be told apart")

    def prepare_company(self):
        """The company's side of the chat: its own server folder with the master chat database and the folder
        the branches' message files arrive in."""
        self.company = os.path.join(self.work, "company")
        os.makedirs(os.path.join(self.company, "Holvard"))
        shutil.copy2(os.path.join(self.root, "Systems", "temp", "chatter.mdb"),
                     os.path.join(self.company, "Holvard", "chatter.mdb"))
        self.chat_master = os.path.join(self.company, "Holvard", "chatter.mdb")
        self.chat_inbox = os.path.join(self.work, "chat-inbox")
        self.chat_publish = os.path.join(self.work, "chat-publish")
        os.makedirs(self.chat_inbox)

    def cleanup(self):
        if self.gateway is not None:
            self.gateway.stop()
        if self.args.keep:
            print("kept: %s" % self.work)
        else:
            shutil.rmtree(self.work, ignore_errors=True)

    # ---- databases ----------------------------------------------------------------------------------------

    def connect(self, path):
        # A normal connection, as the next program would open it: a journal left by a killed writer is rolled
        # back here.
        db = sqlite3.connect(path, timeout=30)
        db.row_factory = None
        return db

    def databases(self):
        found = []
        for base in (self.server, self.company):
            for folder, _, files in os.walk(base):
                for name in files:
                    if name.lower().endswith(".mdb"):
                        found.append(os.path.join(folder, name))
        return sorted(found)

    def library_signature(self, path):
        with sqlite3.connect(path) as db:
            return tuple(db.execute("SELECT count(*) FROM %s" % t).fetchone()[0]
                         for t in ("ITEMS", "ITEMPRICES", "AREA", "STATCODE", "SCHED"))

    def check_all(self, where):
        problems = []
        for path in self.databases():
            with self.connect(path) as db:
                result = db.execute("PRAGMA integrity_check").fetchall()
                if result != [("ok",)]:
                    problems.append("%s: integrity_check says %s" % (os.path.relpath(path, self.work), result[:3]))
        problems += self.check_transactions()
        problems += self.check_library()
        problems += self.check_sms()
        problems += self.check_chat()
        for p in problems:
            self.found("%s: %s" % (where, p), key=p)
        return problems

    def check_transactions(self):
        problems = []
        with self.connect(self.korb) as db:
            q = lambda sql, *a: db.execute(sql, a).fetchall()  # noqa: E731
            for table, column in (("MEMBERS", "IDNo"), ("TRA", "TRANo"), ("DR", "drno"), ("STR", "strno"),
                                  ("REP", "drno")):
                for number, count in q("SELECT %s, count(*) FROM %s WHERE %s <> '' GROUP BY %s HAVING count(*) > 1"
                                       % (column, table, column, column)):
                    problems.append("%s number %s used %d times" % (table, number, count))
            posting = "paycode || '|' || ifnull(times, '') || '|' || ifnull(remarks, '')"
            for orno, postings in q("SELECT orno, count(DISTINCT %s) FROM OFR WHERE orno <> '' GROUP BY orno "
                                    "HAVING count(DISTINCT %s) > 1" % (posting, posting)):
                problems.append("P.R. number %s used by %d postings" % (orno, postings))
            for number, recdesc in q("SELECT TRANo, recdesc FROM TRA WHERE (recdesc LIKE ? OR recdesc LIKE ?) AND "
                                     "(nets IS NULL OR prompt IS NULL)", "%" + SUBMITTED[0], "%" + SUBMITTED[1]):
                problems.append("T.R.A. %s is submitted (%s) without its computed amounts" % (number, recdesc))
            for kind, header, lines, column in (("T.R.A.", "TRA", "TRADetails", "TRANo"),
                                                ("D.R.", "DR", "DRDetails", "drno")):
                line_column = "trano" if header == "TRA" else "drno"
                for (number,) in q("SELECT DISTINCT %s FROM %s WHERE %s NOT IN (SELECT %s FROM %s)"
                                   % (line_column, lines, line_column, column, header)):
                    problems.append("%s lines of %s without their document" % (kind, number))
                for number, item in q("SELECT %s, itemcode FROM %s WHERE qty IS NULL OR price IS NULL OR "
                                      "grossamount IS NULL OR netamount IS NULL OR itemdesc IS NULL OR "
                                      "abs(grossamount - round(qty * price, 2)) > 0.005" % (line_column, lines)):
                    problems.append("%s %s has a torn line of item %s" % (kind, number, item))
            for (code,) in q("SELECT IDNo FROM MEMBERS WHERE lastname LIKE 'RELM%' AND IDNo NOT IN "
                             "(SELECT IDNo FROM MEMBERSExt)"):
                problems.append("member %s without its second half (MEMBERSExt)" % code)
            # Every acknowledged write exactly once; a killed one at most once.
            for marker, (acked, _) in self.expected["members"].items():
                count = q("SELECT count(*) FROM MEMBERS WHERE firstname = ?", marker)[0][0]
                if count > 1 or (acked and count != 1):
                    problems.append("member %s stored %d times (%s)" % (marker, count, said(acked)))
            # An acknowledged payment is followed by its P.R. number below (its remarks change with its edits).
            for marker, acked in self.expected["pays"].items():
                count = q("SELECT count(*) FROM OFR WHERE remarks LIKE ?", marker + " %")[0][0]
                if count > 1:
                    problems.append("payment %s stored %d times (%s)" % (marker, count, said(acked)))
            for marker, acked in self.expected["deposits"].items():
                count = q("SELECT count(*) FROM DEPOSITS WHERE bank = ?", marker)[0][0]
                if count > 1 or (acked and count != 1):
                    problems.append("deposit %s stored %d times (%s)" % (marker, count, said(acked)))
            for (kind, number), (acked, maybe) in self.expected["lines"].items():
                header, key = ("TRA", "TRANo") if kind == "tra" else ("DR", "drno")
                if q("SELECT count(*) FROM %s WHERE %s = ?" % (header, key), number)[0][0] != 1:
                    problems.append("%s %s was saved and is gone" % (kind.upper(), number))
                table, column = ("TRADetails", "trano") if kind == "tra" else ("DRDetails", "drno")
                count = q("SELECT count(*) FROM %s WHERE %s = ?" % (table, column), number)[0][0]
                if not acked <= count <= acked + maybe:
                    problems.append("%s %s holds %d lines, %d acknowledged and %d killed"
                                    % (kind.upper(), number, count, acked, maybe))
            for orno, states in self.receipts_states():
                rows = q("SELECT amount, remarks FROM OFR WHERE orno = ?", orno)
                if len(rows) != 1:
                    problems.append("P.R. %s has %d rows after its edits" % (orno, len(rows)))
                elif (round(rows[0][0], 2), rows[0][1].split(" ")[0]) not in states:
                    problems.append("P.R. %s holds a mixed edit %s" % (orno, rows[0]))
        return problems

    def receipts_states(self):
        return [(orno, {(round(a, 2), r) for a, r in states}) for orno, states in self.receipts]

    def check_library(self):
        signature = self.library_signature(self.library)
        if self.library_state is not None and signature not in self.library_signatures:
            return ["the library holds neither the old nor the imported tables: %s" % (signature,)]
        return []

    def check_sms(self):
        problems = []
        with self.connect(self.sms) as db:
            if not db.execute("SELECT 1 FROM sqlite_master WHERE name = 'smsoutbox'").fetchall():
                return problems
            sent = db.execute("SELECT idno, date(duedate) FROM smsoutbox WHERE state = 1 "
                              "AND id > ?", (self.sms_baseline,)).fetchall()
            logged = db.execute("SELECT idno, date(duedate) FROM members WHERE rowid > ?",
                                (self.sms_log_baseline,)).fetchall()
            sent_keys = sorted(sent)
            logged_keys = sorted((i, d) for i, d in logged)
            if sent_keys != logged_keys:
                problems.append("SMS outbox marked sent %s but log holds %s" % (sent_keys, logged_keys))
            outbox = db.execute("SELECT telno, message FROM smsoutbox").fetchall()
        requests = {}
        for r in self.gateway.received():
            key = (r["fields"].get("1", [""])[0], r["fields"].get("2", [""])[0])
            requests[key] = requests.get(key, 0) + 1
        known = {(t, m) for t, m in outbox}
        for key, count in requests.items():
            if count > 1:
                problems.append("the gateway got the alert to %s %d times" % (key[0], count))
            if key not in known:
                problems.append("the gateway got an alert to %s with no outbox row" % key[0])
        return problems

    def check_chat(self):
        problems = []
        with self.connect(self.chat_master) as db:
            for marker, acked in self.expected["chat"].items():
                count = db.execute("SELECT count(*) FROM CHATZ WHERE messagez LIKE ?", (marker + "%",)).fetchone()[0]
                if count > 1 or (acked and count != 1):
                    problems.append("chat message %s stored %d times (%s)" % (marker, count, said(acked)))
        return problems

    def found(self, text, key=None):
        # A fault is counted once, however many later checks still see it.
        key = key or text
        if key in self.seen:
            return
        self.seen.add(key)
        self.findings.append(text)
        print("FOUND: " + text, flush=True)

    # ---- the commands -------------------------------------------------------------------------------------

    def next_marker(self, prefix):
        self.counter += 1
        return "%s%05d" % (prefix, self.counter)

    def op_member(self):
        marker = self.next_marker("RELM")
        args = ["member", "add", "--last", "RELM", "--first", marker, "--status", "1", "--outlet", AREA,
                "--upline", "000031", "--credit", "1000"]
        return args, lambda ok, out: self.expected["members"].__setitem__(marker, (ok, out))

    def op_pay(self):
        marker = self.next_marker("RELP")
        amount = "%d.%02d" % (self.rng.randint(1, 9), self.rng.randint(0, 99))
        args = ["--json", "pay", PAYER, "--no-tra", "--amount", amount, "--remarks", marker]

        def done(ok, out):
            self.expected["pays"][marker] = ok
            if ok:
                row = json.loads(out)
                self.receipts.append((row["orno"], [(row["amount"], marker)]))
        return args, done

    def op_receipt(self):
        if not self.receipts:
            self.execute(*self.op_pay(), kill=False)
        orno, states = self.rng.choice(self.receipts)
        marker = self.next_marker("RELE")
        amount = round(self.rng.uniform(1, 9), 2)
        args = ["receipt", "edit", orno, "--amount", "%.2f" % amount, "--remarks", marker]

        def done(ok, out):
            if ok:
                states[:] = [(amount, marker)]
            else:
                states.append((amount, marker))
        return args, done

    def op_deposit(self):
        marker = self.next_marker("RELD")
        day = self.rng.randint(1, 28)
        args = ["deposit", "add", "--date", "03/%02d/2026" % day, "--bank", marker,
                "--am" if self.rng.random() < 0.5 else "--pm", "%d.00" % self.rng.randint(1, 999)]
        return args, lambda ok, out: self.expected["deposits"].__setitem__(marker, ok)

    def op_library(self):
        source = self.library_b if self.library_state != "B" else self.library_a
        args = ["library", "import", source]

        def done(ok, out):
            if ok:
                self.library_state = self.library_signatures[self.library_signature(self.library)]
            # The replaced copies kept beside pile up over a long run; they are not under test here.
            holvard = os.path.dirname(self.library)
            for name in os.listdir(holvard):
                if ".before-import-" in name:
                    os.remove(os.path.join(holvard, name))
        return args, done

    def op_sms(self):
        # The batch alerts the demo's past-due members once per due date. So that a long run keeps giving the
        # batch work, the checked log and outbox are emptied before each batch.
        with self.connect(self.sms) as db:
            db.execute("DELETE FROM members")
            if db.execute("SELECT 1 FROM sqlite_master WHERE name = 'smsoutbox'").fetchall():
                db.execute("DELETE FROM smsoutbox")
        self.gateway.requests.clear()
        self.sms_baseline = 0
        self.sms_log_baseline = 0
        args = ["sms", "batch", "--cutoff", "03/10/2026", "--limit", "6"]
        return args, lambda ok, out: None

    def op_chat(self):
        markers = [self.next_marker("RELC") for _ in range(3)]
        for marker in markers:
            content = {"datez": "2026-03-10T10:%02d:%02d" % (self.counter % 60, self.rng.randint(0, 59)),
                       "userz": "CASHIER1", "messagez": marker + " a message from the branch",
                       "outlet": "MAIN", "version": "v5.1"}
            name = "chatCASHIER1-20260310%06d-%06x.json" % (self.counter, self.rng.randint(0, 0xFFFFFF))
            with open(os.path.join(self.chat_inbox, name), "w", encoding="utf-8") as f:
                json.dump(content, f)
        args = ["--server", self.company, "chat", "collect", "--from", self.chat_inbox, "--publish", self.chat_publish]

        def done(ok, out):
            for marker in markers:
                self.expected["chat"][marker] = ok
        return args, done

    def op_doc(self):
        """A whole document: its header, three lines and the submission, each its own command."""
        kind = self.rng.choice(["tra", "dr"])
        if kind == "tra":
            header = ["doc", "add", "tra", "--date", "03/10/2026", "--member", self.rng.choice(MEMBER_TRA),
                      "--type", "OTC"]
        else:
            header = ["doc", "add", "dr", "--date", "03/10/2026", "--to", AREA, "--from", "130001", "--sino",
                      self.next_marker("SI-")]
        return kind, header

    def execute(self, args, done, kill, server=None):
        """Runs one command, killing it at a random moment when asked. Returns (killed, ok, stdout)."""
        kind = [a for a in args if not a.startswith("--") and a not in (self.company,)][0]
        started = time.monotonic()
        process = subprocess.Popen(self.command(args, server), env=self.env(), stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True, cwd=self.work)
        killed = False
        if kill:
            usual = statistics.median(self.durations.get(kind, [0.5]))
            moment = self.rng.choice([self.kill_at_random, self.kill_inside_a_write, self.kill_after_a_commit])
            killed = moment(process, usual)
            if killed and self.journals():
                self.row(kind)["mid_write"] += 1
        try:
            out, err = process.communicate(timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired:
            os.kill(process.pid, signal.SIGKILL)
            process.communicate()
            raise Finding("dravctl %s did not end within %d s" % (" ".join(args), COMMAND_TIMEOUT))
        ok = not killed and process.returncode == 0
        if not killed:
            self.durations.setdefault(kind, []).append(time.monotonic() - started)
            if process.returncode != 0 and not kill:
                self.found("dravctl %s failed (%d): %s%s" % (" ".join(args), process.returncode, out, err.strip()))
        done(ok, out)
        return killed, ok, out, err

    # ---- the kill loop ------------------------------------------------------------------------------------

    def row(self, kind):
        return self.rows.setdefault(kind, {"runs": 0, "kills": 0, "mid_write": 0, "torn": 0, "next_ok": 0})

    def kill_at_random(self, process, usual):
        """At a moment up to a little past the command's usual running time. Most of a short command is its
        start (the login's password hash), so the moments lean towards the end, where it writes."""
        try:
            process.wait(usual * self.rng.uniform(0.2, 1.1))
            return False
        except subprocess.TimeoutExpired:
            os.kill(process.pid, signal.SIGKILL)
            process.wait()
            return True

    def kill_inside_a_write(self, process, usual):
        """As soon as a rollback journal appears beside a database (the command has begun changing pages),
        after a random wait of up to two milliseconds; writes take milliseconds, a random moment rarely
        lands in one."""
        watched = [path + "-journal" for path in self.watched]
        deadline = time.monotonic() + usual * 2 + 1
        while time.monotonic() < deadline:
            if process.poll() is not None:
                return False
            if any(os.path.exists(path) for path in watched):
                time.sleep(self.rng.uniform(0, 0.002))
                if process.poll() is not None:
                    return False
                os.kill(process.pid, signal.SIGKILL)
                process.wait()
                return True
            time.sleep(0.0002)
        return self.kill_at_random(process, 0)

    def kill_after_a_commit(self, process, usual):
        """Just after a write transaction ended (its journal appeared and is gone again), within two
        milliseconds: what a command does after a commit (moving files, writing a log row) must not matter."""
        watched = [path + "-journal" for path in self.watched]
        deadline = time.monotonic() + usual * 2 + 1
        seen = False
        while time.monotonic() < deadline:
            if process.poll() is not None:
                return False
            present = any(os.path.exists(path) for path in watched)
            if seen and not present:
                time.sleep(self.rng.uniform(0, 0.002))
                if process.poll() is not None:
                    return False
                os.kill(process.pid, signal.SIGKILL)
                process.wait()
                return True
            seen = seen or present
            time.sleep(0.0002)
        return self.kill_at_random(process, 0)

    def journals(self):
        """The rollback journals a killed writer left: it died inside a write transaction."""
        found = []
        for base in (self.server, self.company):
            for folder, _, files in os.walk(base):
                found += [name for name in files if name.endswith("-journal")]
        return found

    def kill_round(self, kind):
        row = self.row(kind)
        before = len(self.findings)
        if kind == "doc":
            killed = self.doc_round()
            follow = lambda: self.doc_round(kill=False)  # noqa: E731
        else:
            op = getattr(self, "op_" + kind)
            killed = self.execute(*op(), kill=True)[0]
            follow = lambda: self.execute(*op(), kill=False)[1]  # noqa: E731
        row["runs"] += 1
        row["kills"] += 1 if killed else 0
        self.check_all("after killing %s" % kind)
        # The next command of the same kind works on what the killed one left.
        if follow():
            row["next_ok"] += 1
        else:
            self.found("the %s command after a kill failed" % kind)
        self.check_all("after the %s command that followed a kill" % kind)
        row["torn"] += len(self.findings) - before

    def doc_round(self, kill=True):
        """Header, lines and submission; one step, chosen at random, is the one killed. True when a process was
        killed; without kill, True when every step worked."""
        kind, header = self.op_doc()
        steps = 1 + 3 + 1
        victim = self.rng.randrange(steps) if kill else -1
        number = None
        all_ok = True

        def run(step, args, done):
            nonlocal all_ok
            killed, ok, out, _ = self.execute(args, done, kill=(step == victim))
            all_ok = all_ok and ok
            return killed, ok, out

        killed, ok, out = run(0, header, lambda ok, out: None)
        if killed or not ok:
            return killed
        number = out.strip()
        key = (kind, number)
        self.expected["lines"][key] = (0, 0)
        for step in range(1, 4):
            args = ["doc", "line", kind, number, "--item", ITEMS[step - 1] if kind == "tra" else ITEMS[3],
                    "--qty", str(self.rng.randint(1, 3))]

            def done(ok, out, key=key):
                acked, maybe = self.expected["lines"][key]
                self.expected["lines"][key] = (acked + 1, maybe) if ok else (acked, maybe + 1)
            k, ok, _ = run(step, args, done)
            if k:
                return True
        k, ok, _ = run(4, ["--yes", "doc", "submit", kind, number], lambda ok, out: None)
        return k if kill else all_ok

    # ---- concurrency --------------------------------------------------------------------------------------

    def concurrency(self, writers, seconds):
        """N writers at once for a bounded time, each a loop of mixed writing commands."""
        lock = threading.Lock()
        stats = {"commands": 0, "refused": 0, "failed": 0}
        stop_at = time.monotonic() + seconds
        pending = []

        def writer(number):
            rng = random.Random(self.args.seed * 1000 + number)
            while time.monotonic() < stop_at:
                with lock:
                    choice = rng.choice(["member", "pay", "deposit", "tra"])
                    if choice == "tra":
                        args = ["doc", "add", "tra", "--date", "03/10/2026", "--member", rng.choice(MEMBER_TRA),
                                "--type", "OTC"]
                        record = None
                    else:
                        args, record = getattr(self, "op_" + choice)()
                result = subprocess.run(self.command(args), env=self.env(), capture_output=True, text=True,
                                        timeout=COMMAND_TIMEOUT, cwd=self.work)
                with lock:
                    stats["commands"] += 1
                    ok = result.returncode == 0
                    if not ok:
                        if result.returncode == 1 and result.stderr.strip():
                            stats["refused"] += 1
                        else:
                            stats["failed"] += 1
                            self.found("a concurrent dravctl %s ended with %d and said nothing: %s"
                                       % (" ".join(args), result.returncode, result.stderr))
                    if record is not None:
                        record(ok, result.stdout)
                    elif ok:
                        pending.append(result.stdout.strip())
                if choice == "tra" and ok:
                    line = subprocess.run(self.command(["doc", "line", "tra", result.stdout.strip(), "--item",
                                                        ITEMS[0], "--qty", "1"]), env=self.env(),
                                          capture_output=True, text=True, timeout=COMMAND_TIMEOUT, cwd=self.work)
                    with lock:
                        stats["commands"] += 1
                        key = ("tra", result.stdout.strip())
                        self.expected["lines"][key] = (1, 0) if line.returncode == 0 else (0, 0)
                        if line.returncode != 0:
                            stats["refused"] += 1

        threads = [threading.Thread(target=writer, args=(n,)) for n in range(writers)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        before = len(self.findings)
        self.check_all("after %d concurrent writers" % writers)
        if len(set(pending)) != len(pending):
            self.found("concurrent writers were given the same T.R.A. number twice")
        self.rows["concurrency"] = {"writers": writers, "seconds": seconds, "commands": stats["commands"],
                                    "refused": stats["refused"], "found": len(self.findings) - before}

    # ---- the run ------------------------------------------------------------------------------------------

    def main(self):
        print("reliability: seed %d (replay with --seed %d)" % (self.args.seed, self.args.seed), flush=True)
        self.library_state = None
        self.sms_baseline = 0
        self.sms_log_baseline = 0
        self.prepare()
        with self.connect(self.sms) as db:
            self.sms_log_baseline = db.execute("SELECT ifnull(max(rowid), 0) FROM members").fetchone()[0]
        self.library_state = "A"
        if self.check_all("on the fresh demo"):
            return
        kinds = [k for k in self.args.kinds.split(",") if k]
        # One unkilled run of each kind gives its usual running time.
        for kind in kinds:
            if kind == "doc":
                self.doc_round(kill=False)
            else:
                self.execute(*getattr(self, "op_" + kind)(), kill=False)
        self.check_all("after one run of each kind")
        for round_number in range(self.args.kills):
            for kind in kinds:
                if time.monotonic() > self.deadline:
                    print("reliability: time limit reached in round %d" % round_number, flush=True)
                    break
                self.kill_round(kind)
            else:
                continue
            break
        if self.args.minutes > 0 and time.monotonic() < self.deadline:
            seconds = min(self.args.minutes * 60, max(1, self.deadline - time.monotonic()))
            self.concurrency(self.args.writers, seconds)

    def table(self):
        print()
        print("| Command kind | Runs | Killed mid-run | Of these inside a write | Next command worked "
              "| Rows lost or torn |")
        print("|---|--:|--:|--:|--:|--:|")
        for kind in KINDS:
            if kind in self.rows:
                r = self.rows[kind]
                print("| %s | %d | %d | %d | %d | %d |" % (kind, r["runs"], r["kills"], r["mid_write"], r["next_ok"],
                                                          r["torn"]))
        c = self.rows.get("concurrency")
        if c:
            print()
            print("| Concurrent writers | Seconds | Commands | Refused with a message "
                  "| Duplicate numbers or lost rows |")
            print("|--:|--:|--:|--:|--:|")
            print("| %d | %d | %d | %d | %d |" % (c["writers"], c["seconds"], c["commands"], c["refused"], c["found"]))
        print()
        print("reliability: %d finding(s); seed %d" % (len(self.findings), self.args.seed))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True, help="the build's installation root (holds dravctl)")
    parser.add_argument("--kills", type=int, default=3, help="kills per command kind")
    parser.add_argument("--minutes", type=float, default=0.25, help="minutes of concurrent writers")
    parser.add_argument("--writers", type=int, default=4, help="concurrent writers")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--kinds", default=",".join(KINDS), help="comma-separated: " + ",".join(KINDS))
    parser.add_argument("--limit-seconds", type=float, default=3600, help="bound of the whole run")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if args.seed is None:
        args.seed = secrets.randbelow(1 << 31)
    for kind in args.kinds.split(","):
        if kind and kind not in KINDS:
            parser.error("unknown kind %s" % kind)
    harness = Harness(args)
    try:
        harness.main()
    except Finding as e:
        harness.found(str(e))
    finally:
        harness.cleanup()
    harness.table()
    return 1 if harness.findings else 0


if __name__ == "__main__":
    sys.exit(main())
