// The Trading Post as mock mode shows it: a small market of our own made-up items.
const kItems: [number, string, number][] = [
  [4151, "Frostbrand dagger", 182_000],
  [1271, "Rimewood shortbow", 14_500],
  [2357, "Moorgold bar", 310],
  [385, "Saltmarsh eel", 642],
  [2434, "Draught of embers", 9_800],
  [1319, "Tidecaller trident", 14_200_000],
  [563, "Hex rune", 188],
  [1631, "Stormglass shard", 1_650_000],
];
const kPlayers = ["Marrow Finch", "Iskelda", "Old Tobin", "Quillfeather", "Brannoch", "Sedge", "Corvina Vale", "Pitchwick"];

const minutes = (n: number) => n * 60_000;

export function mockOffers(query: URLSearchParams, now: number = Date.now()): { offers: unknown[] } {
  const q = (query.get("q") ?? "").trim().toLowerCase();
  const offers = kItems.flatMap(([obj, item, price], i) => [
    { obj, item, price, quantity: (i + 1) * 25, seller: kPlayers[i]!, seller_online: i % 3 !== 0, listed_at: now - minutes(7 + i * 41), kind: "sell" },
    { obj, item, price: Math.floor(price * 0.92), quantity: (i + 2) * 10, seller: kPlayers[(i + 3) % kPlayers.length]!, seller_online: i % 2 === 0, listed_at: now - minutes(90 + i * 133), kind: "buy" },
  ]);
  return { offers: q === "" ? offers : offers.filter((o) => o.item.toLowerCase().includes(q)) };
}

export function mockTrades(now: number = Date.now()): { trades: unknown[] } {
  return {
    trades: kItems.map(([obj, item, price], i) => ({
      obj,
      item,
      quantity: i % 3 === 0 ? 1 : (i + 1) * 5,
      price: Math.floor(price * (0.95 + (i % 4) * 0.03)),
      seller: kPlayers[(i + 1) % kPlayers.length]!,
      buyer: kPlayers[(i + 5) % kPlayers.length]!,
      traded_at: now - minutes(i * i * 9),
      side: i % 2 === 0 ? "buy" : "sell",
    })),
  };
}
