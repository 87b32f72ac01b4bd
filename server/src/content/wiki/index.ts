// The demo server's wiki: its main page and articles, content pages under "wiki" and
// "wiki-" slugs about the sample world.
import { classes, skills } from './character.js';
import { frostbrandSword, frostfall, iceWyrm } from './frost.js';
import { commands, firstSteps, tradingPost } from './guides.js';
import { wikiMainPage } from './mainPage.js';
import type { WikiPageDef } from './parts.js';
import { hollowmere, rimewood, saltmarsh } from './places.js';

export { wikiMedia } from './art.js';

export function wikiPages(start: number): WikiPageDef[] {
  return [
    wikiMainPage(),
    firstSteps(),
    commands(),
    tradingPost(),
    skills(),
    classes(),
    hollowmere(),
    saltmarsh(),
    rimewood(),
    iceWyrm(),
    frostfall(start),
    frostbrandSword(),
  ];
}
