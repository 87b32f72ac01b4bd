export const kBuiltinTexts: Readonly<Record<string, string>> = Object.freeze({
  "signin.title": "Welcome to Vexmoor",
  "signin.text": "Sign in with your Discord account.\nWe never see your Discord password.",
  "signin.button": "Sign in with Discord",
  "signin.hint": "Opens Discord in your browser, then brings you straight back here.",
  "play.button": "Play Now",
  "play.browser": "Play in browser",
  "play.download": "Download the launcher",
  "play.web_line": "Or get the desktop launcher for the full client.",
  "play.web_started": "The game opened in a new tab.",
  "play.up_to_date": "Client up to date · v{version}",
  "play.install": "Play installs the client (v{version})",
  "play.update": "Update v{version} installs when you press Play",
  "play.server_down": "Server updating, back shortly",
  "tokens.good_title": "Good to know",
  "tokens.good_1": "Tokens arrive in game straight away.",
  "tokens.good_2": "Offline? They wait in your claim box.",
  "tokens.good_3": "Spend them in the Store on cosmetics, pets, bundles and the battle pass.",
  "tokens.good_note": "Tokens cannot be traded or turned back into money.",
  "tokens.checkout_note": "Secure checkout by Stripe",
  "store.note": "Pay with tokens. Items arrive in game at once, or in your claim box when you next log in.",
  "store.buy_tokens": "Buy tokens",
  "store.empty": "Nothing here",
  "home.featured_title": "Featured in the store",
  "home.view_store": "View store",
  "home.news_title": "Latest updates",
  "home.news_empty": "No news yet.",
  "home.no_character": "You make your character in game, in the lobby after Play Now.",
  "market.note": "Buying and selling happen in game at the Trading Post. This list shows what is on offer right now.",
  "market.empty": "No open offers right now.",
  "hiscores.text":
    "The Vexmoor hiscores are on their way: every skill, boss kill counts and the collection log, for you and your friends.",
  "friends.text":
    "See which friends are online and jump into the game with them, right from the launcher. Coming soon.",
  "page.missing": "This page is not available right now.",
});

export type TextValues = Record<string, string | number | null | undefined>;

/**
 * Looks a text up in the current configuration, else the built-in table,
 * and fills "{name}" placeholders. A name given with no value (null or
 * undefined) disappears; a name not given at all stays as written.
 */
export function lookupText(strings: Readonly<Record<string, string>>, key: string, values?: TextValues): string {
  const text = strings[key] ?? kBuiltinTexts[key] ?? key;
  if (!values) return text;
  return text.replace(/\{([A-Za-z0-9_.]+)\}/g, (whole, name: string) => {
    if (!Object.prototype.hasOwnProperty.call(values, name)) return whole;
    const value = values[name];
    return value === null || value === undefined ? "" : String(value);
  });
}
