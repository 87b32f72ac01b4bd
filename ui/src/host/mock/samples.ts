// Fixed sample content for development with "?mock": our own made-up players.

export const kMockStatus = Object.freeze({ players: 1284, reboot_seconds: null });

export const kMockSession = Object.freeze({
  signedIn: true,
  username: "Ashwick",
  avatarUrl: null,
  lastProfile: "ashwick",
});

export const kSignedOutSession = Object.freeze({
  signedIn: false,
  username: null,
  avatarUrl: null,
  lastProfile: null,
});

export const kMockAccount = Object.freeze({
  id: 4021,
  username: "Ashwick",
  avatar_url: null,
  type: "vexmoor",
});

export const kMockDiscord = Object.freeze({ id: "4021", username: "Ashwick", avatar_url: null });

export const kMockWallet = Object.freeze({ tokens: 12450, paid_tokens: 9000 });

export const kMockProfiles = Object.freeze([
  {
    account_id: 88120,
    login_username: "ashwick",
    display_name: "Ashwick",
    stats: { combat_level: 87, total_level: 1342, class: "Ranger", playtime_minutes: 9120 },
    donated_cents: 2500,
    donated: "£25.00",
    rank: { name: "Warden", colour: "#7fd36b" },
  },
  {
    account_id: 88121,
    login_username: "ember_ash",
    display_name: "Ember Ash",
    stats: { combat_level: 34, total_level: 402, class: "Mage", playtime_minutes: 800 },
    donated_cents: 0,
    donated: "£0.00",
    rank: null,
  },
]);

export const kMockLinkCode = "K7Q2MX";

export const kMockTwofaSetup = Object.freeze({
  secret: "JBSWY3DPEHPK3PXPJBSWY3DP",
  otpauth_uri: "otpauth://totp/Vexmoor:Ashwick?secret=JBSWY3DPEHPK3PXPJBSWY3DP&issuer=Vexmoor",
  issuer: "Vexmoor",
});

export const kMockBackupCodes = Object.freeze(["4KX9-PL2M", "Q8RT-ZW3N", "7HJD-VB6C", "M2NF-X9QK", "R5TY-HU8P", "C3WE-LK7D", "Z6BG-NM4S", "P9VA-YT2J"]);

/** The device trust token the mock hands out and later recognises. */
export const kMockTrust = "mock-trust";
