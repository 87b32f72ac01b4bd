// The model calls of the page API client: item and npc models ("/launcher/v2/model/"), a
// character in its gear ("/auth/v2/model/character/") and a hiscores podium place. Every
// one is optional: a server without models answers none, and the views keep their
// placeholders. Under full mock nothing is asked; under any mock no character or podium.
import type { MockFlag } from "../contract";
import { ModelSource } from "../gfx/model/modelSource";
import { optional } from "./apiError";
import type { ApiClient } from "./client";

export type { GameModel } from "../gfx/model/modelFormat";
export type { PodiumQuery } from "../gfx/model/modelSource";

/** `api` is asked at each call, so the source follows the client start-up puts in place. */
export function modelCalls(api: () => ApiClient, mock: MockFlag): ModelSource {
  return new ModelSource({ getJson: (path) => optional(() => api().req("GET", path), null), mock });
}
