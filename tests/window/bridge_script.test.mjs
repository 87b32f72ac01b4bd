// The injected bridge script, run in Node against a stand-in for WebKit's message
// handler and the page's document: answers settle once, events reach the right
// handlers in order, early unsubscribes hold, file paths become local-file addresses.
// Usage: node --test bridge_script.test.mjs (the script is read from the shell's C++ source).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

// The script the window injects, found by its raw string wherever the shell's sources live.
function bridgeScript() {
  const sources = fileURLToPath(new URL('../../src/', import.meta.url));
  for (const entry of readdirSync(sources, { recursive: true })) {
    if (!String(entry).endsWith('.cpp')) continue;
    const match = /R"JS\(([\s\S]*?)\)JS"/.exec(readFileSync(sources + String(entry), 'utf8'));
    if (match?.[1].includes('__vexmoorReceive')) return match[1];
  }
  throw new Error(`no bridge script (a raw string R"JS(...)JS") in any .cpp under ${sources}`);
}

const script = bridgeScript();

function loadBridge() {
  const posted = [];
  const listeners = {};
  const window = {
    webkit: { messageHandlers: { vexmoor: { postMessage: (text) => posted.push(JSON.parse(text)) } } },
  };
  const document = {
    readyState: 'complete',
    addEventListener: (name, fn) => { listeners[name] = fn; },
  };
  const context = vm.createContext({
    window, document, console, Promise, JSON, Object, Map, String, encodeURIComponent,
    requestAnimationFrame: () => {},
    Element: class {},
  });
  vm.runInContext(script, context);
  const shell = (message) => window.__vexmoorReceive(message);
  return { bridge: window.__VEXMOOR__, posted, shell, window };
}

const tick = () => new Promise((r) => setImmediate(r));

test('invoke resolves with the value and rejects with the sentence, each once', async () => {
  const { bridge, posted, shell } = loadBridge();
  const good = bridge.invoke('app_info');
  const bad = bridge.invoke('open_url', { url: 'file:///etc' });
  assert.deepEqual(posted.map((m) => [m.kind, m.cmd]), [['invoke', 'app_info'], ['invoke', 'open_url']]);
  assert.deepEqual(posted[0].args, {});
  const [a, b] = posted;
  shell({ kind: 'answer', id: b.id, ok: false, error: 'Only web links can be opened.' });
  shell({ kind: 'answer', id: a.id, ok: true, value: { version: '2.0.34' } });
  // A stray second answer for a settled call must not reach anyone.
  shell({ kind: 'answer', id: a.id, ok: false, error: 'late' });
  assert.deepEqual(await good, { version: '2.0.34' });
  await assert.rejects(bad, (e) => e === 'Only web links can be opened.');
});

test('events reach every current listener of that event, in the order sent', async () => {
  const { bridge, posted, shell } = loadBridge();
  const seen = [];
  const stopA = await (async () => {
    const p = bridge.listen('progress', (payload) => seen.push(['a', payload]));
    shell({ kind: 'answer', id: posted.at(-1).id, ok: true, value: posted.at(-1).id });
    return p;
  })();
  const b = bridge.subscribe('progress', (payload) => seen.push(['b', payload]));
  const ids = posted.filter((m) => m.kind === 'listen').map((m) => m.id);
  for (let i = 0; i < 3; i++) shell({ kind: 'event', event: 'progress', payload: i, ids });
  stopA();
  shell({ kind: 'event', event: 'progress', payload: 3, ids });
  assert.deepEqual(seen, [['a', 0], ['b', 0], ['a', 1], ['b', 1], ['a', 2], ['b', 2], ['b', 3]]);
  assert.deepEqual(posted.at(-1), { kind: 'unlisten', id: ids[0] });
  b();
  await tick();
});

test('an unsubscribe before the confirmation drops the subscription', async () => {
  const { bridge, posted, shell } = loadBridge();
  const seen = [];
  const stop = bridge.subscribe('client-exit', (code) => seen.push(code));
  const listen = posted.at(-1);
  stop();
  assert.deepEqual(posted.at(-1), { kind: 'unlisten', id: listen.id });
  // The shell read the listen before the unlisten, so it may still confirm and deliver.
  shell({ kind: 'answer', id: listen.id, ok: true, value: listen.id });
  shell({ kind: 'event', event: 'client-exit', payload: 0, ids: [listen.id] });
  assert.deepEqual(seen, []);
  stop();
  assert.equal(posted.filter((m) => m.kind === 'unlisten').length, 1);
});

test('a throwing handler does not keep the event from the others', () => {
  const { bridge, posted, shell } = loadBridge();
  const seen = [];
  const quiet = console.error;
  console.error = () => {};
  try {
    bridge.subscribe('progress', () => { throw new Error('page bug'); });
    bridge.subscribe('progress', (p) => seen.push(p));
    const ids = posted.map((m) => m.id);
    shell({ kind: 'event', event: 'progress', payload: 'x', ids });
  } finally {
    console.error = quiet;
  }
  assert.deepEqual(seen, ['x']);
});

test('window operations are calls the shell answers', async () => {
  const { bridge, posted, shell } = loadBridge();
  const done = ['minimize', 'toggleMaximize', 'close', 'startDragging'].map((op) => bridge.window[op]());
  assert.deepEqual(posted.map((m) => m.op), ['minimize', 'toggleMaximize', 'close', 'startDragging']);
  for (const m of posted) shell({ kind: 'answer', id: m.id, ok: true, value: null });
  assert.deepEqual(await Promise.all(done), [null, null, null, null]);
});

test('file paths become local-file addresses, one encoded segment at a time', () => {
  const { bridge } = loadBridge();
  const rows = [
    ['/home/p/.vexmoor/renders/npc/0.png', 'vexmoor-file://localhost/home/p/.vexmoor/renders/npc/0.png'],
    ['/home/p/My Games/items/a#b?.png', 'vexmoor-file://localhost/home/p/My%20Games/items/a%23b%3F.png'],
    ['/home/p/renders/ünï.png', 'vexmoor-file://localhost/home/p/renders/%C3%BCn%C3%AF.png'],
  ];
  for (const [path, address] of rows) assert.equal(bridge.convertFileSrc(path), address);
});

test('the bridge cannot be replaced by page scripts', () => {
  const { bridge, window } = loadBridge();
  assert.throws(() => { 'use strict'; window.__VEXMOOR__ = {}; });
  assert.equal(window.__VEXMOOR__, bridge);
  assert.ok(Object.isFrozen(bridge) && Object.isFrozen(bridge.window));
});
