#!/usr/bin/env python3
"""Test servers for the update check, on 127.0.0.1 and a free port.

usage: updateserver.py ftp FOLDER | http FOLDER | redirect URL | silent
Prints "PORT <n>" once it listens, then serves until killed.
"""
import http.server
import socket
import sys
import threading


def announce(port):
    print("PORT %d" % port, flush=True)


def serve_ftp(folder):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(folder)
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    announce(server.socket.getsockname()[1])
    server.serve_forever()


def serve_http(folder, redirect=None):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def do_GET(self):
            if redirect:
                self.send_response(302)
                self.send_header("Location", redirect)
                self.end_headers()
                return
            super().do_GET()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    announce(server.server_address[1])
    server.serve_forever()


def serve_silent():
    # Accepts connections and never says a word.
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    announce(listener.getsockname()[1])
    held = []
    while True:
        conn, _ = listener.accept()
        held.append(conn)


if __name__ == "__main__":
    mode = sys.argv[1]
    if mode == "ftp":
        serve_ftp(sys.argv[2])
    elif mode == "http":
        serve_http(sys.argv[2])
    elif mode == "redirect":
        serve_http(".", redirect=sys.argv[2])
    elif mode == "silent":
        serve_silent()
    else:
        sys.exit("unknown mode " + mode)
