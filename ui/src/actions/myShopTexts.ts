// The personal shop's sentences and times: what a card offers, how long the shop lasts.
import type { ShopCard, ShopItem, Tier } from "../api/myShopCalls";
import { groupNumber } from "../shell/format";

const two = (n: number) => String(n).padStart(2, "0");

/** "2d 03:04:05", or "03:04:05" under a day; empty once the moment has passed. */
export function shopTimeLeft(endsAt: number, now: number): string {
  const total = Math.floor((endsAt - now) / 1000);
  if (total <= 0) return "";
  const days = Math.floor(total / 86_400);
  const clock = `${two(Math.floor(total / 3600) % 24)}:${two(Math.floor(total / 60) % 60)}:${two(total % 60)}`;
  return days > 0 ? `${days}d ${clock}` : clock;
}

const kMonths = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

/** "17 December at 09:05", in the player's own time. */
export function expiryDate(endsAt: number): string {
  const d = new Date(endsAt);
  return `${d.getDate()} ${kMonths[d.getMonth()]} at ${two(d.getHours())}:${two(d.getMinutes())}`;
}

export const kTierNames: Readonly<Record<Tier, string>> = { common: "Common", uncommon: "Uncommon", rare: "Rare!" };

/** The tier's name outside the reveal show: without its "!". */
export function tierLabel(tier: Tier): string {
  return kTierNames[tier].replace("!", "");
}

/** "250 x Raw trout (noted), Moor tea" */
export function bundleText(items: readonly ShopItem[]): string {
  return items.map((i) => `${i.count > 1 ? `${groupNumber(i.count)} x ` : ""}${i.name}${i.noted ? " (noted)" : ""}`).join(", ");
}

/** A card with nothing behind it any more: the store dropped its product. */
export function isRetired(card: ShopCard): boolean {
  return !card.product && card.obj === null && card.items.length === 0 && !card.cosmetic;
}

export function faceDown(cards: readonly ShopCard[]): number {
  return cards.filter((c) => !c.revealed).length;
}

export function buyCardBody(card: ShopCard, character: string): string {
  return (
    `Buy ${card.title} for ${groupNumber(card.priceTokens)} tokens (${card.percentOff}% off ${groupNumber(card.listTokens)})?\n` +
    `It goes to ${character}: straight away if they're in game, else at their next login.`
  );
}

export function rerollBody(price: number, anyBought: boolean, endsAt: number | null, now: number): string {
  const left = endsAt === null ? "" : shopTimeLeft(endsAt, now);
  return (
    `Swap all your cards for a fresh set for ${groupNumber(price)} tokens?\n` +
    `Your current offers are gone for good${anyBought ? " (what you already bought stays yours)" : ""}. ` +
    `You can re-roll once per shop${endsAt !== null ? `: new offers come in ${left}` : ""}.`
  );
}
