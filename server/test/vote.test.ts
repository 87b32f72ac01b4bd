import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { type Running, runServer, signIn } from './helpers.js';

const kHour = 60 * 60 * 1000;

describe('vote cards and the stand-in toplists', () => {
  let s: Running;
  let staff: string;
  before(async () => {
    s = await runServer();
    staff = await signIn(s);
  });
  after(() => s.stop());

  let serial = 0;
  const newPlayer = async () => {
    const username = `Voter${++serial}`;
    const r = await s.call('POST', '/auth/account/register', { username, password: 'a-long-password-1' });
    assert.equal(r.status, 200, r.text);
    return signIn(s, username, 'a-long-password-1');
  };
  const card = async (token: string) => {
    const r = await s.call('GET', '/auth/v2/vote', undefined, token);
    assert.equal(r.status, 200, r.text);
    return r.json;
  };
  const site = (answer: any, slug: string) => answer.sites.find((x: any) => x.slug === slug);
  // Votes the way a player's browser does: the toplist's page, then its button.
  const vote = async (answer: any, slug: string) => {
    const url = new URL(site(answer, slug).url);
    const page = await s.call('GET', url.pathname + url.search);
    assert.equal(page.status, 200, page.text);
    assert.match(page.text, /<button>Vote for Vexmoor<\/button>/);
    const r = await fetch(url.origin + url.pathname, {
      method: 'POST',
      headers: { 'Content-Type': 'application/x-www-form-urlencoded' },
      body: new URLSearchParams({ voter: url.searchParams.get('voter')! }).toString(),
    });
    return { status: r.status, text: await r.text() };
  };
  const iso = (ms: number) => new Date(ms).toISOString();

  it('asks for a session', async () => {
    assert.equal((await s.call('GET', '/auth/v2/vote')).status, 401);
  });

  it('gives a new player an empty card, three toplists on this server and the rewards', async () => {
    const a = await card(await newPlayer());
    assert.deepEqual(a.card, {
      day: 1, streak: 0, all_voted: false, claimable: false, waiting: 0, waiting_days: [], waiting_bonus: 0,
      ready_at: null, expires_at: null, next_vote_at: null, total: 0, points: 0,
    });
    assert.deepEqual(a.sites.map((x: any) => [x.slug, x.voted, x.last_vote, x.next_vote, x.cooldown_hours]), [
      ['moorlist', false, null, null, 12],
      ['wyrmtop', false, null, null, 12],
      ['lanternlist', false, null, null, 24],
    ]);
    for (const x of a.sites) assert.ok(x.url.startsWith(`${s.base}/toplists/${x.slug}/vote?voter=`), x.url);
    assert.equal(a.rewards.day_coins, 2_500_000);
    assert.equal(a.rewards.day7.count >= 1 && typeof a.rewards.day7.name, 'string');
    assert.ok(Date.parse(a.rewards.day7_until) > s.clock.now);
  });

  it('records a vote, starts the toplist timer, earns a day once every toplist is voted', async () => {
    const token = await newPlayer();
    let a = await card(token);
    const t0 = s.clock.now;
    const first = await vote(a, 'moorlist');
    assert.equal(first.status, 200);
    assert.match(first.text, /Vote on 2 more toplists this round\./);
    a = await card(token);
    assert.deepEqual([site(a, 'moorlist').voted, site(a, 'moorlist').last_vote, site(a, 'moorlist').next_vote], [true, iso(t0), iso(t0 + 12 * kHour)]);
    assert.equal(a.card.total, 1);

    // Once is enough until the timer runs out.
    s.clock.now += 11 * kHour + 59 * 60_000;
    const again = await vote(a, 'moorlist');
    assert.equal(again.status, 429);
    assert.match(again.text, /You already voted on Moorlist Top 100\. Vote again in 0h 1m\./);

    await vote(a, 'wyrmtop');
    const earned = await vote(a, 'lanternlist');
    assert.match(earned.text, /Day 1 waits for you in game\./);
    const at = s.clock.now;
    a = await card(token);
    assert.deepEqual(
      [a.card.day, a.card.streak, a.card.waiting, a.card.waiting_days, a.card.claimable, a.card.points, a.card.ready_at, a.card.expires_at],
      [2, 1, 1, [1], true, 1, iso(at + 24 * kHour), iso(at + 48 * kHour)],
    );
    // A new round: nothing counted yet, and the moorlist timer opens first, in a minute.
    assert.deepEqual(a.sites.map((x: any) => x.voted), [false, false, false]);
    assert.deepEqual([a.card.all_voted, a.card.next_vote_at], [true, iso(t0 + 12 * kHour)]);
    s.clock.now = t0 + 12 * kHour;
    assert.deepEqual([(await card(token)).card.all_voted, (await card(token)).card.next_vote_at], [false, null]);
  });

  it('says when the next vote can count once every toplist left is on its timer', async () => {
    const token = await newPlayer();
    let a = await card(token);
    await vote(a, 'lanternlist');
    s.clock.now += kHour;
    await vote(a, 'moorlist');
    await vote(a, 'wyrmtop'); // Day 1, and every timer runs
    const t = s.clock.now;
    a = await card(token);
    assert.equal(a.card.all_voted, true);
    assert.equal(a.card.next_vote_at, iso(t + 12 * kHour));
    // Before Day 2 opens, a whole round again is a bonus round.
    s.clock.now = t + 12 * kHour;
    await vote(a, 'moorlist');
    await vote(a, 'wyrmtop');
    a = await card(token);
    assert.equal(a.card.next_vote_at, iso(t - kHour + 24 * kHour), 'the lantern list opens last');
    s.clock.now = t - kHour + 24 * kHour;
    const bonus = await vote(a, 'lanternlist');
    assert.match(bonus.text, /a bonus round waits for you/);
    a = await card(token);
    assert.deepEqual([a.card.day, a.card.streak, a.card.waiting, a.card.waiting_days, a.card.waiting_bonus, a.card.points], [2, 1, 2, [1], 1, 2]);
  });

  it('starts the card again at Day 1 after two days without a new day, keeping the claims', async () => {
    const token = await newPlayer();
    let a = await card(token);
    for (const slug of ['moorlist', 'wyrmtop', 'lanternlist']) await vote(a, slug);
    s.clock.now += 48 * kHour + 1;
    a = await card(token);
    assert.deepEqual([a.card.day, a.card.streak, a.card.expires_at, a.card.ready_at, a.card.waiting_days], [1, 0, null, null, [1]]);
  });

  it('shows the sample staff account halfway through its card', async () => {
    const a = await card(staff);
    assert.deepEqual([a.card.day, a.card.streak, a.card.waiting_days, a.card.waiting], [4, 3, [2, 3], 2]);
    assert.deepEqual(a.sites.map((x: any) => x.voted), [true, false, false]);
    assert.ok(Date.parse(a.card.ready_at) > s.clock.now);
  });

  it('refuses unknown voting links and toplists with a page that names no one', async () => {
    const a = await card(await newPlayer());
    const key = new URL(site(a, 'moorlist').url).searchParams.get('voter')!;
    for (const [path, status, text] of [
      ['/toplists/moorlist/vote?voter=%3Cscript%3E', 404, 'This voting link is not valid. Open it again from the launcher.'],
      [`/toplists/nowhere/vote?voter=${key}`, 404, 'There is no such toplist.'],
    ] as const) {
      const r = await s.call('GET', path);
      assert.equal(r.status, status);
      assert.ok(r.text.includes(text), r.text);
      assert.ok(!r.text.includes('<script>'));
    }
    const post = await fetch(`${s.base}/toplists/moorlist/vote`, { method: 'POST', body: 'voter=forged', headers: { 'Content-Type': 'application/x-www-form-urlencoded' } });
    assert.equal(post.status, 404);
  });
});
