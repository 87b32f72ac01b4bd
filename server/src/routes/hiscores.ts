// The hiscores screen's calls: the boards and their filters, Group Iron groups, a player's
// record and activity log, a group's record, and the podium's models.
import { HttpError, type Ctx, type Router, badRequest } from '../http.js';
import { type PodiumRank, podiumModel } from '../models/characters.js';
import type { ModelJson } from '../models/format.js';
import { kHsBossIcons, kHsNameIcons, kHsOverallIcon, kHsSkillIcons } from '../sprites/hiscores.js';
import { type BoardFilters, parseBoard } from '../stores/hiscores.js';
import { kHsSkills } from '../stores/hiscoresSample.js';
import type { ServerState } from '../state.js';

function pageOf(ctx: Ctx): number {
  const text = ctx.query.get('page') ?? '0';
  if (!/^\d{1,6}$/.test(text)) throw badRequest('The page must be a whole number from 0 up.');
  return Number(text);
}

// A mode filter: absent or below 0 means every mode.
function modeOf(ctx: Ctx, name: string): number | null {
  const text = ctx.query.get(name);
  if (text === null || text === '') return null;
  if (!/^-?\d{1,3}$/.test(text)) throw badRequest(`The ${name.replace('_', ' ')} must be a whole number.`);
  const mode = Number(text);
  return mode < 0 ? null : mode;
}

function nameOf(ctx: Ctx): string {
  const name = (ctx.query.get('name') ?? '').trim();
  if (name === '') throw badRequest('Type a name first.');
  if (name.length > 32) throw new HttpError(404, `Nobody called ${name.slice(0, 32)}... is on the hiscores.`);
  return name;
}

const kNoBoard = 'There is no such hiscores board.';

export function hiscoreRoutes(state: ServerState, router: Router): void {
  const { hiscores, clock } = state;

  router.get('/launcher/hiscores/meta', () =>
    hiscores.meta({ overall: kHsOverallIcon, skills: kHsSkillIcons, bosses: kHsBossIcons, names: kHsNameIcons }),
  );

  router.get('/launcher/hiscores/board', (ctx) => {
    const text = ctx.query.get('board') ?? 'overall';
    const board = parseBoard(text);
    if (!board) throw badRequest(kNoBoard);
    const group = (ctx.query.get('group') ?? '').trim();
    const filters: BoardFilters = { gameMode: modeOf(ctx, 'game_mode'), xpMode: modeOf(ctx, 'xp_mode'), group: group === '' ? null : group };
    return hiscores.board(text, board, pageOf(ctx), filters);
  });

  router.get('/launcher/hiscores/groups', (ctx) => {
    const text = ctx.query.get('board') ?? 'overall';
    const skill = text === 'overall' ? null : text.startsWith('skill:') ? text.slice(6) : undefined;
    if (skill === undefined || (skill !== null && !kHsSkills.some((s) => s.id === skill))) throw badRequest(kNoBoard);
    return hiscores.groups(text, skill, ctx.query.get('hardcore') === '1', pageOf(ctx));
  });

  const player = (ctx: Ctx) => {
    const name = nameOf(ctx);
    const found = hiscores.findPlayer(name);
    if (!found) throw new HttpError(404, `Nobody called ${name} is on the hiscores.`);
    return found;
  };

  router.get('/launcher/hiscores/player', (ctx) => hiscores.player(player(ctx)));
  router.get('/launcher/hiscores/activity', (ctx) => hiscores.activity(player(ctx), clock()));

  router.get('/launcher/hiscores/group', (ctx) => {
    const name = nameOf(ctx);
    const found = hiscores.findGroup(name);
    if (!found) throw new HttpError(404, `There is no group called ${name}.`);
    return hiscores.group(found);
  });

  // The podium's 3D models: the player at that rank of the board (with its modes, without a
  // group) in their class's gear on a plinth of the rank's colour. Built once per player.
  const podiums = new Map<string, ModelJson>();
  router.get(/^\/launcher\/v2\/model\/podium\/(?<rank>[1-3])$/, (ctx) => {
    const rank = Number(ctx.params.rank) as PodiumRank;
    const board = parseBoard(ctx.query.get('board') ?? 'overall');
    if (!board) throw badRequest(kNoBoard);
    const filters: BoardFilters = { gameMode: modeOf(ctx, 'game_mode'), xpMode: modeOf(ctx, 'xp_mode'), group: null };
    const player = hiscores.ranked(board, filters)[rank - 1]?.item;
    if (!player) throw new HttpError(404, 'Nobody stands on that step.');
    const key = `${rank}/${player.name}`;
    let model = podiums.get(key);
    if (!model) podiums.set(key, (model = podiumModel(rank, { name: player.name, className: player.className })));
    return model;
  });
}
