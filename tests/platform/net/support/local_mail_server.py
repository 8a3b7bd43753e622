"""A local SMTP server (and a small HTTP server) for the mail tests.

Usage: local_mail_server.py OUTDIR USER PASSWORD

Every message that arrives is decoded with Python's own e-mail package and laid into
OUTDIR/msg-NNNN/ as plain files: envelope_from, envelope_to (one address a line), authenticated
(the login name, when the client logged in), from, to, cc, subject, body, raw.eml and
att-N.name / att-N.data for each attachment. The folder appears whole (it is renamed into place).
A recipient whose address starts with "nobody@" is refused with 550; one that starts with
"flaky@" is refused with 451 twice and taken the third time; a message to an address that starts
with "lost@" is taken (and laid down) but the connection is dropped before the server answers its
data; one to "rejected@" is refused after its data with 554; a login other than USER/PASSWORD is refused with 535. A second SMTP server takes messages of
at most 1 MiB (it announces SIZE 1048576 and refuses larger ones with 552). The HTTP server answers /text, /gbk, /missing, /slow and
/redirect. Both servers listen on ports the kernel gives them when they bind; once all listen,
OUTDIR/ready holds "SMTP_PORT HTTP_PORT SMALL_SMTP_PORT". The program ends when its parent ends.
"""
import asyncio
import http.server
import os
import sys
import threading
import time
from email import policy
from email.parser import BytesParser

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

out_dir, user, password = sys.argv[1], sys.argv[2], sys.argv[3]


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword)
          and auth_data.login.decode() == user and auth_data.password.decode() == password)
    return AuthResult(success=ok, handled=False, auth_data=auth_data)


def write(folder, name, text):
    mode = "wb" if isinstance(text, bytes) else "w"
    with open(os.path.join(folder, name), mode, **({} if mode == "wb" else {"encoding": "utf-8"})) as f:
        f.write(text)


class Saver:
    def __init__(self):
        self.count = 0
        self.flaky = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("nobody@"):
            return "550 5.1.1 No such user"
        if address.startswith("flaky@"):
            self.flaky += 1
            if self.flaky % 3 != 0:
                return "451 4.3.0 Try again later"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if any(address.startswith("rejected@") for address in envelope.rcpt_tos):
            return "554 5.7.1 Message refused by local policy"
        self.count += 1
        final = os.path.join(out_dir, "msg-%04d" % self.count)
        folder = final + ".part"
        os.makedirs(folder)
        raw = envelope.original_content
        msg = BytesParser(policy=policy.default).parsebytes(raw)
        write(folder, "raw.eml", raw)
        write(folder, "envelope_from", envelope.mail_from)
        write(folder, "envelope_to", "\n".join(envelope.rcpt_tos))
        if session.authenticated:
            write(folder, "authenticated", session.auth_data.login.decode()
                  if isinstance(session.auth_data, LoginPassword) else "yes")
        for header in ("from", "to", "cc", "subject", "date", "message-id"):
            write(folder, header, str(msg[header]) if msg[header] is not None else "")
        body = msg.get_body(preferencelist=("plain",))
        write(folder, "body", body.get_content() if body is not None else "")
        for i, part in enumerate(msg.iter_attachments(), start=1):
            write(folder, "att-%d.name" % i, part.get_filename() or "")
            write(folder, "att-%d.data" % i, part.get_payload(decode=True))
        os.rename(folder, final)
        if any(address.startswith("lost@") for address in envelope.rcpt_tos):
            server.transport.abort()
        return "250 Message accepted for delivery"


class Pages(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="text/plain; charset=utf-8", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/text":
            self.answer(200, "版本 2.5.1".encode("utf-8"))
        elif self.path == "/gbk":
            self.answer(200, "版本 2.5.1".encode("gbk"), "text/plain; charset=GBK")
        elif self.path == "/redirect":
            self.answer(302, b"", extra=[("Location", "/text")])
        elif self.path == "/slow":
            time.sleep(3)
            self.answer(200, b"late")
        else:
            self.answer(404, "没有".encode("utf-8"))


def watch_parent(parent):
    while os.getppid() == parent:
        time.sleep(0.2)
    os._exit(0)


loop = asyncio.new_event_loop()
saver = Saver()
smtp = loop.run_until_complete(loop.create_server(
    lambda: SMTP(saver, loop=loop, authenticator=authenticate, auth_require_tls=False, auth_required=False,
                 enable_SMTPUTF8=True),
    host="127.0.0.1", port=0))
smtp_port = smtp.sockets[0].getsockname()[1]
small = loop.run_until_complete(loop.create_server(
    lambda: SMTP(saver, loop=loop, authenticator=authenticate, auth_require_tls=False, auth_required=False,
                 enable_SMTPUTF8=True, data_size_limit=1024 * 1024),
    host="127.0.0.1", port=0))
threading.Thread(target=loop.run_forever, daemon=True).start()
web = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Pages)
threading.Thread(target=web.serve_forever, daemon=True).start()
write(out_dir, "ready.part", "%d %d %d" % (smtp_port, web.server_address[1], small.sockets[0].getsockname()[1]))
os.rename(os.path.join(out_dir, "ready.part"), os.path.join(out_dir, "ready"))
watch_parent(os.getppid())
