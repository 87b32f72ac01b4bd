// The store as mock mode shows it: a small catalogue of our own made-up items with the
// page's sample pictures, donator ranks, and a purchase that spends from a mock balance.

type Body = Record<string, unknown>;

// The page's own sample pictures, as full addresses (asked when answering, not at import).
const icon = (name: string) => new URL(`/assets/mock-icons/${name}.png`, location.href).href;

const kDay = 86_400_000;

function products(now: number) {
  return [
    { id: "ember-blade", title: "Ember blade", category: "gear", description: "A sword that never cools.\n- Glows in caves\n- Warms cold hands", price_tokens: 800, price_now_tokens: 600, sale_price_tokens: 600, percent_off: 25, sale_ends_at: new Date(now + 2 * kDay).toISOString(), featured: true, ribbon: "Weekend sale", icon_url: icon("sword") },
    { id: "marsh-cape", title: "Marsh cape", category: "gear", description: "Woven from reeds, **waterproof** at last.", price_tokens: 1200, min_rank: "Warden", icon_url: icon("cape") },
    { id: "iron-helm", title: "Iron helm", category: "gear", description: "Dented, but honest.", price_tokens: 400, new: true, icon_url: icon("helm") },
    { id: "moss-pup", title: "Moss pup", category: "pets", description: "It follows you and sneezes at flowers.", price_tokens: 1500, limited: true, stock_left: 7, available_until: new Date(now + 3 * kDay + 5_000_000).toISOString(), limit_per_account: 2, max_quantity: 2, featured: true, ribbon: "Only a few", icon_url: icon("pet") },
    { id: "star-gem", title: "Star gem", category: "pets", description: "A gem that hatched once. Nobody knows how.", price_tokens: 3000, limited: true, stock_left: 0, available_until: new Date(now + kDay).toISOString(), icon_url: icon("gem") },
    { id: "tonic", title: "Tonic of haste", category: "perks", description: "Run faster for an hour.", price_tokens: 50, max_quantity: 100, icon_url: icon("potion") },
    { id: "old-tonic", title: "Harvest tonic", category: "perks", description: "From last year's fair.", price_tokens: 90, limited: true, stock_left: 4, available_until: new Date(now - kDay).toISOString(), icon_url: icon("potion") },
    { id: "bank-slot", title: "Bank slot pack", category: "perks", description: "Twenty more slots in your bank.", price_tokens: 700, limit_per_account: 1, featured: true, icon_url: icon("gem") },
  ];
}

export function mockStore(start: { tokens: number; paidTokens: number }) {
  let tokens = start.tokens;
  let paid = start.paidTokens;
  return {
    catalogue: () => ({
      categories: [
        { id: "gear", name: "Gear" },
        { id: "pets", name: "Pets" },
        { id: "perks", name: "Perks" },
      ],
      products: products(Date.now()),
      donator_ranks: [
        { name: "Friend", min_cents: 1, min: "£0.01", colour: "c8b89a", sprite_id: null },
        { name: "Warden", min_cents: 2000, min: "£20.00", colour: "7fd36b", sprite_id: null },
        { name: "Elder", min_cents: 5000, min: "£50.00", colour: "ff981f", sprite_id: null },
        { name: "Champion", min_cents: 15000, min: "£150.00", colour: "6fc8ff", sprite_id: null },
      ],
      donator_benefits: [
        { text: "Coloured name", values: [true, true, true, true] },
        { text: "Extra bank slots", values: ["+5", "+10", "+25", "+50"] },
        { text: "Private island", values: [false, false, true, true] },
      ],
    }),
    /** Spends from the mock balance; a short balance answers 409 with it, as a server does. */
    buy(body: Body): Body {
      const product = products(Date.now()).find((p) => p.id === body["product_id"]);
      if (!product) return { mockStatus: 404, error: "That product is not in the store any more." };
      const quantity = typeof body["quantity"] === "number" ? body["quantity"] : 1;
      const price = (product.price_now_tokens ?? product.price_tokens) * quantity;
      if (price > tokens) return { mockStatus: 409, error: "Not enough tokens.", tokens, paid_tokens: paid };
      tokens -= price;
      paid = Math.min(paid, tokens);
      const what = quantity > 1 ? `${quantity} x ${product.title}` : product.title;
      return { order_id: `mock-${Date.now()}`, tokens, paid_tokens: paid, price_tokens: price, message: `${what} is on its way.` };
    },
  };
}
