"""A loopback HTTP proxy in front of the reference service that plays one fault on the requests a
test picks, and passes every other request through unchanged, one request per connection."""

import os
import socket
import socketserver
import threading
import time

HUGE_BODY_BYTES = 50 * 1024 * 1024


def read_request(connection):
    """The raw bytes of one request (head and a body of Content-Length), its method and its path;
    None when the peer went away first."""
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = connection.recv(65536)
        if not chunk:
            return None
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    method, target = lines[0].split(b" ")[:2]
    length = 0
    for line in lines[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = connection.recv(65536)
        if not chunk:
            return None
        body += chunk
    return head + b"\r\n\r\n" + body, method.decode(), target.decode().split("?")[0]


def answer(status, reason, body, content_type=b"application/json"):
    return (b"HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
            % (status, reason, content_type, len(body))) + body


class Fault:
    """What the proxy does to a picked request instead of passing it through."""

    def __init__(self, kind, **options):
        self.kind = kind
        self.options = options

    def play(self, client, request, forward):
        kind = self.kind
        if kind == "delay":
            time.sleep(self.options["seconds"])
            client.sendall(forward(request))
        elif kind == "silent":
            # Takes the request and never answers, until the client gives up.
            while client.recv(65536):
                pass
        elif kind == "reset_mid_body":
            whole = forward(request)
            head, _, body = whole.partition(b"\r\n\r\n")
            client.sendall(head + b"\r\n\r\n" + body[:len(body) // 2])
            time.sleep(0.2)
            # An abortive close: the peer sees a reset, not a clean end.
            client.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\x01\x00\x00\x00\x00\x00\x00\x00")
        elif kind == "status":
            client.sendall(answer(self.options["status"], b"Internal Server Error", b"{}"))
        elif kind == "garbage":
            client.sendall(answer(200, b"OK", os.urandom(4096)))
        elif kind == "huge":
            client.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: %d\r\n"
                           b"Connection: close\r\n\r\n[" % HUGE_BODY_BYTES)
            chunk = b'{"id":"x","name":"' + b"a" * 65000 + b'"},'
            sent = 1
            try:
                while sent < HUGE_BODY_BYTES:
                    piece = chunk[:HUGE_BODY_BYTES - sent]
                    client.sendall(piece)
                    sent += len(piece)
            except OSError:
                pass  # the client refused the rest, as it should
        else:
            raise ValueError(kind)


class FaultProxy:
    """Listens on a free loopback port; `fault` plays on requests whose method and path match
    `method` and `path`, until `fault` is set to None."""

    def __init__(self, upstream_url):
        host, port = upstream_url.split("//")[1].split(":")
        self.upstream = (host, int(port))
        self.fault = None
        self.method = None
        self.path = None
        self.faults_played = 0
        proxy = self

        class Handler(socketserver.BaseRequestHandler):
            def handle(self):
                proxy._handle(self.request)

        socketserver.ThreadingTCPServer.daemon_threads = True
        socketserver.ThreadingTCPServer.allow_reuse_address = True
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def play(self, fault, method, path):
        self.fault, self.method, self.path = fault, method, path

    def _forward(self, request):
        with socket.create_connection(self.upstream, timeout=30) as upstream:
            upstream.sendall(request.replace(b"Connection: keep-alive", b"Connection: close", 1))
            upstream.shutdown(socket.SHUT_WR)
            response = b""
            while True:
                chunk = upstream.recv(65536)
                if not chunk:
                    return response
                response += chunk

    def _handle(self, client):
        try:
            read = read_request(client)
            if read is None:
                return
            request, method, path = read
            fault = self.fault
            if fault is not None and method == self.method and path == self.path:
                self.faults_played += 1
                fault.play(client, request, self._forward)
            else:
                client.sendall(self._forward(request))
        except OSError:
            pass

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
