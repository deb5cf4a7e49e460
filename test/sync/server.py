#!/usr/bin/env python3
"""A loopback sync server for the tests: TLS on 127.0.0.1, an ephemeral port, one exchange per
connection, a fixed number of connections, and a socket timeout so it always stops by itself.

It writes the port it listens on to --port-file once it is ready, and the request it received
(the message text, without its length field) to --record. What it answers is chosen by the
switches: the response code and headers, a payload file, and faults of the framing.
"""

import argparse
import socket
import ssl
import struct
import sys
import time


def read_exactly(stream, count):
    # One buffer filled in place: appending to bytes would copy the request at every record.
    data = bytearray(count)
    view = memoryview(data)
    got = 0
    while got < count:
        size = stream.recv_into(view[got:], count - got)
        if not size:
            break
        got += size
    return bytes(data[:got])


def response_text(args):
    headers = {}
    if args.code is not None:
        headers["code"] = args.code
    if args.status is not None:
        headers["status"] = args.status
    if args.info is not None:
        headers["info"] = args.info
    if args.messages is not None:
        headers["messages"] = args.messages
    payload = b""
    if args.payload:
        with open(args.payload, "rb") as handle:
            payload = handle.read()
    if args.big:
        payload += b"".join(b"x" * 100 + b"\n" for _ in range(args.big // 101 + 1))
    text = "".join(f"{name}: {value}\n" for name, value in sorted(headers.items())).encode()
    return text + b"\n" + payload + b"\n"


def answer(stream, args):
    if args.malformed:
        body = b"this is not a message"
        stream.sendall(struct.pack(">I", len(body) + 4) + body)
        return
    if args.empty_frame:
        stream.sendall(struct.pack(">I", 4))
        return
    if args.length is not None:
        stream.sendall(struct.pack(">I", args.length))
        return
    body = response_text(args)
    announced = len(body) + 4 + args.over_announce
    frame = struct.pack(">I", announced) + body
    if args.split:
        # Every piece is a record of its own: the length field arrives in two halves.
        pieces = [frame[:2], frame[2:4], frame[4:9], frame[9:]]
        for piece in pieces:
            if piece:
                stream.sendall(piece)
                time.sleep(0.02)
    else:
        stream.sendall(frame)


def serve(args):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    if args.client_ca:
        context.load_verify_locations(args.client_ca)
        context.verify_mode = ssl.CERT_REQUIRED

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(args.timeout)
    with open(args.port_file + ".tmp", "w") as handle:
        handle.write(str(listener.getsockname()[1]))
    import os

    os.replace(args.port_file + ".tmp", args.port_file)

    for number in range(args.count):
        try:
            raw, _ = listener.accept()
        except socket.timeout:
            return
        raw.settimeout(args.timeout)
        try:
            stream = context.wrap_socket(raw, server_side=True)
        except (ssl.SSLError, OSError):
            raw.close()
            continue
        try:
            field = read_exactly(stream, 4)
            if len(field) == 4:
                size = struct.unpack(">I", field)[0]
                request = read_exactly(stream, size - 4)
                if args.record and number == 0:
                    with open(args.record, "wb") as handle:
                        handle.write(request)
            if args.delay:
                time.sleep(args.delay)
            if args.silent:
                time.sleep(args.timeout)
            else:
                answer(stream, args)
            try:
                stream.unwrap()
            except (ssl.SSLError, OSError):
                pass
        except (ssl.SSLError, OSError, socket.timeout):
            pass
        finally:
            stream.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--client-ca")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--record")
    parser.add_argument("--count", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=20)
    parser.add_argument("--code")
    parser.add_argument("--status")
    parser.add_argument("--info")
    parser.add_argument("--messages")
    parser.add_argument("--payload")
    parser.add_argument("--big", type=int, default=0)
    parser.add_argument("--split", action="store_true")
    parser.add_argument("--over-announce", type=int, default=0)
    parser.add_argument("--length", type=int)
    parser.add_argument("--empty-frame", action="store_true")
    parser.add_argument("--malformed", action="store_true")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--delay", type=float, default=0)
    serve(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
