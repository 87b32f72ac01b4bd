// Articles about places: Hollowmere, the Saltmarsh and the Rimewood.
import { type WikiPageDef, article, heading, infobox, media, text } from './parts.js';

export function hollowmere(): WikiPageDef {
  return article('wiki-hollowmere', 'Hollowmere', '2026-11-21 16:20:00', {
    lead: 'The last town before the moor, where every adventure starts.',
    infobox: infobox(media('town', 'wiki-hollowmere.png', 'Hollowmere\'s bank at night', 120), [
      'Region: the moor\'s edge',
      'Bank: yes',
      'Trading Post: yes',
      'Ferry: to [the Saltmarsh](page:wiki-saltmarsh)',
    ]),
    body: [
      heading('history', 'History'),
      text('history-text', 'Hollowmere grew around a ford where the drovers crossed the mere. Its walls are older than its houses; nobody remembers who built them, and the Moorland wardens who guard them do not say.'),
      heading('places', 'Places in town'),
      text(
        'places-text',
        [
          '- **The bank**, a squat keep with two towers, open day and night',
          '- **The market square** and its [Trading Post](page:wiki-trading-post)',
          '- **The Lantern**, an inn that sells Moor tea and hot trout',
          '- **The town gate**, where the masters of the six [classes](page:wiki-classes) wait',
        ].join('\n'),
      ),
      heading('people', 'People'),
      text('people-text', 'The Moorland wardens keep the peace and the walls. Ask one the way anywhere on the moor:'),
      { id: 'warden', type: 'model', kind: 'npc', model_id: 9001, height: 220, label: 'A Moorland warden' },
      heading('getting-there', 'Getting there'),
      text('getting-there-text', 'You start here. From anywhere else, type ::home and wait ten seconds.'),
    ],
    seeAlso: [['The Saltmarsh', 'wiki-saltmarsh'], ['The Rimewood', 'wiki-rimewood'], ['First steps', 'wiki-first-steps']],
  });
}

export function saltmarsh(): WikiPageDef {
  return article('wiki-saltmarsh', 'The Saltmarsh', '2026-11-26 08:05:00', {
    lead: 'Reed beds, tidal pools and fog along the southern coast.',
    infobox: infobox(media('marsh', 'wiki-saltmarsh.png', 'The ferry crossing the Saltmarsh', 120), [
      'Region: the south coast',
      'Danger: low on the shore, high at sea',
      'Boss: the Saltmarsh Leviathan',
      'Fish: eels, trout, cragfin',
    ]),
    body: [
      heading('ferry', 'The ferry'),
      text('ferry-text', 'The ferry leaves Hollowmere\'s south jetty whenever someone with combat level 20 or more steps aboard. The crossing takes a minute, and the ferryman tells the same three stories.'),
      heading('fishing', 'Fishing'),
      text(
        'fishing-text',
        [
          'Most players come for the fish. With a *Saltmarsh fishing rod*:',
          '- **Saltmarsh eel** from level 1, in the tidal pools',
          '- **Raw trout** from level 20, where the river meets the sea',
          '- **cragfin** from level 62, off the rocks; smoke them at the huts for *Smoked cragfin*',
          '',
          'Anglers wear the *Saltmarsh angler\'s hat* for a little more luck.',
        ].join('\n'),
      ),
      heading('wisps', 'Marsh wisps'),
      text('wisps-text', 'Pale lights drift over the reeds after dark. Follow one and it leads you to dry ground, or into the water; they never say which. Catch one in a lantern and it lights your way for good: that is how the *Wisp lantern* was first made.'),
      heading('leviathan', 'The Leviathan'),
      text('leviathan-text', 'Far out, past the last buoy, something very large turns in its sleep. Only groups of five should row out to wake the **Saltmarsh Leviathan**.'),
    ],
    seeAlso: [['Hollowmere', 'wiki-hollowmere'], ['Skills', 'wiki-skills']],
  });
}

export function rimewood(): WikiPageDef {
  return article('wiki-rimewood', 'The Rimewood', '2026-12-02 19:00:00', {
    lead: 'A frozen forest in the far north, open only while Frostfall lasts.',
    infobox: infobox(media('forest', 'wiki-rimewood.png', 'The Rimewood under the northern lights', 120), [
      'Region: the far north',
      'Open: during [Frostfall](page:wiki-frostfall)',
      'Boss: [Ice Wyrm](page:wiki-ice-wyrm)',
      'Trees: rimewood and pine',
    ]),
    body: [
      heading('getting-in', 'Getting in'),
      text('getting-in-text', 'When the Frostfall snow reaches Hollowmere, the north gate opens onto a road through the pines. Wrap up: without warm clothes your hitpoints drop slowly while you are in the forest.'),
      heading('woodcutting', 'Woodcutting'),
      text('woodcutting-text', 'Rimewood trees need level 72 Woodcutting and a good axe, a *Duskiron hatchet* at least. Their logs burn cold and fletch into the finest bows on the moor.'),
      media('pines', 'wiki-rimewood.png', 'A woodcutter\'s lamp between the rimewood pines', 130),
      heading('hunting', 'Hunting grounds'),
      text(
        'hunting-text',
        [
          '- **The Frozen Mere**, where ice wolves hunt in packs',
          '- **The Hollow Pines**, home of the snow owls',
          '- **The Wyrm\'s Stair**, which climbs to the lair of the [Ice Wyrm](page:wiki-ice-wyrm)',
        ].join('\n'),
      ),
      heading('dangers', 'Dangers'),
      text('dangers-text', 'Snow hides the holes in the ice. Keep to the marked paths, and never fight the Wyrm alone.'),
    ],
    seeAlso: [['Frostfall', 'wiki-frostfall'], ['Ice Wyrm', 'wiki-ice-wyrm'], ['Hollowmere', 'wiki-hollowmere']],
  });
}
