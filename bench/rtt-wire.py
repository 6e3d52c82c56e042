#!/usr/bin/env python3
"""The round-trip bench's helpers (bench/ratio-rtt-wire.sh):

  capture IFACE OUT SECONDS   every ICMP echo frame on IFACE with the kernel's time of it, one a
                              line: "<ns> <type> <bytes 4-7 of the message in hex>"
  follow METRICS OUT SECONDS  the service's round trip of each probe from its metrics file:
                              "<probe number> <round trip in microseconds>" for each echo
  ratio CAPTURE FOLLOWED PING-OUTPUT IDENTIFIER
                              prints the 95th percentile of |service - wire| over that of
                              |ping - wire|, each probe against the wire's round trip of it
"""
import socket
import struct
import sys
import time

SO_TIMESTAMPNS = 35
ETH_P_ALL = 0x0003  # outgoing frames reach only such sockets
ETH_P_IP = 0x0800


def capture(iface, out, seconds):
    s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
    s.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
    s.bind((iface, 0))
    s.settimeout(0.5)
    end = time.monotonic() + seconds
    with open(out, "w") as f:
        while time.monotonic() < end:
            try:
                data, ancillary, _, _ = s.recvmsg(2048, socket.CMSG_SPACE(16))
            except socket.timeout:
                continue
            stamp = None
            for level, kind, value in ancillary:
                if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS:
                    sec, nsec = struct.unpack("qq", value[:16])
                    stamp = sec * 1000000000 + nsec
            ip = data[14:]
            if stamp is None or data[12:14] != struct.pack(">H", ETH_P_IP) or len(ip) < 20 \
                    or ip[9] != 1:
                continue
            icmp = ip[(ip[0] & 0x0F) * 4:]
            if len(icmp) >= 8 and icmp[0] in (0, 8):
                f.write("%d %d %s\n" % (stamp, icmp[0], icmp[4:8].hex()))
                f.flush()


def series(text, name):
    for line in text.splitlines():
        if line.startswith(name + "{") or line.startswith(name + " "):
            return line.rsplit(" ", 1)[1]
    return None


def follow(metrics, out, seconds):
    end = time.monotonic() + seconds
    last = ("0", "0")  # before the first tick
    with open(out, "w") as f:
        while time.monotonic() < end:
            try:
                with open(metrics) as m:
                    text = m.read()
            except OSError:
                text = ""
            probes = series(text, "quelt_ping_probes_total")
            echoes = None
            for line in text.splitlines():
                if line.startswith("quelt_ping_outcomes_total{") and 'outcome="echo"' in line:
                    echoes = line.rsplit(" ", 1)[1]
            rtt = series(text, "quelt_ping_last_rtt_seconds")
            if probes is not None and (probes, echoes) != last:
                if echoes != last[1] and rtt is not None:
                    f.write("%s %d\n" % (probes, round(float(rtt) * 1e6)))
                    f.flush()
                last = (probes, echoes)
            time.sleep(0.02)


def p95(values):
    values = sorted(values)
    return values[min(len(values) - 1, int(0.95 * len(values)))]


def ratio(capture_file, followed, ping_output, identifier):
    # The wire's round trip per echo: from the request to its reply, by bytes 4-7 (identifier and
    # sequence as sent).
    sent, wire = {}, {}
    for line in open(capture_file):
        ns, kind, key = line.split()
        if kind == "8":
            sent[key] = int(ns)
        elif key in sent:
            wire[key] = (int(ns) - sent.pop(key)) / 1000.0
    ident = int(identifier) & 0xFFFF
    errors_ours = []
    for line in open(followed):
        probe, rtt = line.split()
        seq = int(probe) - 1  # the first probe carries sequence 0
        # The service writes identifier and sequence least significant byte first.
        key = struct.pack("<HH", ident, seq & 0xFFFF).hex()
        if key in wire:
            errors_ours.append(abs(int(rtt) - wire[key]))
    # ping writes both in network order; its identifier is the one its replies carry.
    by_seq = {}
    for key, rtt in wire.items():
        if struct.pack("<H", ident).hex() != key[:4]:
            by_seq.setdefault(struct.unpack(">H", bytes.fromhex(key[4:]))[0], []).append(rtt)
    errors_ping = []
    for line in open(ping_output):
        if "icmp_seq=" in line and "time=" in line:
            seq = int(line.split("icmp_seq=")[1].split()[0])
            ms = float(line.split("time=")[1].split()[0])
            if len(by_seq.get(seq, [])) == 1:
                errors_ping.append(abs(ms * 1000 - by_seq[seq][0]))
    if len(errors_ours) < 20 or len(errors_ping) < 20:
        sys.exit("rtt-wire: too few probes matched (service %d, ping %d)"
                 % (len(errors_ours), len(errors_ping)))
    ours, base = p95(errors_ours), p95(errors_ping)
    print("# rtt-wire: %d probes of ours, %d of ping; p95 error %.1f us against %.1f us; worst %.1f us against %.1f us"
          % (len(errors_ours), len(errors_ping), ours, base, max(errors_ours), max(errors_ping)),
          file=sys.stderr)
    print("RATIO rtt-error-p95-vs-ping %.3f" % (ours / max(base, 1.0)))


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    if command == "capture":
        capture(args[0], args[1], float(args[2]))
    elif command == "follow":
        follow(args[0], args[1], float(args[2]))
    elif command == "ratio":
        ratio(*args)
    else:
        sys.exit(__doc__)
