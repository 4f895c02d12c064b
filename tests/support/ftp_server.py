# A local FTP server for the tests: one user with full rights on a home folder (--perm narrows
# them), listening on 127.0.0.1 only; --read-limit slows the uploads it receives (bytes per
# second); the hostile options, each off by default, make it fail the way dying, silent or picky
# servers do. With --port 0 the system picks a free port; the port listened on is printed as the
# first line.
import argparse
import fnmatch
import os
import socket

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, PassiveDTP, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--perm", default="elradfmwMT",
                        help="the user's rights in pyftpdlib's letters (no f: no rename)")
    parser.add_argument("--drop-at-stor", metavar="NAME",
                        help="drop the connection at the STOR of NAME, before any byte")
    parser.add_argument("--drop-mid-stor", metavar="NAME",
                        help="drop the connection once some bytes of NAME have arrived")
    parser.add_argument("--silent-stor", action="store_true", help="never answer a STOR")
    parser.add_argument("--silent-quit", action="store_true", help="never answer QUIT")
    parser.add_argument("--refuse-rnto-existing", action="store_true",
                        help="refuse to rename onto a file that exists")
    parser.add_argument("--fail-rnto-from", metavar="PATTERN",
                        help="fail (451, as for this time only) every rename of a file whose "
                             "name matches PATTERN")
    parser.add_argument("--echo-pass", action="store_true",
                        help="refuse every log-in, quoting the user and the password sent")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.home, perm=args.perm)

    class Handler(FTPHandler):
        drop_mid = False

        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            if args.silent_stor:
                return None
            if name == args.drop_at_stor:
                self.close()
                return None
            self.drop_mid = name == args.drop_mid_stor
            return super().ftp_STOR(file, mode)

        def ftp_PASS(self, line):
            if not args.echo_pass:
                return super().ftp_PASS(line)
            self.respond("530 Login refused: USER %s PASS %s" % (self.username, line))
            return None

        def ftp_QUIT(self, line):
            if not args.silent_quit:
                super().ftp_QUIT(line)

        def ftp_RNTO(self, path):
            source = os.path.basename(self._rnfr or "")
            if args.fail_rnto_from and fnmatch.fnmatchcase(source, args.fail_rnto_from):
                self._rnfr = None
                self.respond("451 Rename failed, try again later.")
                return None
            if args.refuse_rnto_existing and self._rnfr and os.path.exists(path):
                self._rnfr = None
                self.respond("550 File exists.")
                return None
            return super().ftp_RNTO(path)

    base = DTPHandler
    if args.read_limit > 0:
        class Throttled(ThrottledDTPHandler):
            read_limit = args.read_limit
        base = Throttled

        # A small receive buffer keeps the client's view of the transfer close to the server's
        # pace, as on a slow uplink; loopback buffers would take in megabytes at once.
        class NarrowPassive(PassiveDTP):
            def __init__(self, cmd_channel, extmode=False):
                super().__init__(cmd_channel, extmode)
                self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 32 * 1024)
        Handler.passive_dtp = NarrowPassive

    class Receiver(base):
        def handle_read(self):
            super().handle_read()
            channel = self.cmd_channel
            if channel is not None and channel.drop_mid and self.tot_bytes_received > 0:
                channel.close()

        # The server's loop calls this name, bound to the base's reader.
        handle_read_event = handle_read

    Handler.authorizer = authorizer
    Handler.dtp_handler = Receiver

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
