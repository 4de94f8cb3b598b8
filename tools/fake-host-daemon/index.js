#!/usr/bin/env node
// A stand-in for the local agent bridge's host daemon, for tests and `make run`.
//
// It is started the way the client starts the real one:
//   node index.js host-daemon --server URL --config FILE --state-dir DIR --app-version V
// with the host token in ORVANE_HOST_TOKEN. It reads commands from standard input (one JSON object a line),
// writes `host_state` and `log` lines to standard output and free text to standard error, and exits 0 on
// "shutdown".
//
// Without a script it behaves: it checks in with the development service (its own development-only route,
// authenticated by the host token), reports a few engines, the workspaces it finds and the bots the service
// bound to this host, and acts on every command.
//
// ORVANE_FAKE_DAEMON_RECORD names a file that receives its argv and the environment it was given, as one
// JSON object, before anything else (tests read it; keep it outside the HOME a test inspects for secrets).
// ORVANE_FAKE_DAEMON_SCRIPT names a JSON file that makes it misbehave:
//   { "steps": [ ... ], "onShutdown": "exit" | "ignore", "onSigterm": "exit" | "ignore",
//     "checkIn": true | false }
// Steps run in order, each one of:
//   {"state": {...}}          a host_state line (the object's members, "type" added first)
//   {"log": "text"}           a log line
//   {"stdout": "text"}        text written to standard output as it stands (add "\n" yourself)
//   {"stderr": "text"}        a line on standard error
//   {"sleep": ms}
//   {"exit": code}
//   {"bigLine": bytes}        one log line whose message holds that many bytes
//   {"flood": {"lines": n, "perSecond": r}}   n log lines at r a second
//   {"child": true}           a child process in this process group that ignores SIGTERM; its pid is recorded
//   {"behave": true}          from here on, behave as without a script (check in, report, act on commands)
'use strict';

const fs = require('fs');
const path = require('path');
const os = require('os');
const { spawn } = require('child_process');

const argv = process.argv.slice(2);

function option(name) {
  const at = argv.indexOf(name);
  return at >= 0 && at + 1 < argv.length ? argv[at + 1] : null;
}

const server = (option('--server') || '').replace(/\/+$/, '');
const stateDir = option('--state-dir') || process.cwd();
const token = process.env.ORVANE_HOST_TOKEN || '';
const recordPath = process.env.ORVANE_FAKE_DAEMON_RECORD || '';
const scriptPath = process.env.ORVANE_FAKE_DAEMON_SCRIPT || '';

function record(extra) {
  if (!recordPath) return;
  let current = {};
  try {
    current = JSON.parse(fs.readFileSync(recordPath, 'utf8'));
  } catch (_) {
    current = {};
  }
  fs.writeFileSync(recordPath, JSON.stringify(Object.assign(current, extra)));
}

record({ argv: process.argv.slice(1), env: process.env, cwd: process.cwd(), pid: process.pid });

let script = null;
if (scriptPath) {
  script = JSON.parse(fs.readFileSync(scriptPath, 'utf8'));
}

function writeLine(object) {
  process.stdout.write(JSON.stringify(object) + '\n');
}

function log(message) {
  writeLine({ type: 'log', message });
}

// --- behaving ---------------------------------------------------------------------------------------------

const engines = [
  { engine: 'qxr', installed: true, ready: true, version: '1.4.2', binaryPath: '/usr/local/bin/qxr' },
  { engine: 'claude', installed: true, ready: true, version: '2.0.14', binaryPath: null },
  { engine: 'codex', installed: true, ready: false, version: null, binaryPath: '/usr/local/bin/codex' },
  { engine: 'agy', installed: false },
];

const manualFile = path.join(stateDir, 'fake-daemon-workspaces.json');
let manualWorkspaces = [];
try {
  const stored = JSON.parse(fs.readFileSync(manualFile, 'utf8'));
  if (Array.isArray(stored)) manualWorkspaces = stored.filter((p) => typeof p === 'string');
} catch (_) {
  manualWorkspaces = [];
}

function saveManual() {
  try {
    fs.writeFileSync(manualFile, JSON.stringify(manualWorkspaces));
  } catch (error) {
    process.stderr.write(`could not keep the workspaces: ${error.message}\n`);
  }
}

function scannedWorkspaces() {
  const home = os.homedir();
  const found = [];
  for (const name of ['code', 'Code', 'projects', 'Projects', 'src', 'workspace']) {
    const candidate = path.join(home, name);
    try {
      if (fs.statSync(candidate).isDirectory()) found.push(candidate);
    } catch (_) {
      // not there
    }
  }
  return found;
}

function workspaces() {
  const list = scannedWorkspaces().map((p) => ({ alias: path.basename(p), path: p, source: 'scanned' }));
  for (const p of manualWorkspaces) {
    if (!list.some((w) => w.path === p)) list.push({ alias: null, path: p, source: 'manual' });
  }
  return list;
}

let connected = false;
let bots = []; // running bots, from the bots the service bound to this host

function firstWorkspace() {
  const list = workspaces();
  return list.length ? list[0] : { alias: '', path: '' };
}

function botsFrom(bound) {
  const ws = firstWorkspace();
  return bound.map((bot) => {
    const known = bots.find((b) => b.botId === bot.id);
    return {
      botId: bot.id,
      botUserId: bot.botUserId || null,
      orvaneId: bot.orvaneId || null,
      orvaneName: bot.orvaneName || null,
      botName: bot.name || '',
      engine: bot.localEngine || 'qxr',
      workspaceAlias: ws.alias || path.basename(ws.path || ''),
      workspacePath: ws.path || '',
      status: known ? known.status : bot.status === 'DISABLED' ? 'paused' : 'running',
      busy: false,
      lastError: null,
    };
  });
}

function state() {
  return { type: 'host_state', connected, engines, workspaces: workspaces(), runningBots: bots };
}

function report() {
  writeLine(state());
}

async function serviceCall(route, body) {
  const response = await fetch(`${server}${route}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Orvane-Host-Token': token },
    body: JSON.stringify(body),
  });
  const text = await response.text();
  if (!response.ok) throw new Error(`${route}: HTTP ${response.status}`);
  return text ? JSON.parse(text) : {};
}

async function checkIn() {
  try {
    const answer = await serviceCall('/local-hosts/dev/check-in', {
      engines,
      workspaces: workspaces(),
      runningBots: bots,
    });
    const bound = answer && answer.data && Array.isArray(answer.data.boundBots) ? answer.data.boundBots : [];
    bots = botsFrom(bound);
    if (!connected) log(`控制通道已连接：${server}`);
    connected = true;
    // Tell the service what runs now, so the account's list shows it.
    await serviceCall('/local-hosts/dev/check-in', { engines, workspaces: workspaces(), runningBots: bots });
  } catch (error) {
    if (connected) log(`控制通道断开：${error.message}`);
    connected = false;
    process.stderr.write(`check-in failed: ${error.message}\n`);
  }
  report();
}

let behaving = false;
let checkInTimer = null;

function behave() {
  if (behaving) return;
  behaving = true;
  log(`host-daemon 启动，状态目录 ${stateDir}`);
  const ready = engines.filter((e) => e.installed && e.ready).map((e) => e.engine);
  log(`检测到引擎：${ready.join(', ')}`);
  if (script && script.checkIn === false) {
    connected = true;
    report();
    return;
  }
  checkIn();
  checkInTimer = setInterval(checkIn, 10000);
}

function setStatus(botId, status, note) {
  const bot = bots.find((b) => b.botId === botId);
  if (!bot) {
    log(`未知的 Bot：${botId}`);
    return;
  }
  bot.status = status;
  bot.lastError = null;
  log(`${bot.botName || botId}：${note}`);
  report();
}

async function checkOut() {
  if (!server || (script && script.checkIn === false)) return;
  try {
    await serviceCall('/local-hosts/dev/check-out', {});
  } catch (_) {
    // the service may be gone already
  }
}

let shuttingDown = false;

async function onCommand(command) {
  switch (command.cmd) {
    case 'shutdown':
      if (script && script.onShutdown === 'ignore') return;
      if (shuttingDown) return;
      shuttingDown = true;
      if (checkInTimer) clearInterval(checkInTimer);
      await Promise.race([checkOut(), new Promise((resolve) => setTimeout(resolve, 500))]);
      process.exit(0);
      return;
    case 'rescan':
      log('重新检测引擎与工作区');
      report();
      return;
    case 'add_workspace':
      if (typeof command.path === 'string' && command.path.trim()) {
        const p = command.path.trim();
        if (!manualWorkspaces.includes(p)) manualWorkspaces.push(p);
        saveManual();
        log(`已添加工作区 ${p}`);
      }
      report();
      return;
    case 'remove_workspace':
      manualWorkspaces = manualWorkspaces.filter((p) => p !== command.path);
      saveManual();
      log(`已移出工作区 ${command.path}`);
      report();
      return;
    case 'pause_bot':
      setStatus(command.botId, 'paused', '已暂停');
      return;
    case 'resume_bot':
      setStatus(command.botId, 'running', '已恢复运行');
      return;
    case 'restart_bot':
      setStatus(command.botId, 'running', '引擎已重启');
      return;
    default:
      process.stderr.write(`unknown command: ${JSON.stringify(command)}\n`);
  }
}

// --- standard input -----------------------------------------------------------------------------------------

let pending = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (chunk) => {
  pending += chunk;
  let at;
  while ((at = pending.indexOf('\n')) >= 0) {
    const line = pending.slice(0, at).trim();
    pending = pending.slice(at + 1);
    if (!line) continue;
    let command;
    try {
      command = JSON.parse(line);
    } catch (_) {
      process.stderr.write(`not a command: ${line}\n`);
      continue;
    }
    record({ commands: (readRecord().commands || []).concat([command]) });
    onCommand(command);
  }
});
// The client went away without a word: leave as the real daemon would.
process.stdin.on('end', () => {
  if (!(script && script.onShutdown === 'ignore')) process.exit(0);
});

function readRecord() {
  if (!recordPath) return {};
  try {
    return JSON.parse(fs.readFileSync(recordPath, 'utf8'));
  } catch (_) {
    return {};
  }
}

process.on('SIGTERM', () => {
  if (script && script.onSigterm === 'ignore') {
    process.stderr.write('SIGTERM ignored\n');
    return;
  }
  process.exit(143);
});

// --- the script ---------------------------------------------------------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function flood(lines, perSecond) {
  const batch = Math.max(1, Math.round(perSecond / 100));
  let written = 0;
  while (written < lines) {
    let text = '';
    for (let i = 0; i < batch && written < lines; i += 1, written += 1) {
      text += JSON.stringify({ type: 'log', message: `flood line ${written}` }) + '\n';
    }
    if (!process.stdout.write(text)) await new Promise((resolve) => process.stdout.once('drain', resolve));
    await sleep(10);
  }
}

async function run() {
  if (!script) {
    behave();
    return;
  }
  for (const step of script.steps || []) {
    if ('state' in step) writeLine(Object.assign({ type: 'host_state' }, step.state));
    else if ('log' in step) log(step.log);
    else if ('stdout' in step) process.stdout.write(step.stdout);
    else if ('stderr' in step) process.stderr.write(step.stderr + '\n');
    else if ('sleep' in step) await sleep(step.sleep);
    else if ('exit' in step) {
      // let what was written reach the client first
      await new Promise((resolve) => process.stdout.write('', resolve));
      await new Promise((resolve) => process.stderr.write('', resolve));
      process.exit(step.exit);
    } else if ('bigLine' in step) log('x'.repeat(step.bigLine));
    else if ('flood' in step) await flood(step.flood.lines, step.flood.perSecond);
    else if ('child' in step) {
      const child = spawn(process.execPath, ['-e', "process.on('SIGTERM',()=>{});setInterval(()=>{},1000)"], {
        stdio: 'ignore',
      });
      record({ childPid: child.pid });
    } else if ('behave' in step) behave();
  }
}

run();
