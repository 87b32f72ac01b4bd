// The block types of a content page and how each one's fields are read, with
// their ranges and defaults. A block of an unknown type, or one that is not an
// object, reads as null and is skipped.
import type { Target } from "../../shell/routes";
import {
  alignField,
  asRecord,
  colourField,
  idsField,
  numberField,
  optionalNumber,
  targetField,
  textField,
  type Align,
  type Colour,
  type Json,
} from "./fields";

interface Base {
  id: string;
}

export interface PanelBlock extends Base {
  type: "panel";
  title: string;
  blocks: unknown[];
}
export interface HeadingBlock extends Base {
  type: "heading";
  text: string;
  size: "large" | "medium" | "small";
  color: Colour;
  align: Align;
}
export interface TextBlock extends Base {
  type: "text";
  text: string;
  color: Colour;
  align: Align;
}
export interface ImageBlock extends Base {
  type: "image";
  kind: string;
  value: string;
  src: string;
  alt: string;
  height: number;
  fit: "contain" | "cover";
  scale: number;
  target: Target | null;
}
export interface ButtonBlock extends Base {
  type: "button";
  label: string;
  style: "stone" | "green";
  size: "large" | "normal";
  full: boolean;
  target: Target | null;
}
export interface ProductsBlock extends Base {
  type: "products";
  title: string;
  mode: "pick" | "category" | "featured";
  ids: string[];
  category: string;
  limit: number;
  columns: number;
}
export interface TokenPacksBlock extends Base {
  type: "tokenpacks";
  title: string;
  limit: number;
  columns: number;
}
export interface NewsBlock extends Base {
  type: "news";
  title: string;
  count: number;
}
export interface CountdownBlock extends Base {
  type: "countdown";
  title: string;
  until: string;
  done: string;
}
export interface StatusBlock extends Base {
  type: "status";
  title: string;
  players: boolean;
}
export interface TradingPostBlock extends Base {
  type: "tradingpost";
  title: string;
  kind: "recent" | "offers";
  count: number;
}
export interface ModelBlock extends Base {
  type: "model";
  kind: "npc" | "character" | "item";
  modelId: number | null;
  height: number;
  spin: boolean;
  label: string;
}
export interface SpacerBlock extends Base {
  type: "spacer";
  height: number;
}
export interface DividerBlock extends Base {
  type: "divider";
}
export interface HomeEventBlock extends Base {
  type: "home_event";
  height: number;
}
export interface HomeFeaturedBlock extends Base {
  type: "home_featured";
  title: string;
  count: number;
}
export interface HomePlayBlock extends Base {
  type: "home_play";
}
export interface HomeCharacterBlock extends Base {
  type: "home_character";
}
export interface HomeNewsBlock extends Base {
  type: "home_news";
  title: string;
  count: number;
}

export type Block =
  | PanelBlock
  | HeadingBlock
  | TextBlock
  | ImageBlock
  | ButtonBlock
  | ProductsBlock
  | TokenPacksBlock
  | NewsBlock
  | CountdownBlock
  | StatusBlock
  | TradingPostBlock
  | ModelBlock
  | SpacerBlock
  | DividerBlock
  | HomeEventBlock
  | HomeFeaturedBlock
  | HomePlayBlock
  | HomeCharacterBlock
  | HomeNewsBlock;

type Reader = (r: Json, id: string) => Block;

const kReaders = new Map<string, Reader>([
  ["panel", (r, id) => ({ type: "panel", id, title: textField(r["title"]), blocks: Array.isArray(r["blocks"]) ? r["blocks"] : [] })],
  [
    "heading",
    (r, id) => ({
      type: "heading",
      id,
      text: textField(r["text"]),
      size: r["size"] === "large" || r["size"] === "small" ? r["size"] : "medium",
      color: colourField(r["color"], "orange"),
      align: alignField(r["align"]),
    }),
  ],
  ["text", (r, id) => ({ type: "text", id, text: textField(r["text"]), color: colourField(r["color"], "white"), align: alignField(r["align"]) })],
  [
    "image",
    (r, id) => {
      const source = asRecord(r["source"]);
      return {
        type: "image",
        id,
        kind: textField(source?.["kind"]),
        value: textField(source?.["value"]),
        src: textField(r["src"]),
        alt: textField(r["alt"]),
        height: numberField(r["height"], 16, 600, 200),
        fit: r["fit"] === "contain" ? "contain" : "cover",
        scale: numberField(r["scale"], 1, 4, 2),
        target: targetField(r["target"]),
      };
    },
  ],
  [
    "button",
    (r, id) => ({
      type: "button",
      id,
      label: textField(r["label"]),
      style: r["style"] === "stone" ? "stone" : "green",
      size: r["size"] === "large" ? "large" : "normal",
      full: r["full"] === true,
      target: targetField(r["target"]),
    }),
  ],
  [
    "products",
    (r, id) => ({
      type: "products",
      id,
      title: textField(r["title"]),
      mode: r["mode"] === "pick" || r["mode"] === "category" ? r["mode"] : "featured",
      ids: idsField(r["ids"]),
      category: textField(r["category"]),
      limit: numberField(r["limit"], 1, 12, 4),
      columns: numberField(r["columns"], 1, 4, 4),
    }),
  ],
  [
    "tokenpacks",
    (r, id) => ({ type: "tokenpacks", id, title: textField(r["title"]), limit: numberField(r["limit"], 1, 6, 3), columns: numberField(r["columns"], 1, 3, 3) }),
  ],
  ["news", (r, id) => ({ type: "news", id, title: textField(r["title"]), count: numberField(r["count"], 1, 10, 4) })],
  ["countdown", (r, id) => ({ type: "countdown", id, title: textField(r["title"]), until: textField(r["until"]), done: textField(r["done"]) })],
  ["status", (r, id) => ({ type: "status", id, title: textField(r["title"]), players: r["players"] !== false })],
  [
    "tradingpost",
    (r, id) => ({
      type: "tradingpost",
      id,
      title: textField(r["title"]),
      kind: r["kind"] === "recent" ? "recent" : "offers",
      count: numberField(r["count"], 1, 15, 6),
    }),
  ],
  [
    "model",
    (r, id) => ({
      type: "model",
      id,
      kind: r["kind"] === "npc" || r["kind"] === "character" ? r["kind"] : "item",
      modelId: optionalNumber(r["model_id"], 0, 65535),
      height: numberField(r["height"], 80, 500, 220),
      spin: r["spin"] !== false,
      label: textField(r["label"]),
    }),
  ],
  ["spacer", (r, id) => ({ type: "spacer", id, height: numberField(r["height"], 4, 200, 16) })],
  ["divider", (_r, id) => ({ type: "divider", id })],
  ["home_event", (r, id) => ({ type: "home_event", id, height: numberField(r["height"], 120, 600, 300) })],
  ["home_featured", (r, id) => ({ type: "home_featured", id, title: textField(r["title"]), count: numberField(r["count"], 1, 8, 4) })],
  ["home_play", (_r, id) => ({ type: "home_play", id })],
  ["home_character", (_r, id) => ({ type: "home_character", id })],
  ["home_news", (r, id) => ({ type: "home_news", id, title: textField(r["title"]), count: numberField(r["count"], 1, 10, 6) })],
]);

/** A block as drawn, or null for one that is skipped. */
export function readBlock(raw: unknown): Block | null {
  const r = asRecord(raw);
  const type = r?.["type"];
  const reader = typeof type === "string" ? kReaders.get(type) : undefined;
  if (!r || !reader) return null;
  const id = r["id"];
  return reader(r, typeof id === "string" ? id : typeof id === "number" ? String(id) : "");
}

/** The blocks of a panel: panels inside a panel are left out. */
export function panelBlocks(panel: PanelBlock): Block[] {
  return panel.blocks.map(readBlock).filter((b): b is Block => b !== null && b.type !== "panel");
}
