import assert from 'node:assert/strict';
import { createHash, randomBytes } from 'node:crypto';
import { after, before, describe, it } from 'node:test';
import { type Running, runServer } from './helpers.js';

const kRedirect = 'http://127.0.0.1:47813/callback';

function pkce() {
  const verifier = randomBytes(64).toString('base64url');
  return { verifier, challenge: createHash('sha256').update(verifier).digest('base64url') };
}

function authorizeQuery(extra: Record<string, string> = {}, challenge = pkce().challenge) {
  return new URLSearchParams({
    client_id: '918273645501020304',
    response_type: 'code',
    scope: 'identify',
    redirect_uri: kRedirect,
    state: 'st+ate/with=odd&chars',
    code_challenge: challenge,
    code_challenge_method: 'S256',
    ...extra,
  });
}

// Presses a button on the consent page; answers where the browser is sent.
async function decide(s: Running, query: URLSearchParams, decision: string, name = 'Halvard'): Promise<{ status: number; location: URL | null; text: string }> {
  const form = new URLSearchParams(query);
  form.set('decision', decision);
  form.set('discord_name', name);
  const res = await fetch(`${s.base}/oauth2/authorize`, { method: 'POST', body: form, redirect: 'manual' });
  const location = res.headers.get('location');
  return { status: res.status, location: location ? new URL(location) : null, text: await res.text() };
}

describe('Discord stand-in', () => {
  let s: Running;
  before(async () => (s = await runServer()));
  after(() => s.stop());

  it('shows a consent page with Authorize and Cancel', async () => {
    const r = await s.call('GET', `/oauth2/authorize?${authorizeQuery()}`);
    assert.equal(r.status, 200);
    assert.match(r.text, />Authorize</);
    assert.match(r.text, />Cancel</);
    assert.ok(r.text.includes('st+ate/with=odd&amp;chars'), 'state carried, escaped');
  });

  describe('refuses bad requests without redirecting', () => {
    const cases: [string, Record<string, string>][] = [
      ['unknown client', { client_id: '1' }],
      ['foreign redirect', { redirect_uri: 'https://evil.example/cb' }],
      ['loopback on another port', { redirect_uri: 'http://127.0.0.1:1/' }],
      ['no PKCE', { code_challenge_method: 'plain' }],
      ['short challenge', { code_challenge: 'abc' }],
    ];
    for (const [name, extra] of cases) {
      it(name, async () => {
        const page = await s.call('GET', `/oauth2/authorize?${authorizeQuery(extra)}`);
        assert.equal(page.status, 400);
        const post = await decide(s, authorizeQuery(extra), 'authorize');
        assert.equal(post.status, 400);
        assert.equal(post.location, null);
      });
    }
  });

  it('Cancel sends the browser back with the state and an error, no code', async () => {
    const r = await decide(s, authorizeQuery(), 'cancel');
    assert.equal(r.status, 302);
    assert.equal(r.location!.origin + r.location!.pathname, kRedirect);
    assert.equal(r.location!.searchParams.get('state'), 'st+ate/with=odd&chars');
    assert.equal(r.location!.searchParams.get('error'), 'access_denied');
    assert.equal(r.location!.searchParams.has('code'), false);
  });

  it('Authorize gives a code that the exchange takes once, with the right verifier only', async () => {
    const { verifier, challenge } = pkce();
    const r = await decide(s, authorizeQuery({}, challenge), 'authorize', 'Halvard');
    assert.equal(r.status, 302);
    assert.equal(r.location!.searchParams.get('state'), 'st+ate/with=odd&chars');
    const code = r.location!.searchParams.get('code')!;
    assert.ok(code.length >= 20);

    const body = { code, code_verifier: verifier, redirect_uri: kRedirect, via: 'launcher' };
    const ok = await s.call('POST', '/auth/discord/exchange', body);
    assert.equal(ok.status, 200, ok.text);
    assert.equal(typeof ok.json.session, 'string');
    assert.match(ok.json.discord.id, /^\d{18}$/);
    assert.equal(ok.json.discord.username, 'Halvard');
    assert.match(ok.json.discord.avatar_url, new RegExp(`^${s.base}/launcher/avatar/\\d+\\.svg$`));
    const avatar = await fetch(ok.json.discord.avatar_url);
    assert.equal(avatar.headers.get('content-type'), 'image/svg+xml');

    const profiles = await s.call('GET', '/auth/profiles', undefined, ok.json.session);
    assert.equal(profiles.json.discord.type, 'discord');
    assert.equal((await s.call('POST', '/auth/discord/exchange', body)).status, 400, 'a code works once');

    // The same Discord name signs in to the same account again.
    const second = pkce();
    const again = await decide(s, authorizeQuery({}, second.challenge), 'authorize', 'Halvard');
    const ex = await s.call('POST', '/auth/discord/exchange', { code: again.location!.searchParams.get('code'), code_verifier: second.verifier, redirect_uri: kRedirect, via: 'launcher' });
    assert.equal(ex.json.discord.id, ok.json.discord.id);
  });

  describe('the exchange refuses', () => {
    const cases: { name: string; change: (b: Record<string, string>) => void; status: number }[] = [
      { name: 'a wrong verifier', change: (b) => (b.code_verifier = pkce().verifier), status: 400 },
      { name: 'another redirect URI', change: (b) => (b.redirect_uri = `${kRedirect}x`), status: 400 },
      { name: 'an unknown code', change: (b) => (b.code = 'made-up'), status: 400 },
      { name: 'a missing verifier', change: (b) => delete b.code_verifier, status: 400 },
    ];
    for (const c of cases) {
      it(c.name, async () => {
        const { verifier, challenge } = pkce();
        const r = await decide(s, authorizeQuery({}, challenge), 'authorize');
        const body: Record<string, string> = { code: r.location!.searchParams.get('code')!, code_verifier: verifier, redirect_uri: kRedirect, via: 'launcher' };
        c.change(body);
        const ex = await s.call('POST', '/auth/discord/exchange', body);
        assert.equal(ex.status, c.status);
        assert.equal(typeof ex.json.error, 'string');
        assert.equal(ex.json.session, undefined);
      });
    }
  });

  it('the browser host is sent back to the page on this server', async () => {
    const redirect = `${s.base}/`;
    const r = await decide(s, authorizeQuery({ redirect_uri: redirect }), 'authorize');
    assert.equal(r.status, 302);
    assert.equal(r.location!.origin + r.location!.pathname, redirect);
  });
});
