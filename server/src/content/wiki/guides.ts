// Articles for new players: the first hour, the game's commands and the Trading Post.
import { kWikiSpriteIds } from '../../sprites/wiki.js';
import { type WikiPageDef, article, heading, infobox, media, sprite, text, wikiLink } from './parts.js';

export function firstSteps(): WikiPageDef {
  return article('wiki-first-steps', 'First steps', '2026-11-20 09:30:00', {
    lead: 'Your first hour in Vexmoor, from the lobby to the ferry.',
    infobox: infobox(sprite('signpost', kWikiSpriteIds.signpost, 'The signpost at the town gate'), [
      'Start: [Hollowmere](page:wiki-hollowmere)',
      'Time: about an hour',
      'Needs: a character',
      'Next: [the Saltmarsh](page:wiki-saltmarsh)',
      'Everything here can be done without spending a single token.',
    ]),
    body: [
      text('intro', 'Vexmoor is a world of fog, heather and old stone. Everyone starts in **Hollowmere**, the last town before the moor, with a rusty knife, a loaf and ten coins.'),
      heading('character', 'Making your character'),
      text('character-text', 'Press **Play Now** in the launcher. The lobby asks for a name and a look; both can be changed later with a *Name change scroll*, so do not worry about getting them perfect.'),
      heading('class', 'Choosing a class'),
      text(
        'class-text',
        [
          'Walk north to the town gate, where the six masters wait. Each teaches one way to fight:',
          '- Ranger and Bladesworn for those who like to hit things',
          '- Warden for those who like to be hit',
          '- Hexbinder, Tidecaller and Alchemist for the patient',
          '',
          'The [classes](page:wiki-classes) page has the details.',
        ].join('\n'),
      ),
      heading('coins', 'Your first coins'),
      text('coins-text', 'Chop pine by the gate, fish trout in the mere, or pick the cinderblooms behind the inn. Sell what you gather on the [Trading Post](page:wiki-trading-post): new players often make their first thousand coins from *Pine logs* alone.'),
      media('lantern', 'moor-banner.png', 'Wisp lanterns light the moor road after dark', 140),
      heading('leaving', 'Leaving town'),
      text('leaving-text', 'When your combat level reaches 20, the ferryman at the south jetty will take you to the Saltmarsh. Type ::home at any time to walk back to Hollowmere.'),
      wikiLink('next-1', 'Read about the classes', 'wiki-classes'),
      wikiLink('next-2', 'Train your skills', 'wiki-skills'),
    ],
    seeAlso: [['Game commands', 'wiki-commands'], ['Hollowmere', 'wiki-hollowmere'], ['Skills', 'wiki-skills']],
  });
}

export function commands(): WikiPageDef {
  return article('wiki-commands', 'Game commands', '2026-12-01T14:00:00Z', {
    lead: 'Short commands typed into the chat box, each starting with two colons.',
    infobox: infobox(
      sprite('scroll', kWikiSpriteIds.scroll, 'A scroll of commands'),
      ['Typed in: the chat box', 'Starts with: two colons', 'Case: lower case only', 'A command that is not known does nothing and costs nothing.'],
      'At a glance',
    ),
    body: [
      heading('everyday', 'Everyday commands'),
      text(
        'everyday-text',
        [
          '- ::home walks you back to Hollowmere (it takes ten seconds, and a hit stops it)',
          '- ::players tells you how many people are online',
          '- ::yell sends one line to everyone, once a minute',
          '- ::bank opens your bank when you stand next to a banker',
        ].join('\n'),
      ),
      heading('voting', 'Voting and rewards'),
      text('voting-text', 'Vote for Vexmoor on the toplists from the [vote screen](screen:vote), then type ::vote in game to claim your coins and vote points. Rewards wait for you: nothing is lost when you claim a day late.'),
      heading('chat', 'Friends chat'),
      text('chat-text', 'Type ::fc followed by a player\'s name to join their channel, or ::fc alone to leave. You can also talk in a channel from the launcher\'s [friends chat](screen:friends), even while the game is closed.'),
      heading('staff', 'Staff commands'),
      text('staff-text', 'Moderators have commands of their own. They never need your password to use them.', { color: 'muted' }),
    ],
    seeAlso: [['First steps', 'wiki-first-steps'], ['The Trading Post', 'wiki-trading-post']],
  });
}

export function tradingPost(): WikiPageDef {
  return article('wiki-trading-post', 'The Trading Post', '2026-11-29 20:10:00', {
    lead: 'Hollowmere\'s market, where players buy from and sell to each other.',
    infobox: infobox(sprite('scales', kWikiSpriteIds.scales, 'The scales of the Trading Post'), [
      'Where: [Hollowmere](page:wiki-hollowmere) market square',
      'Offers: buy and sell',
      'Fee: none',
      'In the launcher: [Trading Post](screen:market)',
    ]),
    body: [
      media('square', 'wiki-market.png', 'The market square of Hollowmere', 150),
      heading('offers', 'Making an offer'),
      text('offers-text', 'Talk to a clerk in the square and say what you want to buy or sell, how many and at what price each. Your offer waits until another player meets it; part of it may be filled at a time.'),
      heading('prices', 'Prices'),
      text('prices-text', 'Prices are in coins. The launcher writes large amounts short: **2.5M** is two and a half million coins, **120K** is a hundred and twenty thousand. Point at a short price to see it in full.'),
      heading('watching', 'Watching the market'),
      text('watching-text', 'The latest trades, straight from the market:'),
      { id: 'latest-trades', type: 'tradingpost', title: 'Latest trades', kind: 'recent', count: 5 },
      heading('first-trades', 'Good first trades'),
      text(
        'first-trades-text',
        [
          '- **Rimewood logs**: always wanted by fletchers during Frostfall',
          '- **Saltmarsh eel**: cheap to catch, quick to sell',
          '- **Deepvein ore**: slow to mine, so it holds its price',
        ].join('\n'),
      ),
    ],
    seeAlso: [['First steps', 'wiki-first-steps'], ['Skills', 'wiki-skills'], ['Frostbrand sword', 'wiki-frostbrand-sword']],
  });
}
