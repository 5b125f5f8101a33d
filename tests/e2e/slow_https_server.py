#!/usr/bin/env python3
"""A loopback HTTPS server that answers every GET after a delay, like a slow network.

Usage: slow_https_server.py PORT CERT KEY ROOT DELAY_SECONDS
Serves the files under ROOT on 127.0.0.1:PORT over TLS with CERT and KEY.
"""
import functools
import http.server
import ssl
import sys
import time


class SlowHandler(http.server.SimpleHTTPRequestHandler):
    delay = 0.0

    def do_GET(self):
        time.sleep(self.delay)
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    port, cert, key, root, delay = sys.argv[1:6]
    SlowHandler.delay = float(delay)
    handler = functools.partial(SlowHandler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", int(port)), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
