// The demo server's "home" content page: every block type the page knows, laid out
// as a server's staff might lay out their front page.
import { type PageDef, button, heading, page, panel, row, text } from './blocks.js';

const kDay = 24 * 60 * 60 * 1000;

/** When the Frostfall event ends: counted from the server's start so the countdown always runs. */
export function frostfallEnds(start: number): string {
  const end = new Date(start + 9 * kDay);
  end.setUTCHours(20, 0, 0, 0);
  return end.toISOString();
}

export function homePage(start: number): PageDef {
  return page('home', 'Home', [
    row('hero', [2, 1], [{ id: 'event', type: 'home_event', height: 482 }], [
      { id: 'play', type: 'home_play' },
      { id: 'character', type: 'home_character' },
    ]),
    row('store', [2, 1], [panel('featured', '', [{ id: 'featured-products', type: 'home_featured', title: 'Frostfall in the store', count: 4 }])], [
      panel('frostfall', 'Frostfall', [
        { id: 'frostfall-ends', type: 'countdown', title: 'The event ends in', until: frostfallEnds(start), done: 'Frostfall is over. See you next winter!' },
        { id: 'rule-1', type: 'divider' },
        { id: 'world', type: 'status', title: 'The world right now' },
        { id: 'world-short', type: 'status', players: false },
      ]),
    ]),
    row('news', [1, 1, 1], [panel('news-panel', '', [{ id: 'latest', type: 'home_news', count: 5 }])], [
      panel('market', 'Trading Post', [{ id: 'trades', type: 'tradingpost', title: 'Latest trades', kind: 'recent', count: 5 }]),
    ], [
      panel('welcome', 'New to Vexmoor?', [
        heading('welcome-heading', 'Your first hour on the moor', { size: 'small', color: 'yellow' }),
        text(
          'welcome-text',
          [
            'Make your character in the lobby after **Play Now**, then:',
            '',
            '- pick a *class* at the Hollowmere gate',
            '- bank your coins before you cross the moor',
            '- say hello in [Discord](https://discord.gg/vexmoor)',
            '',
            'The [starter guide](page:getting-started) has the rest.',
          ].join('\n'),
        ),
        button('guide', 'Read the guide', { type: 'page', value: 'getting-started' }, { full: true }),
        button('discord', 'Join us on Discord', { type: 'url', value: 'https://discord.gg/vexmoor' }, { style: 'stone', full: true }),
      ]),
    ]),
    row('shop', [1, 2], [
      panel('rimewood', 'Seen in the Rimewood', [
        { id: 'dagger-model', type: 'model', kind: 'item', model_id: 1301, height: 200, label: 'A frostbrand blade, turning' },
        { id: 'lantern-sprite', type: 'image', source: { kind: 'sprite', value: '3120' }, height: 72, scale: 3, alt: 'A wisp lantern', target: { type: 'page', value: 'frostfall' } },
      ]),
    ], [
      panel('shop', 'From the store', [
        { id: 'picks', type: 'products', title: 'Staff picks', mode: 'pick', ids: ['frostbrand-dagger', 'wisp-lantern', 'frostfall-bundle'], limit: 3, columns: 3 },
        { id: 'gap', type: 'spacer', height: 6 },
        { id: 'packs', type: 'tokenpacks', title: 'Top up your tokens', limit: 3, columns: 3 },
      ]),
    ]),
    row('more', [1, 1, 1], [
      { id: 'moor-banner', type: 'image', source: { kind: 'media', value: 'moor-banner.png' }, height: 150, alt: 'The moor at dusk', target: { type: 'screen', value: 'news' } },
    ], [
      { id: 'raid-art', type: 'image', source: { kind: 'art', value: 'art/featured-zombies.png' }, height: 150, fit: 'contain', alt: 'Raids of the Undying' },
    ], [
      { id: 'more-news', type: 'news', title: 'More news', count: 3 },
      heading('see-you', 'See you on the moor', { size: 'large', color: 'yellow', align: 'center' }),
    ]),
  ]);
}
