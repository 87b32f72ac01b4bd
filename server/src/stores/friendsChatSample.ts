// The friends-chat channels of the sample world: who owns them, who may enter and talk,
// the ranks their owners gave, and the demo characters in game with what they say.

export interface Speaker {
  name: string;
  staff: 0 | 1 | 2; // 1 moderator, 2 administrator
  donator: number; // 0 none, else a supporter tier
}

export interface ChannelDef {
  owner: string;
  name: string;
  /** The lowest rank that may enter; null lets everyone in. */
  joinRank: number | null;
  /** The lowest rank that may talk; -1 lets everyone talk. */
  talkRank: number;
  /** Ranks by lower-case character name; everyone else is a guest (-1). */
  ranks: Readonly<Record<string, number>>;
  speakers: readonly Speaker[];
  /** What the speakers say in turn: [speaker index, text]. */
  script: readonly (readonly [number, string])[];
}

export const kCommunityOwner = 'Vexmoor';
export const kMaxMessageLength = 80;
export const kStaffRank = 127;

export const kSupporterTiers: Readonly<Record<number, string>> = { 1: 'Bronze supporter', 2: 'Silver supporter', 3: 'Gold supporter', 4: 'Moonsilver supporter' };

/** A supporter tier from what a character has donated, in pence. */
export function supporterTier(donatedCents: number): number {
  if (donatedCents >= 10_000) return 4;
  if (donatedCents >= 4_000) return 3;
  if (donatedCents >= 2_000) return 2;
  if (donatedCents >= 500) return 1;
  return 0;
}

export const kChannels: readonly ChannelDef[] = [
  {
    owner: kCommunityOwner,
    name: 'Moorfolk',
    joinRank: null,
    talkRank: -1,
    ranks: { vexmoor: 7, tallowmere: kStaffRank, nettlewyn: 1, sedgeling: 2, wrenna: 3 },
    speakers: [
      { name: 'Vexmoor', staff: 2, donator: 0 },
      { name: 'Tallowmere', staff: 1, donator: 0 },
      { name: 'Nettlewyn', staff: 0, donator: 3 },
      { name: 'Sedgeling', staff: 0, donator: 1 },
      { name: 'Pikeford', staff: 0, donator: 0 },
    ],
    script: [
      [2, 'anyone heading to the Rimewood tonight?'],
      [4, 'the Ice Wyrm dropped a frostbrand dagger for me, first try'],
      [3, 'gz! I am still stuck on 71 fletching'],
      [1, 'Reminder: the Saltmarsh ferry is fixed, no more swimming back'],
      [4, 'best place to train fishing after 60?'],
      [2, 'the eel pools east of Hollowmere, bring a lantern'],
      [0, 'Welcome to Moorfolk, everyone. Be kind, the moor is cold enough.'],
      [3, 'does the bog matriarch respawn faster at night?'],
      [1, 'No, same timer all day'],
      [2, 'bank tabs can be renamed now, finally'],
      [4, 'lf group for the Hollow King, need a healer'],
      [3, 'I can come in ten, just restocking'],
    ],
  },
  {
    owner: 'Brackenfold',
    name: 'Bracken',
    joinRank: null,
    talkRank: 0,
    ranks: { brackenfold: 7, ashcrest: 6, oakholt: 4, wrenna: 0 },
    speakers: [
      { name: 'Brackenfold', staff: 0, donator: 2 },
      { name: 'Ashcrest', staff: 0, donator: 0 },
      { name: 'Oakholt', staff: 0, donator: 0 },
    ],
    script: [
      [1, 'clan trip to the Ember Colossus on Saturday'],
      [2, 'count me in, I have 40 fire salves'],
      [0, 'bring rimewood bows, it hates the cold'],
      [1, 'who took the last anvil at the clan hall'],
      [2, 'that was me, sorry, smithing 80 soon'],
      [0, 'gz in advance then'],
    ],
  },
  {
    owner: 'Ironhold',
    name: 'Ironhold',
    joinRank: 0,
    talkRank: 0,
    ranks: { ironhold: 7 },
    speakers: [{ name: 'Ironhold', staff: 0, donator: 0 }],
    script: [[0, 'members only, mind the door']],
  },
  {
    owner: 'Kestrel',
    name: 'Quiet Cove',
    joinRank: null,
    talkRank: -1,
    ranks: { kestrel: 7 },
    speakers: [],
    script: [],
  },
];
