"""The loopback servers of the acceptance day: the company's FTP server (pyftpdlib, as the agent tests use) and
the SMS gateway (a small HTTP server that records each request and answers the gateway's success code)."""

import http.server
import os
import secrets
import subprocess
import threading
import time
import urllib.parse

FTP_SCRIPT = r"""
import os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging
logging.basicConfig(level=logging.WARNING)
authorizer = DummyAuthorizer()
authorizer.add_user(os.environ["DRAV_FTP_USER"], os.environ["DRAV_FTP_PASSWORD"], sys.argv[1], perm="elradfmwMT")
handler = FTPHandler
handler.authorizer = authorizer
handler.permit_foreign_addresses = False
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
"""


class FtpServer:
    """A real FTP server on 127.0.0.1 on a port the system chooses, serving `root`."""

    def __init__(self, root, log_path):
        self.root = root
        self.user = "branchftp"
        self.password = secrets.token_hex(12)
        os.makedirs(root, exist_ok=True)
        env = dict(os.environ, DRAV_FTP_USER=self.user, DRAV_FTP_PASSWORD=self.password,
                   PYTHONDONTWRITEBYTECODE="1")
        self._log = open(log_path, "w")
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", FTP_SCRIPT, root], env=env,
                                        stdout=subprocess.PIPE, stderr=self._log, text=True)
        line = self.process.stdout.readline().strip()
        if not line.isdigit():
            self.stop()
            raise RuntimeError("the FTP server did not start (see %s)" % log_path)
        self.port = int(line)

    def path(self, remote):
        return os.path.join(self.root, remote)

    def make_folders(self, *remotes):
        for remote in remotes:
            os.makedirs(self.path(remote), exist_ok=True)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(5)
        self._log.close()


class SmsGateway:
    """The SMS gateway: every POST is kept (its path and form fields) and answered "0", the success code."""

    def __init__(self):
        self.requests = []
        self._lock = threading.Lock()
        gateway = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode("utf-8", "replace")
                fields = urllib.parse.parse_qs(body.lstrip("&"), keep_blank_values=True)
                with gateway._lock:
                    gateway.requests.append({"path": self.path, "fields": fields, "time": time.time()})
                answer = b"0"
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                self.send_header("Content-Length", str(len(answer)))
                self.end_headers()
                self.wfile.write(answer)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.url = "http://127.0.0.1:%d/sms" % self.port
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def received(self):
        with self._lock:
            return list(self.requests)

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
