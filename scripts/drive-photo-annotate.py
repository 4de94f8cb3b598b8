#!/usr/bin/python3
"""Drives 相册标注 end to end through the real window, with drive-demo.py's helpers.

One command, on a build of the client and the development service made before
(make run's build/dev, or any build dir configured with
-DAPI_BASE=http://127.0.0.2:8787/api/v1):

  xvfb-run -a -s "-screen 0 1400x900x24" /usr/bin/python3 scripts/drive-photo-annotate.py --prebuilt build/dev

It needs what drive-demo.py needs, python3-gi and python3-pil. With a fresh HOME under --out
(build/dev/drive-photo) it signs in, opens the tools deck (蓝图) and 相册标注, opens the demo
folder through 换文件夹 (the desktop portal's file chooser is answered by a stand-in that owns
the portal's name on the client's private session bus, see --portal), opens two photos through
选图片, selects four photos of the grid (the HEIC among them) in multi-select, starts the batch,
draws a stroke on each, steps by the Right key, the next button, the filmstrip and back with the
Left key, ends with 完成, waits for the export queue and checks: one PNG per photo in
$HOME/Pictures/岚驿标注 named <stem>-标注-<ms>.png at the photo's full size, the hub's 已标 badges
and banner, the tools deck's 已存 tag. It then starts the client again on the same HOME and checks
that the marks are still there and that nothing was saved again. Every step leaves a screenshot
and a dump of the accessible tree in --out. Exit status 0 when every check held.

  scripts/drive-photo-annotate.py --portal DIR -- COMMAND…   (internal) the stand-in portal: owns
        org.freedesktop.portal.Desktop on the session bus, runs COMMAND and answers each
        FileChooser.OpenFile with DIR/answer.json ({"uris": [...]}; no file: cancelled), logging
        every request to DIR/requests.jsonl
"""
import argparse
import importlib.util
import json
import os
import re
import signal
import subprocess
import sys
import time
import urllib.parse

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_spec = importlib.util.spec_from_file_location("drive_demo", os.path.join(ROOT, "scripts", "drive-demo.py"))
demo = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(demo)

StepFailed = demo.StepFailed
log = demo.log
OUTPUT_FOLDER = "岚驿标注"
# The photos of the batch, by their place in the demo folder's listing (newest first): the HEIC is
# the oldest, so the last tile.
BATCH = ("IMG_2400.jpg", "IMG_2402.jpg", "IMG_2405.jpg", "IMG_2411.heic")
PICKED = ("IMG_2403.jpg", "IMG_2404.jpg")


# --- the stand-in portal -------------------------------------------------

PORTAL_XML = """
<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""


def run_portal(folder, command):
    """Owns the portal's name on this session bus, then runs the command; ends with it."""
    from gi.repository import Gio, GLib

    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(PORTAL_XML).interfaces[0]

    def answer():
        try:
            with open(os.path.join(folder, "answer.json"), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def on_call(connection, sender, path, interface, method, params, invocation):
        parent, title, options = params.unpack()
        token = options.get("handle_token", "t%d" % int(time.time() * 1000))
        handle = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)
        chosen = answer()
        with open(os.path.join(folder, "requests.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": method, "title": title,
                                "directory": bool(options.get("directory", False)),
                                "multiple": bool(options.get("multiple", False)),
                                "answer": chosen}, ensure_ascii=False) + "\n")
        invocation.return_value(GLib.Variant("(o)", (handle,)))

        def respond():
            if chosen and chosen.get("uris"):
                body = GLib.Variant("(ua{sv})", (0, {"uris": GLib.Variant("as", chosen["uris"])}))
            else:
                body = GLib.Variant("(ua{sv})", (1, {}))
            connection.emit_signal(sender, handle, "org.freedesktop.portal.Request", "Response", body)
            return False
        GLib.timeout_add(150, respond)

    def on_property(connection, sender, path, interface, name):
        return GLib.Variant("u", 3)

    bus.register_object("/org/freedesktop/portal/desktop", info, on_call, on_property, None)
    loop = GLib.MainLoop()
    child = {}

    def acquired(connection, name):
        child["proc"] = subprocess.Popen(command)
        GLib.child_watch_add(GLib.PRIORITY_DEFAULT, child["proc"].pid, lambda pid, status: loop.quit())

    def lost(connection, name):
        if "proc" not in child:
            print("the portal's name is taken on this bus", file=sys.stderr)
            loop.quit()

    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.DO_NOT_QUEUE,
                                   acquired, lost)
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    loop.run()
    proc = child.get("proc")
    if proc is None:
        return 1
    if proc.poll() is None:
        proc.terminate()
    return proc.wait()


def set_portal_answer(portal_dir, paths):
    with open(os.path.join(portal_dir, "answer.json"), "w", encoding="utf-8") as f:
        json.dump({"uris": ["file://" + urllib.parse.quote(p) for p in paths]}, f, ensure_ascii=False)


def portal_requests(portal_dir):
    try:
        with open(os.path.join(portal_dir, "requests.jsonl"), encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    except OSError:
        return []


# --- the window ----------------------------------------------------------

BUTTONS = ("push button", "button", "toggle button", "check box", "radio button", "list item", "page tab")


def button(name, exact=True, timeout=20.0, what=None):
    def pred(a):
        n = a.name or ""
        return demo.role_name(a) in BUTTONS and (n == name if exact else n.startswith(name))
    return demo.wait_for(pred, what or "the %s button" % name, timeout)


def tiles():
    """The hub's photo tiles on screen: accessible name → the tile."""
    grids = demo.find_all(lambda a: (a.name or "") == "照片" and demo.role_name(a) in ("list", "table", "tree"))
    out = {}
    for grid in grids:
        for acc, depth in demo.walk(grid):
            n = acc.name or ""
            if depth > 0 and re.match(r"IMG_\d+\.(jpg|heic)", n):
                out[n] = acc
    return out


def tile_named(file_name):
    for n, acc in tiles().items():
        if n == file_name or n.startswith(file_name + "，"):
            return n, acc
    return None, None


def wait_tiles(count, timeout=30.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        shown = tiles()
        if len(shown) >= count:
            return shown
        time.sleep(0.4)
    raise StepFailed("the hub shows %d photos, not %d" % (len(tiles()), count))


def canvas():
    return demo.wait_for(lambda a: demo.role_name(a) in ("image", "graphic", "canvas") and
                         re.match(r"IMG_\d+\.(jpg|heic)$", a.name or ""), "the continuous page's photo", 30)


def wait_photo(file_name, counter, timeout=30.0):
    """The continuous page shows that photo, its preview loaded, and the counter reads `counter`."""
    demo.wait_for(lambda a: demo.role_name(a) in ("image", "graphic", "canvas") and (a.name or "") == file_name,
                  "the photo %s on the continuous page" % file_name, timeout)
    demo.wait_for(lambda a: (a.name or "").startswith(counter), "the counter %s" % counter, timeout)
    # The spinner stands in until the preview is decoded; the painter takes strokes only then.
    time.sleep(1.0)


def draw_stroke(seed):
    e = demo.extents(canvas())
    if not e:
        raise StepFailed("the canvas has no place on screen")
    x0, y0, w, h = e
    points = [(x0 + int(w * (0.3 + 0.04 * seed + 0.05 * i)), y0 + int(h * (0.35 + 0.06 * ((i + seed) % 4))))
              for i in range(8)]
    demo.xdotool("mousemove", str(points[0][0]), str(points[0][1]))
    demo.xdotool("mousedown", "1")
    for x, y in points[1:]:
        time.sleep(0.05)
        demo.xdotool("mousemove", str(x), str(y))
    time.sleep(0.05)
    demo.xdotool("mouseup", "1")
    time.sleep(0.5)


def filmstrip_thumb(file_name):
    """The filmstrip's thumbnail of a photo (the hub's tile of it lies under the page, 91 wide)."""
    def pred(a):
        e = demo.extents(a)
        return demo.role_name(a) in BUTTONS and (a.name or "") == file_name and e is not None and e[2] <= 50
    return demo.wait_for(pred, "the filmstrip's %s" % file_name, 10)


def next_button_reads(label, timeout=10.0):
    return button(label, timeout=timeout, what="the next button reading %s" % label)


# --- the flow ------------------------------------------------------------

def open_hub(shots):
    demo.skip_tour()
    demo.open_tab("蓝图")
    time.sleep(1)
    card = button("相册标注", exact=False, what="the tools deck's 相册标注")
    shots.take("tools-deck")
    demo.click(card)
    demo.wait_for(lambda a: (a.name or "") == "相册标注" and demo.role_name(a) == "heading", "the hub's title", 20)


def deck_tag():
    """What the tools deck's 相册标注 card says beside its title (its accessible name)."""
    cards = demo.find_all(lambda a: (a.name or "").startswith("相册标注") and demo.role_name(a) in BUTTONS)
    return [c.name for c in cards]


def annotate(shots, email, password, home, portal_dir, photos):
    demo.wait_for(lambda a: demo.role_name(a) == "frame", "the client's window", 120)
    time.sleep(2)
    if not demo.find_all(lambda a: (a.name or "") == "信笺" and demo.role_name(a) == "page tab"):
        demo.sign_in(shots, email, password)
    demo.wait_for(demo.by_name("信笺"), "the home shell's 信笺 tab", 60)
    open_hub(shots)
    wait_tiles(12)
    shots.take("hub-demo-folder")

    # The folder through the picker: the stand-in portal answers the demo folder.
    set_portal_answer(portal_dir, [photos])
    asked = len(portal_requests(portal_dir))
    demo.click(button("换文件夹", exact=False))
    demo.wait_for(lambda a: len(portal_requests(portal_dir)) > asked, "a folder request to the portal", 10)
    request = portal_requests(portal_dir)[-1]
    if not request["directory"] or request["title"] != "选择照片文件夹":
        raise StepFailed("the folder picker asked the portal for %r" % request)
    wait_tiles(12)
    if demo.find_all(lambda a: "加载相册失败" in (a.name or "")):
        raise StepFailed("the hub could not list the demo folder")

    # 选图片: the picked photos open at once, the grid stays.
    set_portal_answer(portal_dir, [os.path.join(photos, p) for p in PICKED])
    demo.click(button("选图片"))
    wait_photo(PICKED[0], "1 / 2")
    shots.take("picked-photos")
    demo.click(button("完成"))
    demo.wait_for(lambda a: (a.name or "") == "相册标注" and demo.role_name(a) == "heading", "the hub again", 20)
    wait_tiles(12)

    # Multi-select, four photos with the HEIC last.
    demo.click(button("多选"))
    time.sleep(0.5)
    for name in BATCH:
        found, tile = tile_named(name)
        if tile is None:
            demo.scroll_to(lambda a, n=name: (a.name or "").startswith(n), "the tile %s" % name, (700, 500))
            found, tile = tile_named(name)
        demo.click(tile)
        time.sleep(0.4)
    start = button("开始标注 (%d)" % len(BATCH))
    shots.take("hub-selected")
    for i, name in enumerate(BATCH):
        found, _ = tile_named(name)
        if found is None or "已选第 %d 张" % (i + 1) not in found:
            raise StepFailed("the tile %s reads %r" % (name, found))
    demo.click(start)

    # The batch: a stroke on each photo, moving by key, button, filmstrip and back.
    n = len(BATCH)
    wait_photo(BATCH[0], "1 / %d" % n)
    demo.click(button("画笔"))
    time.sleep(0.3)
    draw_stroke(0)
    next_button_reads("下一张")
    shots.take("continuous-first-stroke")
    demo.key("Right")
    wait_photo(BATCH[1], "2 / %d" % n)
    next_button_reads("跳过")
    draw_stroke(1)
    demo.click(next_button_reads("下一张"))
    wait_photo(BATCH[2], "3 / %d" % n)
    draw_stroke(2)
    shots.take("continuous-third")
    demo.click(filmstrip_thumb(BATCH[3]))
    wait_photo(BATCH[3], "4 / %d" % n)
    draw_stroke(3)
    next_button_reads("保存完成")
    shots.take("continuous-heic")
    # Back to the third photo: its stroke is there, and leaving it unchanged saves nothing new.
    demo.key("Left")
    wait_photo(BATCH[2], "3 / %d" % n)
    next_button_reads("下一张")
    shots.take("continuous-back")
    demo.key("Right")
    wait_photo(BATCH[3], "4 / %d" % n)
    demo.click(button("完成"))

    # The export queue in the hub's banner, then the files.
    demo.wait_for(lambda a: (a.name or "") == "相册标注" and demo.role_name(a) == "heading", "the hub again", 20)
    banner = "已保存 %d 张至「%s」" % (n, OUTPUT_FOLDER)
    demo.wait_for(lambda a: (a.name or "") == banner, "the banner %s" % banner, 120)
    shots.take("hub-saved")
    check_outputs(home, photos, BATCH)
    check_badges(BATCH)
    demo.open_tab("蓝图")
    time.sleep(1)
    shots.take("tools-deck-saved")
    names = deck_tag()
    if not any("已存 %d" % n in c for c in names):
        raise StepFailed("the tools deck's 相册标注 card reads %r, not 已存 %d" % (names, n))


def pixel_size(path):
    """A photo's width and height by ImageMagick (PIL reads no HEIC)."""
    out = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], capture_output=True, text=True).stdout
    return tuple(int(v) for v in out.split()[:2])


def check_outputs(home, photos, batch):
    from PIL import Image

    folder = os.path.join(home, "Pictures", OUTPUT_FOLDER)
    files = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
    log("saved:", files)
    for name in batch:
        stem = os.path.splitext(name)[0]
        mine = [f for f in files if re.fullmatch(re.escape(stem) + r"-标注-\d{13}\.png", f)]
        if len(mine) != 1:
            raise StepFailed("%s has %d saved copies in %s (%r)" % (name, len(mine), folder, files))
        expected = pixel_size(os.path.join(photos, name))
        with Image.open(os.path.join(folder, mine[0])) as out:
            if out.format != "PNG" or out.size != expected:
                raise StepFailed("%s is %s %r, the photo %r" % (mine[0], out.format, out.size, expected))
    if len(files) != len(batch):
        raise StepFailed("%d files in %s, not %d: %r" % (len(files), folder, len(batch), files))


def check_badges(batch):
    shown = tiles()
    marked = sorted(n.split("，")[0] for n in shown if "，已标" in n)
    if marked != sorted(batch):
        raise StepFailed("the hub marks %r, not %r" % (marked, sorted(batch)))


def after_restart(shots, email, password, home, photos, saved):
    demo.wait_for(lambda a: demo.role_name(a) == "frame", "the client's window", 120)
    time.sleep(2)
    if not demo.find_all(lambda a: (a.name or "") == "信笺" and demo.role_name(a) == "page tab"):
        demo.sign_in(shots, email, password)
    demo.wait_for(demo.by_name("信笺"), "the home shell's 信笺 tab", 60)
    open_hub(shots)
    wait_tiles(12)
    time.sleep(2)
    shots.take("hub-after-restart")
    check_badges(BATCH)
    if demo.find_all(lambda a: (a.name or "").startswith("已保存 ") or (a.name or "").startswith("保存中")):
        raise StepFailed("the queue's finished jobs came back after the restart")
    again = sorted(os.listdir(os.path.join(home, "Pictures", OUTPUT_FOLDER)))
    if again != saved:
        raise StepFailed("the restart saved again: %r, before %r" % (again, saved))


def phase(args, run):
    """One start of the service and the client on the shared HOME, driven by this process."""
    out = os.path.abspath(args.out)
    home = os.path.join(out, "home")
    portal_dir = os.path.join(out, "portal")
    prebuilt = os.path.abspath(args.prebuilt)
    photos = os.path.join(prebuilt, "photo-annotate-demo")
    saved_list = os.path.join(out, "saved.json")
    portal = [sys.executable, os.path.abspath(__file__), "--portal", portal_dir, "--"]
    logfile = os.path.join(out, "run-%s.log" % run)
    proc = demo.start_client(home, logfile, prebuilt, inside=portal)
    demo.LOGFILE = logfile
    shots = None
    try:
        email, password, _ = demo.demo_account(logfile, 300)
        demo.attach_accessibility(proc.pid, 300)
        import pyatspi
        demo.pyatspi = pyatspi
        shots = demo.Shots(os.path.join(out, "shots-" + run))
        if run == "first":
            annotate(shots, email, password, home, portal_dir, photos)
            with open(saved_list, "w", encoding="utf-8") as f:
                json.dump(sorted(os.listdir(os.path.join(home, "Pictures", OUTPUT_FOLDER))), f, ensure_ascii=False)
        else:
            with open(saved_list, encoding="utf-8") as f:
                saved = json.load(f)
            after_restart(shots, email, password, home, photos, saved)
    except StepFailed as e:
        log("FAILED:", e)
        if shots:
            shots.take("failed")
        return 1
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(timeout=30)
    log(run, "run: every check held")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--prebuilt", metavar="DIR", help="the build dir of the client and the service")
    parser.add_argument("--out", default=os.path.join(ROOT, "build/dev/drive-photo"))
    parser.add_argument("--phase", choices=("first", "restart"), help=argparse.SUPPRESS)
    parser.add_argument("--portal", metavar="DIR", help=argparse.SUPPRESS)
    parser.add_argument("command", nargs="*", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.portal:
        return run_portal(args.portal, args.command)
    if not args.prebuilt:
        parser.error("--prebuilt DIR is needed (make run builds build/dev)")
    if args.phase:
        return phase(args, args.phase)
    # Each start in a process of its own: the accessibility bus is new at every start, and the
    # accessibility library keeps the first one it met.
    out = os.path.abspath(args.out)
    subprocess.run(["rm", "-rf", out], check=True)
    os.makedirs(os.path.join(out, "portal"))
    for run in ("first", "restart"):
        code = subprocess.call([sys.executable, os.path.abspath(__file__), "--prebuilt", args.prebuilt,
                                "--out", out, "--phase", run])
        if code != 0:
            return code
    log("all steps shown; screenshots in", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
