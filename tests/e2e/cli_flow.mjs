// node tests/e2e/cli_flow.mjs PATH-TO-vexmoor-cli
// Starts the demo server on a free port and drives the core through vexmoor-cli: register,
// two-factor with a remembered device, sign-in, client_update, play of the demo client
// (headless), and the client's bridge call for a fresh token.
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const cli = process.argv[2];
if (!cli || !existsSync(cli)) {
  console.error(`usage: node cli_flow.mjs PATH-TO-vexmoor-cli (got ${cli})`);
  process.exit(2);
}

const work = mkdtempSync(join(tmpdir(), 'vexmoor-e2e-'));
const home = join(work, 'home');

let server;
let failed = false;

function check(condition, message) {
  if (!condition) throw new Error(message);
  console.log(`ok - ${message}`);
}

function startServer() {
  return new Promise((resolveBase, reject) => {
    server = spawn(process.execPath, [join(root, 'server', 'start.mjs'), '--port', '0', '--data', join(work, 'data'), '--no-sample'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let out = '';
    const timer = setTimeout(() => reject(new Error('the demo server did not print its address within 120 s')), 120_000);
    server.stdout.on('data', (d) => {
      out += d;
      const line = out.split('\n');
      if (line.length > 1) {
        clearTimeout(timer);
        resolveBase(line[0].trim());
      }
    });
    server.on('exit', (code) => reject(new Error(`the demo server exited with ${code}`)));
  });
}

let config = [];
// Runs one command; answers the parsed answer, the events and the exit code.
function run(command, args, env = {}) {
  const argv = [...config, command];
  if (args !== undefined) argv.push(JSON.stringify(args));
  const r = spawnSync(cli, argv, { encoding: 'utf8', env: { ...process.env, ...env }, timeout: 180_000 });
  const events = r.stderr
    .split('\n')
    .filter((l) => l.startsWith('{'))
    .map((l) => JSON.parse(l));
  let answer;
  try {
    answer = JSON.parse(r.stdout);
  } catch {
    answer = r.stdout.trim();
  }
  return { code: r.status, answer, events, stderr: r.stderr };
}

const kUser = 'Tamsin Vale';
const kPassword = 'lanterns-in-fog';
let trust = null;

function accountSteps() {
  const reg = run('account_auth', { path: '/auth/account/register', body: { username: kUser, password: kPassword, via: 'launcher' } });
  check(reg.code === 0 && Array.isArray(reg.answer.recovery_codes) && reg.answer.session === undefined, 'register answers recovery codes, session kept in the core');
  check(run('session_get').answer.signedIn === true, 'session_get reports signed in');
}

function twoFactorSteps() {
  const setup = run('api_request', { method: 'POST', path: '/auth/v2/2fa/setup', body: '{}' });
  const secret = JSON.parse(setup.answer.body).secret;
  check(setup.answer.status === 200 && /^[A-Z2-7]+$/.test(secret), 'two-factor set-up through api_request');
  const code = execFileSync(process.execPath, [join(root, 'server', 'dist', 'tools', 'totp.js'), secret], { encoding: 'utf8' }).split(' ')[0];
  const confirm = run('api_request', { method: 'POST', path: '/auth/v2/2fa/confirm', body: JSON.stringify({ code, remember: true, label: 'Linux, desktop launcher' }) });
  trust = JSON.parse(confirm.answer.body).device_trust;
  check(confirm.answer.status === 200 && typeof trust === 'string', 'two-factor turned on, this computer remembered');

  run('sign_out');
  check(run('session_get').answer.signedIn === false, 'signed out');
  const ask = run('account_auth', { path: '/auth/account/sign-in', body: { username: kUser, password: kPassword } });
  check(ask.code === 0 && ask.answer.twofa_required === true, 'sign-in without the device asks for a code');
  check(run('session_get').answer.signedIn === false, 'nothing stored while the code is asked');
  const signIn = run('account_auth', { path: '/auth/account/sign-in', body: { username: kUser, password: kPassword, device_trust: trust } });
  check(signIn.code === 0 && signIn.answer.account?.username === kUser, 'sign-in with the remembered device');
  const info = run('session_get').answer;
  check(info.signedIn === true && info.username === kUser, 'session_get names the account');
}

function updateSteps() {
  const update = run('client_update');
  check(update.code === 0 && update.answer.installed === '1.8.3' && update.answer.upToDate === true, `client_update installs 1.8.3 (${JSON.stringify(update.answer)})`);
  check(update.events.some((e) => e.event === 'progress' && e.payload.phase === 'download'), 'client_update reports download progress');
  const published = readFileSync(join(root, 'server', 'build', 'client', 'orvel-client.jar'));
  const installed = readFileSync(join(home, 'orvel-client.jar'));
  check(createHash('sha256').update(installed).digest('hex') === createHash('sha256').update(published).digest('hex'), 'the installed jar is the published one');
}

function playSteps() {
  const req = { displayName: kUser, ...(trust ? { deviceTrust: trust } : {}) };
  const play = run('play', { req }, { VEXMOOR_DEMO_HEADLESS: '1' });
  check(play.code === 0 && play.answer === null, `play starts the game (${JSON.stringify(play.answer)})`);
  check(play.events.some((e) => e.event === 'progress' && e.payload.phase === 'token'), 'play asked for a launch token');
  const exit = play.events.find((e) => e.event === 'client-exit');
  check(exit && exit.payload === 0, 'the demo client exits with 0 and the core reports it');
  const log = readFileSync(join(home, 'client.log'), 'utf8');
  check(/player: Tamsin Vale/.test(log), 'the client got the display name');
  const line = log.split('\n').find((l) => l.startsWith('bridge')) ?? 'no bridge line';
  check(/bridge: fresh token .*account \d+, name Tamsin Vale/.test(line), `the client got a fresh token from the bridge (${line})`);
}

try {
  const base = await startServer();
  console.log(`server at ${base}`);
  config = [`-Dvexmoor.home=${home}`, `-Dvexmoor.api=${base}`, `-Dvexmoor.manifest=${base}/feed/version.properties`];
  accountSteps();
  twoFactorSteps();
  updateSteps();
  playSteps();
} catch (e) {
  failed = true;
  console.error(`FAIL: ${e.message}`);
} finally {
  server?.kill('SIGTERM');
  rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
