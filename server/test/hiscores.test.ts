import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { type Running, runServer } from './helpers.js';

const levelOrder = (a: any, b: any) => b.prestiges - a.prestiges || b.level - a.level || b.xp - a.xp;

describe('hiscores', () => {
  let s: Running;
  let meta: any;
  const get = async (path: string) => {
    const r = await s.call('GET', path);
    assert.equal(r.status, 200, `${path}: ${r.text}`);
    return r.json;
  };
  before(async () => {
    s = await runServer();
    meta = await get('/launcher/hiscores/meta');
  });
  after(() => s.stop());

  it('meta names every board and each icon it names is a served sprite', async () => {
    assert.ok(meta.skills.length >= 10);
    assert.ok(meta.bosses.length >= 3 && meta.clues.length >= 3);
    assert.deepEqual(
      [4, 6].map((id) => meta.game_modes.find((m: any) => m.id === id)?.name),
      ['Group Iron', 'Hardcore Group Iron'],
    );
    assert.ok(meta.xp_modes.some((m: any) => m.id === 1) && meta.xp_modes.some((m: any) => m.id === 3));
    const icons = [
      meta.overall_icon,
      ...meta.skills.map((sk: any) => sk.icon),
      ...Object.values(meta.boss_icons),
      ...Object.values(meta.name_icons).flatMap((m: any) => Object.values(m)),
    ] as string[];
    for (const id of new Set(icons)) {
      const r = await fetch(`${s.base}/launcher/v2/sprite/${id}.png`);
      assert.equal(r.status, 200, id);
      assert.equal(r.headers.get('content-type'), 'image/png', id);
      await r.arrayBuffer();
    }
  });

  it('boards rank their own measure, a page of 25 at a time', async () => {
    const cases: [string, 'levels' | 'score'][] = [
      ['overall', 'levels'],
      ['skill:mining', 'levels'],
      [`boss:${'Ice Wyrm'}`, 'score'],
      ['clue:all', 'score'],
      ['clue:hard', 'score'],
    ];
    for (const [board, kind] of cases) {
      const page = await get(`/launcher/hiscores/board?board=${encodeURIComponent(board)}&page=0`);
      assert.equal(page.board, board);
      assert.equal(page.page_size, 25);
      assert.equal(page.page, 0);
      assert.ok(page.total > 0 && page.rows.length === Math.min(25, page.total), board);
      assert.deepEqual(page.rows.map((r: any) => r.rank), page.rows.map((_: unknown, i: number) => i + 1), board);
      for (let i = 1; i < page.rows.length; i++) {
        const [a, b] = [page.rows[i - 1], page.rows[i]];
        if (kind === 'levels') assert.ok(levelOrder(a, b) <= 0, `${board} row ${i}`);
        else assert.ok(a.score >= b.score && b.score > 0 && b.level === null, `${board} row ${i}`);
      }
    }
    const overall = await get('/launcher/hiscores/board?board=overall&page=0');
    assert.ok(overall.total >= 60);
    const last = Math.ceil(overall.total / 25) - 1;
    const tail = await get(`/launcher/hiscores/board?board=overall&page=${last}`);
    assert.equal(tail.rows.length, overall.total - last * 25);
    assert.equal(tail.rows[0].rank, last * 25 + 1);
    assert.deepEqual((await get(`/launcher/hiscores/board?board=overall&page=${last + 1}`)).rows, []);
  });

  it('the sample world mixes game modes, prestiges, staff and groups', async () => {
    const rows: any[] = [];
    for (let page = 0; page < 3; page++) rows.push(...(await get(`/launcher/hiscores/board?board=overall&page=${page}`)).rows);
    const modes = new Set(rows.map((r) => r.game_mode));
    for (const mode of [0, 1, 4, 6]) assert.ok(modes.has(mode), `game mode ${mode}`);
    assert.ok(rows.some((r) => r.prestiges > 0));
    assert.ok(rows.some((r) => r.staff > 0));
    assert.ok(rows.some((r) => r.group !== null && r.group_rank > 0));
    assert.ok(rows.some((r) => r.xp_mode === 1) && rows.some((r) => r.xp_mode === 3));
  });

  it('filters rank within what they keep; below 0 means every mode', async () => {
    const all = await get('/launcher/hiscores/board?board=overall&page=0');
    assert.deepEqual(await get('/launcher/hiscores/board?board=overall&page=0&game_mode=-1&xp_mode=-1'), all);
    const cases: [string, (r: any) => boolean][] = [
      ['game_mode=4', (r) => r.game_mode === 4],
      ['game_mode=6', (r) => r.game_mode === 6],
      ['xp_mode=3', (r) => r.xp_mode === 3],
      ['game_mode=0&xp_mode=1', (r) => r.game_mode === 0 && r.xp_mode === 1],
      ['game_mode=4&group=mudlarks', (r) => r.group === 'Mudlarks'],
    ];
    for (const [query, keeps] of cases) {
      const page = await get(`/launcher/hiscores/board?board=overall&page=0&${query}`);
      assert.ok(page.total > 0 && page.total < all.total, query);
      assert.ok(page.rows.every(keeps), query);
      assert.equal(page.rows[0].rank, 1, query);
    }
    const none = await get('/launcher/hiscores/board?board=overall&page=0&group=Nobody%20Here');
    assert.equal(none.total, 0);
    assert.deepEqual(none.rows, []);
  });

  it('refuses boards and pages it does not have', async () => {
    const cases = [
      '/launcher/hiscores/board?board=skill:juggling&page=0',
      '/launcher/hiscores/board?board=group:overall&page=0',
      '/launcher/hiscores/board?board=boss:&page=0',
      '/launcher/hiscores/board?board=overall&page=-1',
      '/launcher/hiscores/board?board=overall&page=0&game_mode=four',
      '/launcher/hiscores/groups?board=boss:Ice%20Wyrm&page=0',
    ];
    for (const path of cases) {
      const r = await s.call('GET', path);
      assert.equal(r.status, 400, path);
      assert.equal(typeof r.json.error, 'string', path);
    }
  });

  it('ranks Group Iron and hardcore groups apart; a group of one is not ranked', async () => {
    const normal = await get('/launcher/hiscores/groups?board=overall&page=0');
    const hardcore = await get('/launcher/hiscores/groups?board=overall&page=0&hardcore=1');
    assert.ok(normal.total >= 3 && hardcore.total >= 2);
    assert.ok(normal.rows.every((g: any) => !g.hardcore) && hardcore.rows.every((g: any) => g.hardcore && g.lives >= 0));
    assert.ok(hardcore.rows.some((g: any) => g.lives === 1) && hardcore.rows.some((g: any) => g.lives > 1));
    for (const g of [...normal.rows, ...hardcore.rows]) {
      assert.equal(g.member_list.length, g.members);
      assert.ok(g.members >= 2);
      for (const m of g.member_list) assert.equal(m.game_mode, g.hardcore ? 6 : 4, m.name);
    }
    assert.ok(!normal.rows.some((g: any) => g.name === 'Fresh Tracks'));
    const skill = await get('/launcher/hiscores/groups?board=skill:fishing&page=0');
    assert.equal(skill.board, 'skill:fishing');
    for (let i = 1; i < skill.rows.length; i++) assert.ok(levelOrder(skill.rows[i - 1], skill.rows[i]) <= 0);
  });

  it('a player record: any case of the name, every skill, kills and clues with their ranks', async () => {
    const top = (await get('/launcher/hiscores/board?board=overall&page=0')).rows[0];
    const record = await get(`/launcher/hiscores/player?name=${encodeURIComponent(`  ${top.name.toUpperCase()} `)}`);
    assert.equal(record.name, top.name);
    assert.equal(record.overall.rank, 1);
    assert.equal(record.skills.length, meta.skills.length);
    assert.equal(record.overall.level, record.skills.reduce((n: number, sk: any) => n + sk.level, 0));
    assert.ok(record.bosses.every((b: any) => b.kills > 0 && b.rank > 0));
    assert.deepEqual(record.clues.map((c: any) => c.tier), ['all', ...meta.clues]);
    // Someone low on the board has skills below the ranked level: rank 0.
    const lastPage = await get('/launcher/hiscores/board?board=overall&page=2');
    const low = await get(`/launcher/hiscores/player?name=${encodeURIComponent(lastPage.rows.at(-1).name)}`);
    assert.ok(low.skills.some((sk: any) => sk.rank === 0));

    const unknown = await s.call('GET', '/launcher/hiscores/player?name=Zzyzx');
    assert.equal(unknown.status, 404);
    assert.equal(unknown.json.error, 'Nobody called Zzyzx is on the hiscores.');
    assert.equal((await s.call('GET', '/launcher/hiscores/player?name=%20')).status, 400);
  });

  it('an activity log against the server clock, newest first, naming items', async () => {
    const log = await get('/launcher/hiscores/activity?name=wrenna');
    assert.equal(log.name, 'Wrenna');
    assert.equal(log.now, s.clock.now);
    assert.ok(log.rows.length >= 8);
    for (let i = 1; i < log.rows.length; i++) assert.ok(log.rows[i - 1].ts >= log.rows[i].ts);
    assert.ok(log.rows.every((r: any) => r.ts <= log.now && typeof r.text === 'string' && r.text !== ''));
    const withItem = log.rows.filter((r: any) => r.item_id !== null);
    assert.ok(withItem.length > 0);
    assert.ok(withItem.every((r: any) => Number.isInteger(r.item_id)));
  });

  it('a group record: members with their overall ranks, skills with group ranks', async () => {
    const board = await get('/launcher/hiscores/groups?board=overall&page=0');
    const first = board.rows[0];
    const group = await get(`/launcher/hiscores/group?name=${encodeURIComponent(first.name.toLowerCase())}`);
    assert.equal(group.name, first.name);
    assert.equal(group.groups, board.total);
    assert.equal(group.overall.rank, 1);
    assert.equal(group.overall.level, first.level);
    assert.deepEqual(group.members.map((m: any) => m.name), first.member_list.map((m: any) => m.name));
    assert.ok(group.members.every((m: any) => m.rank > 0));
    assert.equal(group.skills.length, meta.skills.length);
    const lone = await get('/launcher/hiscores/group?name=Fresh%20Tracks');
    assert.equal(lone.overall.rank, 0);
    const missing = await s.call('GET', '/launcher/hiscores/group?name=Nobody');
    assert.equal(missing.status, 404);
    assert.equal(missing.json.error, 'There is no group called Nobody.');
  });

  it('serves the podium places of a board and its modes as models', async () => {
    const names: string[] = [];
    for (const rank of [1, 2, 3]) {
      const r = await s.call('GET', `/launcher/v2/model/podium/${rank}?board=overall`);
      assert.equal(r.status, 200, r.text);
      assert.equal(r.json.format, 1);
      assert.ok(r.json.face_count > 0 && r.json.vertex_count > 0);
      names.push(r.text);
    }
    assert.equal(new Set(names).size, 3);
    // The second of the hardcore Group Iron skill board is someone else than overall's second.
    const hardcore = await s.call('GET', '/launcher/v2/model/podium/2?board=skill%3Amining&game_mode=6&xp_mode=-1');
    assert.equal(hardcore.status, 200);
    const cases: [string, number][] = [
      ['/launcher/v2/model/podium/1?board=overall&game_mode=99', 404],
      ['/launcher/v2/model/podium/1?board=skill:juggling', 400],
      ['/launcher/v2/model/podium/4?board=overall', 404],
    ];
    for (const [path, status] of cases) assert.equal((await s.call('GET', path)).status, status, path);
  });

  it('answers under /api/ for the page in a browser', async () => {
    assert.deepEqual(await get('/api/launcher/hiscores/meta'), meta);
  });
});
