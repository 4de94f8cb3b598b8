#!/usr/bin/python3
# A second implementation of the direct transfer's WebRTC path, on aiortc: it
# signs in to the development service, speaks transfer.invite / accept / signal
# over the realtime websocket and moves one file over the "orvane-file" data
# channel with the client's framing (32768-byte binary chunks, {"eof":true},
# {"ack":N} every 256 KiB once flushed, {"ack":N,"done":true} after the digest
# check, at most 4 MiB unacknowledged on the sending side).
#
#   aiortc_transfer_peer.py --api <base> --email <e> --password <p> send <userId> <path>
#   aiortc_transfer_peer.py --api <base> --email <e> --password <p> receive <folder>
#   aiortc_transfer_peer.py --stdio [--ice <json list>] send - <path>
#   aiortc_transfer_peer.py --stdio [--ice <json list>] --size N --sha256 H receive <folder>
#
# With --stdio there is no service: the transfer.signal frames go out as
# "signal <json>" lines on standard output and come in as lines on standard
# input, and the ICE servers are the --ice list ({"urls", "username", "credential"}).
#
# Standard output carries one line per event: "ready <userId>" once signed in
# and connected, "status <text>" as the transfer moves on, and last
# "result <json>" ({"bytes", "sha256", "seconds", "peakInFlight", "path"} or
# {"error"}). Diagnostics go to standard error. Runs on /usr/bin/python3 with
# python3-aiortc 1.4 and python3-websockets.

import argparse
import asyncio
import hashlib
import json
import os
import secrets
import sys
import time
import urllib.error
import urllib.request

import websockets
from aiortc import RTCConfiguration, RTCIceServer, RTCPeerConnection, RTCSessionDescription
from aiortc.sdp import candidate_from_sdp

CHUNK = 32768
WINDOW = 4 * 1024 * 1024
ACK_STEP = 256 * 1024
INVITE_RESEND_S = 3
INVITE_SENDS = 20
OFFER_RESEND_S = 5
OFFER_SENDS = 15


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def note(text):
    sys.stderr.write(f"aiortc-peer[{os.getpid()}]: {text}\n")
    sys.stderr.flush()


def http(api, method, path, token=None, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(api + path, data=data, method=method)
    request.add_header("content-type", "application/json")
    if token:
        request.add_header("authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=30) as answer:
        return json.loads(answer.read())["data"]


def ice_servers(api, token, given=None):
    if given is not None:
        return [
            RTCIceServer(urls=e["urls"], username=e.get("username"), credential=e.get("credential"))
            for e in json.loads(given)
        ]
    try:
        data = http(api, "GET", "/transfer/ice-servers", token)
    except urllib.error.HTTPError as e:
        note(f"no ICE servers ({e.code})")
        return []
    servers = []
    for entry in data.get("iceServers", []):
        servers.append(
            RTCIceServer(urls=entry["urls"], username=entry.get("username"), credential=entry.get("credential"))
        )
    note(f"{len(servers)} ICE server(s)")
    return servers


def sha256_of(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        while block := f.read(1 << 20):
            digest.update(block)
    return digest.hexdigest()


def remote_candidate(payload):
    line = payload.get("candidate")
    if not isinstance(line, str) or not line:
        return None
    if line.startswith("a="):
        line = line[2:]
    if line.startswith("candidate:"):
        line = line[len("candidate:"):]
    candidate = candidate_from_sdp(line)
    candidate.sdpMid = payload.get("sdpMid")
    candidate.sdpMLineIndex = payload.get("sdpMLineIndex")
    return candidate


class Peer:
    def __init__(self, args):
        self.args = args
        self.api = (args.api or "").rstrip("/")
        self.socket = None
        self.user_id = None
        self.token = None
        self.pc = None
        self.transfer_id = None
        self.peer_user = None
        self.done = asyncio.get_event_loop().create_future()
        self.remote_set = False
        self.pending_candidates = []
        self.resend = None

    # Signalling.
    async def frame(self, kind, **members):
        message = {"kind": kind, "transferId": self.transfer_id, "targetUserId": self.peer_user}
        message.update(members)
        if self.args.stdio:
            say("signal " + json.dumps(message))
        else:
            await self.socket.send(json.dumps(message))

    async def signal(self, signal_kind, payload):
        await self.frame("transfer.signal", signalKind=signal_kind, payload=payload)

    async def repeat(self, sends, every, send):
        for n in range(sends):
            await send()
            await asyncio.sleep(every)
        note("gave up resending")

    def stop_resend(self):
        if self.resend:
            self.resend.cancel()
            self.resend = None

    async def apply_remote(self, payload):
        await self.pc.setRemoteDescription(RTCSessionDescription(sdp=payload["sdp"], type=payload["type"]))
        self.remote_set = True
        for candidate in self.pending_candidates:
            await self.pc.addIceCandidate(candidate)
        self.pending_candidates.clear()

    async def on_ice(self, payload):
        candidate = remote_candidate(payload)
        if candidate is None or self.pc is None:
            return
        if self.remote_set:
            await self.pc.addIceCandidate(candidate)
        else:
            self.pending_candidates.append(candidate)

    def connection(self):
        given = self.args.ice if self.args.stdio else None
        pc = RTCPeerConnection(RTCConfiguration(iceServers=ice_servers(self.api, self.token, given)))

        @pc.on("connectionstatechange")
        async def changed():
            note("connection " + pc.connectionState)
            say("status connection-" + pc.connectionState)
            if pc.connectionState == "failed":
                self.finish({"error": "the connection failed"})

        return pc

    def finish(self, result):
        if not self.done.done():
            self.done.set_result(result)

    async def run(self):
        if self.args.stdio:
            return await self.run_stdio()
        login = http(self.api, "POST", "/auth/login", body={"email": self.args.email, "password": self.args.password})
        self.token = login["accessToken"]
        self.user_id = login["user"]["id"]
        url = self.api.replace("http://", "ws://", 1).replace("https://", "wss://", 1) + "/realtime?token=" + self.token
        async with websockets.connect(url, max_size=None, ping_interval=None) as socket:
            self.socket = socket
            hello = json.loads(await socket.recv())
            note("realtime " + hello.get("kind", "?"))
            say("ready " + self.user_id)
            reader = asyncio.ensure_future(self.read())
            await self.begin()
            try:
                result = await asyncio.wait_for(self.done, self.args.timeout)
            except asyncio.TimeoutError:
                result = {"error": f"gave up after {self.args.timeout} s"}
            reader.cancel()
            self.stop_resend()
            if self.pc:
                await self.pc.close()
        say("result " + json.dumps(result))
        return 0 if "error" not in result else 2

    async def run_stdio(self):
        self.transfer_id = "stdio"
        self.peer_user = "stdio"
        loop = asyncio.get_event_loop()
        reader = asyncio.StreamReader(limit=1 << 24)
        await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
        say("ready stdio")

        async def lines():
            while line := await reader.readline():
                try:
                    message = json.loads(line)
                    await self.on_transfer(message)
                except Exception as e:
                    note(f"handling a line failed: {e!r}")
                    self.finish({"error": f"handling a line failed: {e}"})

        feed = asyncio.ensure_future(lines())
        await self.begin()
        try:
            result = await asyncio.wait_for(self.done, self.args.timeout)
        except asyncio.TimeoutError:
            result = {"error": f"gave up after {self.args.timeout} s"}
        feed.cancel()
        self.stop_resend()
        if self.pc:
            await self.pc.close()
        say("result " + json.dumps(result))
        return 0 if "error" not in result else 2

    async def read(self):
        async for text in self.socket:
            try:
                message = json.loads(text)
            except ValueError:
                continue
            if not isinstance(message, dict) or not str(message.get("kind", "")).startswith("transfer."):
                continue
            try:
                await self.on_transfer(message)
            except Exception as e:  # a fault of this peer ends its run
                note(f"handling {message.get('kind')} failed: {e!r}")
                self.finish({"error": f"handling {message.get('kind')} failed: {e}"})


class Sender(Peer):
    def __init__(self, args):
        super().__init__(args)
        self.path = args.path
        self.peer_user = args.user
        self.size = os.path.getsize(self.path)
        self.acked = 0
        self.remote_done = asyncio.Event()
        self.ack_moved = asyncio.Event()
        self.peak_in_flight = 0
        self.answered = False

    async def begin(self):
        if self.args.stdio:
            return await self.negotiate(0)
        self.transfer_id = secrets.token_hex(12)
        digest = sha256_of(self.path)
        invite = dict(
            fileName=os.path.basename(self.path),
            fileSize=self.size,
            sha256=digest,
            localUrls=[],
            capabilities=["webrtc"],
        )
        say("status inviting")
        self.resend = asyncio.ensure_future(
            self.repeat(INVITE_SENDS, INVITE_RESEND_S, lambda: self.frame("transfer.invite", **invite))
        )

    async def on_transfer(self, message):
        if message.get("transferId") != self.transfer_id:
            return
        kind = message["kind"]
        if kind == "transfer.accept" and self.pc is None:
            self.stop_resend()
            if message.get("selectedChannel") != "webrtc":
                return self.finish({"error": "accepted for " + str(message.get("selectedChannel"))})
            offset = message.get("offset") or 0
            await self.negotiate(int(offset))
        elif kind == "transfer.signal":
            payload = message.get("payload") or {}
            if message.get("signalKind") == "answer" and not self.answered:
                self.answered = True
                self.stop_resend()
                await self.apply_remote(payload)
            elif message.get("signalKind") == "ice":
                await self.on_ice(payload)
        elif kind in ("transfer.reject", "transfer.cancel", "transfer.error"):
            self.finish({"error": kind + " " + str(message.get("code") or message.get("reason"))})

    async def negotiate(self, offset):
        say("status connecting")
        self.pc = self.connection()
        channel = self.pc.createDataChannel("orvane-file")

        @channel.on("open")
        def opened():
            asyncio.ensure_future(self.stream(channel, offset))

        @channel.on("message")
        def message(data):
            if isinstance(data, bytes):
                return
            try:
                control = json.loads(data)
            except ValueError:
                return
            if not isinstance(control, dict):
                return
            ack = control.get("ack")
            if isinstance(ack, (int, float)) and not isinstance(ack, bool) and self.acked < int(ack) <= self.size:
                self.acked = int(ack)
                self.ack_moved.set()
            if control.get("done") is True:
                self.remote_done.set()

        @channel.on("close")
        def closed():
            self.finish({"error": "the channel closed"})

        await self.pc.setLocalDescription(await self.pc.createOffer())
        offer = {"sdp": self.pc.localDescription.sdp, "type": "offer"}
        self.resend = asyncio.ensure_future(self.repeat(OFFER_SENDS, OFFER_RESEND_S, lambda: self.signal("offer", offer)))

    async def stream(self, channel, offset):
        say("status transferring")
        started = time.monotonic()
        offset = max(0, min(offset, self.size))
        self.acked = offset
        with open(self.path, "rb") as f:
            f.seek(offset)
            while offset < self.size:
                if offset - self.acked > WINDOW:
                    self.ack_moved.clear()
                    try:
                        await asyncio.wait_for(self.ack_moved.wait(), 60)
                    except asyncio.TimeoutError:
                        return self.finish({"error": "no acknowledgement for 60 s"})
                    continue
                block = f.read(CHUNK)
                if not block:
                    break
                channel.send(block)
                offset += len(block)
                self.peak_in_flight = max(self.peak_in_flight, offset - self.acked)
                # Let the transport drain what the window allows.
                if channel.bufferedAmount > 2 * CHUNK:
                    await asyncio.sleep(0)
                    while channel.bufferedAmount > WINDOW // 2 and channel.readyState == "open":
                        await asyncio.sleep(0.001)
        channel.send(json.dumps({"eof": True}))
        try:
            await asyncio.wait_for(self.remote_done.wait(), 120)
        except asyncio.TimeoutError:
            return self.finish({"error": "no done within 120 s"})
        seconds = time.monotonic() - started
        say("status completed")
        # As the client's sender: a pause between done and release (--release-pause),
        # so that the receiver is through with its own release before the connection goes.
        await asyncio.sleep(self.args.release_pause)
        self.finish(
            {
                "bytes": offset,
                "sha256": sha256_of(self.path),
                "seconds": seconds,
                "peakInFlight": self.peak_in_flight,
                "path": self.path,
            }
        )


class Receiver(Peer):
    def __init__(self, args):
        super().__init__(args)
        self.folder = args.folder
        self.answer = None
        self.answering = False
        self.accept_resend = None

    async def begin(self):
        say("status waiting")
        if self.args.stdio:
            await self.on_transfer(
                {
                    "kind": "transfer.invite",
                    "transferId": "stdio",
                    "fromUserId": "stdio",
                    "fileName": os.path.basename(self.args.name),
                    "fileSize": self.args.size,
                    "sha256": self.args.sha256,
                }
            )

    async def on_transfer(self, message):
        kind = message["kind"]
        if kind == "transfer.invite" and self.pc is None:
            self.transfer_id = message["transferId"]
            self.peer_user = message["fromUserId"]
            self.name = os.path.basename(str(message.get("fileName") or "file")) or "file"
            self.size = int(message.get("fileSize") or 0)
            self.expected = str(message.get("sha256") or "")
            say(f"status incoming {self.transfer_id}")
            self.pc = self.connection()

            @self.pc.on("datachannel")
            def arrived(channel):
                if channel.label == "orvane-file":
                    self.attach(channel)

            if self.args.stdio:
                return
            self.resend = asyncio.ensure_future(
                self.repeat(
                    INVITE_SENDS,
                    INVITE_RESEND_S,
                    lambda: self.frame("transfer.accept", offset=0, selectedChannel="webrtc"),
                )
            )
            return
        if message.get("transferId") != self.transfer_id:
            return
        if kind == "transfer.signal":
            payload = message.get("payload") or {}
            if message.get("signalKind") == "offer":
                self.stop_resend()
                if self.answer:
                    await self.signal("answer", self.answer)
                elif not self.answering:
                    self.answering = True
                    say("status connecting")
                    await self.apply_remote(payload)
                    await self.pc.setLocalDescription(await self.pc.createAnswer())
                    self.answer = {"sdp": self.pc.localDescription.sdp, "type": "answer"}
                    await self.signal("answer", self.answer)
            elif message.get("signalKind") == "ice":
                await self.on_ice(payload)
        elif kind in ("transfer.cancel", "transfer.error"):
            self.finish({"error": kind + " " + str(message.get("code") or message.get("reason"))})

    def attach(self, channel):
        os.makedirs(self.folder, exist_ok=True)
        target = os.path.join(self.folder, self.name)
        part = target + ".part"
        out = open(part, "wb")
        state = {"received": 0, "acked": 0, "finished": False, "started": None}

        @channel.on("open")
        def opened():
            say("status transferring")

        @channel.on("message")
        def message(data):
            if state["finished"]:
                return
            if isinstance(data, bytes):
                if state["started"] is None:
                    state["started"] = time.monotonic()
                out.write(data)
                state["received"] += len(data)
                if state["received"] > self.size:
                    state["finished"] = True
                    out.close()
                    os.remove(part)
                    return self.finish({"error": "more bytes than announced"})
                if state["received"] - state["acked"] >= ACK_STEP:
                    out.flush()
                    state["acked"] = state["received"]
                    channel.send(json.dumps({"ack": state["received"]}))
                return
            try:
                control = json.loads(data)
            except ValueError:
                return
            if isinstance(control, dict) and control.get("eof") is True:
                state["finished"] = True
                say("status verifying")
                out.close()
                digest = sha256_of(part)
                if state["received"] != self.size or digest != self.expected:
                    os.remove(part)
                    return self.finish(
                        {"error": f"verification failed: {state['received']} bytes, {digest}", "bytes": state["received"]}
                    )
                os.replace(part, target)
                channel.send(json.dumps({"ack": state["received"], "done": True}))
                seconds = time.monotonic() - (state["started"] or time.monotonic())
                say("status completed")
                # The done message leaves before the connection closes.
                asyncio.get_event_loop().call_later(
                    0.5,
                    self.finish,
                    {"bytes": state["received"], "sha256": digest, "seconds": seconds, "path": target},
                )

        @channel.on("close")
        def closed():
            if not state["finished"]:
                self.finish({"error": "the channel closed"})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--api")
    parser.add_argument("--email")
    parser.add_argument("--password")
    parser.add_argument("--stdio", action="store_true")
    parser.add_argument("--ice", default="[]")
    parser.add_argument("--size", type=int, default=0)
    parser.add_argument("--sha256", default="")
    parser.add_argument("--name", default="received.bin")
    parser.add_argument("--timeout", type=float, default=300)
    parser.add_argument("--release-pause", type=float, default=0.3)
    roles = parser.add_subparsers(dest="role", required=True)
    send = roles.add_parser("send")
    send.add_argument("user")
    send.add_argument("path")
    receive = roles.add_parser("receive")
    receive.add_argument("folder")
    args = parser.parse_args()
    if not args.stdio and not (args.api and args.email and args.password):
        parser.error("--api, --email and --password, or --stdio")
    peer = Sender(args) if args.role == "send" else Receiver(args)
    return asyncio.get_event_loop().run_until_complete(peer.run())


if __name__ == "__main__":
    sys.exit(main())
