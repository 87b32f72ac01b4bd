// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { describe, expect, it } from "vitest";
import { PageContext } from "../../shell/usePage";
import { componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { HiscoresScreen } from "./HiscoresScreen";

const h = componentHarness();

const kMeta = {
  skills: [{ id: "mining", name: "Mining", icon: "3100-8" }],
  overall_icon: "3100-0",
  bosses: ["Ice Wyrm"],
  boss_icons: { "Ice Wyrm": "3101-0" },
  name_icons: { staff: {}, game_mode: { 4: "3102-4", 6: "3102-6" }, xp_mode: {} },
  clues: ["easy", "hard"],
  game_modes: [
    { id: 0, name: "Regular" },
    { id: 4, name: "Group Iron" },
    { id: 6, name: "Hardcore Group Iron" },
  ],
  xp_modes: [{ id: 0, name: "Standard" }],
};

const row = (rank: number, extra: Record<string, unknown> = {}) => ({
  rank,
  name: `Player${rank}`,
  game_mode: 4,
  xp_mode: 0,
  staff: 0,
  group: "Mudlarks",
  group_rank: 1,
  prestiges: 0,
  level: 1000 - rank,
  xp: 50_000 - rank,
  score: null,
  ...extra,
});
const page = (rows: unknown[], total = rows.length, board = "overall") => ({ json: { board, total, page: 0, page_size: 25, rows } });
const route = (path: string, answer: () => unknown) => h.api.routes.set(`GET /launcher/hiscores/${path}`, answer as never);

async function mount() {
  route("meta", () => ({ json: kMeta }));
  await act(async () => {
    render(
      <PageContext.Provider value={h.core.page}>
        <HiscoresScreen />
      </PageContext.Provider>,
      h.root,
    );
  });
}
const text = () => h.root.textContent ?? "";
const shown = (what: string) => until(() => text().includes(what), what);
const button = (label: string, within = "") => [...h.root.querySelectorAll<HTMLButtonElement>(`${within} button`)].find((b) => b.textContent?.trim() === label)!;
const click = (el: Element) => act(async () => void (el as HTMLElement).click());
async function pick(label: string, value: string) {
  await act(async () => {
    const select = h.root.querySelector<HTMLSelectElement>(`select[aria-label="${label}"]`)!;
    select.value = value;
    select.dispatchEvent(new Event("change", { bubbles: true }));
  });
}
const asked = () => h.api.hits.map((x) => x.path);

describe("hiscores screen", () => {
  it("a board: podium of 2, 1, 3, the table, and a pager for 26 rows", async () => {
    route("board?board=overall&page=0", () => page([1, 2, 3, 4].map((r) => row(r)), 26));
    await mount();
    await shown("Page 1 of 2");
    expect([...h.root.querySelectorAll(".hs-place-name")].map((n) => n.textContent)).toEqual(["Player2", "Player1", "Player3"]);
    expect([...h.root.querySelectorAll(".hs-step")].map((s) => [s.className, (s as HTMLElement).style.height])).toEqual([
      ["hs-step silver", "58px"],
      ["hs-step gold", "76px"],
      ["hs-step bronze", "44px"],
    ]);
    expect(h.root.querySelectorAll(".hs-spark")).toHaveLength(7);
    expect(button("Previous").disabled).toBe(true);
    expect(h.root.querySelector("tbody tr")!.textContent).toBe("1Player1Group Iron · Mudlarks #1 · Standard–99949,999");
    route("board?board=overall&page=1", () => ({ json: { board: "overall", total: 26, page: 1, page_size: 25, rows: [row(26)] } }));
    await click(button("Next"));
    await shown("Page 2 of 2");
    expect(h.root.querySelector(".hs-podium")).toBeNull();
    expect(button("Next").disabled).toBe(true);
  });

  it("an empty board: the sentence and no pager", async () => {
    route("board?board=overall&page=0", () => page([], 0));
    await mount();
    await shown("Nobody is ranked here yet.");
    expect(text()).not.toContain("Page 1");
    expect(h.root.querySelector(".hs-podium")).toBeNull();
  });

  it("Group Iron: players or groups; groups hide the xp filter; a group shows its members without a podium", async () => {
    route("board?board=overall&page=0", () => page([row(1)]));
    route("board?board=overall&page=0&game_mode=4", () => page([1, 2, 3].map((r) => row(r))));
    route("groups?board=overall&page=0", () => page([{ rank: 1, name: "Mudlarks", members: 2, member_list: [{ name: "Ash" }, { name: "Fen" }], prestiges: 3, level: 1800, xp: 9 }]));
    route("board?board=overall&page=0&game_mode=4&group=Mudlarks", () => page([1, 2].map((r) => row(r))));
    await mount();
    await shown("Player1");
    expect(h.root.querySelector(".hs-choice")).toBeNull();
    await pick("Game mode", "4");
    await until(() => h.root.querySelector(".hs-choice") !== null, "the groups choice");
    expect([...h.root.querySelectorAll(".hs-choice button")].map((b) => b.textContent)).toEqual(["Players", "Groups"]);
    await click(button("Groups", ".hs-choice"));
    await shown("Mudlarks");
    expect(asked()).toContain("/launcher/hiscores/groups?board=overall&page=0");
    expect(h.root.querySelector('select[aria-label="Experience mode"]')).toBeNull();
    expect(h.root.querySelector(".hs-members")!.getAttribute("title")).toBe("Ash, Fen");
    // Every drawn state, so that a redraw the eye would catch between two answers is seen too;
    // clicked as the player does, outside act(), which would run the effects before anyone looks.
    const drawn: string[] = [];
    const watch = new MutationObserver(() => drawn.push(h.root.innerHTML));
    watch.observe(h.root, { subtree: true, childList: true, characterData: true });
    h.root.querySelector<HTMLButtonElement>(".hs-group-cell button")!.click();
    await shown("Members of");
    await until(() => h.root.querySelectorAll("tbody tr").length === 2, "the members");
    watch.disconnect();
    expect(drawn.filter((html) => html.includes("Members of") && html.includes("hs-group-cell"))).toEqual([]);
    expect(h.root.querySelector(".hs-podium")).toBeNull();
    expect(h.root.querySelector('select[aria-label="Experience mode"]')).not.toBeNull();
    await pick("Game mode", "6");
    await until(() => !text().includes("Members of"), "the filter to go");
  });

  it("a player: rank 0 reads –, no kills, then the activity log", async () => {
    route("board?board=overall&page=0", () => page([row(1)]));
    route("player?name=Fen", () => ({
      json: {
        name: "Fen",
        game_mode: 0,
        xp_mode: 0,
        staff: 0,
        group: null,
        overall: { rank: 12, level: 40, xp: 900, prestiges: 0 },
        skills: [{ id: "mining", name: "Mining", rank: 0, level: 3, xp: 170, prestiges: 0 }],
        bosses: [],
        clues: [{ tier: "all", rank: 0, count: 0 }],
      },
    }));
    const now = Date.UTC(2026, 11, 14, 12);
    route("activity?name=Fen", () => ({ json: { name: "Fen", now, rows: [{ ts: now - 3 * 60_000, kind: "level", text: "Reached level 3 Mining.", item_id: null }] } }));
    await mount();
    await shown("Player1");
    await act(async () => {
      const field = h.root.querySelector<HTMLInputElement>(".hs-search input")!;
      field.value = "  Fen ";
      field.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await act(async () => void h.root.querySelector(".hs-search")!.dispatchEvent(new Event("submit", { bubbles: true, cancelable: true })));
    await shown("No boss kills yet.");
    const cells = (label: string) => [...[...h.root.querySelectorAll("tr")].find((tr) => tr.querySelector("td")?.textContent === label)!.querySelectorAll("td")].map((td) => td.textContent);
    expect(cells("Mining")).toEqual(["Mining", "–", "–", "3", "170"]);
    expect(cells("All tiers")).toEqual(["All tiers", "–", "0"]);
    expect(h.root.querySelector(".hs-side .selected")).toBeNull();
    await click(button("Activity log"));
    await shown("Reached level 3 Mining.");
    expect(h.root.querySelector(".hs-when")!.textContent).toBe("3m ago");
    await click(button("Back"));
    await shown("Player1");
  });

  it("failures show their sentence in the main area until a later call succeeds", async () => {
    route("board?board=overall&page=0", () => ({ status: 503, json: { error: "The hiscores are being recalculated." } }));
    route("player?name=Nobody", () => ({ status: 404, json: { error: "Nobody called Nobody is on the hiscores." } }));
    route("board?board=boss%3AIce%20Wyrm&page=0", () => page([row(1, { score: 12, level: null, xp: null, prestiges: null })], 1, "boss:Ice Wyrm"));
    await mount();
    await shown("The hiscores are being recalculated.");
    await act(async () => {
      const field = h.root.querySelector<HTMLInputElement>(".hs-search input")!;
      field.value = "Nobody";
      field.dispatchEvent(new Event("input", { bubbles: true }));
    });
    await act(async () => void h.root.querySelector(".hs-search")!.dispatchEvent(new Event("submit", { bubbles: true, cancelable: true })));
    await shown("Nobody called Nobody is on the hiscores.");
    // The side list keeps the meta's boards; a board closes the player.
    await click(button("Ice Wyrm", ".hs-side"));
    await shown("Kills");
    expect(text()).not.toContain("recalculated");
    expect(h.root.querySelector("tbody tr")!.textContent).toContain("12");
  });

});
