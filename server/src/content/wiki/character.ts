// Articles about a character: the skills and the six classes.
import { kHsOverallIcon, kHsSkillIcons } from '../../sprites/hiscores.js';
import { kWikiSpriteIds } from '../../sprites/wiki.js';
import { type WikiPageDef, article, heading, infobox, panel, sprite, text } from './parts.js';

export function skills(): WikiPageDef {
  return article('wiki-skills', 'Skills', '2026-11-24 12:00:00', {
    lead: 'Fifteen skills, each trained from level 1 to 99 by doing it.',
    infobox: infobox(sprite('overall', kHsOverallIcon, 'The total level crown'), [
      'Skills: 15',
      'Highest level: 99',
      'Total level: up to 1,485',
      'Ranked on: the [hiscores](screen:hiscores)',
    ]),
    body: [
      panel('combat', 'Combat skills', [
        sprite('attack-icon', kHsSkillIcons.attack, 'Attack', 48, 2),
        text(
          'combat-text',
          [
            'Seven skills decide how well you fight, and together they make your combat level:',
            '- **Attack**, **Strength** and **Defence** for fighting up close',
            '- **Ranged** for bows and thrown blades',
            '- **Magic** for runes and staves, **Prayer** for blessings',
            '- **Hitpoints**, which start at 10 and rise as you fight',
          ].join('\n'),
        ),
      ]),
      panel('gathering', 'Gathering skills', [
        sprite('woodcutting-icon', kHsSkillIcons.woodcutting, 'Woodcutting', 48, 2),
        text('gathering-text', '**Mining**, **Fishing** and **Woodcutting** take what the moor gives: Deepvein ore from the quarries, eels from [the Saltmarsh](page:wiki-saltmarsh), rimewood from [the Rimewood](page:wiki-rimewood).'),
      ]),
      panel('production', 'Production skills', [
        sprite('fletching-icon', kHsSkillIcons.fletching, 'Fletching', 48, 2),
        text('production-text', '**Smithing**, **Cooking**, **Fletching** and **Herblore** turn those into bars, meals, bows and draughts. **Thieving** stands apart: it takes what other people have.'),
      ]),
      heading('training', 'Training'),
      text(
        'training-text',
        [
          'Every action earns experience in its skill, and a level comes with enough of it. The first levels come in minutes; the last ones take weeks.',
          '',
          'A *Lamp of Insight* gives experience in a skill of your choice. During [Frostfall](page:wiki-frostfall) fletching earns double on the event\'s second tier.',
        ].join('\n'),
      ),
      heading('ranks', 'Ranks'),
      text('ranks-text', 'Each skill has its own board on the [hiscores](screen:hiscores), ranked by experience. The overall board counts your total level first.'),
    ],
    seeAlso: [['Classes', 'wiki-classes'], ['First steps', 'wiki-first-steps']],
  });
}

const kClasses: readonly [id: string, name: string, text: string][] = [
  ['ranger', 'Ranger', 'Fights from afar with bows of yew and, later, rimewood. Rangers move fast and wear leather.'],
  ['warden', 'Warden', 'The moor\'s shield. Wardens wear the heaviest plate and keep the others alive by being hit instead.'],
  ['hexbinder', 'Hexbinder', 'Curses slow, weaken and blind. A Hexbinder rarely kills alone but makes every fight shorter.'],
  ['alchemist', 'Alchemist', 'Brews what everyone else drinks. In a fight an Alchemist throws flasks of fire and of healing.'],
  ['bladesworn', 'Bladesworn', 'Two blades, no shield, no patience. The Bladesworn deal the most harm up close and take it too.'],
  ['tidecaller', 'Tidecaller', 'Calls the sea to mend wounds. Tidecallers carry a trident and keep a party standing.'],
];

export function classes(): WikiPageDef {
  return article('wiki-classes', 'Classes', '2026-11-18T10:45:00Z', {
    lead: 'The six ways to fight on the moor, taught by the masters at Hollowmere\'s gate.',
    infobox: infobox(sprite('crest', kWikiSpriteIds.crest, 'The crest of the six masters'), [
      'Classes: 6',
      'Chosen at: the town gate',
      'Changed: once a week, for free',
      'Every class can learn every skill; a class only changes how you fight.',
    ]),
    body: [
      ...kClasses.flatMap(([id, name, body]) => [heading(id, name), text(`${id}-text`, body)]),
      heading('choosing', 'Which class is for you?'),
      text('choosing-text', 'New players who play alone do well as a *Ranger*. In a group, someone should be a **Warden** and someone a **Tidecaller**; the others choose freely.'),
    ],
    seeAlso: [['Skills', 'wiki-skills'], ['First steps', 'wiki-first-steps']],
  });
}
