// The demo server's news: the stories of the sample world, newest first, each with a
// picture drawn in code (newsArt.ts). Dates are counted back from the server's clock so
// that the demo always reads as current.
const kDay = 24 * 60 * 60 * 1000;

export interface NewsDef {
  id: number;
  title: string;
  author: string;
  daysAgo: number;
  /** A picture of newsArt.ts; the item has none when absent. */
  art?: string;
  body: string;
}

export const kNews: readonly NewsDef[] = [
  {
    id: 112,
    title: 'Frostfall: the Rimewood opens',
    author: 'Maren Vell',
    daysAgo: 1,
    art: 'frostfall',
    body: [
      'The snows have reached Hollowmere, and with them the way north. The Rimewood is open from today: three new hunting grounds under the pines, and at their heart the lair of the Ice Wyrm.',
      '',
      'The Wyrm is a group boss for three to five players. Bring fire, bring food, and do not stand in front of it when it breathes in.',
      '',
      'Frostfall runs for three weeks. Every kill in the Rimewood fills the town\'s Frostfall bar; at each tier the whole server earns a reward.',
    ].join('\n'),
  },
  {
    id: 111,
    title: 'Fletching: rimewood bows and bolts',
    author: 'Tomas Reed',
    daysAgo: 3,
    art: 'fletching',
    body: [
      'Rimewood logs can now be fletched into bows and bolts from level 72.',
      '',
      'Rimewood bows fire a little slower than yew but never miss a frozen target. The bolts take Ember and Frost tips from the smithing update.',
      '',
      'Thanks to everyone who tested the new recipes on the beta world.',
    ].join('\n'),
  },
  {
    id: 110,
    title: 'Bank tabs can now be renamed',
    author: 'Maren Vell',
    daysAgo: 6,
    art: 'bank',
    body: [
      'Right-click a bank tab and choose Rename to give it a name of up to 16 letters.',
      '',
      'Names are kept with your character, so they follow you to every bank in the realm, from Hollowmere to the Saltmarsh.',
    ].join('\n'),
  },
  {
    id: 109,
    title: 'The Saltmarsh ferry waits for its passengers again',
    author: 'Ivo Brand',
    daysAgo: 9,
    art: 'ferry',
    body: [
      'Since the last patch the Saltmarsh ferry sometimes left the pier a moment before its passengers were aboard.',
      '',
      'The ferryman has been spoken to. The boat now waits until everyone who paid has stepped on, and no one is left holding a ticket on the pier.',
    ].join('\n'),
  },
  {
    id: 108,
    title: 'Beta: the Deepwater Trials',
    author: 'Tomas Reed',
    daysAgo: 13,
    art: 'deepwater',
    body: [
      'The beta channel has a new skill to try: diving, in the flooded halls of the Sunken Archive.',
      '',
      'Switch the launcher to the beta channel in Settings to play it. Progress on the beta world is reset when the trial ends, so dive freely.',
      '',
      'Hexbinder curses are reworked on the beta as well: shorter cooldowns, lower damage. Tell us what you think on Discord.',
    ].join('\n'),
  },
  {
    id: 107,
    title: 'Raids of the Undying return to the cursed shore',
    author: 'Ivo Brand',
    daysAgo: 17,
    art: 'undying',
    body: [
      'Something walks out of the surf on the cursed shore when the green moon rises.',
      '',
      'The Raids of the Undying are back for parties of four to eight. The rewards table has been reworked, and the Drowned Captain has learned a new trick.',
    ].join('\n'),
  },
  {
    id: 106,
    title: 'Wisp lanterns light up the moor',
    author: 'Maren Vell',
    daysAgo: 24,
    art: 'lantern',
    body: [
      'A limited run of wisp lanterns is in the Store: a small companion that lights the path behind you on the darkest parts of the moor.',
      '',
      'Only a dozen will be made. Each account may have two.',
    ].join('\n'),
  },
  {
    id: 105,
    title: 'Server move complete',
    author: 'The Vexmoor team',
    daysAgo: 31,
    body: [
      'Vexmoor now runs on new machines in the same data centre. Log-ins should be faster at busy hours.',
      '',
      'If anything feels off, tell us in the #support channel on Discord.',
    ].join('\n'),
  },
];

/** The date and time text of a story: a whole day back from the clock, at 18:00 UTC. */
export function newsTimestamp(now: number, daysAgo: number): string {
  const day = new Date(now - daysAgo * kDay);
  day.setUTCHours(18, 0, 0, 0);
  return day.toISOString();
}
