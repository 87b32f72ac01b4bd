// Token packs, codes, bonds and payments as mock mode shows them. A payment moves on with
// each look: pending twice, then paid, then claimed; nothing opens, since nothing is paid.
type Body = Record<string, unknown>;

const kPacks = [
  { id: 1, tokens: 500, bonus_tokens: 0, price_cents: 499 },
  { id: 2, tokens: 1000, bonus_tokens: 100, price_cents: 999, tag: "Popular" },
  { id: 3, tokens: 2500, bonus_tokens: 350, price_cents: 2199, was_price_cents: 2499, ribbon: "Best value" },
  { id: 4, tokens: 5000, bonus_tokens: 900, price_cents: 3999 },
  { id: 5, tokens: 10000, bonus_tokens: 2200, price_cents: 7499, tag: "Hoard" },
];

const kCodes: Record<string, { kind: "percent_off" | "bonus_tokens"; amount: number }> = {
  MOCK20: { kind: "percent_off", amount: 20 },
  MOCKBONUS: { kind: "bonus_tokens", amount: 250 },
};

const euros = (cents: number) => `€${(cents / 100).toFixed(2)}`;

/** A refusal as the server would answer it: its status (for the canned table) and sentence. */
export function refusal(status: number, error: string) {
  return { mockStatus: status, error };
}

export function mockCheckout() {
  const looks = new Map<string, number>();
  let serial = 0;
  const started = () => {
    serial += 1;
    const id = `cs_mock_${serial}`;
    looks.set(id, 0);
    return { session_id: id, checkout_url: null, message: "Mock checkout: nothing is charged." };
  };
  return {
    packs: () => ({ currency: "EUR", payments: true, packs: kPacks }),
    coupon(body: Body) {
      const code = String(body["code"] ?? "").trim().toUpperCase();
      const pack = kPacks.find((p) => p.id === body["pack_id"]);
      const c = kCodes[code];
      if (!pack) return refusal(404, "That pack is not on sale any more.");
      if (!c) return refusal(400, "That code doesn't exist. Check the spelling.");
      const percent = c.kind === "percent_off" ? c.amount : 0;
      const bonus = c.kind === "bonus_tokens" ? c.amount : 0;
      const price = Math.round((pack.price_cents * (100 - percent)) / 100);
      return {
        code,
        kind: c.kind,
        percent_off: percent,
        bonus_tokens: bonus,
        list_price_cents: pack.price_cents,
        list_price: euros(pack.price_cents),
        price_cents: price,
        price: euros(price),
        discount_cents: pack.price_cents - price,
        discount: euros(pack.price_cents - price),
        tokens: pack.tokens + pack.bonus_tokens + bonus,
        message: "",
      };
    },
    buy: started,
    bonds: () => ({ currency: "USD", payments: true, price_cents: 100, price: "$1.00", max_quantity: 250, presets: [1, 5, 10, 25, 50, 100], tokens_per_bond: 100, icon_url: null }),
    status(query: URLSearchParams) {
      const id = query.get("session") ?? "";
      const n = looks.get(id);
      if (n === undefined) return refusal(404, "No such payment.");
      looks.set(id, n + 1);
      return { status: n < 2 ? "pending" : n < 4 ? "paid" : "claimed" };
    },
  };
}
