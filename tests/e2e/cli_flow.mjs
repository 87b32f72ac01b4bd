// node tests/e2e/cli_flow.mjs [--wine --windows-runtime DIR] PATH-TO-vexmoor-cli
// Starts the demo server on a free port and drives the core through vexmoor-cli: register,
// two-factor with a remembered device, sign-in, client_update, play of the demo client
// (headless), and the client's bridge call for a fresh token. Under Wine (see harness.mjs)
// client_update also installs the Windows runtime archive, whose stand-in game is what
// play starts.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, cliRunner, flowOptions, kRoot, runFlow } from './harness.mjs';

const options = flowOptions(process.argv.slice(2), 'cli_flow.mjs');
const { run: runCli, hostPath } = cliRunner(options);
const windows = options.wine;

const work = mkdtempSync(join(tmpdir(), 'vexmoor-e2e-'));
const home = join(work, 'home');

let config = [];
let world = '';
const run = (command, args, env) => runCli(config, command, args, env);
const sha256 = (path) => createHash('sha256').update(readFileSync(path)).digest('hex');

const kUser = 'Tamsin Vale';
const kPassword = 'lanterns-in-fog';
let trust = null;

function accountSteps() {
  const reg = run('account_auth', { path: '/auth/account/register', body: { username: kUser, password: kPassword, via: 'launcher' } });
  check(reg.code === 0 && Array.isArray(reg.answer.recovery_codes) && reg.answer.session === undefined, 'register answers recovery codes, session kept in the core');
  check(run('session_get').answer.signedIn === true, 'session_get reports signed in');
}

// Before the account exists: a refused sign-in would also end a stored session.
function exitCodeSteps() {
  const wrong = run('account_auth', { path: '/auth/account/sign-in', body: { username: kUser, password: 'not-the-password' } });
  check(wrong.code === 1 && typeof wrong.answer === 'string' && wrong.answer.length > 0, `an error sentence exits with 1 (${JSON.stringify(wrong.answer)})`);
  const unknown = run('no_such_command');
  check(unknown.code === 2 && /usage: vexmoor-cli/.test(unknown.stderr), 'an unknown command is bad usage: exit 2');
}

function twoFactorSteps() {
  const setup = run('api_request', { method: 'POST', path: '/auth/v2/2fa/setup', body: '{}' });
  const secret = JSON.parse(setup.answer.body).secret;
  check(setup.answer.status === 200 && /^[A-Z2-7]+$/.test(secret), 'two-factor set-up through api_request');
  const code = execFileSync(process.execPath, [join(kRoot, 'server', 'dist', 'tools', 'totp.js'), secret], { encoding: 'utf8' }).split(' ')[0];
  const label = windows ? 'Windows, desktop launcher' : 'Linux, desktop launcher';
  const confirm = run('api_request', { method: 'POST', path: '/auth/v2/2fa/confirm', body: JSON.stringify({ code, remember: true, label }) });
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
  const published = join(kRoot, 'server', 'build', 'client', 'orvel-client.jar');
  check(sha256(join(home, 'orvel-client.jar')) === sha256(published), 'the installed jar is the published one');
  if (!windows) return;
  // The stand-in runtime is published as jdk-21.0.5+11-jre/bin/...: its folder-safe name.
  check(update.events.some((e) => e.event === 'progress' && e.payload.phase === 'extract'), 'client_update unpacked the runtime');
  check(update.answer.runtime === 'Vexmoor runtime 21.0.5+11', `play will use the installed runtime (${update.answer.runtime})`);
  const standin = readdirSync(options.windowsRuntime).find((n) => n.startsWith('jdk-'));
  for (const exe of ['javaw.exe', 'java.exe'])
    check(sha256(join(home, 'runtime', '21.0.5_11', 'bin', exe)) === sha256(join(options.windowsRuntime, standin, 'bin', exe)), `runtime\\21.0.5_11\\bin\\${exe} is the published one`);
  const left = readdirSync(join(home, 'runtime')).sort();
  check(JSON.stringify(left) === '["21.0.5_11"]', `no archive or staging folder left in runtime (${left.join(', ')})`);
}

function playSteps() {
  const req = { displayName: kUser, ...(trust ? { deviceTrust: trust } : {}) };
  const play = run('play', { req }, { VEXMOOR_DEMO_HEADLESS: '1', VEXMOOR_DEMO_WORLD: world });
  check(play.code === 0 && play.answer === null, `play starts the game (${JSON.stringify(play.answer)})`);
  check(play.events.some((e) => e.event === 'progress' && e.payload.phase === 'token'), 'play asked for a launch token');
  const exit = play.events.find((e) => e.event === 'client-exit');
  check(exit && exit.payload === 0, 'the demo client exits with 0 and the core reports it');
  const log = readFileSync(join(home, 'client.log'), 'utf8');
  if (windows) check(/^Orvel stand-in client \(javaw\.exe\)$/m.test(log), 'play started javaw.exe of the installed runtime');
  check(/player: Tamsin Vale/.test(log), 'the client got the display name');
  const line = log.split('\n').find((l) => l.startsWith('bridge')) ?? 'no bridge line';
  check(/bridge: fresh token .*account \d+, name Tamsin Vale/.test(line), `the client got a fresh token from the bridge (${line})`);
  check(readdirSync(join(home, 'game-args')).length === 0, 'the argument file with the launch token is gone');
  if (!windows) {
    const joined = log.split('\n').find((l) => l.startsWith('world:')) ?? 'no world line';
    check(/^world: joined as Tamsin Vale \(account \d+\)$/.test(joined), `the client spent its launch token at the world (${joined})`);
    return;
  }
  check(/^argument file: .*game-args\\\d+-\d+\.args$/m.test(log), 'the token came in an argument file');
  check(/^argument: -Dvexmoor\.launchtoken=.{4}\.\.\. \(\d+ characters\)$/m.test(log), 'the argument file held the launch token');
  // A game that ends as an access violation does (0xC0000005) is reported as a signed code.
  const crash = run('play', { req }, { VEXMOOR_STANDIN_EXIT: String(0xc0000005) });
  const crashExit = crash.events.find((e) => e.event === 'client-exit');
  check(crash.code === 0 && crashExit?.payload === -1073741819, `a game ending with 0xC0000005 reports -1073741819 (${JSON.stringify(crashExit)})`);
}

await runFlow({
  work,
  dataDir: join(work, 'data'),
  windowsRuntime: options.windowsRuntime,
  configure: (base) => {
    config = [`-Dvexmoor.home=${hostPath(home)}`, `-Dvexmoor.api=${base}`, `-Dvexmoor.manifest=${base}/feed/version.properties`];
    world = base;
  },
  steps: [exitCodeSteps, accountSteps, twoFactorSteps, updateSteps, playSteps],
});
