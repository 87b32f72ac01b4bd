// Articles about Frostfall and what it brings: the event, the Ice Wyrm and the
// Frostbrand sword it guards.
import { kHsBossIcons } from '../../sprites/hiscores.js';
import { kWikiSpriteIds } from '../../sprites/wiki.js';
import { button } from '../blocks.js';
import { frostfallEnds } from '../homePage.js';
import { type WikiPageDef, article, heading, infobox, media, panel, sprite, text } from './parts.js';

export function iceWyrm(): WikiPageDef {
  return article('wiki-ice-wyrm', 'Ice Wyrm', '2026-12-03 21:15:00', {
    lead: 'The great white serpent of the Rimewood, fought by groups of three to five.',
    infobox: infobox(sprite('wyrm', kHsBossIcons['Ice Wyrm'], 'The Ice Wyrm', 96, 4), [
      'Combat level: 412',
      'Team: 3 to 5 players',
      'Lair: [the Rimewood](page:wiki-rimewood)',
      'Weak to: fire',
      'Drops: [Frostbrand sword](page:wiki-frostbrand-sword), Ice wyrmling',
    ], 'At a glance'),
    body: [
      media('wyrm-art', 'wiki-frostfall.png', 'The Ice Wyrm over the Rimewood', 150),
      heading('before', 'Before the fight'),
      text('before-text', 'Bring food, a *Draught of embers* each (it keeps the frost off for five minutes) and a *Tonic of the deep* for the healer. Wardens should wear Duskiron plate; everyone else, whatever keeps them warm.'),
      heading('fight', 'The fight'),
      text(
        'fight-text',
        [
          'The Wyrm fights in three phases:',
          '- **Coil**: it lashes the nearest player; the Warden holds it while the others strike its flanks',
          '- **Breath**: it rears up and breathes in. Run behind it, or behind a pillar of ice',
          '- **Shatter**: below a third of its hitpoints it breaks the ice under you. Keep moving',
        ].join('\n'),
      ),
      panel('drops', 'Drops', [
        text(
          'drops-text',
          [
            '- Rimewood logs and Stormglass shards, every kill',
            '- a [Frostbrand sword](page:wiki-frostbrand-sword), about one kill in sixty',
            '- an *Ice wyrmling*, a pet that follows you, about one kill in five hundred',
          ].join('\n'),
        ),
      ]),
      heading('hiscores', 'Hiscores'),
      text('hiscores-text', 'Every kill counts on the Ice Wyrm board of the [hiscores](screen:hiscores).'),
    ],
    seeAlso: [['The Rimewood', 'wiki-rimewood'], ['Frostfall', 'wiki-frostfall'], ['Frostbrand sword', 'wiki-frostbrand-sword']],
  });
}

export function frostfall(start: number): WikiPageDef {
  return article('wiki-frostfall', 'Frostfall', '2026-12-06T18:00:00Z', {
    lead: 'Three weeks of snow, when the Rimewood opens and the whole server works towards the same rewards.',
    infobox: infobox(sprite('flake', kWikiSpriteIds.snowflake, 'A Frostfall snowflake', 96, 3), [
      'Type: winter event',
      'Lasts: three weeks',
      'Where: [Hollowmere](page:wiki-hollowmere) and [the Rimewood](page:wiki-rimewood)',
      'Rewards: three tiers, for everyone',
    ]),
    body: [
      heading('bar', 'The Frostfall bar'),
      text('bar-text', 'Every creature slain in the Rimewood adds to the bar in Hollowmere\'s square. When it fills, the whole server reaches the next tier, whoever did the work.'),
      { id: 'ends', type: 'countdown', title: 'Frostfall ends in', until: frostfallEnds(start), done: 'Frostfall is over. See you next winter!' },
      heading('rewards', 'Rewards'),
      text(
        'rewards-text',
        [
          '- tier 1: a scarf for every character',
          '- tier 2: double Fletching experience for a weekend',
          '- tier 3: the title *the Frostbound*',
        ].join('\n'),
      ),
      heading('items', 'Frostfall items'),
      text('items-text', 'The *Frostfall ring* and the *Frostbrand dagger* come only from Frostfall, and the [Ice Wyrm](page:wiki-ice-wyrm) may drop its *wyrmling*. Trade them on the [Trading Post](page:wiki-trading-post) while the snow lasts: prices rise once it melts.'),
      heading('store', 'In the store'),
      text('store-text', 'Frostfall cosmetics are in the store for the length of the event.'),
      button('to-store', 'Frostfall in the store', { type: 'page', value: 'frostfall' }),
    ],
    seeAlso: [['The Rimewood', 'wiki-rimewood'], ['Ice Wyrm', 'wiki-ice-wyrm']],
  });
}

export function frostbrandSword(): WikiPageDef {
  return article('wiki-frostbrand-sword', 'Frostbrand sword', '2026-12-04 11:40:00', {
    lead: 'A blade of blue-white steel, cold to the touch, taken from the Ice Wyrm.',
    infobox: infobox(sprite('sword', kWikiSpriteIds.sword, 'A Frostbrand sword'), [
      'Item: 1301',
      'Slot: weapon',
      'Attack level: 70',
      'Dropped by: [Ice Wyrm](page:wiki-ice-wyrm)',
      'Trade: on the [Trading Post](page:wiki-trading-post)',
    ]),
    body: [
      heading('getting', 'Getting one'),
      text('getting-text', 'The [Ice Wyrm](page:wiki-ice-wyrm) drops one about once in sixty kills. Most players buy theirs on the Trading Post instead, where it sells for around **4M** coins during Frostfall.'),
      heading('using', 'Using it'),
      text('using-text', 'It needs level 70 Attack. Each hit chills the target, slowing its attacks for a moment; against anything made of ice it does a little more harm, and against the Wyrm itself a lot less.'),
      heading('dagger', 'The Frostbrand dagger'),
      text('dagger-text', 'Its smaller sibling, the *Frostbrand dagger*, needs only level 40 and is sold in the store during Frostfall.'),
      heading('model', 'In 3D'),
      { id: 'sword-model', type: 'model', kind: 'item', model_id: 1301, height: 200, label: 'Frostbrand sword' },
    ],
    seeAlso: [['Ice Wyrm', 'wiki-ice-wyrm'], ['Frostfall', 'wiki-frostfall'], ['The Trading Post', 'wiki-trading-post']],
  });
}
