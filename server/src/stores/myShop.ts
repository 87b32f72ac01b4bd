// Each player's personal shop: a few face-down offers dealt for a limited time, each at a
// personal discount whose size sets its tier. Cards are revealed one at a time, bought with
// tokens through the wallet, and the whole set may be re-rolled once per shop. A shop that
// has expired is replaced by a fresh one the next time the player looks.
import { HttpError } from '../http.js';
import { kMyShopSpriteIds } from '../sprites/myShop.js';
import { type Catalogue, type ProductDef, kProducts } from './catalogue.js';
import type { Account, Character, Store } from './dataFile.js';
import { plainName } from './payments.js';
import { type Wallet, shortOf } from './wallet.js';

export type Tier = 'common' | 'uncommon' | 'rare';

interface BundleItem {
  obj: number;
  count: number;
  name: string;
  noted?: boolean;
  cosmetic?: boolean;
  icon: string; // picture address
}

type Offer =
  | { kind: 'product'; productId: string }
  | { kind: 'item'; obj: number; name: string; picture: string; list: number }
  | { kind: 'bundle'; title: string; items: BundleItem[]; list: number }
  | { kind: 'cosmetic'; title: string; icon: string; list: number };

interface Card {
  slot: number;
  offer: Offer;
  percent_off: number;
  list_tokens: number;
  price_tokens: number;
  revealed: boolean;
  bought: boolean;
}

interface Shop {
  generation: number; // counts the sets dealt to this account, re-rolls included
  ends_at: number;
  reroll_used: boolean;
  cards: Card[];
}

export const kCardsPerShop = 4;
export const kRerollPrice = 250;

const sprite = (id: string) => `/launcher/v2/sprite/${id}.png`;
const art = (file: string) => `/launcher/v2/store/art/${file}`;

// Offers that are not store products: single items, bundles and cosmetics of our own world.
const kOwnOffers: readonly Offer[] = [
  { kind: 'item', obj: 4714, name: 'Wayfarer boots', picture: sprite(kMyShopSpriteIds.wayfarerBoots), list: 450 },
  { kind: 'item', obj: 4712, name: 'Moor tea', picture: sprite(kMyShopSpriteIds.moorTea), list: 120 },
  {
    kind: 'bundle',
    title: "Angler's haul",
    list: 900,
    items: [
      { obj: 4711, count: 250, name: 'Raw trout', noted: true, icon: sprite(kMyShopSpriteIds.rawTrout) },
      { obj: 4712, count: 20, name: 'Moor tea', icon: sprite(kMyShopSpriteIds.moorTea) },
      { obj: 4501, count: 1, name: 'Lamp of Insight', icon: art('lamp.png') },
    ],
  },
  {
    kind: 'bundle',
    title: "Woodcutter's crate",
    list: 700,
    items: [
      { obj: 4713, count: 500, name: 'Pine logs', noted: true, icon: sprite(kMyShopSpriteIds.pineLogs) },
      { obj: 4714, count: 1, name: 'Wayfarer boots', cosmetic: true, icon: sprite(kMyShopSpriteIds.wayfarerBoots) },
      { obj: 4501, count: 2, name: 'Lamp of Insight', icon: art('lamp.png') },
    ],
  },
  { kind: 'cosmetic', title: 'Emberglow cape', icon: sprite(kMyShopSpriteIds.emberCape), list: 1_400 },
  { kind: 'cosmetic', title: 'Wisp-light aura', icon: sprite(kMyShopSpriteIds.wispAura), list: 2_000 },
];

// A small seeded generator, so a player's shop is the same after a restart of the dealing.
function seeded(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function tierOf(percentOff: number): Tier {
  return percentOff >= 50 ? 'rare' : percentOff >= 25 ? 'uncommon' : 'common';
}

export class MyShops {
  private readonly shops = new Map<number, Shop>();

  constructor(
    private readonly store: Store,
    private readonly wallet: Wallet,
    private readonly catalogue: Catalogue,
    private readonly clock: () => number,
    readonly lifetimeMs: number,
  ) {}

  private productDef(offer: Offer): ProductDef | null {
    return offer.kind === 'product' ? (kProducts.find((p) => p.id === offer.productId) ?? null) : null;
  }

  // A product offer stays good while the store still sells it.
  private productOnSale(def: ProductDef): boolean {
    const p = this.catalogue.product(def);
    const until = typeof p['available_until'] === 'string' ? Date.parse(p['available_until']) : Infinity;
    return p['stock_left'] !== 0 && until > this.clock();
  }

  private deal(accountId: number, generation: number, endsAt: number, rerollUsed: boolean): Shop {
    const random = seeded(accountId * 7919 + generation * 104_729);
    const pool: Offer[] = [
      ...kProducts.filter((d) => this.productOnSale(d)).map((d): Offer => ({ kind: 'product', productId: d.id })),
      ...kOwnOffers,
    ];
    const cards: Card[] = [];
    // Discounts lean common: one card in five is rare, three in ten uncommon.
    for (let slot = 0; slot < kCardsPerShop && pool.length > 0; slot++) {
      const offer = pool.splice(Math.floor(random() * pool.length), 1)[0];
      const roll = random();
      const percent = roll < 0.2 ? 50 + Math.floor(random() * 21) : roll < 0.5 ? 25 + Math.floor(random() * 20) : 10 + Math.floor(random() * 13);
      const list = offer.kind === 'product' ? this.productDef(offer)!.price : offer.list;
      cards.push({ slot, offer, percent_off: percent, list_tokens: list, price_tokens: Math.round((list * (100 - percent)) / 100), revealed: false, bought: false });
    }
    return { generation, ends_at: endsAt, reroll_used: rerollUsed, cards };
  }

  /** The account's current shop, dealing a new one when there is none or it expired. */
  private shop(accountId: number): Shop {
    const now = this.clock();
    let shop = this.shops.get(accountId);
    if (!shop || shop.ends_at <= now) {
      shop = this.deal(accountId, (shop?.generation ?? 0) + 1, now + this.lifetimeMs, false);
      this.shops.set(accountId, shop);
    }
    return shop;
  }

  private card(shop: Shop, slot: unknown): Card {
    const card = typeof slot === 'number' ? shop.cards.find((c) => c.slot === slot) : undefined;
    if (!card) throw new HttpError(400, 'There is no such card in your shop.');
    return card;
  }

  /** A card as the page sees it: face down it tells nothing of its offer. */
  private cardAnswer(card: Card): Record<string, unknown> {
    if (!card.revealed) return { slot: card.slot, revealed: false, bought: false };
    const base = {
      slot: card.slot,
      revealed: true,
      bought: card.bought,
      tier: tierOf(card.percent_off),
      percent_off: card.percent_off,
      list_tokens: card.list_tokens,
      price_tokens: card.price_tokens,
    };
    const offer = card.offer;
    switch (offer.kind) {
      case 'product': {
        const def = this.productDef(offer);
        // A product the store dropped: the card still shows, with nothing left to buy.
        return def ? { ...base, title: def.title, product: this.catalogue.product(def) } : { ...base, title: 'Retired offer' };
      }
      case 'item':
        return { ...base, title: offer.name, item: { obj: offer.obj, name: offer.name }, picture_url: offer.picture };
      case 'bundle':
        return {
          ...base,
          title: offer.title,
          bundle: { items: offer.items.map((i) => ({ obj: i.obj, count: i.count, name: i.name, noted: i.noted === true, cosmetic: i.cosmetic === true, icon_url: i.icon })) },
        };
      case 'cosmetic':
        return { ...base, title: offer.title, cosmetic: { icon_url: offer.icon } };
    }
  }

  view(account: Account) {
    const shop = this.shop(account.id);
    return { enabled: true, ends_at: new Date(shop.ends_at).toISOString(), cards: shop.cards.map((c) => this.cardAnswer(c)) };
  }

  reveal(account: Account, slot: unknown) {
    const card = this.card(this.shop(account.id), slot);
    card.revealed = true;
    return { card: this.cardAnswer(card) };
  }

  buy(account: Account, slot: unknown, character: Character) {
    const shop = this.shop(account.id);
    const card = this.card(shop, slot);
    const balance = this.wallet.balance(account.id);
    if (!card.revealed) throw new HttpError(409, 'Reveal this card first.');
    if (card.bought) throw new HttpError(409, 'You already bought this offer.');
    const def = this.productDef(card.offer);
    if (card.offer.kind === 'product' && (!def || !this.productOnSale(def))) throw shortOf('That offer is no longer in the store.', balance);
    const title = this.cardAnswer(card)['title'] as string;
    const order = this.store.change((data) => {
      const a = data.accounts.find((x) => x.id === account.id)!;
      // The store's own checks hold for its products: rank, stock, the end and limits per account.
      if (def) this.catalogue.price(a, character, def, 1);
      const purchase = this.wallet.spend(data, account.id, character.account_id, card.price_tokens, {
        item: `${title} (My Shop)`,
        ...(def ? { product_id: def.id, quantity: 1 } : {}),
      });
      return { id: purchase.id, tokens: a.tokens, paid_tokens: a.paid_tokens };
    });
    card.bought = true;
    return {
      order_id: order.id,
      tokens: order.tokens,
      paid_tokens: order.paid_tokens,
      price_tokens: card.price_tokens,
      message: `${title} is on its way to ${plainName(character)}.`,
      card: this.cardAnswer(card),
    };
  }

  rerollInfo(account: Account) {
    return { enabled: true, price_tokens: kRerollPrice, used: this.shop(account.id).reroll_used };
  }

  /** Swaps every card for a fresh set, once per shop; the shop keeps its end. */
  reroll(account: Account) {
    const shop = this.shop(account.id);
    if (shop.reroll_used) throw new HttpError(409, 'You already re-rolled this shop. New offers bring a new re-roll.');
    const balance = this.wallet.balance(account.id);
    if (balance.tokens < kRerollPrice) {
      throw new HttpError(409, `A re-roll costs ${kRerollPrice} tokens and you have ${balance.tokens.toLocaleString('en-GB')}.`, {
        tokens: balance.tokens,
        paid_tokens: balance.paid_tokens,
        price_tokens: kRerollPrice,
      });
    }
    const after = this.store.change((data) => {
      // The re-roll is the account's, not a character's: no character receives anything.
      this.wallet.spend(data, account.id, 0, kRerollPrice, { item: 'My Shop re-roll' });
      const a = data.accounts.find((x) => x.id === account.id)!;
      return { tokens: a.tokens, paid_tokens: a.paid_tokens };
    });
    this.shops.set(account.id, this.deal(account.id, shop.generation + 1, shop.ends_at, true));
    return { ...after, price_tokens: kRerollPrice };
  }
}
