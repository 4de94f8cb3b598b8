#!/usr/bin/python3
"""Drives the make run client the way a newcomer would, by accessible names.

Run by hand, not part of the test suite. It needs Debian's python3 with pyatspi
(python3-pyatspi), at-spi2-core, xvfb, xdotool and imagemagick's import:

  xvfb-run -a -s "-screen 0 1400x900x24" /usr/bin/python3 scripts/drive-demo.py

It starts `make run` itself (JOBS=3 unless JOBS is set) with a fresh HOME under
--out and the accessibility bridge on, signs in with the demo
account, opens the demo hall in 信笺, sends a message, asks the demo on-device
bot in the hall, opens the standalone on-device bot and chats with it, and
opens the demo account's persona cards in 蓝图's 角色卡库. Every
step leaves a screenshot (and a dump of the accessible tree) in --out
(build/dev/drive). It stops make run when it ends and exits non-zero at the
first step that does not show what it should.

  scripts/drive-demo.py --prebuilt DIR          the service and client of a build dir made before
                                               with -DAPI_BASE=http://127.0.0.2:8787/api/v1 (as
                                               make run's build/dev is), started by run-client.sh
                                               as make run starts them after its build step
  scripts/drive-demo.py --attach --password P  drive a client that is already running
                                               (AT_SPI_BUS_ADDRESS set to its accessibility bus)
  scripts/drive-demo.py --dump FILE            only write the accessible tree of the client
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import time

pyatspi = None  # imported once the accessibility bus is chosen

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HALL_BOT = "本机助手"
STANDALONE_BOT = "本机私聊助手"
LOGFILE = None  # make run's output, when the driver started it
CONSOLE = None  # the development service's console, when the driver started it


def hall_posts():
    """How many messages the service has taken into a conversation so far (its console lists them)."""
    if not LOGFILE:
        return 0
    with open(LOGFILE, encoding="utf-8", errors="replace") as f:
        return len(re.findall(r"POST /conversations/[^/ ]+/messages 201", f.read()))


class StepFailed(Exception):
    pass


def log(*parts):
    print(time.strftime("%H:%M:%S"), *parts, flush=True)


# --- the accessible tree -------------------------------------------------

def client_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and "orvane" in (app.name or "").lower():
            return app
    return None


def states(acc):
    try:
        return acc.getState()
    except Exception:
        return None


def showing(acc):
    s = states(acc)
    return s is not None and s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_VISIBLE)


def walk(acc, depth=0, max_depth=60, only_showing=True):
    if acc is None or depth > max_depth:
        return
    yield acc, depth
    try:
        count = acc.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        if only_showing and not showing(child):
            continue
        yield from walk(child, depth + 1, max_depth, only_showing)


def role_name(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return "?"


def extents(acc):
    try:
        e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height
    except Exception:
        return None


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        return None


def dump(path):
    app = client_app()
    with open(path, "w", encoding="utf-8") as out:
        if app is None:
            out.write("no client on the accessibility bus\n")
            return
        for acc, depth in walk(app):
            name = acc.name or ""
            text = text_of(acc)
            extra = "" if not text or text == name else "  text=%r" % text[:120]
            out.write("%s%s %r %s%s\n" % ("  " * depth, role_name(acc), name[:160], extents(acc), extra))


def find_all(pred, root=None):
    app = root or client_app()
    if app is None:
        return []
    return [acc for acc, _ in walk(app) if pred(acc)]


def by_name(name, role=None, exact=True):
    def pred(acc):
        n = acc.name or ""
        if role is not None and role_name(acc) != role:
            return False
        return n == name if exact else name in n
    return pred


def wait_for(pred, what, timeout=20.0, root=None):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = find_all(pred, root)
        if found:
            return found[0]
        time.sleep(0.3)
    raise StepFailed("not shown within %.0f s: %s" % (timeout, what))


def wait_text(needle, timeout=20.0):
    """An accessible whose name or text contains needle."""
    def pred(acc):
        if needle in (acc.name or ""):
            return True
        t = text_of(acc)
        return t is not None and needle in t
    return wait_for(pred, repr(needle), timeout)


# --- input ---------------------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


def click(acc, how="mouse"):
    """Clicks the middle of the item (what a person does); "action" presses it by its default action."""
    if how == "action":
        try:
            action = acc.queryAction()
            if action.nActions > 0:
                action.doAction(0)
                return
        except NotImplementedError:
            pass
    e = extents(acc)
    if not e or e[2] <= 0 or e[3] <= 0:
        raise StepFailed("no place on screen for %s %r" % (role_name(acc), acc.name))
    x, y = e[0] + e[2] // 2, e[1] + e[3] // 2
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.15)
    xdotool("click", "1")


def focus(acc):
    try:
        if acc.queryComponent().grabFocus():
            return
    except Exception:
        pass
    click(acc)


def fill(acc, text, keep=""):
    """Focuses a field, clears it (unless keep is what it holds) and types the text."""
    focus(acc)
    time.sleep(0.2)
    if not keep:
        key("ctrl+a")
        key("BackSpace")
    type_text(text)
    time.sleep(0.5)
    ensure_text(acc, keep + text)


def ensure_text(acc, expected):
    """xdotool types Chinese through a remapped spare key and now and then loses or repeats one
    under load: a field that does not hold what was typed gets it through AT-SPI."""
    if (text_of(acc) or "") == expected:
        return
    log("typed %r, the field holds %r: typing it again" % (expected, text_of(acc)))
    try:
        acc.queryEditableText().setTextContents(expected)
    except NotImplementedError:
        # Qt's text area has no editable-text interface over AT-SPI: clear it and type slower.
        key("ctrl+a")
        key("BackSpace")
        xdotool("type", "--delay", "120", "--", expected)
    time.sleep(0.5)
    if (text_of(acc) or "") != expected:
        raise StepFailed("the field holds %r instead of %r" % (text_of(acc), expected))


def type_text(text):
    xdotool("type", "--delay", "40", "--", text)


def key(*names):
    xdotool("key", *names)


# --- screenshots ---------------------------------------------------------

class Shots:
    def __init__(self, out):
        self.out = out
        self.n = 0
        os.makedirs(out, exist_ok=True)

    def take(self, label):
        self.n += 1
        base = os.path.join(self.out, "%02d-%s" % (self.n, label))
        subprocess.run(["import", "-window", "root", base + ".png"], check=False)
        dump(base + ".tree.txt")
        log("screenshot", base + ".png")
        return base + ".png"


# --- the run -------------------------------------------------------------

def client_pids(group):
    """The orvane-client processes in make run's process group (or callgrind's, running one)."""
    out = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            if os.getpgid(int(pid)) != group:
                continue
            with open("/proc/%s/comm" % pid) as f:
                if f.read().strip() in ("orvane-client", "callgrind-amd64"):
                    out.append(int(pid))
        except (OSError, ProcessLookupError):
            continue
    return out


def attach_accessibility(group, timeout=3600):
    """Starts the accessibility bus on the client's session bus and points this driver at it.

    make run puts the client on a private session bus of its own. Qt's bridge
    connects once org.a11y.Bus appears on that bus, as it does on a desktop;
    asking that bus for the accessibility bus's address starts it."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for pid in client_pids(group):
            with open("/proc/%d/environ" % pid, "rb") as f:
                env = dict(e.split(b"=", 1) for e in f.read().split(b"\0") if b"=" in e)
            session = env.get(b"DBUS_SESSION_BUS_ADDRESS", b"").decode()
            if not session:
                continue
            reply = subprocess.run(["gdbus", "call", "--address", session, "--dest", "org.a11y.Bus",
                                    "--object-path", "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                                   capture_output=True, text=True).stdout
            m = re.search(r"'([^']+)'", reply)
            if m:
                os.environ["AT_SPI_BUS_ADDRESS"] = m.group(1)
                return
        time.sleep(1)
    raise StepFailed("no client started (see make-run.log)")


def start_client(home, logfile, prebuilt, inside=()):
    """make run, or with `prebuilt` its start step; `inside` (with `prebuilt`) is a command that
    runs first on the client's session bus and then starts the rest, given as its arguments."""
    env = dict(os.environ)
    env["HOME"] = home
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    env.setdefault("JOBS", "3")
    # make run makes its own private session bus when this one has no open keyring.
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    os.makedirs(home, exist_ok=True)
    out = open(logfile, "w")
    if prebuilt:
        # The service and the client of a build made before, as make run starts them after its build
        # (a sanitized build needs leak detection off: the client exits without freeing everything).
        env.update(ORVANE_RUN_SESSION="1", DEV_DIR=prebuilt, ASAN_OPTIONS="detect_leaks=0")
        command = ["dbus-run-session", "--", *inside, "bash", "scripts/run-client.sh"]
    else:
        command = ["make", "run", "JOBS=" + env["JOBS"]]
    # The service's console reads its standard input: the driver types into it.
    return subprocess.Popen(command, cwd=ROOT, env=env, stdin=subprocess.PIPE, stdout=out,
                            stderr=subprocess.STDOUT, start_new_session=True)


def demo_account(logfile, timeout=3600):
    """The demo account's e-mail and password and the demo space's name, as the service prints them."""
    deadline = time.time() + timeout
    account = re.compile(r"demo account: (\S+) password: (\S+)")
    space = re.compile(r"demo space: (.+?) \(")
    while time.time() < deadline:
        with open(logfile, encoding="utf-8", errors="replace") as f:
            text = f.read()
        a, s = account.search(text), space.search(text)
        if a and s:
            return a.group(1), a.group(2), s.group(1)
        time.sleep(1)
    raise StepFailed("make run printed no demo account (see %s)" % logfile)


def sign_in(shots, email, password):
    field = wait_for(lambda a: role_name(a) in ("text", "entry", "password text") and
                     (a.name or "") in ("邮箱", "邮箱地址", "电子邮箱"), "the e-mail field", 90)
    shots.take("sign-in")
    fill(field, email)
    # The password field is found by its role: over AT-SPI it comes without its name (see the report).
    pw = wait_for(lambda a: role_name(a) == "password text" or
                  (role_name(a) in ("text", "entry") and (a.name or "") == "密码"), "the password field")
    # Clicked rather than focused: the field is announced by its frame, and it does not tell what it holds.
    click(pw)
    time.sleep(0.4)
    key("ctrl+a")
    key("BackSpace")
    type_text(password)
    time.sleep(0.5)
    shots.take("sign-in-filled")
    button = wait_for(lambda a: role_name(a) in ("push button", "button") and (a.name or "") == "登录",
                      "the 登录 button")
    click(button)


def pass_setup_guide(shots):
    """The first launch on a computer shows the permission guide before the tour: 开始使用 closes it.
    A later launch shows the shell alone."""
    def start_button():
        found = find_all(lambda a: (a.name or "") == "开始使用" and role_name(a) in ("push button", "button"))
        return found[0] if found else None
    deadline, shell_seen = time.time() + 60, None
    start = None
    while time.time() < deadline and not start:
        start = start_button()
        if not start and find_all(by_name("信笺")):
            shell_seen = shell_seen or time.time()
            if time.time() - shell_seen > 4:
                return
        time.sleep(0.5)
    if not start:
        raise StepFailed("neither the setup guide nor the home shell came up")
    wait_for(by_name("系统权限检查"), "the setup guide's title", 5)
    time.sleep(0.8)
    shots.take("setup-guide")
    # The service's pending announcement may sit over it: read, then closed.
    close_announcement()
    click(start)
    time.sleep(1)


def close_announcement(timeout=0.0):
    """Closes the service's pending announcement (its 我知道了) if it comes up within `timeout` seconds."""
    deadline = time.time() + timeout
    while True:
        seen = find_all(lambda a: (a.name or "") == "我知道了" and role_name(a) in ("push button", "button"))
        for button in seen:
            click(button)
            time.sleep(1)
        if seen or time.time() >= deadline:
            return
        time.sleep(0.5)


def skip_tour():
    """The first sign-in on a computer shows a guided tour over the shell: skipped."""
    deadline = time.time() + 6
    while time.time() < deadline:
        skip = find_all(lambda a: (a.name or "") == "跳过" and role_name(a) in ("push button", "button"))
        if skip and find_all(lambda a: (a.name or "") in ("下一步", "知道了") and role_name(a) in ("push button", "button")):
            click(skip[0])
            time.sleep(1)
            return
        time.sleep(0.5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(ROOT, "build/dev/drive"))
    parser.add_argument("--attach", action="store_true", help="drive a client that is already running")
    parser.add_argument("--dump", metavar="FILE", help="only dump the accessible tree")
    parser.add_argument("--email", default="demo@orvane.test")
    parser.add_argument("--password")
    parser.add_argument("--space", default="晨星工作室", help="the demo space (with --attach)")
    parser.add_argument("--home", help="HOME of the client (default: a fresh one under --out)")
    parser.add_argument("--prebuilt", metavar="DIR",
                        help="start the service and client of this build dir instead of make run")
    args = parser.parse_args()

    global pyatspi, LOGFILE, CONSOLE
    if args.dump:
        import pyatspi as module
        pyatspi = module
        dump(args.dump)
        return 0

    os.makedirs(args.out, exist_ok=True)
    proc = None
    logfile = os.path.join(args.out, "make-run.log")
    shots = None
    try:
        if not args.attach:
            home = args.home or os.path.join(args.out, "home")
            with_ticket_style(home)
            proc = start_client(home, logfile, args.prebuilt)
            CONSOLE = proc.stdin
            LOGFILE = logfile
            email, password, space = demo_account(logfile)
            attach_accessibility(proc.pid)
        else:
            email, password, space = args.email, args.password, args.space
        import pyatspi as module
        pyatspi = module
        shots = Shots(args.out)
        run_scenario(shots, email, password, space)
        log("all steps shown")
        return 0
    except StepFailed as e:
        log("FAILED:", e)
        if shots:
            shots.take("failed")
        return 1
    finally:
        if proc is not None:
            os.killpg(proc.pid, signal.SIGTERM)
            proc.wait(timeout=20)


def run_scenario(shots, email, password, space):
    wait_for(lambda a: role_name(a) == "frame", "the client's window", 120)
    time.sleep(2)
    if not find_all(lambda a: (a.name or "") == "信笺" and role_name(a) == "page tab"):
        sign_in(shots, email, password)
    pass_setup_guide(shots)
    wait_for(by_name("信笺"), "the home shell's 信笺 tab", 60)
    skip_tour()
    time.sleep(1)
    shots.take("signed-in")
    open_hall(shots, space)
    send_in_hall(shots, "大家好，我是新来的")
    ask_hall_bot(shots)
    standalone_chat(shots)
    character_cards(shots)
    personal_pages(shots)
    stocking_chart(shots)
    ticket_moments(shots)


def tab(name):
    return wait_for(lambda a: (a.name or "") == name and role_name(a) in ("page tab", "push button", "button",
                                                                          "radio button", "toggle button"),
                    "the %s tab" % name)


def open_tab(name):
    """Clicks a tab of the navigation rail until it is the selected one."""
    for _ in range(5):
        t = tab(name)
        s = states(t)
        if s is not None and s.contains(pyatspi.STATE_SELECTED):
            return
        click(t)
        time.sleep(1)
    raise StepFailed("the %s tab does not open" % name)


def open_hall(shots, space):
    open_tab("信笺")
    lists = find_all(by_name("会话列表"))
    card = wait_for(lambda a: role_name(a) in ("push button", "button", "list item") and
                    (a.name or "").startswith(space), "the hall card of %s in 信笺" % space, 30,
                    root=lists[0] if lists else None)
    shots.take("messages-tab")
    log("opening", card.name)
    click(card)
    wait_for(by_name("消息列表"), "the room's message list", 30)
    time.sleep(1.5)
    shots.take("hall-open")


def composer_input():
    return wait_for(lambda a: role_name(a) in ("text", "entry", "paragraph") and
                    (a.name or "") in ("在大厅说点什么…", "发消息…", "消息输入"), "the composer's input")


def send_in_hall(shots, message):
    field = composer_input()
    fill(field, message)
    shots.take("hall-typed")
    key("ctrl+Return")
    time.sleep(1)
    if message in (text_of(field) or ""):
        log("Ctrl+Enter did not send; pressing the send button")
        click(wait_for(by_name("发送"), "the send button"))
    wait_text(message, 10)
    time.sleep(1)
    shots.take("hall-sent")


def ask_hall_bot(shots):
    field = composer_input()
    fill(field, "@")
    # The member suggestions open at "@" (typing on at once loses keys while they lay out).
    wait_for(by_name("提醒成员"), "the member suggestions under @", 10)
    time.sleep(0.8)
    shots.take("hall-mention-bar")
    fill(field, HALL_BOT + " 你好", keep="@")
    shots.take("hall-bot-typed")
    posts = hall_posts()
    click(wait_for(by_name("发送"), "the send button"))
    # The demo provider streams its answer a few characters at a time.
    wait_text("你好！我是在你这台电脑上运行的", 30)
    shots.take("hall-bot-streaming")
    wait_text("（这是开发服务的演示模型，回答总是这一段。）", 30)
    # The answer on screen may be one the room kept from an earlier run: the service must have
    # taken two posts, the message and the bot's answer.
    if LOGFILE:
        deadline = time.time() + 30
        while hall_posts() < posts + 2 and time.time() < deadline:
            time.sleep(0.5)
        if hall_posts() < posts + 2:
            raise StepFailed("the service took no answer of the bot (%d posts after the message)" %
                             (hall_posts() - posts))
    time.sleep(1.5)
    shots.take("hall-bot-posted")


def character_cards(shots):
    """The tools deck's 角色卡库 shows the demo account's cards and the service's templates."""
    open_tab("蓝图")
    time.sleep(1)
    tile = wait_for(lambda a: (a.name or "").startswith("角色卡库") and
                    role_name(a) in ("push button", "button", "list item"), "the tools deck's 角色卡库", 20)
    shots.take("blueprints-tab")
    click(tile)
    for name in ("灯塔守夜人", "站会主持人"):
        wait_for(by_name(name, exact=False), "the demo card %s in 角色卡库" % name, 20)
    wait_for(by_name("开箱即用预设模板"), "the templates' section", 10)
    time.sleep(1.5)
    shots.take("character-cards")


def hub_entry(name):
    """A row of the personal hub in 我的, scrolled into view."""
    open_tab("我的")
    time.sleep(0.8)
    return scroll_to(by_name(name, exact=False), "the personal hub's %s row" % name, (280, 450))


def personal_pages(shots):
    """The hub's personal pages open for real with the demo account."""
    click(hub_entry("账号与资料"))
    wait_for(by_name("Pro 液态光环", exact=False), "the profile page's ring row", 20)
    wait_for(by_name("用户 ID", exact=False), "the profile page's user code row", 5)
    time.sleep(1)
    shots.take("account-profile")
    click(hub_entry("外观"))
    wait_for(by_name("基础主题", exact=False), "the appearance page's base styles", 20)
    time.sleep(1)
    shots.take("appearance")
    click(hub_entry("不要点"))
    click(wait_for(by_name("镭射贴纸", exact=False), "the fun lab's 镭射贴纸 row", 20))
    wait_for(by_name("保存"), "the sticker editor's 保存", 20)
    time.sleep(1)
    shots.take("sticker-editor")
    click(hub_entry("隐私与安全"))
    click(wait_for(by_name("个人访问令牌", exact=False), "the privacy page's tokens row", 20))
    wait_for(by_name("新建令牌"), "the tokens page's 新建令牌", 20)
    wait_for(lambda a: "已过期" in (a.name or ""), "the demo account's expired token", 20)
    time.sleep(1)
    shots.take("personal-tokens")
    click(hub_entry("系统权限与安装检查"))
    wait_for(by_name("系统权限检查"), "the setup guide from the hub", 20)
    time.sleep(1)
    shots.take("setup-guide-hub")


def scroll_to(pred, what, at, turns=15):
    """Turns the mouse wheel over `at` until an item is on screen (a list shows only what is in view)."""
    for _ in range(turns):
        found = [a for a in find_all(pred) if extents(a) and extents(a)[1] + extents(a)[3] <= 760]
        if found:
            return found[0]
        xdotool("mousemove", str(at[0]), str(at[1]))
        xdotool("click", "5")
        time.sleep(0.4)
    raise StepFailed("not found by scrolling: %s" % what)


def standalone_chat(shots):
    open_tab("我的")
    time.sleep(1)
    row = scroll_to(by_name("旧版端侧 Bot", exact=False), "the personal hub's 旧版端侧 Bot row", (280, 450))
    shots.take("hub")
    click(row)
    bot = wait_for(lambda a: role_name(a) in ("push button", "button", "list item") and
                   (a.name or "").startswith(STANDALONE_BOT), "the standalone bot %s in the list" % STANDALONE_BOT, 20)
    time.sleep(0.8)
    shots.take("standalone-list")
    click(bot)
    field = wait_for(lambda a: role_name(a) in ("text", "entry", "paragraph") and showing(a) and
                     "local" not in (a.name or "") and (a.name or "").strip() != "" and
                     (a.name or "").endswith("…"), "the chat page's input", 20)
    time.sleep(1)
    shots.take("standalone-chat")
    fill(field, "你好，你是谁？")
    shots.take("standalone-typed")
    click(wait_for(lambda a: (a.name or "") == "发送" and role_name(a) in ("push button", "button"),
                   "the chat page's 发送 button"))
    wait_text("只在这台电脑上和你聊天", 30)
    shots.take("standalone-streaming")
    wait_text("（这是开发服务的演示模型，回答总是这一段。）", 30)
    wait_for(lambda a: (a.name or "") == "发送" and role_name(a) in ("push button", "button"),
             "the 发送 button back after the reply", 20)
    time.sleep(1)
    shots.take("standalone-replied")



def with_ticket_style(home):
    """The ticket style on before the first start, in the era the ticket moments below expect."""
    folder = os.path.join(home, "Library", "Application Support", "orvane_client")
    os.makedirs(folder, exist_ok=True)
    prefs = os.path.join(folder, "ui_prefs.json")
    data = {}
    if os.path.exists(prefs):
        with open(prefs, encoding="utf-8") as f:
            data = json.load(f)
    data["ticketStyle"] = {"enabled": True, "era": "industrial", "sound": True, "haptics": True}
    with open(prefs, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)


def checked(acc):
    s = states(acc)
    return s is not None and s.contains(pyatspi.STATE_CHECKED)


def switch(name):
    """The switch of a row (the row itself carries the same name as a button)."""
    return wait_for(lambda a: (a.name or "") == name and role_name(a) in ("check box", "toggle button", "switch")
                    and showing(a), "the switch " + name, 20)


def drag(x, y, dx, dy, steps=12):
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.15)
    xdotool("mousedown", "1")
    for i in range(1, steps + 1):
        xdotool("mousemove", str(x + dx * i // steps), str(y + dy * i // steps))
        time.sleep(0.03)
    xdotool("mouseup", "1")


def stocking_chart(shots):
    """The fun lab switches the storage chart on; the storage page's two cards then show it, and
    a leg answers a drag (its stocking pulled up) and a poke."""
    click(hub_entry("不要点"))
    chart_switch = switch("手绘丝袜分布图")
    if not checked(chart_switch):
        click(chart_switch)
    wait_for(by_name("丝袜款式 魅影黑丝"), "the fun lab's stocking colours", 10)
    time.sleep(1)
    shots.take("fun-lab")
    click(hub_entry("存储空间"))
    wait_for(lambda a: (a.name or "").startswith("图片，") and showing(a), "the local chart's 图片 leg", 30)
    time.sleep(1.5)  # the legs rise
    shots.take("storage-chart-local")
    # A leg with files wears a stocking to pull; with none, any leg is rubbed.
    legs = [a for a in find_all(lambda a: "个文件，" in (a.name or "") and showing(a))]
    worn = [a for a in legs if "，0 个文件，" not in (a.name or "")]
    label = (worn or legs)[0]
    x, y, w, h = extents(label)
    # The leg stands over its label: pull its stocking up, then poke it.
    drag(x + w // 2, y - 50, 0, -60)
    time.sleep(0.1)
    shots.take("storage-chart-pulled")
    drag(x + w // 2, y - 80, 0, 0, 1)
    click(tab("云端"))
    wait_for(lambda a: (a.name or "").startswith("任务附件，") and showing(a), "the cloud chart's 任务 leg", 30)
    time.sleep(1.5)
    shots.take("storage-chart-cloud")


def tear_off(shots, name, label):
    """The ticket of a moment, printed, pulled off; the scene then closes by itself."""
    ticket = wait_for(lambda a: (a.name or "") == name and role_name(a) in ("push button", "button"),
                      "the ticket " + name, 40)
    time.sleep(3.5)  # the print and the stamp
    shots.take(label + "-printed")
    focus(ticket)
    key("Return")
    time.sleep(0.6)
    shots.take(label + "-torn")
    deadline = time.time() + 10
    while time.time() < deadline and find_all(by_name(name)):
        time.sleep(0.3)
    if find_all(by_name(name)):
        raise StepFailed("the scene of " + name + " stayed up")


def ticket_moments(shots):
    """With the ticket style on: a task assigned on the service's console arrives as an order ticket
    torn into 我的任务; its three steps confirmed, the receipt is printed, torn off, and the
    wallet of its space takes the detail page's place."""
    if CONSOLE is None:
        log("ticket moments skipped: the service's console is not ours")
        return
    open_tab("任务")
    CONSOLE.write(b"ticket\n")
    CONSOLE.flush()
    # The assignment's banner; a tap on it plays the incoming ticket.
    banner = wait_for(lambda a: ("指派给你" in (a.name or "") or (a.name or "") == "你被指派了任务") and
                      role_name(a) in ("push button", "button"), "the assignment's banner", 20)
    shots.take("ticket-banner")
    click(banner)
    tear_off(shots, "撕下任务单", "ticket-receive")
    ring_label = "按住光环向左拖动以确认，或按回车键"
    for step in range(3):
        ring = wait_for(lambda a: (a.name or "") == ring_label and showing(a), "confirmation ring %d" % (step + 1), 30)
        focus(ring)
        key("Return")
        time.sleep(2.5)
    tear_off(shots, "撕下回执", "ticket-receipt")
    # The wallet of the task's space in the detail page's place: its month header.
    wait_for(lambda a: role_name(a) == "heading" and re.fullmatch(r"(\d{4} 年 )?\d{1,2} 月", a.name or ""),
             "the receipt wallet's month", 20)
    time.sleep(1.5)
    shots.take("ticket-wallet")

if __name__ == "__main__":
    sys.exit(main())
