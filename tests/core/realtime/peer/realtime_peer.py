#!/usr/bin/env python3
"""A second realtime peer for the client's tests: a plain websockets server.

Usage: realtime_peer.py HOST

Prints one JSON object per line on stdout:
  {"event": "listening", "port": N}
  {"event": "connected", "conn": n, "path": "/api/v1/realtime?token=..."}
  {"event": "received", "conn": n, "text": "..."}
  {"event": "closed", "conn": n, "code": c, "reason": "..."}

Reads one JSON command per line on stdin:
  {"op": "send", "conn": n, "frame": {...}}      sends the frame as JSON text
  {"op": "close", "conn": n, "code": c, "reason": "..."}
It sends nothing on its own (no hello, no heartbeat, no pings) and exits when
stdin ends.
"""

import asyncio
import json
import sys

import websockets


def emit(obj):
    sys.stdout.write(json.dumps(obj, ensure_ascii=False) + "\n")
    sys.stdout.flush()


class Peer:
    def __init__(self):
        self.sockets = {}
        self.next_id = 1

    async def handle(self, websocket, path=None):
        conn = self.next_id
        self.next_id += 1
        self.sockets[conn] = websocket
        emit({"event": "connected", "conn": conn, "path": websocket.path})
        try:
            async for message in websocket:
                if isinstance(message, bytes):
                    message = message.decode("utf-8", "replace")
                emit({"event": "received", "conn": conn, "text": message})
        except websockets.ConnectionClosed:
            pass
        finally:
            self.sockets.pop(conn, None)
            emit({"event": "closed", "conn": conn, "code": websocket.close_code,
                  "reason": websocket.close_reason})

    async def command(self, line):
        try:
            cmd = json.loads(line)
        except ValueError:
            emit({"event": "bad_command", "line": line})
            return
        ws = self.sockets.get(cmd.get("conn"))
        if ws is None:
            emit({"event": "no_connection", "conn": cmd.get("conn")})
            return
        if cmd.get("op") == "send":
            await ws.send(json.dumps(cmd["frame"], ensure_ascii=False, separators=(",", ":")))
            emit({"event": "sent", "conn": cmd["conn"]})
        elif cmd.get("op") == "close":
            await ws.close(code=int(cmd.get("code", 1000)), reason=str(cmd.get("reason", "")))
        else:
            emit({"event": "bad_command", "line": line})


async def main():
    host = sys.argv[1] if len(sys.argv) > 1 else "127.0.0.2"
    peer = Peer()
    server = await websockets.serve(peer.handle, host, 0, ping_interval=None, close_timeout=2)
    port = next(iter(server.sockets)).getsockname()[1]
    emit({"event": "listening", "port": port})

    loop = asyncio.get_running_loop()
    reader = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    while True:
        line = await reader.readline()
        if not line:
            break
        line = line.decode("utf-8").strip()
        if line:
            await peer.command(line)
    server.close()
    await server.wait_closed()


if __name__ == "__main__":
    asyncio.run(main())
