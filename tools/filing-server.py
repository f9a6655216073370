#!/usr/bin/env python3
"""Reference filing server for trying and testing electronic filing.

It speaks the filing exchange and opens the uploaded archive with Python's own zipfile module, independently
of the program's archive code:

  GET  /VerifyFilerid?Filerid=F   -> status=ok when F is in the accounts file
  POST /PutFile?Filerid=F         -> body is the archive; status=ok and Receipt=N when it opens with the
                                     account's password and holds one PDF and one INI naming F

The accounts file is JSON: {"123-4567": {"user": "treasurer", "password": "secret"}, ...}.
With --port 0 a free port is chosen; the first line on standard output is "PORT <number>".
"""

import argparse
import base64
import configparser
import hashlib
import io
import json
import ssl
import sys
import threading
import zipfile
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def archive_password(user, password):
    return hashlib.md5((user + password).encode("utf-8")).hexdigest().upper()


class FilingServer(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, accounts, basic_auth, store, receipt):
        super().__init__(address, FilingHandler)
        self.accounts = accounts
        self.basic_auth = basic_auth
        self.store = store
        self.receipt = receipt
        self.lock = threading.Lock()

    def next_receipt(self):
        with self.lock:
            self.receipt += 1
            return self.receipt


def check_archive(body, filer_id, account):
    """Returns None when the archive is sound, else the fault's text."""
    try:
        archive = zipfile.ZipFile(io.BytesIO(body))
    except zipfile.BadZipFile:
        return "not a zip archive"
    names = archive.namelist()
    pdfs = [n for n in names if n.lower().endswith(".pdf")]
    inis = [n for n in names if n.lower().endswith(".ini")]
    if len(names) != 2 or len(pdfs) != 1 or len(inis) != 1:
        return "archive must hold one PDF and one INI"
    for info in archive.infolist():
        if not info.flag_bits & 0x1:
            return "archive is not password protected"
    archive.setpassword(archive_password(account["user"], account["password"]).encode("ascii"))
    try:
        pdf = archive.read(pdfs[0])
        ini = archive.read(inis[0]).decode("utf-8", "replace")
    except (RuntimeError, zipfile.BadZipFile, zlib.error):
        return "bad credentials"
    if not pdf.startswith(b"%PDF"):
        return "report is not a PDF"
    manifest = configparser.ConfigParser(interpolation=None)
    try:
        manifest.read_string(ini)
        named = manifest.get("Committee", "FilerID").strip()
    except (configparser.Error, KeyError):
        return "manifest has no FilerID"
    if named != filer_id:
        return "manifest FilerID does not match"
    return None


class FilingHandler(BaseHTTPRequestHandler):
    server_version = "FilingServer/1"

    def log_message(self, format, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), format % args))

    def answer(self, lines, code=200):
        body = "".join(line + "\r\n" for line in lines).encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Set-Cookie", "filing=1; Path=/")
        self.end_headers()
        self.wfile.write(body)

    def authorized(self, account):
        if not self.server.basic_auth:
            return True
        expected = "Basic " + base64.b64encode(
            (account["user"] + ":" + account["password"]).encode("utf-8")).decode("ascii")
        if self.headers.get("Authorization") == expected:
            return True
        body = b"authentication required\r\n"
        self.send_response(401)
        self.send_header("WWW-Authenticate", 'Basic realm="filing"')
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        return False

    def request_parts(self):
        parts = urlsplit(self.path)
        query = parse_qs(parts.query)
        return parts.path, query.get("Filerid", [""])[0], query.get("DebugMode", [""])[0] == "T"

    def do_GET(self):
        path, filer_id, _ = self.request_parts()
        if path != "/VerifyFilerid":
            self.answer(["status=unknown request"], 404)
            return
        account = self.server.accounts.get(filer_id)
        if account is None:
            self.answer(["status=unknown filer id"])
            return
        if self.authorized(account):
            self.answer(["status=ok"])

    def do_POST(self):
        path, filer_id, debug = self.request_parts()
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if path != "/PutFile":
            self.answer(["status=unknown request"], 404)
            return
        account = self.server.accounts.get(filer_id)
        if account is None:
            self.answer(["status=unknown filer id"])
            return
        if not self.authorized(account):
            return
        fault = check_archive(body, filer_id, account)
        if fault:
            self.answer(["status=" + fault])
            return
        receipt = self.server.next_receipt()
        if self.server.store:
            with open("%s/%s_%d.zip" % (self.server.store, filer_id, receipt), "wb") as out:
                out.write(body)
        lines = ["status=ok", "Receipt=%d" % receipt]
        if debug:
            lines.append("DebugMode=T")
        self.answer(lines)


def main():
    parser = argparse.ArgumentParser(description="Reference filing server.")
    parser.add_argument("--accounts", required=True, help="JSON file of filer IDs with user and password")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--basic-auth", action="store_true", help="ask for the account's user and password")
    parser.add_argument("--store", help="folder that keeps every accepted archive")
    parser.add_argument("--first-receipt", type=int, default=100000)
    parser.add_argument("--tls-cert", help="serve https with this certificate (PEM)")
    parser.add_argument("--tls-key", help="the certificate's private key (PEM)")
    args = parser.parse_args()
    with open(args.accounts, encoding="utf-8") as source:
        accounts = {key.strip(): value for key, value in json.load(source).items()}
    server = FilingServer((args.host, args.port), accounts, args.basic_auth, args.store, args.first_receipt - 1)
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
