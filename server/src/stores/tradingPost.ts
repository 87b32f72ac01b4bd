// The demo Trading Post: a market seeded with open offers and past trades, where a new
// trade fills part of an open offer every half minute or so. Trades are made when the
// market is asked (from the clock), never by a timer, so a server at rest does nothing.
import { badRequest } from '../http.js';
import { kMarketItems, type MarketItem } from './tradingPostItems.js';

export interface Offer {
  obj: number;
  item: string;
  price: number;
  quantity: number;
  seller: string;
  seller_online: boolean;
  listed_at: number;
  kind: 'buy' | 'sell';
}

export interface Trade {
  obj: number;
  item: string;
  quantity: number;
  price: number;
  seller: string;
  buyer: string;
  traded_at: number;
  side: 'buy' | 'sell';
}

const kTraders = [
  'Marrow Finch',
  'Iskelda',
  'Old Tobin',
  'Quillfeather',
  'Brannoch',
  'Sedge',
  'Corvina Vale',
  'Pitchwick',
  'Harrowgate',
  'Nellfen',
  'Grimsby Toll',
  'Ysolde',
  'Bracken',
  'Wendric',
  'Tamsin Reed',
  'Orrin Ashby',
  'Thistlewick',
  '<col=ff981f>[Warden]</col> Wrenna',
];

const kSeedOffers = 48;
const kSeedTrades = 48;
const kKeptTrades = 200;
const kRecentTrades = 50;
const kMaxSearch = 60;
const kMinute = 60_000;
const kDay = 24 * 60 * kMinute;

// A small seeded generator (mulberry32), so every demo server starts with the same market.
function generator(seed: number): () => number {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export type OfferKind = 'all' | 'buy' | 'sell';

export function parseOfferKind(text: string | null): OfferKind {
  const kind = text ?? 'all';
  if (kind !== 'all' && kind !== 'buy' && kind !== 'sell') throw badRequest('The kind of offer must be all, buy or sell.');
  return kind;
}

export class TradingPost {
  private readonly random: () => number;
  private readonly open: Offer[] = [];
  private trades: Trade[] = [];
  private nextTradeAt: number;

  constructor(
    private readonly clock: () => number,
    seed = 0x7ad1,
  ) {
    this.random = generator(seed);
    const now = clock();
    for (let i = 0; i < kSeedOffers; i++) this.open.push(this.newOffer(now - Math.floor(this.random() * 3 * kDay)));
    for (let i = 0; i < kSeedTrades; i++) {
      // Denser near now: a few minutes between the latest, hours between the oldest.
      const at = now - Math.floor((i + this.random()) ** 1.9 * 1.6 * kMinute);
      this.trades.push(this.tradeFrom(this.pick(this.open), at, true));
    }
    this.nextTradeAt = now + this.beat();
  }

  /** Open offers of a kind whose item name holds the search (any case), newest first. */
  offers(kind: OfferKind, search: string): Offer[] {
    const q = search.trim().toLowerCase();
    if (q.length > kMaxSearch) throw badRequest(`Search for at most ${kMaxSearch} characters.`);
    this.catchUp();
    return this.open
      .filter((o) => (kind === 'all' || o.kind === kind) && o.item.toLowerCase().includes(q))
      .sort((a, b) => b.listed_at - a.listed_at)
      .map((o) => ({ ...o }));
  }

  /** The latest trades, newest first. */
  recent(): Trade[] {
    this.catchUp();
    return this.trades.slice(0, kRecentTrades).map((t) => ({ ...t }));
  }

  private pick<T>(list: readonly T[]): T {
    return list[Math.floor(this.random() * list.length)];
  }

  private beat(): number {
    return Math.floor((20 + this.random() * 30) * 1000);
  }

  private newOffer(listedAt: number): Offer {
    const item: MarketItem = this.pick(kMarketItems);
    const kind = this.random() < 0.45 ? 'buy' : 'sell';
    // Buyers bid a little under the going price, sellers ask a little over.
    const spread = kind === 'buy' ? 0.86 + this.random() * 0.12 : 0.98 + this.random() * 0.16;
    const seller = this.pick(kTraders);
    return {
      obj: item.obj,
      item: item.name,
      price: Math.max(1, Math.round(item.price * spread)),
      quantity: Math.max(1, Math.round(item.lot * (0.2 + this.random() * 1.8))),
      seller,
      seller_online: seller.length % 3 !== 0,
      listed_at: listedAt,
      kind,
    };
  }

  // A trade against an offer: the lister of a buy offer is the buyer, of a sell offer the seller.
  private tradeFrom(offer: Offer, at: number, past: boolean): Trade {
    const quantity = Math.max(1, Math.min(offer.quantity, Math.round(offer.quantity * (0.1 + this.random() * 0.6))));
    let other = this.pick(kTraders);
    if (other === offer.seller) other = kTraders[(kTraders.indexOf(other) + 1) % kTraders.length];
    if (!past) offer.quantity -= quantity;
    return {
      obj: offer.obj,
      item: offer.item,
      quantity,
      price: offer.price,
      seller: offer.kind === 'sell' ? offer.seller : other,
      buyer: offer.kind === 'buy' ? offer.seller : other,
      traded_at: at,
      side: offer.kind,
    };
  }

  // Trades that happened since the market was last asked.
  private catchUp(): void {
    const now = this.clock();
    // After a long rest only the last hour's trades are made up.
    if (now - this.nextTradeAt > 60 * kMinute) this.nextTradeAt = now - 60 * kMinute;
    while (this.nextTradeAt <= now) {
      const at = this.nextTradeAt;
      const index = Math.floor(this.random() * this.open.length);
      const offer = this.open[index];
      this.trades.unshift(this.tradeFrom(offer, at, false));
      if (offer.quantity <= 0) this.open[index] = this.newOffer(at);
      this.nextTradeAt = at + this.beat();
    }
    if (this.trades.length > kKeptTrades) this.trades = this.trades.slice(0, kKeptTrades);
  }
}
