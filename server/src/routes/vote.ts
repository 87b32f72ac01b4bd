// The vote screen's call, and the stand-in toplist pages a player votes on: a page with a
// vote button, whose press records the vote and starts that toplist's timer.
import type { ServerResponse } from 'node:http';
import { escapeHtml } from '../discord.js';
import { HttpError, type Router, readBody } from '../http.js';
import type { ServerState } from '../state.js';

export function voteRoutes({ accounts, voteCards, address }: ServerState, router: Router): void {
  router.get('/auth/v2/vote', (ctx) => voteCards.answer(accounts.requireSession(ctx.bearer), address.base));
}

function toplistPage(res: ServerResponse, status: number, title: string, inner: string): void {
  const html = `<!doctype html><html lang="en"><meta charset="utf-8"><title>${escapeHtml(title)}</title>
<meta name="viewport" content="width=device-width,initial-scale=1">
<style>body{margin:0;background:#10161f;color:#d6dde6;font:16px sans-serif}header{background:#1d2a3a;padding:14px 24px;font-size:22px;color:#8fd0ff;font-weight:bold}
main{max-width:520px;margin:8vh auto;padding:24px 28px;background:#18212d;border:1px solid #2c3e55}h1{font-size:20px;color:#fff;margin-top:0}
.rank{color:#8fd0ff}.note{font-size:14px;color:#93a1b3}button{padding:10px 22px;font-size:16px;border:0;background:#2f8f4f;color:#fff;cursor:pointer}
.done{color:#7fe08f}.refused{color:#ff9a7a}</style><header>${escapeHtml(title)}</header><main>${inner}</main></html>`;
  const body = Buffer.from(html);
  res.writeHead(status, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Length': String(body.length), 'Cache-Control': 'no-store' });
  res.end(body);
}

// Each toplist has its own page at /toplists/<slug>/vote?voter=<the player's key>.
export function toplistRoutes({ voteCards }: ServerState, router: Router): void {
  const path = /^\/toplists\/(?<slug>[a-z0-9-]{1,32})\/vote$/;

  router.get(path, (ctx) => {
    const key = ctx.query.get('voter') ?? '';
    try {
      const { toplist } = voteCards.voter(ctx.params.slug, key);
      toplistPage(
        ctx.res,
        200,
        toplist.name,
        `<h1>Vote for Vexmoor</h1><p><span class="rank">Vexmoor</span> · a free world of moors, wyrms and frost. Voting helps new players find it.</p>
<form method="post"><input type="hidden" name="voter" value="${escapeHtml(key)}"><button>Vote for Vexmoor</button></form>
<p class="note">You can vote once every ${toplist.cooldown_hours} hours.</p>`,
      );
    } catch (e) {
      if (!(e instanceof HttpError)) throw e;
      toplistPage(ctx.res, e.status, 'Toplist', `<h1>Vote for Vexmoor</h1><p class="refused">${escapeHtml(e.message)}</p>`);
    }
    return undefined;
  });

  router.post(path, async (ctx) => {
    const form = new URLSearchParams((await readBody(ctx.req, 4096)).toString('utf8'));
    let status = 200;
    let inner: string;
    let title = 'Toplist';
    try {
      title = voteCards.voter(ctx.params.slug, form.get('voter') ?? '').toplist.name;
      const said = voteCards.vote(ctx.params.slug, form.get('voter') ?? '');
      inner = `<h1>Thank you for voting</h1><p class="done">${escapeHtml(said)}</p><p class="note">You can close this tab and go back to the launcher.</p>`;
    } catch (e) {
      if (!(e instanceof HttpError)) throw e;
      status = e.status;
      inner = `<h1>Vote for Vexmoor</h1><p class="refused">${escapeHtml(e.message)}</p>`;
    }
    toplistPage(ctx.res, status, title, inner);
    return undefined;
  });
}
