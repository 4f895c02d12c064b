# A local FTP server for the tests: one user with full rights on a home folder (--perm narrows
# them), listening on 127.0.0.1 only; --read-limit slows the uploads it receives (bytes per
# second); the hostile options, each off by default, make it fail the way dying, silent, late,
# full or picky servers do, and the options of real servers' ways make it list, name and refuse as
# they do. With --port 0 the system picks a free port; the port listened on is printed as the first
# line. A rule "VERB:PATTERN[:N]" names a command and the base names of its
# argument (fnmatch's patterns, case counts), and with N only the N-th such command the server
# receives, whatever the connection.
import argparse
import fnmatch
import logging
import os
import socket
import struct
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, PassiveDTP, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

# ls -l's month names in French, which a client that reads English ones cannot read.
FRENCH_MONTHS = {"Jan": "janv.", "Feb": "f\u00e9vr.", "Mar": "mars", "Apr": "avr.", "May": "mai",
                 "Jun": "juin", "Jul": "juil.", "Aug": "ao\u00fbt", "Sep": "sept.", "Oct": "oct.",
                 "Nov": "nov.", "Dec": "d\u00e9c."}

# How --refuse-rnfr words its refusals.
RNFR_REFUSALS = {502: "502 RNFR not allowed on this name.", 530: "530 Not logged in.",
                 550: "550 No such file or directory."}

# An hour: a reply held this long comes after any client of the tests has given up on it.
NEVER = 3600.0


class Rule:
    def __init__(self, text):
        parts = text.split(":")
        self.verb = parts[0].upper()
        self.pattern = parts[1] if len(parts) > 1 and parts[1] else "*"
        self.nth = int(parts[2]) if len(parts) > 2 else 0
        self.seen = 0

    def hit(self, verb, name):
        if verb != self.verb or not fnmatch.fnmatchcase(name, self.pattern):
            return False
        self.seen += 1
        return self.nth == 0 or self.seen == self.nth


def quota(text):
    pattern, _, size = text.rpartition(":")
    return pattern, int(size)


def cut_times(text):
    parts = text.split(":")
    return {"pattern": parts[0], "bytes": int(parts[1]),
            "times": int(parts[2]) if len(parts) > 2 else 0, "done": 0}


def cut_short(text):
    parts = text.split(":")
    return parts[0], int(parts[1]), float(parts[2]) if len(parts) > 2 else 0.0


def matches(rules, verb, name):
    return any([r.hit(verb, name) for r in rules])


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
    parser.add_argument("--drop-after", metavar="VERB:PATTERN[:N]", type=Rule, action="append",
                        default=[], help="drop the connection right after answering the command")
    parser.add_argument("--drop-at", metavar="VERB:PATTERN[:N]", type=Rule, action="append",
                        default=[], help="drop the connection at the command, neither carrying "
                                         "it out nor answering it")
    parser.add_argument("--drop-unanswered", metavar="VERB:PATTERN[:N]", type=Rule,
                        action="append", default=[],
                        help="carry out the command, then drop the connection before its reply "
                             "leaves, as a network cut right after the command arrived does "
                             "(with --refuse-after-drop, refuse new connections for a while)")
    parser.add_argument("--reply-421", metavar="VERB:PATTERN[:N]", type=Rule, action="append",
                        default=[], help="answer the command 421 and close the connection, "
                                         "without carrying it out")
    parser.add_argument("--no-226", metavar="PATTERN",
                        help="never send the end-of-transfer reply of a STOR whose name matches")
    parser.add_argument("--die-after", metavar="VERB:PATTERN[:N]", type=Rule, action="append",
                        default=[], help="end the server right after answering the command")
    parser.add_argument("--late-reply", metavar="VERB:PATTERN[:N]", type=Rule, action="append",
                        default=[], help="carry out the command at once, but send its success "
                                         "reply only --late-by seconds later")
    parser.add_argument("--late-by", type=float, default=NEVER, metavar="SECONDS")
    parser.add_argument("--late-until", metavar="FILE",
                        help="send the held success reply of --late-reply once FILE exists, "
                             "instead of --late-by seconds later; FILE.held is made as the reply "
                             "is held")
    parser.add_argument("--slow-greeting", type=float, default=0, metavar="SECONDS",
                        help="greet each connection this late")
    parser.add_argument("--refuse", metavar="VERB", action="append", default=[],
                        help="answer the command 502, as a server without it does (SIZE, MDTM), "
                             "and leave it out of FEAT")
    parser.add_argument("--refuse-rnfr", metavar="PATTERN:CODE", type=quota,
                        help="refuse RNFR of a name matching PATTERN with CODE (502: not allowed "
                             "on this name, 530: not logged in, 550: no such file), whatever "
                             "stands there")
    parser.add_argument("--refuse-dele", metavar="PATTERN",
                        help="refuse (550) to delete a file whose name matches PATTERN")
    parser.add_argument("--quota-cut", metavar="PATTERN:BYTES", type=quota,
                        help="end the STOR of a name matching PATTERN with 552 (quota exceeded) "
                             "once BYTES have arrived, keeping them")
    parser.add_argument("--refuse-after-drop", type=float, default=0, metavar="SECONDS",
                        help="once a --drop-after or --drop-unanswered rule has dropped a "
                             "connection, greet every new one with 421 and close it, for this long")
    parser.add_argument("--refuse-connections", action="store_true",
                        help="greet every connection with 421 and close it, as a server that is "
                             "down for maintenance")
    parser.add_argument("--hide-dot-names", action="store_true",
                        help="leave names starting with a dot out of a plain LIST or NLST, as "
                             "vsftpd, ProFTPD and Pure-FTPd do; LIST -a shows them")
    parser.add_argument("--ignore-list-a", action="store_true",
                        help="with --hide-dot-names, hide them from LIST -a too")
    parser.add_argument("--refuse-dot-names", action="store_true",
                        help="refuse (553) to store or rename onto a name starting with a dot, as "
                             "Pure-FTPd's -X does")
    parser.add_argument("--case-insensitive", action="store_true",
                        help="find names whatever their case, as servers on Windows do; a "
                             "listing shows each name in the case it was made with")
    parser.add_argument("--undescribed-dot-names", action="store_true",
                        help="answer 550 (prohibited file name) to SIZE, MDTM and MLST of a name "
                             "starting with a dot, as a server whose rules keep such names from "
                             "being described does; STOR, RNFR and RNTO still work on them (with "
                             "--hide-dot-names and --ignore-list-a no listing shows them either)")
    parser.add_argument("--cut-on-rename", metavar="PATTERN:BYTES[:TIMES]", type=cut_times,
                        help="keep only the first BYTES of a file renamed onto a name matching "
                             "PATTERN, answering the rename as done all the same, as a server "
                             "whose rename is a copy onto a disk that fills up; with TIMES, only "
                             "the first TIMES such renames")
    parser.add_argument("--take-away", metavar="PATTERN",
                        help="remove a file whose name matches PATTERN as soon as its upload has "
                             "ended, as an incoming folder that a job empties, or a gateway that "
                             "shows a file late")
    parser.add_argument("--keep-only", metavar="PATTERN:BYTES", type=quota,
                        help="keep only the first BYTES of an upload to a name matching PATTERN, "
                             "answering it as whole all the same")
    parser.add_argument("--refuse-renames", action="store_true",
                        help="answer 350 to RNFR of a file that exists, and refuse (550) every "
                             "RNTO")
    parser.add_argument("--list-a-as-path", action="store_true",
                        help="take the -a of LIST -a for a name, and answer an empty listing")
    parser.add_argument("--list-owner", metavar="NAME",
                        help="the owner that LIST writes for every file (a name holding blanks, "
                             "a number, or empty to leave the word out)")
    parser.add_argument("--list-group", metavar="NAME",
                        help="the group that LIST writes for every file, as --list-owner")
    parser.add_argument("--list-form", choices=("unix", "dos", "french"), default="unix",
                        help="write LIST lines as ls -l does (unix), as Windows servers do (dos: "
                             "'12-26-25  04:02AM  81546 name'), or as ls -l does in French, "
                             "month names a client reading English ones cannot read")
    parser.add_argument("--journal", metavar="FILE",
                        help="append a line for each upload as it ends: its file's name and the "
                             "bytes received")
    # What a data connection really delivers.
    parser.add_argument("--reset-mid-stor", metavar="PATTERN:BYTES[:SECONDS]", type=cut_short,
                        help="once BYTES of the upload of a name matching PATTERN have arrived, "
                             "stop reading it; SECONDS later (at once by default) reset the data "
                             "connection (SO_LINGER 0) and answer 226 Transfer complete., keeping "
                             "the bytes read")
    parser.add_argument("--close-at-reset", action="store_true",
                        help="answer the reset of --reset-mid-stor with 421 and close the control "
                             "connection, instead of 226")
    parser.add_argument("--refuse-data", metavar="N", type=int, default=0,
                        help="answer 425 (no data connection) to every N-th command that needs "
                             "one (STOR, APPE, RETR, LIST, NLST, MLSD), counted over all "
                             "connections")
    parser.add_argument("--keep-receive-buffer", action="store_true",
                        help="with --read-limit, leave the data connection the system's default "
                             "receive buffer, which takes in a small upload whole at once")
    opts = parser.parse_args()
    refused = {verb.upper() for verb in opts.refuse}
    # The commands that need a data connection, counted for --refuse-data.
    data_commands = {"STOR", "APPE", "RETR", "LIST", "NLST", "MLSD"}
    data_asked = {"count": 0}

    authorizer = DummyAuthorizer()
    authorizer.add_user(opts.user, opts.password, opts.home, perm=opts.perm)
    # When the server stops greeting new connections (monotonic seconds).
    refusing = {"until": 0.0}

    def same_name(folder, name):
        """The entry of folder whose name is name whatever the case, or name itself."""
        try:
            entries = os.listdir(folder)
        except OSError:
            return name
        if name in entries:
            return name
        return next((e for e in entries if e.lower() == name.lower()), name)

    class FileSystem(AbstractedFS):
        def listdir(self, path):
            names = super().listdir(path)
            if opts.hide_dot_names and not (self.cmd_channel.list_all and not opts.ignore_list_a):
                names = [n for n in names if not n.startswith(".")]
            return names

        def get_user_by_uid(self, uid):
            return opts.list_owner if opts.list_owner is not None else super().get_user_by_uid(uid)

        def get_group_by_gid(self, gid):
            return opts.list_group if opts.list_group is not None else super().get_group_by_gid(gid)

        def format_list(self, basedir, listing, ignore_err=True):
            if opts.list_form == "dos":
                for name in listing:
                    try:
                        st = self.lstat(os.path.join(basedir, name))
                    except OSError:
                        continue
                    when = time.strftime("%m-%d-%y  %I:%M%p", time.gmtime(st.st_mtime))
                    size = "%-14s" % "<DIR>" if os.path.isdir(os.path.join(basedir, name)) \
                        else "%20d" % st.st_size
                    yield ("%s  %s %s\r\n" % (when, size, name)).encode("utf8")
                return
            for line in super().format_list(basedir, listing, ignore_err):
                if opts.list_form == "french":
                    text = line.decode("utf8")
                    for english, french in FRENCH_MONTHS.items():
                        text = text.replace(" %s " % english, " %s " % french, 1)
                    line = text.encode("utf8")
                if opts.list_owner == "" or opts.list_group == "":
                    # The empty word leaves two blanks, which a reader takes as one.
                    line = line.replace(b"   ", b" ")
                yield line

        def ftp2fs(self, ftppath):
            real = super().ftp2fs(ftppath)
            if not opts.case_insensitive:
                return real
            root = os.path.normpath(self.root)
            found = root
            for part in os.path.relpath(real, root).split(os.sep):
                if part and part != ".":
                    found = os.path.join(found, same_name(found, part))
            return found

    class Handler(FTPHandler):
        drop_mid = False
        quota_left = None
        held = None
        list_all = False
        swallow_226 = False
        reset_left = None
        abstracted_fs = FileSystem

        def handle(self):
            if opts.refuse_connections or time.monotonic() < refusing["until"]:
                self.respond("421 Service not available, closing control connection.")
                self.close_when_done()
                return
            if opts.slow_greeting > 0:
                self.ioloop.call_later(opts.slow_greeting, self.greet, _errback=self.handle_error)
            else:
                super().handle()

        def greet(self):
            if not self._closed:
                super().handle()

        def respond(self, resp, logfun=logging.debug):
            if self.swallow_226 and resp.startswith("226"):
                self.swallow_226 = False
                return
            if self.held is not None:
                self._last_response = resp
                self.held.append(resp)
                return
            super().respond(resp, logfun)

        def pre_process_command(self, line, cmd, arg):
            self.list_all = cmd in ("LIST", "NLST") and arg.strip().lower() in ("-a", "-al", "-la")
            return super().pre_process_command(line, cmd, arg)

        def process_command(self, cmd, *args, **kwargs):
            name = os.path.basename(args[0]) if args and isinstance(args[0], str) else ""
            if cmd in refused:
                self.respond("502 Command not implemented.")
                return
            if (opts.undescribed_dot_names and cmd in ("SIZE", "MDTM", "MLST")
                    and name.startswith(".")):
                self.respond("550 Prohibited file name: %s" % name)
                return
            if self.refuses_data(cmd):
                return
            if (cmd == "RNFR" and opts.refuse_rnfr
                    and fnmatch.fnmatchcase(name, opts.refuse_rnfr[0])):
                code = opts.refuse_rnfr[1]
                self.respond(RNFR_REFUSALS.get(code, "%d Refused." % code))
                return
            if cmd == "DELE" and opts.refuse_dele and fnmatch.fnmatchcase(name, opts.refuse_dele):
                self.respond("550 Permission denied.")
                return
            if matches(opts.drop_at, cmd, name):
                self.close()
                self.refuse_for_a_while()
                return
            if matches(opts.reply_421, cmd, name):
                self.respond("421 Service not available, closing control connection.")
                self.close_when_done()
                return
            late = matches(opts.late_reply, cmd, name)
            unanswered = matches(opts.drop_unanswered, cmd, name)
            if late or unanswered:
                self.held = []
            try:
                super().process_command(cmd, *args, **kwargs)
            finally:
                held, self.held = self.held, None
            if unanswered:
                self.close()
                self.refuse_for_a_while()
                return
            if held:
                if late and all(line.startswith("2") for line in held):
                    if opts.late_until:
                        self.release_when_told(held)
                    else:
                        self.ioloop.call_later(opts.late_by, self.release, held,
                                               _errback=self.handle_error)
                else:
                    self.release(held)
            if matches(opts.die_after, cmd, name):
                # The reply leaves first; then nothing answers on this port any more.
                self.initiate_send()
                os._exit(0)
            if matches(opts.drop_after, cmd, name):
                self.close_when_done()
                self.refuse_for_a_while()

        def refuses_data(self, cmd):
            if opts.refuse_data <= 0 or cmd not in data_commands:
                return False
            data_asked["count"] += 1
            if data_asked["count"] % opts.refuse_data != 0:
                return False
            self._shutdown_connecting_dtp()
            if self.data_channel is not None:
                self.data_channel.close()
                self.data_channel = None
            self.respond("425 Can't open data connection.")
            return True

        def refuse_for_a_while(self):
            if opts.refuse_after_drop > 0:
                refusing["until"] = time.monotonic() + opts.refuse_after_drop

        def release_when_told(self, lines):
            # Said as the reply is held, so that a test can act meanwhile.
            if not os.path.exists(opts.late_until + ".held"):
                open(opts.late_until + ".held", "w").close()
            if os.path.exists(opts.late_until):
                self.release(lines)
            elif not self._closed:
                self.ioloop.call_later(0.05, self.release_when_told, lines,
                                       _errback=self.handle_error)

        def release(self, lines):
            if not self._closed:
                for line in lines:
                    self.respond(line)

        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            if opts.silent_stor:
                return None
            if name == opts.drop_at_stor:
                self.close()
                return None
            if opts.refuse_dot_names and name.startswith("."):
                self.respond("553 Prohibited file name: %s" % name)
                return None
            self.drop_mid = name == opts.drop_mid_stor
            self.swallow_226 = bool(opts.no_226) and fnmatch.fnmatchcase(name, opts.no_226)
            self.quota_left = None
            if opts.quota_cut and fnmatch.fnmatchcase(name, opts.quota_cut[0]):
                self.quota_left = opts.quota_cut[1]
            self.reset_left = None
            if opts.reset_mid_stor and fnmatch.fnmatchcase(name, opts.reset_mid_stor[0]):
                self.reset_left = opts.reset_mid_stor[1]
            return super().ftp_STOR(file, mode)

        def ftp_LIST(self, path):
            if opts.list_a_as_path and self.list_all:
                self.push_dtp_data(b"", cmd="LIST")
                return path
            return super().ftp_LIST(path)

        def on_file_received(self, file):
            name = os.path.basename(file)
            if opts.keep_only and fnmatch.fnmatchcase(name, opts.keep_only[0]):
                os.truncate(file, opts.keep_only[1])
            if opts.take_away and fnmatch.fnmatchcase(name, opts.take_away):
                os.remove(file)

        def ftp_FEAT(self, line):
            # A command the server refuses is not offered either (MLST with MLSD, as one feature).
            offered = self.proto_cmds
            hidden = refused | ({"MLSD"} if "MLST" in refused else set())
            self.proto_cmds = {verb: v for verb, v in offered.items() if verb not in hidden}
            try:
                super().ftp_FEAT(line)
            finally:
                self.proto_cmds = offered

        def ftp_PASS(self, line):
            if not opts.echo_pass:
                return super().ftp_PASS(line)
            self.respond("530 Login refused: USER %s PASS %s" % (self.username, line))
            return None

        def ftp_QUIT(self, line):
            if not opts.silent_quit:
                super().ftp_QUIT(line)

        def ftp_RNTO(self, path):
            source = os.path.basename(self._rnfr or "")
            if opts.refuse_renames and self._rnfr:
                self._rnfr = None
                self.respond("550 Renaming not allowed.")
                return None
            if opts.refuse_dot_names and os.path.basename(path).startswith("."):
                self._rnfr = None
                self.respond("553 Prohibited file name: %s" % os.path.basename(path))
                return None
            if opts.fail_rnto_from and fnmatch.fnmatchcase(source, opts.fail_rnto_from):
                self._rnfr = None
                self.respond("451 Rename failed, try again later.")
                return None
            if opts.refuse_rnto_existing and self._rnfr and os.path.exists(path):
                self._rnfr = None
                self.respond("550 File exists.")
                return None
            renamed = super().ftp_RNTO(path)
            cut = opts.cut_on_rename
            if (cut and fnmatch.fnmatchcase(os.path.basename(path), cut["pattern"])
                    and os.path.isfile(path) and (cut["times"] == 0 or cut["done"] < cut["times"])):
                cut["done"] += 1
                os.truncate(path, min(cut["bytes"], os.path.getsize(path)))
            return renamed

    base = DTPHandler
    if opts.read_limit > 0:
        # Paced within a tenth of a second, in reads of a tenth of a second's bytes: the server
        # never pauses long between two reads, as a slow uplink never does (pyftpdlib's own
        # throttle reads a second's worth at once and then sleeps up to two).
        class Throttled(ThrottledDTPHandler):
            read_limit = opts.read_limit

            def __init__(self, sock, cmd_channel):
                super().__init__(sock, cmd_channel)
                self.ac_in_buffer_size = max(64, opts.read_limit // 10)
                self.paced_from = None
                self.paced = 0

            def _throttle_bandwidth(self, len_chunk, max_speed):
                now = time.monotonic()
                if self.paced_from is None:
                    self.paced_from = now
                self.paced += len_chunk
                sleepfor = self.paced_from + self.paced / max_speed - now
                if sleepfor <= 0:
                    return

                def unsleep():
                    self.add_channel(events=self.ioloop.READ if self.receive
                                     else self.ioloop.WRITE)

                self.del_channel()
                self._cancel_throttler()
                self._throttler = self.ioloop.call_later(sleepfor, unsleep,
                                                         _errback=self.handle_error)
        base = Throttled

        # A small receive buffer keeps the client's view of the transfer close to the server's
        # pace, as on a slow uplink; loopback buffers would take in megabytes at once, and a
        # buffer of several seconds of data would open the sender's window only in bursts. It is
        # set before the socket listens: the passive reply goes out within the base's start, and
        # a client may connect at once.
        class NarrowPassive(PassiveDTP):
            def listen(self, num):
                self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF,
                                       min(32 * 1024, opts.read_limit))
                super().listen(num)
        if not opts.keep_receive_buffer:
            Handler.passive_dtp = NarrowPassive

    class Receiver(base):
        stopped_reading = False

        def handle_read(self):
            channel = self.cmd_channel
            if self.stopped_reading:
                return
            if channel is not None and channel.reset_left is not None:
                self.read_then_reset(channel)
                return
            left = channel.quota_left if channel is not None else None
            if left is not None and left <= 0:
                self._resp = ("552 Quota exceeded; transfer aborted.", logging.info)
                self.close()
                return
            size = self.ac_in_buffer_size
            before = self.tot_bytes_received
            if left is not None:
                self.ac_in_buffer_size = min(size, left)
            try:
                super().handle_read()
            finally:
                self.ac_in_buffer_size = size
            if left is not None:
                channel.quota_left = left - (self.tot_bytes_received - before)
            if channel is not None and channel.drop_mid and self.tot_bytes_received > 0:
                channel.close()

        # The server's loop calls this name, bound to the base's reader.
        handle_read_event = handle_read

        def read_then_reset(self, channel):
            size = self.ac_in_buffer_size
            before = self.tot_bytes_received
            self.ac_in_buffer_size = max(1, min(size, channel.reset_left))
            try:
                super().handle_read()
            finally:
                self.ac_in_buffer_size = size
            channel.reset_left -= self.tot_bytes_received - before
            if channel.reset_left > 0 or self._closed:
                return
            channel.reset_left = None
            # What arrives from now on stays in the system's buffers, unread.
            self.stopped_reading = True
            self.del_channel()
            cancel_throttler = getattr(self, "_cancel_throttler", None)
            if cancel_throttler is not None:
                cancel_throttler()
            if opts.reset_mid_stor[2] > 0:
                self.ioloop.call_later(opts.reset_mid_stor[2], self.reset,
                                       _errback=self.handle_error)
            else:
                self.reset()

        def reset(self):
            if self._closed:
                return
            self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.transfer_finished = True
            if not opts.close_at_reset:
                self._resp = ("226 Transfer complete.", logging.info)
                self.close()
                return
            # The reset first, then the closing: its answer reaches the client after the reset.
            self._resp = None
            channel = self.cmd_channel
            self.close()
            channel.respond("421 Service not available, closing control connection.")
            channel.close_when_done()

        # What arrived, counted here: the client may remove the file before this end.
        def close(self):
            if opts.journal and not self._closed and self.receive and self.file_obj is not None:
                with open(opts.journal, "a") as journal:
                    journal.write("%s %d\n" % (os.path.basename(self.file_obj.name),
                                               self.tot_bytes_received))
            super().close()

    Handler.authorizer = authorizer
    Handler.dtp_handler = Receiver

    server = FTPServer(("127.0.0.1", opts.port), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
