#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 with the headers a threaded page needs.

usage: serve.py FOLDER PORT     (PORT 0 picks a free one; the address is printed either way)

Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy make the page cross-origin
isolated, which is what gives it SharedArrayBuffer and so threads; Cross-Origin-Resource-Policy
lets it load its own files under that policy.
"""
import functools
import http.server
import sys

HEADERS = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "Cache-Control": "no-cache",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        for name, value in HEADERS.items():
            self.send_header(name, value)
        super().end_headers()

    def log_message(self, fmt, *args):
        if "--quiet" not in sys.argv:
            sys.stderr.write("%s\n" % (fmt % args))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    root, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print("Serving %s at http://127.0.0.1:%d/" % (root, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
