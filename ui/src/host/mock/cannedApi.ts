// The game server's web API as mock mode answers it: canned JSON for each
// path the page calls. Account calls are canned under either mock flag; the
// public ones only under full mock, which asks the server nothing at all.
import type { HttpAnswer, MockFlag } from "../../contract";
import { mockFeatured, mockHome, mockHomePage, mockNews } from "./content";
import { mockOffers, mockTrades } from "./market";
import { mockVote } from "./vote";
import { mockFriendsChat } from "./friends";
import { mockHiscores } from "./hiscores";
import { mockCheckout } from "./checkout";
import { mockMyShop } from "./myShop";
import { mockStore } from "./store";
import { kMockWikiSlugs, mockWikiPage } from "./wiki";
import { kMockAccount, kMockBackupCodes, kMockLinkCode, kMockProfiles, kMockStatus, kMockTrust, kMockTwofaSetup, kMockWallet } from "./samples";

type Body = Record<string, unknown>;

interface Canned {
  /** "account": canned under either flag; "public": only under full mock. */
  audience: "account" | "public";
  answer: (body: Body, query: URLSearchParams) => unknown;
  /** Some answers take a moment, as the real ones do. */
  pauseMs?: number;
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const account = (answer: Canned["answer"], pauseMs?: number): Canned => ({ audience: "account", answer, pauseMs });
const publicCall = (answer: Canned["answer"], pauseMs?: number): Canned => ({ audience: "public", answer, pauseMs });

function routes(): Record<string, Canned> {
  // The canned account's two-factor state, so the panel can be tried end to end.
  const twofa = { enabled: false, backup_codes_left: 0, remembered_devices: 0 };
  const hiscores = mockHiscores();
  const chat = mockFriendsChat();
  const checkout = mockCheckout();
  const myShop = mockMyShop({ tokens: kMockWallet.tokens });
  const store = mockStore({ tokens: kMockWallet.tokens, paidTokens: kMockWallet.paid_tokens });
  return {
    "GET /launcher/hiscores/meta": publicCall(() => hiscores.meta(), 150),
    "GET /launcher/hiscores/board": publicCall((_b, q) => hiscores.board(q), 150),
    "GET /launcher/hiscores/groups": publicCall((_b, q) => hiscores.groups(q), 150),
    "GET /launcher/hiscores/player": publicCall((_b, q) => hiscores.player(q), 150),
    "GET /launcher/hiscores/activity": publicCall((_b, q) => hiscores.activity(q), 150),
    "GET /launcher/hiscores/group": publicCall((_b, q) => hiscores.group(q), 150),
    "GET /auth/v2/fc/characters": account(() => chat.characters(), 150),
    "GET /auth/v2/fc/messages": account((_b, q) => chat.messages(q), 100),
    "POST /auth/v2/fc/send": account((b) => chat.send(b), 100),
    "POST /auth/v2/fc/leave": account(() => chat.leave()),
    "GET /launcher/status": publicCall(() => ({ ...kMockStatus })),
    "GET /launcher/v2/store": publicCall(() => store.catalogue(), 150),
    "POST /auth/v2/store/buy": account((b) => store.buy(b), 300),
    "GET /launcher/v2/token-packs": publicCall(() => checkout.packs(), 150),
    "GET /launcher/v2/bonds": publicCall(() => checkout.bonds()),
    "POST /auth/v2/coupons/check": account((b) => checkout.coupon(b), 300),
    "POST /auth/v2/token-packs/buy": account(() => checkout.buy(), 300),
    "POST /auth/v2/bonds/buy": account(() => checkout.buy(), 300),
    "POST /auth/store/buy": account(() => checkout.buy(), 300),
    "GET /auth/store/status": account((_b, q) => checkout.status(q)),
    "GET /auth/v2/my-shop": account(() => myShop.shop(), 150),
    "POST /auth/v2/my-shop/reveal": account((b) => myShop.reveal(b), 300),
    "POST /auth/v2/my-shop/buy": account((b) => myShop.buy(b), 300),
    "GET /auth/v2/my-shop/reroll": account(() => myShop.rerollInfo()),
    "POST /auth/v2/my-shop/reroll": account(() => myShop.reroll(), 300),
    "GET /launcher/v2/home": publicCall(() => mockHome(), 150),
    "GET /launcher/news": publicCall(() => mockNews()),
    "GET /launcher/featured": publicCall(() => mockFeatured()),
    "GET /launcher/v2/pages/home": publicCall(() => mockHomePage(), 150),
    ...Object.fromEntries(kMockWikiSlugs.map((slug) => [`GET /launcher/v2/pages/${slug}`, publicCall(() => mockWikiPage(slug), 150)])),
    "GET /launcher/trading-post/offers": publicCall((_body, query) => mockOffers(query), 150),
    "GET /launcher/trading-post/recent": publicCall(() => mockTrades(), 150),
    "GET /auth/profiles": account(() => ({ discord: { ...kMockAccount }, profiles: kMockProfiles, ...kMockWallet })),
    "GET /auth/v2/wallet": account(() => ({ ...kMockWallet }), 200),
    "GET /auth/v2/vote": account(() => mockVote(), 200),
    "GET /auth/v2/creator-code": account(() => ({ eligible: false, until: null, code: null })),
    "POST /auth/v2/creator-code": account(() => ({})),
    "POST /auth/link-code": account(() => ({ code: kMockLinkCode })),
    "GET /auth/v2/2fa/status": account(() => ({ ...twofa })),
    "POST /auth/v2/2fa/setup": account(() => ({ ...kMockTwofaSetup })),
    "POST /auth/v2/2fa/confirm": account((body) => {
      const remember = body["remember"] === true;
      Object.assign(twofa, { enabled: true, backup_codes_left: kMockBackupCodes.length, remembered_devices: remember ? 1 : 0 });
      return { backup_codes: [...kMockBackupCodes], device_trust: remember ? kMockTrust : null };
    }),
    "POST /auth/v2/2fa/remember": account(() => {
      twofa.remembered_devices += 1;
      return { device_trust: kMockTrust };
    }),
    "POST /auth/v2/2fa/device": account((body) => ({ trusted: body["device_trust"] === kMockTrust })),
    "POST /auth/v2/2fa/forget-devices": account(() => {
      const forgotten = twofa.remembered_devices;
      twofa.remembered_devices = 0;
      return { forgotten };
    }),
    "POST /auth/v2/2fa/disable": account(() => {
      Object.assign(twofa, { enabled: false, backup_codes_left: 0, remembered_devices: 0 });
      return {};
    }),
  };
}

export type CannedApi = (method: string, path: string, body?: unknown) => Promise<HttpAnswer> | null;

/** Answers a call from the canned table, or null when it goes to the real server. */
export function cannedApi(flag: Exclude<MockFlag, false>): CannedApi {
  const table = routes();
  return (method, path, body) => {
    const [bare = "", search = ""] = path.split("?", 2);
    const canned = table[`${method} ${bare}`];
    if (canned && (flag === true || canned.audience === "account")) {
      const given = body && typeof body === "object" ? (body as Body) : {};
      return (async () => {
        if (canned.pauseMs) await pause(canned.pauseMs);
        // An answer may load its sample data on first use.
        const answer = await canned.answer(given, new URLSearchParams(search));
        // A canned failure names its status in "mockStatus"; the rest is its body.
        if (answer && typeof answer === "object" && typeof (answer as Body)["mockStatus"] === "number") {
          const { mockStatus, ...failure } = answer as Body;
          return { status: mockStatus as number, body: JSON.stringify(failure) };
        }
        return { status: 200, body: JSON.stringify(answer) };
      })();
    }
    // Full mock never reaches the server: a call with no canned answer is a feature this server lacks.
    if (flag === true) return Promise.resolve({ status: 404, body: "Not Found" });
    return null;
  };
}
