#!/usr/bin/python3
"""A loopback stand-in for the SMS gateway, for the tests only.

Listens on 127.0.0.1 on a free port and prints the port on its first line of output. Each POST takes the
next answer of the script file (a JSON list; the last answer repeats once the list is used up) and is recorded
as one JSON line in the log file: the path, the content type, the raw body (latin-1) and its decoded fields.
An answer is an object: "body" (text), "status" (default 200), "delay" (seconds before answering),
"location" (a redirect target header), "fault": "reset" (the connection is reset instead of answered) or
"garbage" (bytes that are no HTTP answer, then the connection closes).
"""
import json
import socket
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

script_path, log_path = sys.argv[1], sys.argv[2]
lock = threading.Lock()
served = [0]


def next_answer():
    with lock:
        try:
            with open(script_path, encoding="utf-8") as f:
                script = json.load(f)
        except (OSError, ValueError):
            script = []
        index = served[0]
        served[0] += 1
    if not script:
        return {"body": "0"}
    return script[min(index, len(script) - 1)]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # The headers and the body go out in two writes: without this each answer waits for the client's
    # delayed acknowledgement.
    disable_nagle_algorithm = True

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        raw = self.rfile.read(length)
        answer = next_answer()
        fields = urllib.parse.parse_qs(raw.decode("latin-1"), keep_blank_values=True, encoding="utf-8")
        record = {
            "path": self.path,
            "content_type": self.headers.get("Content-Type", ""),
            "raw": raw.decode("latin-1"),
            "fields": {k: v for k, v in fields.items()},
        }
        with lock:
            with open(log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(record) + "\n")
        delay = float(answer.get("delay", 0))
        if delay:
            time.sleep(delay)
        fault = answer.get("fault", "")
        if fault:
            try:
                if fault == "garbage":
                    self.wfile.write(b"\x00\xff\xfeNOT HTTP\r\n\x1b[2J" + bytes(range(256)))
                    self.wfile.flush()
                else:
                    # SO_LINGER with a zero time-out: closing sends a reset, not an orderly end.
                    self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            except OSError:
                pass
            self.close_connection = True
            self.connection.close()
            return
        body = answer.get("body", "").encode("utf-8")
        try:
            self.send_response(int(answer.get("status", 200)))
            if "location" in answer:
                self.send_header("Location", answer["location"])
            self.send_header("Content-Type", answer.get("content_type", "text/html"))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except OSError:
            pass

    def log_message(self, *args):
        pass


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
