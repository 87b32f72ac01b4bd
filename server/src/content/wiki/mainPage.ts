// The wiki's main page: a welcome, then a card for each group of articles (a panel of
// links, which the page reads as a navigation box) and a few things worth knowing.
import { row } from '../blocks.js';
import { kWikiSpriteIds } from '../../sprites/wiki.js';
import { type WikiPageDef, heading, media, panel, sprite, text, wikiLink } from './parts.js';

export function wikiMainPage(): WikiPageDef {
  return {
    slug: 'wiki',
    title: 'Vexmoor Wiki',
    published_at: '2026-12-08 17:45:00',
    content: {
      schema: 1,
      rows: [
        row('welcome', [1], [
          heading('welcome', 'Welcome to the Vexmoor Wiki', { size: 'large' }),
          text('welcome-intro', 'The players\' guide to the moor, written by the Vexmoor team: where to go, what to train, which bosses to fear and what the Frostfall snow is hiding.', { color: 'muted' }),
        ]),
        row('groups', [1, 1, 1], [
          panel('new', 'New to Vexmoor', [
            media('new-art', 'moor-banner.png', 'A wisp lantern on the moor'),
            wikiLink('new-1', 'First steps', 'wiki-first-steps'),
            wikiLink('new-2', 'Game commands', 'wiki-commands'),
            wikiLink('new-3', 'The Trading Post', 'wiki-trading-post'),
          ]),
        ], [
          panel('character', 'Your character', [
            wikiLink('char-1', 'Skills', 'wiki-skills'),
            wikiLink('char-2', 'Classes', 'wiki-classes'),
          ]),
        ], [
          panel('world', 'Around the world', [
            media('world-art', 'wiki-saltmarsh.png', 'The ferry on the Saltmarsh'),
            wikiLink('world-1', 'Hollowmere', 'wiki-hollowmere'),
            wikiLink('world-2', 'The Saltmarsh', 'wiki-saltmarsh'),
            wikiLink('world-3', 'The Rimewood', 'wiki-rimewood'),
          ]),
        ]),
        row('more', [1, 1, 1], [
          panel('bosses', 'Fighting and bosses', [
            media('bosses-art', 'wiki-frostfall.png', 'The Ice Wyrm over the Rimewood'),
            wikiLink('bosses-1', 'Ice Wyrm', 'wiki-ice-wyrm'),
          ]),
        ], [
          panel('frost', 'Events and treasures', [
            sprite('frost-art', kWikiSpriteIds.snowflake, 'A Frostfall snowflake', 150, 3),
            wikiLink('frost-1', 'Frostfall', 'wiki-frostfall'),
            wikiLink('frost-2', 'Frostbrand sword', 'wiki-frostbrand-sword'),
          ]),
        ], [
          panel('about', 'About this wiki', [
            text('about-text', 'Every page here is written and checked by the team. Found a mistake? Tell us in the **#wiki** channel of our [Discord](https://discord.gg/vexmoor), or through [help and support](page:support).'),
          ]),
        ]),
        row('know', [2, 1], [
          panel('did-you-know', 'Did you know?', [
            sprite('know-art', '3120', 'A wisp lantern', 150, 4),
            text(
              'facts',
              [
                '- the ferryman of [the Saltmarsh](page:wiki-saltmarsh) has never once been late, whatever the fog',
                '- a **Frostbrand sword** glows faintly blue near the [Ice Wyrm](page:wiki-ice-wyrm)\'s lair',
                '- typing ::players tells you how many people are on the moor with you',
              ].join('\n'),
            ),
          ]),
        ], [
          { id: 'world-now', type: 'status', title: 'The world right now' },
        ]),
      ],
    },
  };
}
