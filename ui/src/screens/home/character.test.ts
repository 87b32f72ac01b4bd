import { describe, expect, it } from "vitest";
import { characterCard } from "./character";

const skills = { attack: 78, strength: 81, defence: 74, ranged: 92, prayer: 61, magic: 70, hitpoints: 85 };
const wrenna = {
  login_username: "Wrenna",
  display_name: "Wrenna",
  stats: { combat_level: 98, total_level: 1748, class: "Ranger", playtime_minutes: 10, skills },
};
const thistle = { login_username: "Thistle", display_name: "<col=ff981f>[Mod]</col> Thistle<img=2>" };

const values = (profiles: unknown[], profile: string | null) => characterCard(profiles, profile).skills?.map((s) => s.value) ?? null;

describe("character card levels", () => {
  it.each([
    ["known stats", wrenna, [78, 81, 74, 92, 61, 70, 85, 1748], "Cb 98"],
    ["no stats", { login_username: "New" }, [1, 1, 1, 1, 1, 1, 10, 32], null],
    ["stats that are not an object", { login_username: "New", stats: "soon" }, [1, 1, 1, 1, 1, 1, 10, 32], null],
    [
      "partial stats: missing and non-numeric levels take the fresh ones",
      { login_username: "Half", stats: { combat_level: 40, skills: { attack: 30, magic: "12", hitpoints: null } } },
      [30, 1, 1, 1, 1, 1, 10, 32],
      "Cb 40",
    ],
    ["skills without a combat level", { login_username: "Odd", stats: { total_level: 99, skills: { hitpoints: 20 } } }, [1, 1, 1, 1, 1, 1, 20, 99], null],
    ["a combat level of zero is still known", { login_username: "Zero", stats: { combat_level: 0 } }, [1, 1, 1, 1, 1, 1, 10, 32], "Cb 0"],
  ])("%s", (_name, character, levels, combat) => {
    const card = characterCard([character], character.login_username);
    expect(card.skills?.map((s) => s.value)).toEqual(levels);
    expect(card.combat).toBe(combat);
  });

  it("lists the skills in the game's order with their pictures", () => {
    const rows = characterCard([wrenna], "Wrenna").skills ?? [];
    expect(rows.map((r) => [r.label, r.icon])).toEqual([
      ["Attack", "/assets/skills/skill_197.png"],
      ["Strength", "/assets/skills/skill_198.png"],
      ["Defence", "/assets/skills/skill_199.png"],
      ["Ranged", "/assets/skills/skill_200.png"],
      ["Prayer", "/assets/skills/skill_201.png"],
      ["Magic", "/assets/skills/skill_202.png"],
      ["Hitpoints", "/assets/skills/skill_203.png"],
      ["Total level", "/assets/icons/tab_775.png"],
    ]);
  });
});

describe("character card choice", () => {
  it.each([
    ["no characters", [], null, null, "No character yet", "Your character in 3D, wearing their gear", "A basic character"],
    ["one character", [wrenna], "Wrenna", null, "Wrenna", "Wrenna in 3D, wearing their gear", "Wrenna, as created, without items"],
    [
      "several characters: a drop-down of shown names keyed by login",
      [wrenna, thistle],
      "Thistle",
      [
        { value: "Wrenna", label: "Wrenna" },
        { value: "Thistle", label: "Thistle" },
      ],
      "Thistle",
      "Thistle in 3D, wearing their gear",
      "Thistle, as created, without items",
    ],
  ])("%s", (_name, profiles, profile, options, title, modelLabel, pictureAlt) => {
    const card = characterCard(profiles, profile);
    expect(card.options).toEqual(options);
    expect(card.title).toBe(title);
    expect(card.modelLabel).toBe(modelLabel);
    expect(card.pictureAlt).toBe(pictureAlt);
  });

  it.each([
    ["nobody chosen", [wrenna], null],
    ["a choice that is not in the list", [wrenna, thistle], "Gone"],
    ["no characters at all", [], "Wrenna"],
  ])("without a chosen character there is no skill grid: %s", (_name, profiles, profile) => {
    const card = characterCard(profiles, profile);
    expect(values(profiles, profile)).toBeNull();
    expect(card.combat).toBeNull();
    expect(card.pictureAlt).toBe("A basic character");
  });

  it("names a character by its login when the shown name would be empty", () => {
    const titleOnly = { login_username: "Brisk", display_name: "<col=ff0000>Brisk</col>" };
    const card = characterCard([titleOnly, { login_username: "Plain" }], "Brisk");
    expect(card.options?.map((o) => o.label)).toEqual(["Brisk", "Plain"]);
    expect(card.name).toBe("Brisk");
  });

  it("leaves out entries without a login name", () => {
    const card = characterCard([null, "Wrenna", { display_name: "Nameless" }, wrenna], "Wrenna");
    expect(card.options).toBeNull();
    expect(card.title).toBe("Wrenna");
  });
});
