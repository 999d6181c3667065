#!/usr/bin/python3
"""A branch's day, end to end, in the real programs.

Starts Xvfb and openbox, makes a fresh demo server folder with `dravctl init --demo` under a temporary folder
(with its own settings), starts the launcher and drives the real windows with xdotool: keys and window names,
clicks only where no key exists. After each step it takes a screenshot into the artefacts folder and reads the
databases (read only) to check what the step must have written. A failed step names itself, keeps its
screenshot and stops the run; the processes are ended whatever happens.

    acceptance_day.py --root BUILD/root --artefacts BUILD/acceptance [--keep]

Exit codes: 0 every available step passed, 1 a step failed, 77 a tool is missing (the suite reports it skipped).
"""

import argparse
import glob
import json
import os
import secrets
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import traceback

# The helpers are imported from the source tree, which the run leaves as it found it (no __pycache__).
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from servers import FtpServer, SmsGateway  # noqa: E402
from xdriver import StepFailure, XDriver  # noqa: E402

SKIP = 77
# Below ctest's time-out of 540 s, so that the run still cleans up after itself. A quiet machine runs the day
# in about three minutes; a loaded one (a whole suite beside it) may take twice as long.
DAY_LIMIT_SECONDS = 520
TOOLS = ["Xvfb", "openbox", "xdotool", "import", "pdftotext"]

MAIN_WINDOW = r"^Morvane Direct Selling System v"
LAUNCHER_WINDOW = r"^Dravenle Menu$"
BOX = r"^MORVANE CORPORATION$"
MESSAGE_BOX = r"^Message Box"
PREVIEW = r"Previewer"

BRANCH = "MAIN"
# The day's people: the demo's users, all with the password given to dravctl init. The encoder and the cashier
# work at level 3 ("Encoder Access"); the reports, the library setup and the expenses are the supervisor's.
ENCODER = "ENCODER1"
CASHIER = "CASHIER1"
SUPERVISOR = "SUPERVISOR"

# The new member of the day and her upline (a demo member).
MEMBER = {"last": "VILLAREAL", "first": "LOURDES", "middle": "PAZ", "birth": "03/21/1988",
          "address": "27 MABINI ST", "address2": "SAN JUAN", "sms": "09171234567", "credit": "5000"}
UPLINE_CODE = "000031"
UPLINE_TYPED = "AQUINO, M"
# Three item lines and a return: (item code, price code, quantity).
TRA_LINES = [("10000011", "002", "2"), ("10000028", "002", "1"), ("10000035", "001", "3")]
TRA_RETURN = ("10000042", "002", "-1")
DR_FROM = "130001"
DR_SINO = "SI-7781"
DR_LINE = ("10000059", "001", "12")
CHAT_TEXT = "Good morning, the new delivery from Quezon City is on the shelves"
# The cashier's correction of the day's P.R.
PR_REMARKS = "PAID BY HER DAUGHTER"
# The library entry of the day: a new area, and the day's outflows (AM batch): (bank or expense, amount).
NEW_AREA = ("900777", "SAN PABLO", "LAGUNA")
OUTFLOWS = [("BDO SAVINGS DEPOSIT", "1500"), ("OFFICE SUPPLIES", "250.50")]

# Where the member view's "Click to Send an SMS Message." and the chat pane's message box stand on the
# 1366x768 main window: neither has a key.
SMS_LINK = (717, 654)
CHAT_BOX = (1168, 692)


def tools_missing():
    return [t for t in TOOLS if shutil.which(t) is None]


class Day:
    def __init__(self, root, artefacts, keep):
        self.build_root = os.path.abspath(root)
        self.artefacts = os.path.abspath(artefacts)
        self.keep = keep
        self.work = tempfile.mkdtemp(prefix="drav-acceptance-")
        self.marker = secrets.token_hex(8)
        self.password = "Day" + secrets.token_hex(6)
        self.master = "Mst" + secrets.token_hex(6)
        self.processes = []
        self.ftp = None
        self.gateway = None
        self.driver = None
        self.results = []
        self.shot_number = 0
        self.member_code = None
        self.tra_number = None
        self.receipt_number = None
        self.user = None
        self.alerted = None
        self.main_window = None
        self.started = time.monotonic()
        os.makedirs(self.artefacts, exist_ok=True)
        for old in glob.glob(os.path.join(self.artefacts, "*.png")):
            os.remove(old)
        self.log_file = open(os.path.join(self.artefacts, "run.log"), "w")

    # ---- reporting ------------------------------------------------------------------------------------------

    def log(self, text):
        line = "%8.2f  %s" % (time.monotonic() - self.started, text)
        self.log_file.write(line + "\n")
        self.log_file.flush()

    def shot(self, name):
        self.shot_number += 1
        path = os.path.join(self.artefacts, "%02d-%s.png" % (self.shot_number, name))
        if self.driver is not None:
            self.driver.screenshot(path)
            self.log("screenshot %s" % os.path.basename(path))
        return path

    # ---- the environment ------------------------------------------------------------------------------------

    def env(self, **extra):
        env = dict(os.environ)
        for key in ("DRAVCTL_PASSWORD", "DRAVCTL_MASTER_PASSWORD", "QT_QPA_PLATFORM"):
            env.pop(key, None)
        env.update({
            "HOME": os.path.join(self.work, "home"),
            "XDG_CONFIG_HOME": os.path.join(self.work, "home", ".config"),
            "XDG_CACHE_HOME": os.path.join(self.work, "home", ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.work, "runtime"),
            "DRAVENLE_CONFIG_DIR": os.path.join(self.work, "config"),
            "DRAVENLE_INSTALL_ROOT": self.root,
            "DRAV_ACCEPTANCE_RUN": self.marker,
            "LC_ALL": "C.UTF-8",
        })
        if self.driver is not None:
            env["DISPLAY"] = self.driver.display
        env.update(extra)
        return env

    def dravctl(self, *args, user=None, stdin=None, check=True):
        command = [os.path.join(self.root, "dravctl")]
        if user:
            command += ["--user", user]
        command += list(args)
        env = self.env(DRAVCTL_PASSWORD=self.password if user != "MORVANE" else self.master,
                       DRAVCTL_MASTER_PASSWORD=self.master)
        result = subprocess.run(command, env=env, input=stdin, capture_output=True, text=True, timeout=120)
        self.log("dravctl %s -> %d" % (" ".join(args), result.returncode))
        if check and result.returncode != 0:
            raise StepFailure("dravctl %s failed (%d): %s%s" % (" ".join(args), result.returncode,
                                                               result.stdout, result.stderr))
        return result

    def make_root(self):
        """An installation root of the run's own: the programs are links to the build's, the program folder's
        data (report databases, seeds) are copies, so that nothing the run writes reaches the build tree."""
        self.root = os.path.join(self.work, "root")
        os.makedirs(self.root)
        for entry in os.listdir(self.build_root):
            source = os.path.join(self.build_root, entry)
            if entry == "Systems":
                continue
            if os.path.isfile(source) and os.access(source, os.X_OK):
                os.symlink(source, os.path.join(self.root, entry))
        systems = os.path.join(self.build_root, "Systems")
        target = os.path.join(self.root, "Systems")
        os.makedirs(target)
        for entry in os.listdir(systems):
            source = os.path.join(systems, entry)
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(target, entry), symlinks=True)
            elif os.access(source, os.X_OK):
                os.symlink(source, os.path.join(target, entry))
            else:
                shutil.copy2(source, os.path.join(target, entry))

    def start_display(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1366x768x24",
                                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.artefacts, "xvfb.log"), "w"))
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or xvfb.poll() is not None:
                raise StepFailure("Xvfb did not start")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise StepFailure("Xvfb did not tell its display")
            number += chunk
        os.close(read_end)
        display = ":" + number.decode().strip()
        self.driver = XDriver(display, log=self.log)
        self.log("display %s" % display)
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(), stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(self.artefacts, "openbox.log"), "w"))
        self.processes.append(wm)
        deadline = time.monotonic() + 20
        while True:
            # The desktop number exists once a window manager runs.
            check = subprocess.run(["xdotool", "get_desktop"], env=self.env(), capture_output=True, text=True)
            if check.returncode == 0 and check.stdout.strip().isdigit():
                break
            if time.monotonic() > deadline:
                raise StepFailure("openbox did not start")
            time.sleep(0.2)

    def prepare(self):
        self.started = time.monotonic()
        for folder in ("home", "config", "runtime"):
            os.makedirs(os.path.join(self.work, folder), mode=0o700)
        os.makedirs(os.path.join(self.work, "home", "Documents"))
        self.make_root()
        self.ftp = FtpServer(os.path.join(self.work, "ftp"), os.path.join(self.artefacts, "ftp.log"))
        year = time.strftime("%Y")
        previous = str(int(year) - 1)
        self.ftp.make_folders("DRAVENLE/%s/%s" % (BRANCH, year), "DRAVENLE/%s/%s" % (BRANCH, previous),
                              "DRAVENLE/%s/Pictures" % BRANCH, "DRAVENLIB/Chatter")
        self.gateway = SmsGateway()
        self.server = os.path.join(self.work, "server")
        self.dravctl("init", "--server", self.server, "--branch", BRANCH, "--demo")
        settings = [("FTPServer1", "Host", "127.0.0.1"), ("FTPServer1", "Port", str(self.ftp.port)),
                    ("FTPServer1", "User", self.ftp.user), ("FTPTransfer", "ConnectTimeoutSeconds", "5"),
                    ("FTPTransfer", "StallTimeoutSeconds", "20"), ("SMSGateway", "URL", self.gateway.url),
                    ("SMSGateway", "TimeoutSeconds", "10")]
        for section, key, value in settings:
            self.dravctl("settings", "set", section, key, value)
        self.dravctl("settings", "set", "FTPServer1", "Password", stdin=self.ftp.password + "\n")
        self.dravctl("settings", "set", "SMSGateway", "AccountCode", stdin="ACCEPTANCE\n")
        # The agents find the server folder in servpath.txt, as the launcher's update step leaves it.
        with open(os.path.join(self.root, "servpath.txt"), "w") as servpath:
            servpath.write(self.server.rstrip("/") + "/\n")
        self.start_display()

    def start(self, program, *args):
        log = open(os.path.join(self.artefacts, "%s.log" % os.path.basename(program)), "a")
        process = subprocess.Popen([os.path.join(self.root, program), *args], env=self.env(), cwd=self.work,
                                   stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(process)
        self.log("started %s (%d)" % (program, process.pid))
        return process

    def run_processes(self):
        """The processes of this run, found by the marker in their environment (the launcher starts the main
        program and the main program the launcher again: they are not the harness's own children)."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as environ:
                    if ("DRAV_ACCEPTANCE_RUN=%s" % self.marker).encode() in environ.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue
        return found

    def window_program(self, window):
        """The file name of the program that owns a window."""
        pid = self.driver._run("getwindowpid", window).stdout.strip()
        if not pid.isdigit():
            return ""
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                return os.path.basename(cmdline.read().split(b"\0")[0].decode())
        except OSError:
            return ""

    def cleanup(self):
        for pid in self.run_processes():
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass
        deadline = time.monotonic() + 5
        while self.run_processes() and time.monotonic() < deadline:
            time.sleep(0.2)
        for pid in self.run_processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(5)
        if self.ftp:
            self.ftp.stop()
        if self.gateway:
            self.gateway.stop()
        if not self.keep:
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print("kept the run's folder: %s" % self.work)

    # ---- reading the databases ------------------------------------------------------------------------------

    def year_folder(self):
        return os.path.join(self.server, "DataServ", BRANCH, time.strftime("%Y"))

    def query(self, database, sql, params=()):
        path = database if os.path.isabs(database) else os.path.join(self.year_folder(), database)
        connection = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=10)
        try:
            connection.row_factory = sqlite3.Row
            return [dict(row) for row in connection.execute(sql, params).fetchall()]
        finally:
            connection.close()

    def wait_rows(self, database, sql, params=(), count=1, timeout=20.0, what="rows"):
        """Polls until the query gives at least `count` rows; the rows."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.query(database, sql, params)
            if len(rows) >= count:
                return rows
            if time.monotonic() > deadline:
                raise StepFailure("%s: expected %d row(s), found %d" % (what, count, len(rows)))
            time.sleep(0.3)

    def expect(self, condition, message):
        if not condition:
            raise StepFailure(message)

    # ---- driving --------------------------------------------------------------------------------------------

    def window(self, pattern, timeout=20.0):
        """The window named by pattern; the main window is looked up once per run of the main program."""
        if pattern == MAIN_WINDOW:
            if self.main_window is None:
                self.main_window = self.driver.wait_window(pattern, timeout=timeout)
            return self.main_window
        return self.driver.wait_window(pattern, timeout=timeout)

    def key(self, pattern, *keys, timeout=20.0):
        window = self.window(pattern, timeout=timeout)
        self.driver.key(window, *keys)
        return window

    def type(self, pattern, text, replace=False):
        window = self.window(pattern)
        if replace:
            self.driver.key(window, "ctrl+a")
        self.driver.type(window, text)
        return window

    def key_until(self, pattern, keys, expected, timeout=20.0, every=3.0):
        """Presses keys on a window until a window named `expected` shows (a key sent before the screen
        could take it is sent again)."""
        return self.press_until(self.window(pattern, timeout=timeout), keys, expected, timeout, every)

    def press_until(self, window, keys, expected, timeout=20.0, every=3.0):
        """key_until for a window known by its id."""
        self.driver.key(window, *keys)

        def again():
            # The awaited window may come just now and take the focus: then nothing is sent again.
            if not self.driver.windows(expected):
                try:
                    self.driver.key(window, *keys)
                except StepFailure as refused:
                    self.log("not sent again: %s" % refused)

        return self.driver.wait_window(expected, timeout=timeout, retry=again, retry_every=every)

    def close(self, window, key="Escape", timeout=20.0, every=2.0):
        """Presses key on a window until it is gone (Escape first closes a panel or box inside it)."""
        deadline = time.monotonic() + timeout
        while window in [w for w, _ in self.driver.windows(".")]:
            if time.monotonic() > deadline:
                raise StepFailure("window %s was still shown after %.0f s of %s" % (window, timeout, key))
            self.attempt(self.driver.key, window, key)
            gone_by = time.monotonic() + every
            while time.monotonic() < gone_by and window in [w for w, _ in self.driver.windows(".")]:
                time.sleep(0.2)

    def attempt(self, action, *args):
        """An action sent again while waiting: a window that has just gone or lost the focus to the awaited
        one is no fault."""
        try:
            action(*args)
        except StepFailure as refused:
            self.log("not sent again: %s" % refused)

    def answer_box(self, pattern=BOX, key="Return", timeout=20.0):
        window = self.driver.wait_window(pattern, timeout=timeout)
        time.sleep(0.3)
        self.driver.key(window, key)
        self.driver.wait_gone_window(window)

    def login(self, user):
        self.user = user
        self.type(MAIN_WINDOW, user, replace=True)
        self.key(MAIN_WINDOW, "Return")
        self.type(MAIN_WINDOW, self.password)
        self.key(MAIN_WINDOW, "F5")
        # Users below the supervisor levels choose the branch and year at login.
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            if self.driver.windows(r"^List of Available Branches"):
                self.key(r"^List of Available Branches", "F2")
                self.driver.wait_gone(r"^List of Available Branches")
                break
            time.sleep(0.3)
        time.sleep(1.5)

    def close_preview(self):
        window = self.driver.wait_window(PREVIEW, timeout=30)
        time.sleep(0.5)
        self.driver.key(window, "Escape")
        self.driver.wait_gone_window(window)

    def quit_question(self):
        """Escape on the main window until the quit question shows (Escape first closes an open document,
        the search list or the member view)."""
        return self.key_until(MAIN_WINDOW, ["Escape"], MESSAGE_BOX, every=2.0)

    # ---- the steps ------------------------------------------------------------------------------------------

    def wait_launcher(self):
        """The launcher's window, once it shows. At start a data server without a service manager says in a
        box that its services could not be started; the box is answered."""
        deadline = time.monotonic() + 60  # a loaded machine starts the launcher slowly
        while not self.driver.windows(LAUNCHER_WINDOW):
            for window, _ in self.driver.windows(BOX):
                self.shot("launcher-box")
                self.attempt(self.driver.key, window, "Return")
            if time.monotonic() > deadline:
                raise StepFailure("the launcher's window did not show")
            time.sleep(0.3)
        return self.driver.wait_window(LAUNCHER_WINDOW)

    def step_launcher(self):
        """The launcher starts in the server role and starts the main program from its first button."""
        self.start("DravMenuServer")
        launcher = self.wait_launcher()
        self.expect(self.window_program(launcher) == "DravMenuServer",
                    "the launcher window belongs to %r" % self.window_program(launcher))
        status = json.loads(self.dravctl("launcher", "status", "--json").stdout)
        self.expect(status["role"] == "server" and status["serverReady"],
                    "launcher status: %s" % status)
        self.expect(os.path.realpath(status["serverFolder"]) == os.path.realpath(self.server),
                    "the launcher uses %s" % status["serverFolder"])
        # The online check finds the loopback FTP server as server 1 and hands it over to the agents.
        ftp_path = os.path.join(self.root, "FTPPath.txt")
        deadline = time.monotonic() + 30
        while True:
            text = open(ftp_path).read().strip() if os.path.exists(ftp_path) else ""
            if text == "1":
                break
            if time.monotonic() > deadline:
                raise StepFailure("FTPPath.txt reads %r, not the reachable server 1" % text)
            time.sleep(0.5)
        self.shot("launcher-server")
        self.driver.key(launcher, "Down")
        main = self.driver.wait_window(MAIN_WINDOW, timeout=30,
                                       retry=lambda: self.attempt(self.driver.key, launcher, "Return"),
                                       retry_every=2.0)
        self.expect(self.window_program(main) == "Dravenle", "the main window belongs to %r"
                    % self.window_program(main))
        self.main_window = main
        self.driver.wait_gone(LAUNCHER_WINDOW)
        time.sleep(1)

    def step_encoder(self):
        """The encoder logs in, adds a member with an upline, enters a T.R.A. with three item lines and a
        return and submits it to the preview, then enters and submits a D.R. from another outlet."""
        self.login(ENCODER)
        self.shot("encoder-logged-in")
        form = self.key_until(MAIN_WINDOW, ["shift+F2"], r"^Add New Member Record")
        m = MEMBER
        d = self.driver
        for text in (m["last"], m["first"], m["middle"], m["birth"]):
            d.type(form, text)
            d.key(form, "Return")
        d.key(form, "f", "Return")             # sex: FEMALE
        d.key(form, "space")                   # status list
        d.type(form, "DEALER")
        d.key(form, "Return")                  # chosen; the cursor goes on to Address 1
        d.type(form, m["address"])
        d.key(form, "Return")
        d.type(form, m["address2"])
        d.key(form, "Return")
        d.key(form, "space")                   # outlet list
        d.type(form, BRANCH)
        d.key(form, "Return")                  # chosen; on to Auto SMS No.
        d.type(form, m["sms"])
        d.key(form, "Return", "Return", "Return", "Return", "Return")   # contact, e-mail, two dates
        d.key(form, "ctrl+a")
        d.type(form, m["credit"])              # Credit (Max)
        d.key(form, "Return", "Return", "Return", "Return", "Return")   # min, % down, remarks, active
        d.key(form, "space")                   # upline list
        d.type(form, UPLINE_TYPED)
        d.key(form, "Return")
        self.shot("member-entry")
        d.key(form, "F2")
        d.wait_gone_window(form)
        rows = self.wait_rows("KORB.mdb", "SELECT * FROM MEMBERS WHERE lastname = ? AND firstname = ?",
                              (m["last"], m["first"]), what="the new member")
        member = rows[0]
        self.member_code = member["IDNo"]
        self.expect(member["middlename"] == m["middle"] and member["sex"] == "FEMALE"
                    and member["statdesc"] == "DEALER" and member["outlet"] == BRANCH
                    and member["telno"] == m["sms"] and float(member["credits"]) == float(m["credit"])
                    and member["actives"] == "YES" and member["address"] == m["address"],
                    "the member was stored as %s" % member)
        # The upline row goes to the upline table in use (Uplines or xUplines, whichever the year holds).
        uplines = self.query("KORB.mdb", "SELECT IDNo2 FROM Uplines WHERE IDNo = ?1 "
                             "UNION ALL SELECT IDNo2 FROM xUplines WHERE IDNo = ?1", (self.member_code,))
        self.expect([u["IDNo2"] for u in uplines] == [UPLINE_CODE],
                    "member %s has the upline rows %s" % (self.member_code, uplines))
        self.shot("member-view")

        # The T.R.A.: the cursor starts on the name; the outlet above it is typed (the branch's area code).
        area = self.query(os.path.join(self.server, "Holvard", "KORBLIB.mdb"),
                          "SELECT codes FROM AREA WHERE description = ?", (BRANCH,))
        self.expect(area, "no area of the branch in the library")
        self.branch_area = area[0]["codes"]
        time.sleep(0.5)
        self.key(MAIN_WINDOW, "ctrl+F6")
        time.sleep(1.5)
        self.key(MAIN_WINDOW, "Up")
        self.type(MAIN_WINDOW, self.branch_area, replace=True)
        self.key(MAIN_WINDOW, "Return")
        self.type(MAIN_WINDOW, self.member_code, replace=True)
        selector = self.key_until(MAIN_WINDOW, ["Return"], r"^Posting Type Selector", every=4.0)
        self.shot("posting-type")
        d.key(selector, "F6")                  # O.T.C.
        self.answer_box()                      # "... successfully saved. System will now take you to the Item Editor."
        header = self.wait_rows("KORB.mdb", "SELECT * FROM TRA WHERE NameCode = ?", (self.member_code,),
                                what="the T.R.A. header")[0]
        self.tra_number = header["TRANo"]
        self.expect(header["tratype"] == "OTC" and header["upcode"] == UPLINE_CODE
                    and header["OutCode"] == self.branch_area and header["duedate"],
                    "the T.R.A. header was stored as %s" % header)
        for number, line in enumerate(TRA_LINES + [TRA_RETURN], start=1):
            code, price_code, quantity = line
            self.type(MAIN_WINDOW, code)
            self.key(MAIN_WINDOW, "Return")
            self.type(MAIN_WINDOW, price_code)
            self.key(MAIN_WINDOW, "Return")
            self.type(MAIN_WINDOW, quantity, replace=True)
            self.key(MAIN_WINDOW, "F2")
            if line is TRA_RETURN:
                self.answer_box()              # "Is this a Return of Purchase Transaction?" Yes
            self.wait_rows("KORB.mdb", "SELECT * FROM TRADetails WHERE trano = ?", (self.tra_number,),
                           count=number, what="item line %d of the T.R.A." % number)
        self.shot("tra-lines")
        lines = self.query("KORB.mdb", "SELECT * FROM TRADetails WHERE trano = ? ORDER BY rowid",
                           (self.tra_number,))
        self.expect([(l["itemcode"], l["pricecode"], l["qty"]) for l in lines]
                    == [(c, p, float(q)) for c, p, q in TRA_LINES + [TRA_RETURN]],
                    "the T.R.A.'s lines are %s" % lines)
        prices = {(l["itemcode"], l["pricecode"]): l["price"] for l in lines}
        for l in lines:
            self.expect(abs(l["grossamount"] - l["qty"] * prices[(l["itemcode"], l["pricecode"])]) < 0.005,
                        "line amount %s" % l)
        self.expect(lines[-1]["netamount"] < 0, "the return is not negative: %s" % lines[-1])
        self.key(MAIN_WINDOW, "Escape")        # closes the item editor
        time.sleep(0.5)
        self.key(MAIN_WINDOW, "F8")
        self.answer_box()                      # "Do you really want to Submit and Preview Report?" Yes
        self.driver.wait_window(PREVIEW, timeout=30)
        self.shot("tra-preview")
        header = self.query("KORB.mdb", "SELECT * FROM TRA WHERE TRANo = ?", (self.tra_number,))[0]
        total = round(sum(l["netamount"] for l in lines), 2)
        self.expect(header["recdesc"].endswith("\u00ba"),
                    "the T.R.A. is not marked submitted (or is held): %r" % header["recdesc"])
        self.expect(header["nets"] is not None and abs(header["nets"] - total) < 0.005,
                    "the T.R.A.'s net is %s, its lines make %s" % (header["nets"], total))
        self.close_preview()

        # The D.R.: date, S.I. No., to outlet, from source, remarks.
        time.sleep(0.5)
        self.key(MAIN_WINDOW, "ctrl+F7")
        time.sleep(1.5)
        self.key(MAIN_WINDOW, "Return")        # the date stays today's
        self.type(MAIN_WINDOW, DR_SINO, replace=True)
        self.key(MAIN_WINDOW, "Return")
        self.type(MAIN_WINDOW, self.branch_area, replace=True)
        self.key(MAIN_WINDOW, "Return")
        self.type(MAIN_WINDOW, DR_FROM, replace=True)
        self.key(MAIN_WINDOW, "Return")
        self.type(MAIN_WINDOW, "DELIVERY FROM QUEZON CITY", replace=True)
        self.shot("dr-header")
        self.key(MAIN_WINDOW, "F2")
        self.answer_box()                      # saved; on to the item editor
        dr = self.wait_rows("KORB.mdb", "SELECT * FROM DR WHERE sino = ?", (DR_SINO,), what="the D.R.")[0]
        self.expect(dr["tocode"] == self.branch_area and dr["fromcode"] == DR_FROM,
                    "the D.R. was stored as %s" % dr)
        code, price_code, quantity = DR_LINE
        self.type(MAIN_WINDOW, code)
        self.key(MAIN_WINDOW, "Return")
        self.type(MAIN_WINDOW, price_code)
        self.key(MAIN_WINDOW, "Return")
        self.type(MAIN_WINDOW, quantity, replace=True)
        self.key(MAIN_WINDOW, "F2")
        self.wait_rows("KORB.mdb", "SELECT * FROM DRDetails WHERE drno = ?", (dr["drno"],),
                       what="the D.R.'s item line")
        self.key(MAIN_WINDOW, "Escape")
        time.sleep(0.5)
        self.key(MAIN_WINDOW, "F8")
        self.answer_box()
        self.driver.wait_window(PREVIEW, timeout=30)
        self.shot("dr-preview")
        dr = self.query("KORB.mdb", "SELECT * FROM DR WHERE drno = ?", (dr["drno"],))[0]
        self.expect(dr["recdesc"].endswith("\u00ba"), "the D.R. is not marked submitted: %r" % dr["recdesc"])
        line = self.query("KORB.mdb", "SELECT * FROM DRDetails WHERE drno = ?", (dr["drno"],))[0]
        self.expect((line["itemcode"], line["pricecode"], line["qty"]) == (code, price_code, float(quantity)),
                    "the D.R.'s line is %s" % line)
        self.close_preview()

    def step_cashier(self):
        """The cashier logs in by switching user, displays the member, posts a payment on the first line,
        reprints the P.R. and sends an SMS alert from the member view."""
        box = self.quit_question()
        self.driver.key(box, "Down", "Return")      # "I want to Switch User."
        self.driver.wait_gone_window(box)
        self.login(CASHIER)
        self.shot("cashier-logged-in")
        account = json.loads(self.dravctl("--json", "account", self.member_code, user="SUPERVISOR").stdout)
        unpaid = [line for line in account["journal"] if not line["paid"]]
        self.expect(unpaid, "member %s has no unpaid ledger line: %s" % (self.member_code, account))
        cashier = self.key_until(MAIN_WINDOW, ["F3"], r"Cashier's Area")
        d = self.driver
        d.key(cashier, "F4")
        d.type(cashier, MEMBER["last"])
        d.key(cashier, "Return")
        time.sleep(1.5)
        self.shot("cashier-member")
        before = self.query("KORB.mdb", "SELECT orno FROM OFR")
        d.key(cashier, "F5")
        time.sleep(1)
        self.shot("cashier-payment")
        d.key(cashier, "F2")
        rows = self.wait_rows("KORB.mdb", "SELECT * FROM OFR WHERE paycode = ?", (self.member_code,),
                              what="the P.R. of the payment")
        receipt = rows[0]
        self.receipt_number = receipt["orno"]
        self.expect(receipt["orno"] not in [r["orno"] for r in before], "the P.R. number was taken before")
        first_due = sorted(unpaid, key=lambda line: line["duedate"])[0]
        self.expect(abs(receipt["amount"] - first_due["credits"]) < 0.005
                    and receipt["duedate"] == first_due["duedate"],
                    "the payment %s is not the first line %s" % (receipt, first_due))
        self.expect(receipt["tradesc"] == "OTC" and receipt["charpay"] == "CASH",
                    "the P.R. was stored as %s" % receipt)
        self.shot("cashier-posted")
        d.key(cashier, "F6")                   # the P.R.'s reprint
        self.driver.wait_window(PREVIEW, timeout=30)
        self.shot("receipt-reprint")
        self.close_preview()
        d.key(cashier, "Escape")
        d.wait_gone_window(cashier)

        # The past-due alert goes to a member with a past due (the new member's first due date is still ahead:
        # the SMS screen refuses a member who owes nothing yet). The member view opens from the search box:
        # the code, Enter lists, Enter again opens the one match.
        alert = self.past_due_member()
        self.alerted = alert
        time.sleep(0.5)
        self.key(MAIN_WINDOW, "ctrl+5")
        self.type(MAIN_WINDOW, alert["IDNo"], replace=True)
        time.sleep(0.5)
        self.key(MAIN_WINDOW, "Return")
        time.sleep(0.5)
        self.key(MAIN_WINDOW, "Return")
        time.sleep(1)
        self.shot("member-view-cashier")
        main = self.driver.wait_window(MAIN_WINDOW)
        d.click(main, *SMS_LINK)
        sms = self.driver.wait_window(r"SMS", timeout=12, retry=lambda: self.attempt(d.click, main, *SMS_LINK),
                                      retry_every=4.0)
        self.shot("sms-screen")
        sent_before = len(self.gateway.received())
        d.key(sms, "F5")
        deadline = time.monotonic() + 20
        while len(self.gateway.received()) == sent_before:
            for window, _ in self.driver.windows(BOX):
                self.shot("sms-question")
                d.key(window, "Return")
            if time.monotonic() > deadline:
                raise StepFailure("the gateway received no request")
            time.sleep(0.3)
        request = self.gateway.received()[-1]
        self.expect(request["fields"].get("1") == [alert["telno"]] and request["fields"].get("3") == ["ACCEPTANCE"],
                    "the gateway received %s" % request["fields"])
        message = request["fields"].get("2", [""])[0]
        self.expect(alert["lastname"] in message.upper(), "the alert does not name the member: %r" % message)
        log = self.wait_rows("KORBSMS.mdb", "SELECT * FROM members WHERE IDNo = ?", (alert["IDNo"],),
                             what="the SMS log row")
        self.log("sms log: %s" % log[-1])
        time.sleep(1)
        self.shot("sms-sent")
        for window, _ in self.driver.windows(BOX):
            d.key(window, "Return")
        time.sleep(0.5)
        if self.driver.windows(r"SMS"):
            d.key(self.driver.wait_window(r"SMS"), "Escape")
        self.driver.wait_gone(r"SMS")

    def report_database(self):
        """The report database the main program last wrote: each run of it works on private copies in a
        folder of its own under the runtime folder."""
        def written(path):
            return max(os.path.getmtime(p) for p in (path, path + "-wal") if os.path.exists(p))
        found = glob.glob(os.path.join(self.work, "runtime", "dravenle-reports-*", "dumrep.mdb"))
        if not found:
            raise StepFailure("the main program has no report database under %s" % self.work)
        return max(found, key=written)

    def wait_until(self, probe, what, timeout=20.0):
        """Polls probe() until it gives something true; that value."""
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                raise StepFailure("%s did not come within %.0f s" % (what, timeout))
            time.sleep(0.3)

    def open_cashier_with_member(self):
        """The cashier's area with the day's new member displayed."""
        cashier = self.key_until(MAIN_WINDOW, ["F3"], r"Cashier's Area")
        self.driver.key(cashier, "F4")
        self.driver.type(cashier, MEMBER["last"])
        self.driver.key(cashier, "Return")
        time.sleep(1.5)
        return cashier

    def step_receipt_edit(self):
        """The cashier corrects the day's P.R. in the P.R. editor (F7): new remarks, saved with F2; the amount
        and the due date stay as they were."""
        before = self.query("KORB.mdb", "SELECT * FROM OFR WHERE orno = ?", (self.receipt_number,))
        self.expect(len(before) == 1, "the P.R. %s is not in OFR: %s" % (self.receipt_number, before))
        cashier = self.open_cashier_with_member()
        d = self.driver
        editor = self.press_until(cashier, ["F7"], r"^P\.R\. Editor", timeout=15)
        time.sleep(0.5)
        self.shot("pr-editor")
        d.key(editor, "Up")                    # from the amount round to the remarks
        d.key(editor, "ctrl+a")
        d.type(editor, PR_REMARKS)
        self.shot("pr-editor-remarks")
        d.key(editor, "F2")
        d.wait_gone_window(editor)
        after = self.wait_until(
            lambda: [r for r in self.query("KORB.mdb", "SELECT * FROM OFR WHERE orno = ?", (self.receipt_number,))
                     if r["remarks"] == PR_REMARKS],
            "the P.R.'s new remarks")[0]
        for column in ("amount", "surcharge", "duedate", "charpay", "paycode", "tradesc"):
            self.expect(after[column] == before[0][column],
                        "the P.R.'s %s changed from %r to %r" % (column, before[0][column], after[column]))
        time.sleep(0.5)
        self.shot("pr-edited")
        self.close(cashier)

    def step_reports(self):
        """The supervisor logs in; the report catalogue (F7): the T.R.A. summary of the day (K) to the preview;
        the inventory (B, new data) with the trace of one item of the day's T.R.A., exported to PDF from the
        preview; then the past-due list (F6) for today."""
        box = self.quit_question()
        self.driver.key(box, "Down", "Return")      # "I want to Switch User."
        self.driver.wait_gone_window(box)
        self.login(SUPERVISOR)
        d = self.driver
        reports = self.key_until(MAIN_WINDOW, ["F7"], r"^System Reports Area")
        time.sleep(1)
        self.shot("reports")

        # The T.R.A. summary: the date panel opens on today (one date or a range of today and today).
        d.key(reports, "k")
        time.sleep(1)
        self.shot("tra-summary-dates")
        preview = self.press_until(reports, ["F5"], PREVIEW, timeout=30, every=6.0)
        time.sleep(1)
        self.shot("tra-summary-preview")
        copied = self.query(self.report_database(), "SELECT drno, fromcode, remarks FROM DR")
        self.expect(self.tra_number in [r["drno"] for r in copied],
                    "the T.R.A. summary's data lack the day's T.R.A. %s: %s" % (self.tra_number, copied))
        self.expect(all(r["remarks"] in ("OTC", "CSH", "IOU") for r in copied),
                    "the T.R.A. summary holds rows that are no T.R.A.s: %s" % copied)
        lines = self.query(self.report_database(), "SELECT itemcode, qty FROM DRDetails WHERE drno = ?",
                           (self.tra_number,))
        self.expect(sorted((l["itemcode"], l["qty"]) for l in lines)
                    == sorted((c, float(q)) for c, _, q in TRA_LINES + [TRA_RETURN]),
                    "the T.R.A. summary's lines of %s are %s" % (self.tra_number, lines))
        d.key(preview, "Escape")
        d.wait_gone_window(preview)
        d.key(reports, "Escape")               # closes the date panel
        time.sleep(0.5)

        # The inventory with item tracing: new data for today, then the inventory screen.
        code = TRA_LINES[0][0]
        item = self.query(os.path.join(self.server, "Holvard", "KORBLIB.mdb"),
                          "SELECT itemname AS name FROM ITEMS WHERE itemcode = ?", (code,))[0]["name"]
        d.key(reports, "b")
        time.sleep(1)
        inventory = self.press_until(reports, ["F5"], r"^Item Tracing - ", timeout=60, every=8.0)
        time.sleep(1)
        rows = self.query(self.report_database(), "SELECT sum(traqty) AS released, sum(drqty) AS received "
                          "FROM inventory WHERE itemcode = ?", (code,))
        self.expect(rows and rows[0]["released"] is not None and rows[0]["released"] >= float(TRA_LINES[0][2]),
                    "the inventory of item %s is %s" % (code, rows))
        d.type(inventory, item)                # the grid finds the item as it is typed
        time.sleep(0.5)
        self.shot("inventory")
        d.key(inventory, "alt+t")              # the trace of the T.R.A. column ("&T.R.A.")
        trace = d.wait_window(PREVIEW, timeout=30)
        time.sleep(1)
        self.shot("trace-preview")
        traced = self.query(self.report_database(), "SELECT docno, itemcode, traqty FROM tracer")
        self.expect(any(r["docno"].endswith(self.tra_number) and r["itemcode"] == code for r in traced),
                    "the trace of item %s lacks the day's T.R.A. %s: %s" % (code, self.tra_number, traced))
        # Ctrl+S (the export button's key): the file dialog offers the report's title as the name in the
        # documents folder, and Enter takes it.
        documents = os.path.join(self.work, "home", "Documents")
        d.key(trace, "ctrl+s")
        chooser = d.wait_window(r"^Export to PDF", timeout=15)
        time.sleep(1)
        self.shot("trace-export-dialog")
        d.key(chooser, "Return")
        d.wait_gone_window(chooser)
        pdf = self.wait_until(lambda: [p for p in glob.glob(os.path.join(documents, "*.pdf"))
                                       if os.path.getsize(p) > 0], "the exported PDF in %s" % documents)[0]
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                              timeout=30).stdout
        shutil.copy2(pdf, os.path.join(self.artefacts, "trace.pdf"))
        self.expect(self.tra_number in text and item.upper() in text.upper(),
                    "the exported trace does not name T.R.A. %s and %s:\n%s" % (self.tra_number, item, text))
        self.shot("trace-exported")
        self.close(trace)
        self.close(inventory)
        self.close(reports)                    # the date panel, then the catalogue

        # The past-due list for today: Enter in the cut-off date builds it. The member alerted from the member
        # view this morning is on it, with the due date of her alert and the alert counted.
        listing = self.key_until(MAIN_WINDOW, ["F6"], r"^Members With Past Dues")
        time.sleep(1)
        d.key(listing, "Return")
        code = self.alerted["IDNo"]
        row = self.wait_until(
            lambda: self.query(self.report_database(), "SELECT member, duedate, credits, payment FROM duedates "
                               "WHERE substr(member, -6) = ?", (code,)),
            "member %s on the past-due list" % code)[0]
        logged = self.query("KORBSMS.mdb", "SELECT duedate, amount FROM members WHERE IDNo = ?", (code,))[-1]
        self.log("past-due list row %s; SMS log %s" % (row, logged))
        self.expect(str(row["duedate"])[:10] == str(logged["duedate"])[:10] and row["payment"] >= 1
                    and abs(row["credits"] - logged["amount"]) < 0.005,
                    "the past-due list has %s for the member alerted with %s" % (row, logged))
        time.sleep(1)
        self.shot("past-due-list")
        self.close(listing)

    def step_library(self):
        """A new area in the library setup (F9): Insert on the area tab, the code, town and province, saved."""
        d = self.driver
        setup = self.key_until(MAIN_WINDOW, ["F9"], r"^System Data Library Setup")
        time.sleep(1)
        self.shot("library-setup")
        # The screen opens with the focus off the area grid, where Insert works: Alt-N and Alt-A (to "Item
        # Names" and back to "Area Codes") put it there.
        d.key(setup, "alt+n", "alt+a")
        editor = self.press_until(setup, ["Insert"], r"^AREA CODES EDITOR", timeout=15)
        time.sleep(0.5)
        code, town, province = NEW_AREA
        d.type(editor, code)
        d.key(editor, "Tab")
        d.type(editor, town)
        d.key(editor, "Tab")
        d.type(editor, province)
        self.shot("library-area-entry")
        d.key(editor, "alt+s")
        d.wait_gone_window(editor)
        library = os.path.join(self.server, "Holvard", "KORBLIB.mdb")
        area = self.wait_until(lambda: self.query(library, "SELECT codes, description AS town, description2 AS "
                                                  "province FROM AREA WHERE codes = ?", (code,)),
                               "the new area in the library")[0]
        self.expect(area["town"] == town and area["province"] == province,
                    "the area was stored as %s" % area)
        time.sleep(0.5)
        self.shot("library-area-added")
        self.close(setup)

    def step_expenses(self):
        """The day's outflows in the expenses and deposits screen (F10): ADD (F2), bank or expense, amount,
        SAVE (F2); then the month's cash management report (F5) to the preview."""
        d = self.driver
        screen = self.key_until(MAIN_WINDOW, ["F10"], r"^Expenses and Deposits - Today is")
        time.sleep(1)
        today = time.strftime("%Y-%m-%d")
        for number, (bank, amount) in enumerate(OUTFLOWS, start=1):
            d.key(screen, "F2")
            time.sleep(0.5)
            d.type(screen, bank)
            d.key(screen, "Return")
            d.key(screen, "ctrl+a")
            d.type(screen, amount)
            if number == len(OUTFLOWS):
                self.shot("expense-entry")
            d.key(screen, "F2")
            self.wait_rows("KORB.mdb", "SELECT * FROM DEPOSITS WHERE bank = ?", (bank,),
                           what="the outflow %s" % bank)
        stored = self.query("KORB.mdb", "SELECT dates, bank, amamount, pmamount FROM DEPOSITS ORDER BY rowid")
        self.expect([(r["bank"], r["amamount"], r["pmamount"]) for r in stored[-len(OUTFLOWS):]]
                    == [(b, float(a), None) for b, a in OUTFLOWS]
                    and all(str(r["dates"]).startswith(today) for r in stored[-len(OUTFLOWS):]),
                    "the outflows were stored as %s" % stored)
        self.shot("expenses")
        preview = self.press_until(screen, ["F5"], PREVIEW, timeout=30, every=6.0)
        time.sleep(1)
        self.shot("cash-management-preview")
        manage = self.query(self.report_database(), "SELECT * FROM manage")
        am = [r for r in manage if str(r["dates"]).startswith(today) and r["amamount"]]
        banks = ", ".join(sorted(b for b, _ in OUTFLOWS))
        self.expect(len(am) == 1 and abs(am[0]["amamount"] - sum(float(a) for _, a in OUTFLOWS)) < 0.005
                    and am[0]["ambank"] == banks,
                    "the cash management's AM row of today is %s" % am)
        receipt = self.query("KORB.mdb", "SELECT amount, surcharge FROM OFR WHERE orno = ?",
                             (self.receipt_number,))[0]
        cash = [r for r in manage if str(r["dates"]).startswith(today) and r["cash"]]
        self.expect(cash and cash[0]["cash"] >= receipt["amount"] + (receipt["surcharge"] or 0) - 0.005,
                    "the day's collections %s lack the P.R. %s" % (cash, receipt))
        self.close(preview)
        self.close(screen)

    def error_log(self):
        path = os.path.join(self.root, "errorlog.txt")
        return open(path, encoding="utf-8", errors="replace").read() if os.path.exists(path) else "(no errorlog.txt)"

    def past_due_member(self):
        """A demo member with a past due and an 11-digit SMS number."""
        members = self.query("KORB.mdb", "SELECT IDNo, lastname, telno FROM MEMBERS WHERE length(telno) = 11 "
                             "AND IDNo IN (SELECT NameCode FROM TRA WHERE tratype = 'OTC') ORDER BY IDNo")
        for member in members:
            account = json.loads(self.dravctl("--json", "account", member["IDNo"], user="SUPERVISOR").stdout)
            if account["pastDueBalance"] > 0:
                self.log("past-due member %s" % member)
                return member
        raise StepFailure("no demo member has a past due and an SMS number")

    def step_chat(self):
        """A chat message is posted: it goes to the company's FTP server as the branch's hand-over file."""
        main = self.driver.wait_window(MAIN_WINDOW)
        self.driver.click(main, *CHAT_BOX)
        self.driver.type(main, CHAT_TEXT)
        self.driver.key(main, "Return")
        # At a branch the message goes to the company as a file; the pane says it was sent as an offline
        # message.
        box = self.driver.wait_window(BOX)
        self.shot("chat-sent-offline")
        self.driver.key(box, "Return")
        self.driver.wait_gone_window(box)
        folder = self.ftp.path("DRAVENLIB/Chatter")
        files = [f for f in os.listdir(folder) if f.endswith(".json")]
        self.expect(len(files) == 1, "DRAVENLIB/Chatter holds %s" % files)
        with open(os.path.join(folder, files[0]), encoding="utf-8") as handle:
            message = json.load(handle)
        self.expect(message["messagez"].startswith(CHAT_TEXT) and message["userz"] == self.user,
                    "the message file holds %s" % message)

        # The company stores the branches' messages and publishes its chat database with the library texts;
        # the branch's chat agent fetches it, and the pane shows the message at its next poll.
        company = os.path.join(self.work, "company")
        os.makedirs(os.path.join(company, "Holvard"))
        shutil.copy2(os.path.join(self.root, "Systems", "temp", "chatter.mdb"),
                     os.path.join(company, "Holvard", "chatter.mdb"))
        library = self.ftp.path("DRAVENLIB")
        self.dravctl("--server", company, "chat", "collect", "--from", folder, "--publish", library)
        for name in ("adtext.txt", "misvismorvane.txt", "textmorvane.txt"):
            source = os.path.join(self.server, "Holvard", name)
            if os.path.exists(source):
                shutil.copy2(source, os.path.join(library, name))
        agent = subprocess.run([os.path.join(self.root, "MorvChatFTP"), "1"], env=self.env(), cwd=self.work,
                               capture_output=True, text=True, timeout=120)
        self.log("MorvChatFTP -> %d %s %s" % (agent.returncode, agent.stdout, agent.stderr))
        self.expect(agent.returncode == 0, "MorvChatFTP ended with %d: %s" % (agent.returncode, self.error_log()))
        rows = self.query(os.path.join(self.server, "Holvard", "chatter.mdb"),
                          "SELECT * FROM CHATZ WHERE messagez LIKE ?", (CHAT_TEXT + "%",))
        self.expect(len(rows) == 1 and rows[0]["userz"] == self.user,
                    "the branch's chat database holds %s" % rows)
        time.sleep(12)                         # the pane polls every 10 s while it is shown
        self.shot("chat-shown")

    def step_quit_and_upload(self):
        """The program quits back to the launcher, the upload agent sends the day, and dravctl check says
        all is well."""
        box = self.quit_question()
        self.driver.key(box, "Return")              # "I want to Quit this program."
        self.driver.wait_gone(MAIN_WINDOW, timeout=30)
        self.main_window = None
        launcher = self.wait_launcher()
        time.sleep(1)
        self.shot("back-at-the-launcher")
        program = self.window_program(launcher)
        self.expect(program == "DravMenuServer",
                    "the main program quit back to %r, not to the server's launcher" % program)
        agent = subprocess.run([os.path.join(self.root, "MorvaneFTP"), BRANCH], env=self.env(), cwd=self.work,
                               capture_output=True, text=True, timeout=120)
        self.log("MorvaneFTP -> %d %s %s" % (agent.returncode, agent.stdout, agent.stderr))
        self.expect(agent.returncode == 0, "MorvaneFTP ended with %d: %s" % (agent.returncode, self.error_log()))
        sent = self.ftp.path("DRAVENLE/%s/%s/KORB.MDB" % (BRANCH, time.strftime("%Y")))
        self.expect(os.path.exists(sent), "KORB.mdb did not reach the FTP server")
        self.expect(self.query(sent, "SELECT IDNo FROM MEMBERS WHERE IDNo = ?", (self.member_code,))
                    and self.query(sent, "SELECT TRANo FROM TRA WHERE TRANo = ?", (self.tra_number,))
                    and self.query(sent, "SELECT orno FROM OFR WHERE orno = ?", (self.receipt_number,)),
                    "the sent KORB.mdb lacks the day's member, T.R.A. or P.R.")
        for name in ("KORBSMS.MDB", "KORBTMP.MDB"):
            self.expect(os.path.exists(self.ftp.path("DRAVENLE/%s/%s/%s" % (BRANCH, time.strftime("%Y"), name))),
                        "%s did not reach the FTP server" % name)
        check = self.dravctl("check")
        self.expect("All is well." in check.stdout, "dravctl check says: %s" % check.stdout)
        self.shot("day-sent")
        self.driver.key(launcher, "Escape")
        time.sleep(0.5)
        if self.driver.windows(LAUNCHER_WINDOW):
            self.driver.key(launcher, "Escape")
        self.driver.wait_gone(LAUNCHER_WINDOW)

    # ---- the run --------------------------------------------------------------------------------------------

    def steps(self):
        """The day in order: (number, title, function or None while its screens are not built yet)."""
        return [
            ("1", "launcher starts in the server role and starts the main program", self.step_launcher),
            ("2", "encoder: member with upline, T.R.A. with three lines and a return, D.R.", self.step_encoder),
            ("3", "cashier: switch user, payment, P.R. reprint, SMS alert", self.step_cashier),
            ("3b", "cashier edits the P.R. (the P.R. editor)", self.step_receipt_edit),
            ("4", "supervisor: reports, T.R.A. summary, inventory trace to PDF, past-due list",
             self.step_reports),
            ("5a", "chat message posted", self.step_chat),
            ("5b", "library entry added (library setup)", self.step_library),
            ("5c", "expenses entered, cash management report (deposits and expenses)", self.step_expenses),
            ("6", "quit to the launcher, upload agent to FTP, dravctl check", self.step_quit_and_upload),
        ]

    def run(self):
        failed = False
        try:
            self.prepare()
        except Exception as error:  # noqa: BLE001 - any fault of the set-up ends the run
            self.results.append(("0", "set-up", "FAILED", 0.0, str(error)))
            traceback.print_exc(file=self.log_file)
            failed = True
        for number, title, function in self.steps():
            if function is None:
                self.results.append((number, title, "not yet available", 0.0, ""))
                continue
            if failed:
                self.results.append((number, title, "not run", 0.0, ""))
                continue
            began = time.monotonic()
            self.log("step %s: %s" % (number, title))
            try:
                function()
                self.shot("step-%s-done" % number)
                self.results.append((number, title, "passed", time.monotonic() - began, ""))
            except Exception as error:  # noqa: BLE001 - a failed step names itself and stops the day
                shot = self.shot("step-%s-FAILED" % number)
                traceback.print_exc(file=self.log_file)
                detail = "%s: %s (screenshot %s)" % (type(error).__name__, error, os.path.basename(shot))
                self.results.append((number, title, "FAILED", time.monotonic() - began, detail))
                failed = True
        return not failed

    def report(self, elapsed):
        lines = ["Acceptance day (%.0f s); artefacts in %s" % (elapsed, self.artefacts)]
        for number, title, status, seconds, detail in self.results:
            lines.append("  %-3s %-18s %6.1f s  %s" % (number, status, seconds, title))
            if detail:
                lines.append("        %s" % detail)
        text = "\n".join(lines)
        print(text)
        with open(os.path.join(self.artefacts, "summary.txt"), "w") as summary:
            summary.write(text + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="the build's installation tree (build/root)")
    parser.add_argument("--artefacts", required=True, help="folder for screenshots and logs")
    parser.add_argument("--keep", action="store_true", help="keep the run's temporary folder")
    options = parser.parse_args()
    missing = tools_missing()
    if missing:
        print("skipped: %s not installed (scripts/install-deps.sh installs them)" % ", ".join(missing))
        return SKIP
    try:
        import pyftpdlib  # noqa: F401
    except ImportError:
        print("skipped: python3-pyftpdlib is not installed")
        return SKIP
    day = Day(options.root, options.artefacts, options.keep)
    began = time.monotonic()

    # The whole day is bounded too, and a stop from outside (ctest's time-out, Ctrl-C) still ends every
    # process of the run: both end the step at hand as a failure.
    def stop(signum, frame):
        raise StepFailure("stopped by %s" % ("the day's time limit" if signum == signal.SIGALRM
                                             else signal.Signals(signum).name))

    for signum in (signal.SIGALRM, signal.SIGTERM, signal.SIGINT):
        signal.signal(signum, stop)
    signal.alarm(DAY_LIMIT_SECONDS)
    try:
        ok = day.run()
    finally:
        signal.alarm(0)
        for signum in (signal.SIGTERM, signal.SIGINT):
            signal.signal(signum, signal.SIG_IGN)
        day.cleanup()
    day.report(time.monotonic() - began)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
