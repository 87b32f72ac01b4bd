// Calls only staff accounts may make: uploading the server's item render defaults.
import { HttpError, type Router } from '../http.js';
import { checkKind, checkObjId } from '../stores/renders.js';
import type { ServerState } from '../state.js';

const kMaxRenderUpload = 32 * 1024 * 1024;

export function adminRoutes(state: ServerState, router: Router): void {
  router.post(/^\/auth\/admin\/renders\/(?<objId>[^/]+)\/(?<kind>[^/]+)$/, async (ctx) => {
    const account = state.accounts.requireSession(ctx.bearer);
    if (!account.admin) throw new HttpError(403, 'Only staff accounts can upload renders.');
    const objId = checkObjId(ctx.params.objId);
    const kind = checkKind(ctx.params.kind);
    const info = state.renders.put(objId, kind, await ctx.raw(kMaxRenderUpload));
    return { ok: true, time: info.time, frames: info.frames };
  });
}
