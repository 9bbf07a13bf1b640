#!/usr/bin/env python3
"""A loopback HTTP(S) server for the tests of the plug-in's network clients.

Listens on 127.0.0.1 on four ephemeral ports: plain HTTP, HTTPS with a certificate from
a test CA (the tests trust that CA), HTTPS with a self-signed certificate the client
must refuse, a second plain HTTP port ("other", a host a redirect must not reach), and a
port whose connections never complete ("blackhole": a listener that accepts nothing and
whose queue is full, so the kernel drops every further SYN). Every request is recorded
before it is answered. What a request gets is
chosen by the first segment(s) of its path:

  /files/<name>            the file <name> from the document folder (404 when missing)
  /status/<code>/...       that status with a short body
  /empty/...               200 with an empty body
  /size/<n>/...            200 with n bytes (b"0123456789" repeated)
  /redirect/<code>/<rest>  that status with Location: /<rest> (the query kept)
  /redirect-to/<listener>/<code>/<rest>
                           the same with an absolute Location on that listener's port
  /drip/<n>/...            200 with Content-Length n, then one byte every 1.5 s
  /slowhead/...            a status line, then one byte of a header line every 1.5 s,
                           the headers never ending (for two minutes)
  /huge/<n>/...            200 with Content-Length n, then bytes until n or the client leaves
  /chunked/<n>/...         200 with a chunked body of n bytes and no Content-Length
  /hang/...                the request is read, then never answered
  /cut/<name>              the headers of the whole file <name>, half of its bytes, then the
                           connection is closed
  anything else            200 "ok" (a POST sink)

Usage: http_test_server.py <state folder>. The folder gets:
  docroot/        files served under /files/
  ca.pem          the test CA's certificate
  requests.log    one record per request:
                    REQUEST <listener> <method> <path>
                    H <name>: <value>        (each header line, in order)
                    B <body as hex>
                    END
                  (paths and headers as the raw bytes that came)
  ready           written last: "http <port>\nhttps <port>\nstranger <port>\nother <port>\n"
"""
import http.server
import os
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time

STATE = os.path.abspath(sys.argv[1])
DOCROOT = os.path.join(STATE, "docroot")
LOG = os.path.join(STATE, "requests.log")
log_lock = threading.Lock()
stopping = threading.Event()
PORTS = {}
DRIP_SECONDS = 1.5
PATTERN = b"0123456789"


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates():
    # Wine's SSL policy matches the host only against DNS names of the certificate, so
    # the loopback address is written as a DNS name too.
    d = os.path.join(STATE, "certs")
    os.makedirs(d, exist_ok=True)
    p = lambda n: os.path.join(d, n)
    ext = p("server.ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\nsubjectAltName=IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost\n")
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", p("ca.key"), "-out", p("ca.pem"),
            "-days", "2", "-subj", "/CN=Korven Test Root CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-keyout", p("server.key"), "-out", p("server.csr"),
            "-subj", "/CN=127.0.0.1")
    openssl("x509", "-req", "-in", p("server.csr"), "-CA", p("ca.pem"), "-CAkey", p("ca.key"),
            "-CAcreateserial", "-out", p("server.pem"), "-days", "2", "-extfile", ext)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", p("stranger.key"), "-out",
            p("stranger.pem"), "-days", "2", "-subj", "/CN=127.0.0.1",
            "-addext", "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1,DNS:localhost")
    with open(p("ca.pem")) as src, open(os.path.join(STATE, "ca.pem"), "w") as dst:
        dst.write(src.read())
    return p


def record(listener, handler, body):
    # http.server reads the request line and headers as ISO 8859-1: encoding them back
    # gives the bytes the client sent.
    lines = ["REQUEST %s %s %s" % (listener, handler.command, handler.path)]
    for name, value in handler.headers.items():
        lines.append("H %s: %s" % (name, value))
    lines.append("B " + body.hex())
    lines.append("END")
    with log_lock:
        with open(LOG, "ab") as f:
            f.write(("\n".join(lines) + "\n").encode("latin-1"))
            f.flush()


def pattern(offset, size):
    start = offset % len(PATTERN)
    return (PATTERN * ((start + size) // len(PATTERN) + 1))[start:start + size]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    listener = "http"

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        record(self.listener, self, body)
        path, _, query = self.path.partition("?")
        parts = path.lstrip("/").split("/")
        kind = parts[0]
        if kind == "files":
            name = os.path.normpath("/".join(parts[1:])).lstrip("/")
            full = os.path.join(DOCROOT, name)
            if name.startswith("..") or not os.path.isfile(full):
                return self.reply(404, b"missing")
            with open(full, "rb") as f:
                return self.reply(200, f.read())
        if kind == "status" and len(parts) > 1:
            return self.reply(int(parts[1]), b"status body")
        if kind == "empty":
            return self.reply(200, b"")
        if kind == "size" and len(parts) > 1:
            return self.reply(200, pattern(0, int(parts[1])))
        if kind == "redirect" and len(parts) > 2:
            target = "/" + "/".join(parts[2:]) + ("?" + query if query else "")
            return self.reply(int(parts[1]), b"", [("Location", target)])
        if kind == "redirect-to" and len(parts) > 3:
            target = "http://127.0.0.1:%d/%s" % (PORTS[parts[1]], "/".join(parts[3:]))
            return self.reply(int(parts[2]), b"", [("Location", target + ("?" + query if query else ""))])
        if kind in ("drip", "slowhead", "huge", "chunked"):
            try:
                self.stream(kind, parts)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
                pass  # the client went away: that is what these routes wait for
            self.close_connection = True
            return
        if kind == "hang":
            self.close_connection = True
            stopping.wait(120)
            return
        if kind == "cut":
            full = os.path.join(DOCROOT, "/".join(parts[1:]))
            with open(full, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        return self.reply(200, b"ok")

    def stream(self, kind, parts):
        if kind == "slowhead":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nX-Slow: ")
            self.wfile.flush()
            for _ in range(int(120 / DRIP_SECONDS)):
                if stopping.wait(DRIP_SECONDS):
                    return
                self.wfile.write(b"s")
                self.wfile.flush()
            return
        n = int(parts[1]) if len(parts) > 1 else 0
        self.send_response(200)
        if kind == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(n))
        self.end_headers()
        self.wfile.flush()
        sent = 0
        while sent < n:
            if kind == "drip":
                if stopping.wait(DRIP_SECONDS):
                    return
                piece = pattern(sent, 1)
            else:
                piece = pattern(sent, min(65536, n - sent))
            if kind == "chunked":
                self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
            else:
                self.wfile.write(piece)
            self.wfile.flush()
            sent += len(piece)
        if kind == "chunked":
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()

    do_GET = do_POST = do_PUT = do_HEAD = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(listener, context=None):
    handler = type("Handler_" + listener, (Handler,), {"listener": listener})
    server = Server(("127.0.0.1", 0), handler)
    if context is not None:
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def blackhole():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    fillers = []
    for _ in range(3):
        c = socket.socket()
        c.setblocking(False)
        c.connect_ex(("127.0.0.1", port))
        fillers.append(c)
    return port, [listener] + fillers


def tls(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def main():
    os.makedirs(DOCROOT, exist_ok=True)
    open(LOG, "w").close()
    p = make_certificates()
    ports = [("http", serve("http")),
             ("https", serve("https", tls(p("server.pem"), p("server.key")))),
             ("stranger", serve("stranger", tls(p("stranger.pem"), p("stranger.key")))),
             ("other", serve("other"))]
    PORTS.update(ports)
    hole, _kept_open = blackhole()
    ports.append(("blackhole", hole))
    with open(os.path.join(STATE, "ready.tmp"), "w") as f:
        f.write("".join("%s %d\n" % kp for kp in ports))
    os.rename(os.path.join(STATE, "ready.tmp"), os.path.join(STATE, "ready"))
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        pass
    finally:
        stopping.set()


if __name__ == "__main__":
    main()
