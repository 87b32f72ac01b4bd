// The picture of a group (or a page without a picture of its own), by the first
// keyword of its title.
const kByKeyword: readonly (readonly [readonly string[], string])[] = [
  [["character", "account", "you"], "/assets/icons/tab_778.png"],
  [["realm", "world", "around", "home"], "/assets/icons/icon_676.png"],
  [["fight", "combat", "boss", "raid", "slayer"], "/assets/skills/skill_197.png"],
  [["new", "start", "begin", "guide"], "/assets/icons/tab_776.png"],
  [["what", "about"], "/assets/icons/tab_775.png"],
  [["store", "shop", "token"], "/assets/icons/icon_5201.png"],
];

export const kOtherPicture = "/assets/icons/tab_780.png";

export function groupPicture(title: string): string {
  const lower = title.toLowerCase();
  return kByKeyword.find(([words]) => words.some((w) => lower.includes(w)))?.[1] ?? kOtherPicture;
}
