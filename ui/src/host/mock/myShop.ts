// The personal shop as mock mode shows it: four offers of our own, revealed, bought and
// re-rolled in memory.
import { refusal } from "./checkout";

type Body = Record<string, unknown>;

interface Offer {
  title: string;
  tier: string;
  percent_off: number;
  list_tokens: number;
  [field: string]: unknown;
}

// The page's own sample pictures, as full addresses: server addresses are relative to the API.
const icon = (name: string) => new URL(`/assets/mock-icons/${name}.png`, globalThis.location?.href ?? "http://localhost/").href;

const offers = (): Offer[] => [
  { tier: "common", percent_off: 15, list_tokens: 600, title: "Lamp of Insight", item: { obj: 4501, name: "Lamp of Insight" }, picture_url: icon("potion") },
  { tier: "uncommon", percent_off: 30, list_tokens: 1400, title: "Emberglow cape", cosmetic: { icon_url: icon("cape") } },
  {
    tier: "rare",
    percent_off: 55,
    list_tokens: 2200,
    title: "Warden's kit",
    bundle: {
      items: [
        { obj: 1, count: 1, name: "Warden's helm", cosmetic: true, icon_url: icon("helm") },
        { obj: 2, count: 1, name: "Stormglass blade", icon_url: icon("sword") },
        { obj: 3, count: 250, name: "Moorgold bar", noted: true, icon_url: icon("gem") },
      ],
    },
  },
  { tier: "common", percent_off: 12, list_tokens: 900, title: "Moorhound pup", item: { obj: 4401, name: "Moorhound pup" }, picture_url: icon("pet") },
];

export function mockMyShop(wallet: { tokens: number }) {
  const deal = () => offers().map((o, slot) => ({ ...o, slot, revealed: false, bought: false, price_tokens: Math.round((o.list_tokens * (100 - o.percent_off)) / 100) }));
  let cards = deal();
  let rerolled = false;
  const endsAt = Date.now() + 2 * 86_400_000 + 5 * 3_600_000;
  const view = (c: (typeof cards)[number]) => (c.revealed ? c : { slot: c.slot, revealed: false, bought: false });
  const find = (body: Body) => cards.find((c) => c.slot === body["slot"]);
  return {
    shop: () => ({ enabled: true, ends_at: new Date(endsAt).toISOString(), cards: cards.map(view) }),
    reveal(body: Body) {
      const card = find(body);
      if (!card) return refusal(400, "There is no such card in your shop.");
      card.revealed = true;
      return { card };
    },
    buy(body: Body) {
      const card = find(body);
      if (!card || !card.revealed) return refusal(409, "Reveal this card first.");
      if (card.bought) return refusal(409, "You already bought this offer.");
      if (wallet.tokens < card.price_tokens) return refusal(409, "Not enough tokens.");
      wallet.tokens -= card.price_tokens;
      card.bought = true;
      return { order_id: `mock-${card.slot}`, tokens: wallet.tokens, price_tokens: card.price_tokens, message: `${card.title} is on its way.`, card };
    },
    rerollInfo: () => ({ enabled: true, price_tokens: 250, used: rerolled }),
    reroll() {
      if (rerolled) return refusal(409, "You already re-rolled this shop. New offers bring a new re-roll.");
      wallet.tokens -= 250;
      rerolled = true;
      cards = deal().reverse().map((c, slot) => ({ ...c, slot }));
      return { tokens: wallet.tokens, price_tokens: 250 };
    },
  };
}
