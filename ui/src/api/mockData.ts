// Fixed sample content for development with "?mock".

export const kMockStatus = Object.freeze({ players: 1284, reboot_seconds: null });

export const kMockSession = Object.freeze({
  signedIn: true,
  username: "Ashwick",
  avatarUrl: null,
  lastProfile: "ashwick",
});

export const kMockAccount = Object.freeze({
  id: 4021,
  username: "Ashwick",
  avatar_url: null,
  type: "vexmoor",
});

export const kMockWallet = Object.freeze({ tokens: 12450, paid_tokens: 9000 });

export const kSignedOutSession = Object.freeze({
  signedIn: false,
  username: null,
  avatarUrl: null,
  lastProfile: null,
});
