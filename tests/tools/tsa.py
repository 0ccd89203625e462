"""A time-stamp authority for tests: RFC 3161 over HTTP on 127.0.0.1, signing
with `openssl ts -reply` and the configuration in FOLDER/tsa.cnf. Prints its
port, then serves until it is ended.
    python3 tsa.py FOLDER"""
import http.server
import subprocess
import sys

folder = sys.argv[1]


class TimeStampAuthority(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers['Content-Length']))
        reply = subprocess.run(['openssl', 'ts', '-reply', '-config', 'tsa.cnf', '-queryfile', '/dev/stdin',
                                '-out', '/dev/stdout'], input=query, capture_output=True, cwd=folder).stdout
        self.send_response(200 if reply else 500)
        self.send_header('Content-Type', 'application/timestamp-reply')
        self.send_header('Content-Length', str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


server = http.server.HTTPServer(('127.0.0.1', 0), TimeStampAuthority)
print(server.server_address[1], flush=True)
server.serve_forever()
