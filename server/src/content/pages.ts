// The demo server's other content pages: a starter guide, the Frostfall event, the
// community rules and where to find help.
import { type PageDef, button, heading, page, panel, row, text } from './blocks.js';
import { frostfallEnds } from './homePage.js';

function gettingStarted(): PageDef {
  return page('getting-started', 'Getting started', [
    row('intro', [2, 1], [
      panel('intro', 'Welcome to Vexmoor', [
        text(
          'intro-text',
          [
            'Vexmoor is a world of fog, heather and old stone. You start in **Hollowmere**, the last town before the moor.',
            '',
            'Your first steps:',
            '- press **Play Now** and make your character in the lobby',
            '- choose a *class* at the town gate: Ranger, Warden, Hexbinder, Alchemist, Bladesworn or Tidecaller',
            '- talk to the ferryman when you are ready for the Saltmarsh',
          ].join('\n'),
        ),
      ]),
    ], [
      panel('links', 'Good to know', [
        text('links-text', 'Skills, bosses and quests are written up in the [wiki](page:wiki).\nHigh scores are on the [hiscores](screen:hiscores).'),
        button('to-store', 'Visit the store', { type: 'screen', value: 'store' }, { style: 'stone', full: true }),
      ]),
    ]),
    row('classes', [1, 1, 1], [
      panel('fight', 'Fighting', [text('fight-text', 'Wardens and Bladesworn hold the front. Rangers fight from afar with bows of *yew* and, later, *rimewood*.')]),
    ], [
      panel('magic', 'Magic', [text('magic-text', 'Hexbinders curse, Tidecallers heal. Both need runes: keep a pouch of them in your bank.')]),
    ], [
      panel('craft', 'Crafting', [text('craft-text', 'Alchemists brew what everyone else drinks. Every class can learn every skill.')]),
    ]),
    row('go', [1], [button('play', 'Back to the front page', { type: 'screen', value: 'home' }, { size: 'large', full: true })]),
  ]);
}

function frostfall(start: number): PageDef {
  return page('frostfall', 'Frostfall', [
    row('event', [2, 1], [
      panel('about', 'Frostfall is here', [
        { id: 'art', type: 'image', source: { kind: 'media', value: 'frostfall-banner.png' }, height: 180, alt: 'The Rimewood under snow' },
        text(
          'about-text',
          [
            'For three weeks the snow stays on Hollowmere. Hunt in the **Rimewood**, fell the *Ice Wyrm* and fill the town\'s Frostfall bar.',
            '',
            '- tier 1: a scarf for every character',
            '- tier 2: double fletching experience for a weekend',
            '- tier 3: the frostbound title',
          ].join('\n'),
        ),
      ]),
    ], [
      panel('clock', 'Time left', [
        { id: 'ends', type: 'countdown', until: frostfallEnds(start), done: 'Frostfall is over.' },
        { id: 'news', type: 'news', title: 'Frostfall news', count: 3 },
      ]),
    ]),
    row('trade', [1, 1], [
      panel('offers', 'On the Trading Post', [{ id: 'offers', type: 'tradingpost', title: 'Open offers', kind: 'offers', count: 8 }]),
    ], [
      panel('cosmetics', 'Frostfall cosmetics', [{ id: 'cosmetics', type: 'products', mode: 'category', category: 'cosmetics', limit: 4, columns: 2 }]),
    ]),
  ]);
}

function rules(): PageDef {
  return page('rules', 'Community rules', [
    row('rules', [2, 1], [
      panel('rules', 'Play fair, be kind', [
        heading('rules-heading', 'The short version', { size: 'medium' }),
        text(
          'rules-text',
          [
            '- treat other players as you would like to be treated',
            '- no bots, macros or clients other than ours',
            '- do not sell gold, items or accounts for real money',
            '- one person per account: never share your password',
            '',
            'Staff will *never* ask for your password. If someone does, report them.',
            '',
            'Breaking a rule can cost a warning, a mute or a ban. Appeals go through [support](page:support).',
          ].join('\n'),
        ),
      ]),
    ], [
      panel('account', 'Keep your account safe', [
        text('account-text', 'Turn on two-factor sign-in in [Settings](screen:settings): a code from your phone is then needed as well as your password.'),
        { id: 'gap', type: 'spacer', height: 24 },
        { id: 'rule', type: 'divider' },
        text('updated', 'Last changed at the start of Frostfall.', { color: 'muted', align: 'center' }),
      ]),
    ]),
  ]);
}

function support(): PageDef {
  return page('support', 'Help and support', [
    row('help', [1, 1], [
      panel('ask', 'Ask us', [
        text(
          'ask-text',
          [
            'Most questions are answered fastest in the **#support** channel of our [Discord](https://discord.gg/vexmoor).',
            '',
            'Payment questions: write to us from the address you paid with, and name your character.',
          ].join('\n'),
        ),
        button('discord', 'Open Discord', { type: 'url', value: 'https://discord.gg/vexmoor' }),
      ]),
    ], [
      panel('self', 'Fix it yourself', [
        text(
          'self-text',
          [
            '- the game will not start: use *Check and repair* in Settings',
            '- a purchase has not arrived: log out and in again, then check your claim box at the bank',
            '- forgot your password: use a recovery code on the sign-in screen',
          ].join('\n'),
        ),
      ]),
    ]),
  ]);
}

/** Every content page but the home, by slug. */
export function contentPages(start: number): PageDef[] {
  return [gettingStarted(), frostfall(start), rules(), support()];
}
