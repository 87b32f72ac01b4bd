import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { FriendsChat, kAnswerLines, kRateCount, kRateWindowMs } from '../src/stores/friendsChat.js';
import { type Running, runServer, signIn } from './helpers.js';

const kInterval = 1_000;

describe('friends chat', () => {
  let s: Running;
  let token: string;
  let wrenna: number;
  let thistle: number;
  const q = (accountId: number, channel: string, after = 0) =>
    `/auth/v2/fc/messages?account_id=${accountId}&channel=${encodeURIComponent(channel)}&after=${after}`;
  const read = async (accountId: number, channel: string, after = 0) => {
    const r = await s.call('GET', q(accountId, channel, after), undefined, token);
    assert.equal(r.status, 200, r.text);
    return r.json;
  };
  const send = (accountId: number, channel: string, text: string) => s.call('POST', '/auth/v2/fc/send', { account_id: accountId, channel, text }, token);

  before(async () => {
    s = await runServer({ chatIntervalMs: kInterval });
    token = await signIn(s);
    const chars = (await s.call('GET', '/auth/v2/fc/characters', undefined, token)).json.characters;
    wrenna = chars.find((c: any) => c.name === 'Wrenna').account_id;
    thistle = chars.find((c: any) => c.name === 'Thistlewick').account_id;
  });
  after(() => s.stop());

  it('lists the account characters, played or not, with the community channel and the length limit', async () => {
    const r = await s.call('GET', '/auth/v2/fc/characters', undefined, token);
    assert.equal(r.json.community, 'Vexmoor');
    assert.equal(r.json.max_length, 80);
    assert.deepEqual(
      r.json.characters.map((c: any) => [c.name, c.played, c.muted]),
      [['Wrenna', true, false], ['Thistlewick', true, false]],
    );
    assert.equal((await s.call('GET', '/auth/v2/fc/characters')).status, 401);
    const reg = await s.call('POST', '/auth/account/register', { username: 'Newcomer', password: 'a-long-password-1', email: '' });
    assert.equal(reg.status, 200, reg.text);
    const fresh = await s.call('GET', '/auth/v2/fc/characters', undefined, reg.json.session);
    assert.deepEqual(fresh.json.characters.map((c: any) => [c.name, c.played]), [['Newcomer', false]]);
    const never = await s.call('GET', q(fresh.json.characters[0].account_id, 'Vexmoor'), undefined, reg.json.session);
    assert.equal(never.status, 403);
    assert.equal(never.json.code, 'never_played');
  });

  it('a channel opens with history, its members and the reader, then only what is new', async () => {
    const first = await read(wrenna, 'vexmoor');
    assert.deepEqual([first.channel.name, first.channel.owner, first.channel.rank, first.channel.can_talk], ['Moorfolk', 'Vexmoor', 3, true]);
    assert.equal(first.you, 'Wrenna');
    assert.equal(first.muted, false);
    assert.ok(first.messages.length >= 5);
    assert.equal(first.last_id, first.messages.at(-1).id);
    const ids = first.messages.map((m: any) => m.id);
    assert.deepEqual(ids, [...ids].sort((a, b) => a - b));
    const staffLine = first.messages.find((m: any) => m.staff);
    assert.ok(staffLine && staffLine.crown > 0 && staffLine.rank === 127);
    // Staff first, supporters second, everyone else third.
    const groups = first.channel.members.map((m: any) => (m.staff ? 0 : m.donator > 0 ? 1 : 2));
    assert.deepEqual(groups, [...groups].sort());
    const me = first.channel.members.find((m: any) => m.name === 'Wrenna');
    assert.deepEqual([me.launcher, me.rank, me.icons[0]?.title], [true, 3, 'Moorwarden']);
    assert.deepEqual((await read(wrenna, 'Vexmoor', first.last_id)).messages, []);
    // The demo characters keep talking on their beat.
    s.clock.now += 2 * kInterval;
    const later = await read(wrenna, 'Vexmoor', first.last_id);
    assert.equal(later.messages.length, 2);
    assert.ok(later.messages.every((m: any) => !m.launcher && m.at <= s.clock.now));
  });

  it('relays a sent line to every reader; a greeting gets an answer on the next beat', async () => {
    const before = await read(thistle, 'Vexmoor');
    const sent = await send(wrenna, 'Vexmoor', '  hello moor  ');
    assert.equal(sent.status, 200, sent.text);
    assert.deepEqual([sent.json.message.sender, sent.json.message.text, sent.json.message.launcher], ['Wrenna', 'hello moor', true]);
    const seen = await read(thistle, 'Vexmoor', before.last_id);
    assert.deepEqual(seen.messages.map((m: any) => m.id), [sent.json.message.id]);
    s.clock.now += kInterval;
    const reply = await read(thistle, 'Vexmoor', seen.last_id);
    assert.equal(reply.messages[0].text, 'Hello Wrenna, welcome in!');
  });

  it('keeps the rate and length limits with their sentences', async () => {
    s.clock.now += kRateWindowMs;
    for (let i = 0; i < kRateCount; i++) assert.equal((await send(wrenna, 'Vexmoor', `line ${i}`)).status, 200);
    const limited = await send(wrenna, 'Vexmoor', 'one too many');
    assert.equal(limited.status, 429);
    assert.deepEqual(limited.json, { error: 'You are sending messages too quickly. Wait a few seconds.', code: 'rate_limited' });
    s.clock.now += kRateWindowMs;
    assert.equal((await send(wrenna, 'Vexmoor', 'calm again')).status, 200);
    const cases: [string, number, string][] = [
      ['x'.repeat(81), 400, 'too_long'],
      ['   ', 400, 'empty'],
    ];
    for (const [text, status, code] of cases) {
      const r = await send(wrenna, 'Vexmoor', text);
      assert.equal(r.status, status, code);
      assert.equal(r.json.code, code);
    }
    assert.equal((await send(wrenna, 'Vexmoor', 'y'.repeat(80))).status, 200);
  });

  it('answers channels it cannot open with lasting codes', async () => {
    const cases: [number, string, number, string][] = [
      [wrenna, 'Nobodyhere', 404, 'no_channel'],
      [wrenna, 'Ironhold', 403, 'not_allowed'],
      [999_999, 'Vexmoor', 403, 'not_yours'],
    ];
    for (const [id, channel, status, code] of cases) {
      const r = await s.call('GET', q(id, channel), undefined, token);
      assert.equal(r.status, status, channel);
      assert.equal(r.json.code, code, channel);
      assert.equal(typeof r.json.error, 'string');
    }
    const unknown = await s.call('GET', q(wrenna, 'Nobodyhere'), undefined, token);
    assert.equal(unknown.json.error, 'Nobody called Nobodyhere has a chat channel.');
  });

  it('ranks decide who may talk: a guest reads Bracken but may not talk there', async () => {
    const guest = await read(thistle, 'Brackenfold');
    assert.deepEqual([guest.channel.rank, guest.channel.can_talk], [-1, false]);
    const refused = await send(thistle, 'Brackenfold', 'hi all');
    assert.equal(refused.status, 403);
    assert.equal(refused.json.code, 'cannot_talk');
    const friend = await read(wrenna, 'Brackenfold');
    assert.deepEqual([friend.channel.rank, friend.channel.can_talk], [0, true]);
  });

  it('leaving takes the reader out of the members; the last channel is remembered', async () => {
    await read(wrenna, 'Kestrel');
    const quiet = await read(thistle, 'Kestrel');
    assert.deepEqual(quiet.messages, []);
    assert.ok(quiet.channel.members.some((m: any) => m.name === 'Wrenna'));
    const left = await s.call('POST', '/auth/v2/fc/leave', { account_id: wrenna, channel: 'kestrel' }, token);
    assert.equal(left.status, 200);
    assert.ok(!(await read(thistle, 'Kestrel')).channel.members.some((m: any) => m.name === 'Wrenna'));
    const chars = (await s.call('GET', '/auth/v2/fc/characters', undefined, token)).json.characters;
    assert.equal(chars.find((c: any) => c.name === 'Thistlewick').last_channel, 'Kestrel');
  });
});

describe('friends chat store', () => {
  const talker = { accountId: 7, name: 'Wrenna', donator: 0, title: null };

  it('answers at most the last 200 lines and keeps ids rising', () => {
    const clock = { now: 1_000_000 };
    const chat = new FriendsChat(() => clock.now, 10);
    // Each read writes at most 50 owed lines; several reads fill the channel past 200.
    for (let i = 0; i < 8; i++) {
      clock.now += 60 * 10;
      chat.read(talker, 'Vexmoor', 0);
    }
    const answer = chat.read(talker, 'Vexmoor', 0);
    assert.equal(answer.messages.length, kAnswerLines);
    assert.equal(answer.messages.at(-1)!.id, answer.last_id);
    assert.equal(answer.messages[0].id, answer.last_id - kAnswerLines + 1);
  });

  it('a muted character reads but cannot send', () => {
    const clock = { now: 0 };
    const chat = new FriendsChat(() => clock.now, 1000);
    chat.mute(7);
    assert.equal(chat.read(talker, 'Vexmoor', 0).muted, true);
    assert.throws(() => chat.send(talker, 'Vexmoor', 'hi'), (e: any) => e.status === 403 && e.extra.code === 'muted');
  });
});
