// The checkout stand-in's payments: started by a purchase, paid or cancelled on the demo's
// own payment page, and delivered a few seconds after the buyer learns the money arrived
// (a minute after paying when nobody asks). Delivery credits the wallet, adds to the
// character's donated total and records what went to whom.
import { HttpError, badRequest } from '../http.js';
import { newToken } from '../secrets.js';
import type { Account, Character, Store } from './dataFile.js';
import type { Wallet } from './wallet.js';

/** The account's character a purchase names by its game account id (a number, or digits as text). */
export function characterFor(wallet: Wallet, account: Account, id: unknown): Character {
  const n = typeof id === 'string' && /^\d{1,15}$/.test(id) ? Number(id) : id;
  if (typeof n !== 'number' || !Number.isSafeInteger(n)) throw badRequest('The field "account_id" must name one of your characters.');
  return wallet.character(account, n);
}

/** A character's name without the game's colour tags, for the checkout's texts. */
export function plainName(c: Character): string {
  return c.display_name.replace(/<col=[\s\S]*?<\/col>/gi, '').replace(/<[^>]*>/g, '').trim() || c.login_username;
}

export type PaymentStatus = 'pending' | 'paid' | 'claimed' | 'expired' | 'failed';

/** What a paid payment delivers. */
export interface Delivery {
  tokens: number; // credited to the account
  donate_cents: number; // added to the character's donated total
  item: string; // what the player sees, like "1,100 tokens" or "5 x $1 Bond"
  product_id?: string; // an older-catalogue product, so its stock and limits count it
  quantity?: number;
}

export interface Payment {
  id: string;
  account_id: number;
  character_account_id: number;
  what: string; // shown on the payment page: "1,100 tokens for Wrenna"
  amount_cents: number;
  currency: string;
  test: boolean; // staff's free test purchase: paid at once, no money
  status: PaymentStatus;
  created: number;
  paid_at: number | null;
  /** When the buyer was first told the payment arrived; the delivery counts its delay from then. */
  paid_seen_at: number | null;
  delivery: Delivery;
  // Delivery steps already done, so a step that failed is retried without repeating the others.
  done: { credit: boolean; donate: boolean; record: boolean };
}

export type NewPayment = Pick<Payment, 'account_id' | 'character_account_id' | 'what' | 'amount_cents' | 'currency' | 'test' | 'delivery'>;

/** What a purchase asks the checkout for: the rest follows from the account and the server. */
export type Order = Omit<NewPayment, 'account_id' | 'test'>;

/** The checkout answer the page receives. */
export interface CheckoutAnswer {
  session_id: string;
  checkout_url: string | null;
  message: string;
}

/** An unpaid checkout expires after this long, as a real one would. */
export const kCheckoutLifetimeMs = 30 * 60_000;

/** A paid payment that nobody asks about is delivered this long after paying. */
export const kUnwatchedDeliveryMs = 60_000;

export class Payments {
  private readonly payments = new Map<string, Payment>();

  constructor(
    private readonly store: Store,
    private readonly wallet: Wallet,
    private readonly clock: () => number,
    readonly takesPayments: boolean,
    readonly deliveryDelayMs: number,
    private readonly log: (line: string) => void = () => {},
  ) {}

  /**
   * Starts a purchase: with payments, a checkout on the demo's payment page at `base`;
   * without, a free test purchase for staff, delivered like a paid one.
   */
  checkout(account: Account, order: Order, base: string): CheckoutAnswer {
    if (!this.takesPayments && !account.admin) throw new HttpError(403, 'Payments are switched off right now. Only staff can make test purchases.');
    const payment = this.start({ ...order, account_id: account.id, test: !this.takesPayments });
    if (payment.test) return { session_id: payment.id, checkout_url: null, message: `Test purchase of ${order.delivery.item}: it arrives in a few seconds.` };
    return { session_id: payment.id, checkout_url: `${base}/checkout/pay/${payment.id}`, message: `Checkout started for ${order.delivery.item}.` };
  }

  start(fields: NewPayment): Payment {
    const now = this.clock();
    const payment: Payment = {
      ...fields,
      id: `cs_demo_${newToken(18)}`,
      status: fields.test ? 'paid' : 'pending',
      created: now,
      paid_at: fields.test ? now : null,
      paid_seen_at: null,
      done: { credit: false, donate: false, record: false },
    };
    this.payments.set(payment.id, payment);
    if (fields.test) this.deliverLater(kUnwatchedDeliveryMs);
    return payment;
  }

  /** The payment behind a checkout address; the id itself is the secret of that address. */
  find(id: string): Payment | undefined {
    this.settle();
    return this.payments.get(id);
  }

  /**
   * The status a player's own payment has reached. "paid" is always told once before the
   * delivery: the delay runs from that moment, so whoever watches sees the payment arrive.
   */
  status(id: string, accountId: number): PaymentStatus {
    const payment = this.find(id);
    if (!payment || payment.account_id !== accountId) throw new HttpError(404, 'No such payment.');
    if (payment.status === 'paid' && payment.paid_seen_at === null) {
      payment.paid_seen_at = this.clock();
      this.deliverLater(this.deliveryDelayMs);
    }
    return payment.status;
  }

  pay(id: string): Payment {
    const payment = this.open(id);
    payment.status = 'paid';
    payment.paid_at = this.clock();
    this.deliverLater(kUnwatchedDeliveryMs);
    return payment;
  }

  cancel(id: string): Payment {
    const payment = this.open(id);
    payment.status = 'failed';
    return payment;
  }

  private open(id: string): Payment {
    const payment = this.find(id);
    if (!payment) throw new HttpError(404, 'No such payment.');
    if (payment.status !== 'pending') throw new HttpError(409, 'This checkout is already closed.');
    return payment;
  }

  private deliverLater(ms: number): void {
    setTimeout(() => this.settle(), ms + 20).unref();
  }

  /** Expires old checkouts and delivers every payment whose delay has passed. */
  settle(): void {
    const now = this.clock();
    for (const payment of this.payments.values()) {
      if (payment.status === 'pending' && now - payment.created >= kCheckoutLifetimeMs) payment.status = 'expired';
      if (payment.status === 'paid' && this.due(payment, now)) this.deliver(payment);
    }
  }

  private due(p: Payment, now: number): boolean {
    if (p.paid_seen_at !== null && now - p.paid_seen_at >= this.deliveryDelayMs) return true;
    return p.paid_at !== null && now - p.paid_at >= Math.max(kUnwatchedDeliveryMs, this.deliveryDelayMs);
  }

  private deliver(payment: Payment): void {
    const { delivery, done } = payment;
    try {
      if (!done.credit) {
        if (delivery.tokens > 0) this.wallet.credit(payment.account_id, delivery.tokens, { paid: !payment.test });
        done.credit = true;
      }
      if (!done.donate) {
        if (delivery.donate_cents > 0) this.wallet.donate(payment.character_account_id, delivery.donate_cents);
        done.donate = true;
      }
      if (!done.record) {
        this.store.change((data) => {
          this.wallet.spend(data, payment.account_id, payment.character_account_id, 0, {
            item: delivery.item,
            ...(delivery.product_id !== undefined ? { product_id: delivery.product_id, quantity: delivery.quantity ?? 1 } : {}),
          });
        });
        done.record = true;
      }
      payment.status = 'claimed';
    } catch (e) {
      // Left paid: the next look tries the steps that are not done yet.
      this.log(`payments: delivery of ${payment.id} failed: ${(e as Error).message}`);
    }
  }
}
