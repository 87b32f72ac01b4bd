// The store's catalogue as the page keeps it, from either generation the server may
// offer: the current one (products priced in tokens) or the older one (priced in money).

/** A product as the page shows it, whichever catalogue it came from. */
export interface Product {
  /** As the server sent it (text or number); routes compare it as text. */
  id: string | number;
  title: string;
  category: string;
  description: string;
  /** Null for an older-catalogue product, which is priced in money. */
  priceTokens: number | null;
  onSale: boolean;
  wasTokens: number | null;
  percentOff: number;
  saleEndsAt: string | number | null;
  tag: string | null;
  ribbon: string | null;
  featured: boolean;
  stockLeft: number | null;
  limited: boolean;
  endsAt: string | number | null;
  limitPerAccount: number | null;
  maxQuantity: number;
  mediaUrl: string | null;
  iconUrl: string | null;
  renders: { item: string | null };
  objId: number | null;
  useAnim: number;
  recipe: string;
  minRank: string | null;
  /** Older catalogue: bought with money through the checkout. */
  legacy: boolean;
  money: string | null;
  wasMoney: string | null;
}

export interface DonatorRank {
  name: string;
  min_cents: number;
  /** The minimum as a money text, like "£10.00". */
  min: string;
  colour: string;
  sprite_id: string | number | null;
}

export interface BenefitRow {
  text: string;
  values: (boolean | string)[];
}

export interface StoreCategory {
  id: string;
  name: string;
}

export interface StoreRecord {
  source: "v2" | "v1";
  donatorRanks: DonatorRank[];
  donatorBenefits: BenefitRow[];
  categories: StoreCategory[];
  products: Product[];
  payments: boolean;
  testPurchases: boolean;
  admin: boolean;
}

type Json = Record<string, unknown>;

const obj = (v: unknown): Json | null => (v && typeof v === "object" && !Array.isArray(v) ? (v as Json) : null);
const list = (v: unknown): unknown[] => (Array.isArray(v) ? v : []);
const num = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const str = (v: unknown): string | null => (typeof v === "string" ? v : null);
const textOf = (v: unknown): string => (typeof v === "string" ? v : typeof v === "number" ? String(v) : "");
const idOf = (v: unknown): string | number => (typeof v === "number" || typeof v === "string" ? v : "");
const moment = (v: unknown): string | number | null => (typeof v === "string" && v !== "" ? v : num(v));

function firstMedia(media: unknown): string | null {
  const first = list(media)[0];
  if (typeof first === "string") return first || null;
  return str(obj(first)?.["url"]) || null;
}

/** The object the product shows: its try-on model, else the first item it grants. */
function objectOf(p: Json): number | null {
  const tryOn = obj(p["try_on"]);
  const own = num(tryOn?.["obj"]);
  if (own !== null) return own;
  for (const grant of list(p["grants"])) {
    const g = obj(grant);
    if (g?.["type"] === "item" && num(g["obj"]) !== null) return num(g["obj"]);
  }
  return null;
}

const kBlank: Omit<Product, "id" | "title" | "category"> = {
  description: "",
  priceTokens: null,
  onSale: false,
  wasTokens: null,
  percentOff: 0,
  saleEndsAt: null,
  tag: null,
  ribbon: null,
  featured: false,
  stockLeft: null,
  limited: false,
  endsAt: null,
  limitPerAccount: null,
  maxQuantity: 1,
  mediaUrl: null,
  iconUrl: null,
  renders: { item: null },
  objId: null,
  useAnim: -1,
  recipe: "",
  minRank: null,
  legacy: false,
  money: null,
  wasMoney: null,
};

/** A product of the current catalogue. */
export function productFromServer(value: unknown): Product {
  const p = obj(value) ?? {};
  const price = num(p["price_tokens"]);
  const now = num(p["price_now_tokens"]);
  const onSale = p["sale_price_tokens"] !== undefined && p["sale_price_tokens"] !== null && now !== null && price !== null && now < price;
  const renders = obj(p["renders"]);
  const tryOn = obj(p["try_on"]);
  const kind = p["image_kind"];
  const max = num(p["max_quantity"]);
  return {
    ...kBlank,
    id: idOf(p["id"]),
    title: textOf(p["title"]),
    category: textOf(p["category"]),
    description: str(p["description"]) ?? "",
    priceTokens: now ?? price ?? 0,
    onSale,
    wasTokens: onSale ? price : null,
    percentOff: onSale ? (num(p["percent_off"]) ?? 0) : 0,
    saleEndsAt: onSale ? moment(p["sale_ends_at"]) : null,
    tag: p["new"] === true ? "New" : str(p["tag"]) || null,
    ribbon: str(p["ribbon"]) || null,
    featured: p["featured"] === true,
    stockLeft: num(p["stock_left"]),
    limited: p["limited"] === true,
    endsAt: moment(p["available_until"]),
    limitPerAccount: num(p["limit_per_account"]),
    maxQuantity: max !== null && max >= 1 ? Math.floor(max) : 1,
    mediaUrl: kind === undefined || kind === null || kind === "media" ? firstMedia(p["media"]) : null,
    iconUrl: str(p["icon_url"]) || str(renders?.["icon"]) || null,
    renders: { item: str(renders?.["item"]) || null },
    objId: objectOf(p),
    useAnim: num(tryOn?.["use_anim"]) ?? -1,
    recipe: str(tryOn?.["render"]) ?? "",
    minRank: str(p["min_rank"]) || null,
  };
}

/** An item of the older catalogue (one with an `obj_id` of 0 or more). */
export function legacyProduct(value: unknown): Product {
  const p = obj(value) ?? {};
  return {
    ...kBlank,
    id: idOf(p["id"]),
    title: textOf(p["name"]),
    category: textOf(p["category"]) || "Items",
    description: str(p["description"]) ?? "",
    money: textOf(p["price"]),
    wasMoney: str(p["was"]) || null,
    percentOff: num(p["percent_off"]) ?? 0,
    minRank: str(p["min_rank"]) || null,
    objId: num(p["obj_id"]),
    useAnim: num(p["use_anim"]) ?? -1,
    recipe: str(p["render"]) ?? "",
    maxQuantity: 1,
    legacy: true,
  };
}

function rankFromServer(value: unknown): DonatorRank {
  const r = obj(value) ?? {};
  const sprite = r["sprite_id"];
  return {
    name: textOf(r["name"]),
    min_cents: num(r["min_cents"]) ?? 0,
    min: textOf(r["min"]),
    colour: textOf(r["colour"]),
    sprite_id: typeof sprite === "string" || typeof sprite === "number" ? sprite : null,
  };
}

function benefitFromServer(value: unknown): BenefitRow {
  const b = obj(value) ?? {};
  return {
    text: textOf(b["text"]),
    values: list(b["values"]).map((v) => (typeof v === "boolean" ? v : textOf(v))),
  };
}

/** The current catalogue's answer as the page's store record. */
export function currentStore(answer: Json): StoreRecord {
  return {
    source: "v2",
    // A stable sort keeps the server's order among equal minimums.
    donatorRanks: list(answer["donator_ranks"])
      .map(rankFromServer)
      .sort((a, b) => a.min_cents - b.min_cents),
    donatorBenefits: list(answer["donator_benefits"]).map(benefitFromServer),
    categories: list(answer["categories"]).map((c) => ({ id: textOf(obj(c)?.["id"]), name: textOf(obj(c)?.["name"]) })),
    products: list(answer["products"]).map(productFromServer),
    payments: true,
    testPurchases: false,
    admin: false,
  };
}

/** The older catalogue's answer; items with a negative `obj_id` are token packs, not products. */
export function olderStore(answer: Json): StoreRecord {
  const items = list(answer["items"]).map((i) => obj(i) ?? {});
  const categories: StoreCategory[] = [];
  for (const item of items) {
    const name = textOf(item["category"]);
    if (name !== "" && !categories.some((c) => c.id === name)) categories.push({ id: name, name });
  }
  return {
    source: "v1",
    donatorRanks: [],
    donatorBenefits: [],
    categories,
    products: items.filter((i) => (num(i["obj_id"]) ?? -1) >= 0).map(legacyProduct),
    payments: answer["payments"] === true,
    testPurchases: answer["test_purchases"] === true,
    admin: answer["admin"] === true,
  };
}
