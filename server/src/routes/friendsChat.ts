// The friends chat screen's calls: the account's characters, reading a channel, sending a
// line into it and leaving it. Every call names one of the signed-in account's characters.
import { HttpError, type Router, badRequest, text } from '../http.js';
import type { Character } from '../stores/dataFile.js';
import type { Talker } from '../stores/friendsChat.js';
import { kCommunityOwner, supporterTier } from '../stores/friendsChatSample.js';
import type { Account } from '../stores/dataFile.js';
import type { ServerState } from '../state.js';

const played = (c: Character) => (c.stats?.playtime_minutes ?? 0) > 0;

function accountIdOf(value: unknown): number {
  const n = typeof value === 'string' && /^\d{1,12}$/.test(value) ? Number(value) : value;
  if (typeof n !== 'number' || !Number.isSafeInteger(n) || n <= 0) throw badRequest('The field "account_id" must name a character.');
  return n;
}

// The character must be this account's own and must have been in game once.
function talkerOf(account: Account, value: unknown): Talker {
  const id = accountIdOf(value);
  const character = account.characters.find((c) => c.account_id === id);
  if (!character) throw new HttpError(403, 'That character is not on your account.', { code: 'not_yours' });
  if (!played(character)) throw new HttpError(403, `Log in with ${character.login_username} in game once first.`, { code: 'never_played' });
  return { accountId: id, name: character.login_username, donator: supporterTier(character.donated_cents), title: character.rank?.name ?? null };
}

function channelOf(value: unknown): string {
  if (typeof value !== 'string' || value.trim() === '') throw badRequest('Name the channel owner first.');
  if (value.length > 12) throw new HttpError(404, 'Channel owners have names of at most 12 characters.', { code: 'no_channel' });
  return value.trim();
}

export function friendsChatRoutes(state: ServerState, router: Router): void {
  const { accounts, friendsChat } = state;

  router.get('/auth/v2/fc/characters', (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    return {
      community: kCommunityOwner,
      max_length: friendsChat.maxLength,
      characters: account.characters.map((c) => ({
        account_id: c.account_id,
        name: c.login_username,
        played: played(c),
        last_channel: friendsChat.lastChannel(c.account_id),
        muted: friendsChat.isMuted(c.account_id),
      })),
    };
  });

  router.get('/auth/v2/fc/messages', (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const after = ctx.query.get('after') ?? '0';
    if (!/^\d{1,15}$/.test(after)) throw badRequest('The field "after" must be a line number.');
    return friendsChat.read(talkerOf(account, ctx.query.get('account_id')), channelOf(ctx.query.get('channel')), Number(after));
  });

  router.post('/auth/v2/fc/send', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const body = await ctx.json();
    const line = friendsChat.send(talkerOf(account, body.account_id), channelOf(body.channel), text(body, 'text', { max: 1000 }));
    return { message: line };
  });

  router.post('/auth/v2/fc/leave', async (ctx) => {
    const account = accounts.requireSession(ctx.bearer);
    const body = await ctx.json();
    friendsChat.leave(talkerOf(account, body.account_id), channelOf(body.channel));
    return {};
  });
}
