import { describe, expect, it } from "vitest";
import { productFromServer, type DonatorRank, type Product } from "../../api/storeCatalogue";
import { filterProducts, productRoute, selectedCategory, shownProduct } from "./catalogueFilter";
import { plainDescription } from "./description";
import { buyButton, cardMarks, closedState, detailKicker, detailNotes, limitedTimeLeft, offersQuantity } from "./productState";
import { orderQuantity } from "../../actions/storeTexts";
import { checkAmount, presetsUpTo, totalLine, typedAmount } from "./quantity";
import { currencyPrefix, nextRank, rankColour, rankMoney, rankOf, rankProgress, rankTooltip, shortMin } from "./ranks";

const kNow = Date.parse("2026-12-14T12:00:00Z");
const at = (ms: number) => new Date(kNow + ms).toISOString();
const kHour = 3_600_000;

const product = (fields: Record<string, unknown>): Product => productFromServer({ id: "p", title: "Thing", category: "misc", price_tokens: 100, ...fields });

describe("the catalogue filter", () => {
  const products = [
    product({ id: "bow", title: "Rimewood bow", category: "cosmetics", description: "Pale wood." }),
    product({ id: "pup", title: "Moorhound pup", category: "pets", description: "Wears a tiny HAT on Sundays.", featured: true }),
    product({ id: "helm", title: "Stormguard helm", category: "cosmetics", description: "A hat of iron.", featured: true }),
    product({ id: "lamp", title: "Lamp", category: "perks" }),
  ];
  const ids = (list: Product[]) => list.map((p) => p.id);

  it.each<[string, { category?: string; search: string }, string[]]>([
    ["Featured shows the featured products", { search: "" }, ["pup", "helm"]],
    ["a category shows its own", { category: "cosmetics", search: "" }, ["bow", "helm"]],
    ["a search looks in descriptions too, in every category, without case", { category: "perks", search: "  hat " }, ["pup", "helm"]],
    ["a search of spaces is no search", { category: "perks", search: "   " }, ["lamp"]],
    ["an unknown category is empty", { category: "boots", search: "" }, []],
  ])("%s", (_name, view, expected) => {
    expect(ids(filterProducts(products, view))).toEqual(expected);
  });

  it("shows all products under Featured when none is featured", () => {
    const plain = products.map((p) => ({ ...p, featured: false }));
    expect(ids(filterProducts(plain, { search: "" }))).toEqual(["bow", "pup", "helm", "lamp"]);
  });

  it("leaves no category selected while searching", () => {
    expect(selectedCategory({ category: "pets", search: "hat" })).toBeNull();
    expect(selectedCategory({ category: "pets", search: "" })).toBe("pets");
    expect(selectedCategory({ search: "" })).toBe("");
  });

  it("shows the route's item, from the whole store, else the first listed", () => {
    const listed = filterProducts(products, { search: "" });
    expect(shownProduct(products, listed, "bow")?.id).toBe("bow");
    expect(shownProduct(products, listed, "nothing")?.id).toBe("pup");
    expect(shownProduct(products, listed, undefined)?.id).toBe("pup");
    expect(shownProduct(products, [], undefined)).toBeNull();
  });

  it("links a card within the open category", () => {
    expect(productRoute(products[0]!, undefined)).toBe("/store/item/bow");
    expect(productRoute(products[0]!, "cosmetics")).toBe("/store/category/cosmetics/item/bow");
    expect(productRoute(product({ id: "a b" }), undefined)).toBe("/store/item/a%20b");
  });
});

describe("the quantity picker", () => {
  it.each<[number, number[]]>([
    [3, [1]],
    [25, [1, 5, 10, 25]],
    [1000, [1, 5, 10, 25, 50, 100]],
  ])("offers the presets up to %i", (max, presets) => {
    expect(presetsUpTo(max)).toEqual(presets);
  });

  it("takes another list of presets", () => {
    expect(presetsUpTo(20, [1, 2, 10, 50])).toEqual([1, 2, 10]);
  });

  it.each<[string, number, string]>([
    ["0004", 3, "4"],
    ["1a2-3", 999, "123"],
    ["00", 10, ""],
    ["123456", 99, "123"],
    ["5.5", 25, "55"],
  ])("typing %j with a maximum of %i leaves %j", (typed, max, kept) => {
    expect(typedAmount(typed, max)).toBe(kept);
  });

  it.each<[string, number, ReturnType<typeof checkAmount>]>([
    ["3", 3, { valid: true, quantity: 3 }],
    ["4", 3, { valid: false, line: "At most 3 in one order." }],
    ["", 3, { valid: false, line: "Enter a whole number, 1 to 3." }],
  ])("checks %j against %i", (text, max, expected) => {
    expect(checkAmount(text, max)).toEqual(expected);
  });

  it("orders the chosen quantity only when valid", () => {
    expect([orderQuantity(5, 10), orderQuantity(11, 10), orderQuantity(0, 10), orderQuantity(2.5, 10), orderQuantity(null, 10)]).toEqual([5, 1, 1, 1, 1]);
  });

  it("writes the total line grouped", () => {
    expect(totalLine(25, 1200)).toBe("25 × 1,200 = 30,000 tokens");
  });
});

describe("donator ranks", () => {
  const rank = (name: string, min_cents: number, min: string, colour = "ff981f"): DonatorRank => ({ name, min_cents, min, colour, sprite_id: null });
  const euros = [rank("Friend", 1, "€0.01"), rank("Bearer", 1000, "€10.00"), rank("Warden", 2500, "€25.00")];

  it.each<[number, string | null, string | null]>([
    [0, null, "Friend"],
    [1, "Friend", "Bearer"],
    [999, "Friend", "Bearer"],
    [1000, "Bearer", "Warden"],
    [99999, "Warden", null],
  ])("a total of %i cents holds %s, next %s", (cents, held, next) => {
    expect(rankOf(euros, cents)?.name ?? null).toBe(held);
    expect(nextRank(euros, cents)?.name ?? null).toBe(next);
  });

  it("writes money in the first rank's currency", () => {
    expect(rankMoney([rank("A", 1000, "€10.00")], 2500)).toBe("€25.00");
    expect(currencyPrefix([rank("A", 1000, "£ 1,000.00")])).toBe("£");
    expect(rankMoney([], 250)).toBe("2.50");
  });

  it("colours a rank by its six digits, lifted when too dark for a panel, else yellow", () => {
    expect([rankColour({ colour: "7fd36b" }), rankColour({ colour: "#7fd36b" }), rankColour({ colour: "red" })]).toEqual(["#7fd36b", "var(--yellow)", "var(--yellow)"]);
    expect(rankColour({ colour: "d86bff" })).toBe("#d96dff");
  });

  it("fills the bar from the current rank's minimum to the next one's", () => {
    expect(rankProgress(euros, 1750)).toMatchObject({ fill: 0.5, label: "€17.50 / €25.00", toGo: "€7.50 to go" });
    expect(rankProgress(euros, 0)).toMatchObject({ fill: 0, label: "€0.00 / €0.01", toGo: "€0.01 to go" });
    expect(rankProgress(euros, 2500)).toBeNull();
  });

  it("shortens the minimum and names the rank in its tooltip", () => {
    expect([shortMin("€10.00"), shortMin("10,00 €"), shortMin("€10,00"), shortMin("€10.50")]).toEqual(["€10", "10,00 €", "€10", "€10.50"]);
    expect(rankTooltip(euros[1]!)).toBe('From €10.00 donated: the title "Bearer" and its icon before your name in game.');
  });
});

describe("a product's state", () => {
  it.each<[string, Record<string, unknown>, string | null]>([
    ["sold out wins over ended", { stock_left: 0, available_until: at(-kHour) }, "Sold out"],
    ["ended at its end", { available_until: at(0) }, "Ended"],
    ["running before its end", { stock_left: 3, available_until: at(1000) }, null],
    ["an unreadable end ends nothing", { available_until: "soon" }, null],
  ])("%s", (_name, fields, state) => {
    expect(closedState(product(fields), kNow)).toBe(state);
  });

  it.each<[number, string | null]>([
    [2 * 86_400_000 + 3 * kHour + 4 * 60_000 + 5_500, "2d 03:04:05"],
    [59_000, "00:00:59"],
    [86_400_000, "1d 00:00:00"],
    [0, null],
    [-5, null],
  ])("%i ms before its end reads %s", (ms, text) => {
    expect(limitedTimeLeft(at(ms), kNow)).toBe(text);
  });

  it.each<[string, Record<string, unknown>, ReturnType<typeof cardMarks>]>([
    ["a sold-out limited offer", { limited: true, stock_left: 0, price_now_tokens: 50, sale_price_tokens: 50, percent_off: 50 }, { corner: { text: "Sold out", kind: "closed" }, stock: null, discount: "-50%", ends: null }],
    ["a running limited offer", { limited: true, stock_left: 1200, available_until: at(kHour), tag: "Pet" }, { corner: { text: "Limited", kind: "limited" }, stock: "1,200 left", discount: null, ends: "Ends in 01:00:00" }],
    ["a tagged product", { new: true }, { corner: { text: "New", kind: "tag" }, stock: null, discount: null, ends: null }],
  ])("marks %s", (_name, fields, marks) => {
    expect(cardMarks(product(fields), kNow)).toEqual(marks);
  });

  it("names the ribbon, else the tag, else Featured, else the category", () => {
    const name = (id: string) => (id === "misc" ? "Odds and ends" : id);
    expect(detailKicker(product({ ribbon: "R", tag: "T" }), name)).toBe("R");
    expect(detailKicker(product({ tag: "T", featured: true }), name)).toBe("T");
    expect(detailKicker(product({ featured: true }), name)).toBe("Featured");
    expect(detailKicker(product({}), name)).toBe("Odds and ends");
  });

  it.each<[string, Record<string, unknown>, string[]]>([
    ["a rank and one per account", { min_rank: "Warden", limit_per_account: 1 }, ["Needs Warden rank or higher.", "One per account."]],
    ["a sold-out product", { stock_left: 0, available_until: at(-kHour), limited: true }, ["Sold out: all gone."]],
    ["an ended product", { available_until: at(-kHour), limited: true, limit_per_account: 2 }, ["This offer has ended."]],
    ["a running limited offer", { limited: true, stock_left: 12, available_until: at(kHour), limit_per_account: 2 }, ["12 left", "Ends in 01:00:00", "At most 2 per account."]],
    ["a limited offer without stock or end", { limited: true }, []],
    ["some stock left of a plain product", { stock_left: 3 }, ["Only 3 left!"]],
  ])("notes %s", (_name, fields, lines) => {
    expect(detailNotes(product(fields), kNow).map((n) => n.text)).toEqual(lines);
  });

  it("offers a quantity only for a running token product of more than one", () => {
    expect(offersQuantity(product({ max_quantity: 3 }), kNow)).toBe(true);
    expect(offersQuantity(product({ max_quantity: 1 }), kNow)).toBe(false);
    expect(offersQuantity(product({ max_quantity: 3, stock_left: 0 }), kNow)).toBe(false);
  });

  it.each<[string, Partial<Product>, { payments: boolean; testPurchases: boolean }, boolean, { text: string; enabled: boolean }]>([
    ["a running product", {}, { payments: true, testPurchases: false }, true, { text: "Buy", enabled: true }],
    ["an invalid quantity", {}, { payments: true, testPurchases: false }, false, { text: "Buy", enabled: false }],
    ["sold out", { stockLeft: 0 }, { payments: true, testPurchases: false }, true, { text: "Sold out", enabled: false }],
    ["an older product with payments", { legacy: true }, { payments: true, testPurchases: false }, true, { text: "Buy", enabled: true }],
    ["an older product for test purchases", { legacy: true }, { payments: false, testPurchases: true }, true, { text: "Give (test)", enabled: true }],
    ["an older product with neither", { legacy: true }, { payments: false, testPurchases: false }, true, { text: "Soon", enabled: false }],
  ])("the Buy button of %s", (_name, fields, store, valid, expected) => {
    expect(buyButton({ ...product({}), ...fields }, store, kNow, valid)).toEqual(expected);
  });
});

describe("a description", () => {
  it("loses its markup and keeps its lines", () => {
    const text = "A **bold** and *bright* blade.\r\n* first\n- second\nSee [the notes](https://example.com/a) and [here](x).";
    expect(plainDescription(text)).toBe("A bold and bright blade.\n- first\n- second\nSee the notes and here.");
  });
});
