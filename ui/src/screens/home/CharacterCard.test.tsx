// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { PageContext } from "../../shell/usePage";
import { loadProfiles } from "../../actions/account";
import { called, componentHarness } from "../../testing/testCore";
import { CharacterCard } from "./CharacterCard";

const wrenna = {
  login_username: "Wrenna",
  display_name: "Wrenna",
  stats: {
    combat_level: 98,
    total_level: 1748,
    skills: { attack: 78, strength: 81, defence: 74, ranged: 92, prayer: 61, magic: 70, hitpoints: 85 },
  },
};
const thistle = {
  login_username: "thistle_w",
  display_name: "Thistlewick",
  stats: { combat_level: 36, total_level: 561, skills: { attack: 22, strength: 19, defence: 25, ranged: 30, prayer: 14, magic: 41, hitpoints: 33 } },
};

const h = componentHarness();

// The characters as the server lists them, loaded the way sign-in loads them.
async function mountWith(profiles: unknown[]) {
  h.api.routes.set("GET /auth/profiles", () => ({ json: { discord: { id: 7, username: "Wren", type: "vexmoor" }, profiles, tokens: 0 } }));
  await loadProfiles(h.core.page);
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <CharacterCard />
      </PageContext.Provider>,
      h.root,
    );
  });
}

const text = (selector: string) => h.root.querySelector(selector)?.textContent ?? null;
const levels = () => [...h.root.querySelectorAll(".charcard-skill")].map((li) => li.textContent);

describe("character card", () => {
  it.each([
    ["no characters", [], "No character yet", null, false],
    ["one character", [wrenna], "Wrenna", "Cb 98", true],
  ])("with %s shows the name in place of a drop-down", async (_name, profiles, title, combat, grid) => {
    await mountWith(profiles);
    expect(h.root.querySelector("select")).toBeNull();
    expect(text(".charcard-name")).toBe(title);
    expect(text(".charcard-cb")).toBe(combat);
    expect(h.root.querySelector(".charcard-skills") !== null).toBe(grid);
    expect(text(".charcard-none")).toBe(grid ? null : h.core.page.text("home.no_character"));
  });

  it("choosing another character shows its levels and saves the choice", async () => {
    await mountWith([wrenna, thistle]);
    const select = h.root.querySelector("select") as HTMLSelectElement;
    expect([...select.options].map((o) => [o.value, o.textContent])).toEqual([
      ["Wrenna", "Wrenna"],
      ["thistle_w", "Thistlewick"],
    ]);
    expect(text(".charcard-cb")).toBe("Cb 98");
    expect(text(".charcard-pick-name")).toBe("Wrenna");
    expect(levels()).toEqual(["78", "81", "74", "92", "61", "70", "85", "1,748"]);

    await act(async () => {
      select.value = "thistle_w";
      select.dispatchEvent(new Event("change", { bubbles: true }));
    });

    expect(h.core.page.store.get().profile).toBe("thistle_w");
    expect(called(h.core, "session_last_profile").map((c) => c.args)).toEqual([{ name: "thistle_w" }]);
    expect(text(".charcard-cb")).toBe("Cb 36");
    expect(text(".charcard-pick-name")).toBe("Thistlewick");
    expect(levels()).toEqual(["22", "19", "25", "30", "14", "41", "33", "561"]);
    expect(h.root.querySelector(".charcard-model img")?.getAttribute("alt")).toBe("Thistlewick, as created, without items");
    expect(h.root.querySelector(".charcard-model")?.getAttribute("aria-label")).toBe("Thistlewick in 3D, wearing their gear");
  });
});
