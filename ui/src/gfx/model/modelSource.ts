// Where the page's views get their models: the server's model calls behind a
// JSON getter that the page API client provides (null for an absent endpoint).
import type { MockFlag } from "../../contract";
import { decodeModel, type GameModel } from "./modelFormat";

/** GET a path of the server API; null when the optional endpoint is absent. */
export type GetJson = (path: string) => Promise<unknown | null>;

export interface ModelSourceOptions {
  getJson: GetJson;
  mock?: MockFlag;
  /** Milliseconds now; a clock of the caller's choice for tests. */
  now?: () => number;
}

/** Filters of a podium place (the hiscores board and its modes; modes below 0 are left out). */
export interface PodiumQuery {
  board: string;
  gameMode?: number;
  xpMode?: number;
}

export const kCharacterModelMs = 60_000;

interface Remembered {
  at: number;
  model: Promise<GameModel | null>;
}

export class ModelSource {
  private readonly getJson: GetJson;
  private readonly mock: MockFlag;
  private readonly now: () => number;
  private readonly characters = new Map<string, Remembered>();

  constructor(options: ModelSourceOptions) {
    this.getJson = options.getJson;
    this.mock = options.mock ?? false;
    this.now = options.now ?? (() => Date.now());
  }

  private async load(path: string): Promise<GameModel | null> {
    const json = await this.getJson(path);
    return json === null || json === undefined ? null : decodeModel(json);
  }

  /** An item, npc, ... model; nothing in full mock. */
  model(kind: string, id: number | string): Promise<GameModel | null> {
    if (this.mock === true) return Promise.resolve(null);
    return this.load(`/launcher/v2/model/${encodeURIComponent(kind)}/${encodeURIComponent(String(id))}`);
  }

  /**
   * A character in its gear by login name; nothing under any mock. Answers are
   * remembered for 60 seconds from the request, the pending request included,
   * so that several views of one character share one call. A failed call is
   * forgotten at once so that the next view may try again.
   */
  characterModel(name: string): Promise<GameModel | null> {
    if (this.mock !== false) return Promise.resolve(null);
    const now = this.now();
    const known = this.characters.get(name);
    if (known && now - known.at < kCharacterModelMs) return known.model;
    const model = this.load(`/auth/v2/model/character/${encodeURIComponent(name)}`);
    const entry = { at: now, model };
    this.characters.set(name, entry);
    model.catch(() => {
      if (this.characters.get(name) === entry) this.characters.delete(name);
    });
    return model;
  }

  /** The model of a hiscores podium place (rank 1 to 3); nothing under any mock. */
  podiumModel(rank: number, query: PodiumQuery): Promise<GameModel | null> {
    if (this.mock !== false) return Promise.resolve(null);
    const params = new URLSearchParams({ board: query.board });
    if (query.gameMode !== undefined && query.gameMode >= 0) params.set("game_mode", String(query.gameMode));
    if (query.xpMode !== undefined && query.xpMode >= 0) params.set("xp_mode", String(query.xpMode));
    return this.load(`/launcher/v2/model/podium/${encodeURIComponent(String(rank))}?${params.toString()}`);
  }
}
