// Where a product's picture comes from: its own media or icon, the launcher's renders of
// its object, the page's own icon or turntable of it, or the server's item render (with an
// animation when the server describes one). Every lookup is remembered for the page's
// life, failures included, so nothing is asked twice.
import type { RenderSet } from "../../contract";
import type { Product } from "../../api/storeCatalogue";

export type ProductPicture =
  /** Drawn smoothly, filling its box. */
  | { kind: "media"; url: string }
  /** Drawn with hard pixels at a whole scale. */
  | { kind: "icon"; url: string }
  /** A render: one picture or an animation; `delays` in the game's 20 ms units. */
  | { kind: "frames"; frames: string[]; delays: number[] | null };

export interface PictureSources {
  /** The launcher's render of an object; null when it has none (or in a browser). */
  render(kind: "icon" | "item", objId: number): Promise<RenderSet | null>;
  /** A GET through the host, with a path of the server API. */
  http(path: string): Promise<{ status: number; body: string }>;
  /** The page's own icon of an object, as a picture address. */
  pageIcon(objId: number): Promise<string | null>;
  /** The page's own turntable of an object. */
  turntable(objId: number): Promise<RenderSet | null>;
  /** The server address of a path ("http..." stays as it is). */
  server(path: string): string;
}

const kRenderAddress = /^((?:https?:\/\/[^/?#]+)?)(\/launcher\/v2\/render\/\d+\/\w+)\.png(\?.*)?$/;

/** For a render address of the server's form: its origin and the path of its ".json". */
export function renderJsonPath(address: string): { origin: string; path: string } | null {
  const m = kRenderAddress.exec(address);
  return m ? { origin: m[1] ?? "", path: `${m[2]}.json${m[3] ?? ""}` } : null;
}

/** The animation a render's ".json" answer describes, or null for anything else. */
export function animationFrom(answer: { status: number; body: string }, origin: string): { frames: string[]; delays: number[] | null } | null {
  if (answer.status !== 200) return null;
  let json: unknown;
  try {
    json = JSON.parse(answer.body);
  } catch {
    return null;
  }
  const j = json && typeof json === "object" ? (json as Record<string, unknown>) : {};
  const count = j["frames"];
  const url = j["frame_url"];
  if (typeof count !== "number" || !Number.isInteger(count) || count < 2 || typeof url !== "string" || url === "") return null;
  const base = url.startsWith("http") ? url : origin + url;
  const info = j["info"] && typeof j["info"] === "object" ? (j["info"] as Record<string, unknown>) : {};
  const delays = Array.isArray(info["delays"]) ? info["delays"].filter((d): d is number => typeof d === "number") : null;
  return { frames: Array.from({ length: count }, (_, i) => `${base}${i}`), delays };
}

const firstFrame = (set: RenderSet | null) => set?.frames[0] ?? null;
const hasFrames = (set: RenderSet | null): set is RenderSet => !!set && set.frames.length > 0;

export class ProductPictures {
  private readonly known = new Map<string, Promise<unknown>>();

  constructor(private readonly sources: PictureSources) {}

  /** One lookup per key for the page's life; a failed one is remembered as nothing. */
  private once<T>(key: string, ask: () => Promise<T | null>): Promise<T | null> {
    let answer = this.known.get(key) as Promise<T | null> | undefined;
    if (!answer) {
      answer = Promise.resolve()
        .then(ask)
        .catch(() => null);
      this.known.set(key, answer);
    }
    return answer;
  }

  private render(kind: "icon" | "item", objId: number) {
    return this.once(`render:${kind}:${objId}`, () => this.sources.render(kind, objId));
  }

  /** The product's picture, in full or as an icon only; null when it has none. */
  async picture(p: Product, iconOnly: boolean): Promise<ProductPicture | null> {
    const { server } = this.sources;
    if (p.mediaUrl) return { kind: "media", url: server(p.mediaUrl) };
    if (p.iconUrl) return { kind: "icon", url: server(p.iconUrl) };
    const obj = p.objId;
    if (obj !== null) {
      const icon = firstFrame(await this.render("icon", obj)) ?? (await this.once(`page-icon:${obj}`, () => this.sources.pageIcon(obj)));
      if (icon) return { kind: "icon", url: icon };
    }
    if (iconOnly) return null;
    if (obj !== null) {
      const turning = await this.once(`turntable:${obj}`, () => this.sources.turntable(obj));
      if (hasFrames(turning)) return { kind: "frames", frames: turning.frames, delays: turning.delays };
    }
    const address = p.renders.item;
    if (address) {
      const json = renderJsonPath(address);
      const animation = json && (await this.once(`json:${address}`, async () => animationFrom(await this.sources.http(json.path), json.origin)));
      if (animation) return { kind: "frames", frames: animation.frames.map(server), delays: animation.delays };
      return { kind: "frames", frames: [server(address)], delays: null };
    }
    if (obj !== null) {
      const item = await this.render("item", obj);
      if (hasFrames(item)) return { kind: "frames", frames: item.frames, delays: item.delays };
    }
    return null;
  }
}

/** How long frame i of an animation lasts, in milliseconds. */
export function frameMs(delays: readonly number[] | null, frame: number, count: number): number {
  const delay = delays?.[frame];
  if (typeof delay === "number" && delay > 0) return delay * 20;
  return Math.max(40, 3000 / Math.max(1, count));
}

/** The largest whole scale (at least 1) at which a picture fits its box. */
export function iconScale(box: { w: number; h: number }, size: { w: number; h: number } = { w: 36, h: 32 }): number {
  if (size.w <= 0 || size.h <= 0) return 1;
  return Math.max(1, Math.floor(Math.min(box.w / size.w, box.h / size.h)));
}
