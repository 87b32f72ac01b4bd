// The game's 3D models and item icons for every screen: one model source, one set of item
// icons (drawn off the page's thread where a worker starts) and one turntable for the
// page's life, made once at start and kept on the page (`page.gfx`).
import type { MockFlag, RenderSet } from "../contract";
import { modelCalls, type GameModel, type PodiumQuery } from "../api/modelCalls";
import { GfxServices, type GfxServicesOptions } from "../gfx/services";
import type { ViewerOptions } from "../gfx/view/viewer";
import type { Page } from "../shell/page";

/** Makes the page's model services once the mock flag is known; a second call changes nothing. */
export function startGfx(page: Page, mock: MockFlag, options: Partial<GfxServicesOptions> = {}): GfxServices {
  page.gfx ??= new GfxServices({ models: modelCalls(() => page.api, mock), log: (line) => console.warn(line), ...options });
  return page.gfx;
}

/** The page's own icon of an item as a picture address (doubled, hard pixels); null when there is none. */
export function itemIcon(page: Page, itemId: number, cropped: boolean): Promise<string | null> {
  return page.gfx?.itemIcon(itemId, cropped) ?? Promise.resolve(null);
}

/** 100 frames of an item turning (a store picture); null without 3D support or a model. */
export function itemTurntable(page: Page, itemId: number): Promise<RenderSet | null> {
  return page.gfx?.itemTurntable(itemId) ?? Promise.resolve(null);
}

/** What a 3D view shows: an item or npc model by id, a character by login name, or a podium place. */
export type ModelRequest =
  | { kind: "item" | "npc"; id: number }
  | { character: string }
  | { podium: number; query: PodiumQuery };

/** Names a request, so a view knows when its model changed. */
export function requestKey(request: ModelRequest): string {
  if ("character" in request) return `character/${request.character}`;
  if ("podium" in request) return `podium/${request.podium}/${request.query.board}/${request.query.gameMode ?? -1}/${request.query.xpMode ?? -1}`;
  return `${request.kind}/${request.id}`;
}

/** Loads the model of a request; null when the server has none (or under mock, as the calls say). */
export function loadModel(page: Page, request: ModelRequest): Promise<GameModel | null> {
  const models = page.gfx?.models;
  if (!models) return Promise.resolve(null);
  if ("character" in request) return models.characterModel(request.character);
  if ("podium" in request) return models.podiumModel(request.podium, request.query);
  return models.model(request.kind, request.id);
}

/** How a kind of view looks and behaves, and what it logs when its model cannot be shown. */
export interface ModelViewKind {
  options: ViewerOptions;
  tooltip: string;
  failure: "3D model unavailable:" | "3D character unavailable:";
}

const kTurnAndZoom = "Drag to turn, scroll to zoom, double-click to reset";

/** The character card's view of the chosen character. */
export const kCharacterView: ModelViewKind = {
  options: { spin: true, pitch: 6, fill: 0.95, zoom: 1.1 },
  tooltip: kTurnAndZoom,
  failure: "3D character unavailable:",
};

/** A hiscores podium place: the character view without zoom. */
export const kPodiumView: ModelViewKind = {
  options: { ...kCharacterView.options, zoomable: false },
  tooltip: "Drag to turn, double-click to reset",
  failure: "3D model unavailable:",
};

/** A content page's model block; it spins as the block says. */
export function blockView(spin: boolean, character: boolean): ModelViewKind {
  return {
    options: { spin, pitch: 6, fill: 0.9 },
    tooltip: kTurnAndZoom,
    failure: character ? "3D character unavailable:" : "3D model unavailable:",
  };
}
