// @vitest-environment happy-dom
import { render } from "preact";
import { act } from "preact/test-utils";
import { afterEach, describe, expect, it, vi } from "vitest";
import { called, componentHarness } from "../../testing/testCore";
import { until } from "../../testing/until";
import { VoteScreen } from "./VoteScreen";

const h = componentHarness();
afterEach(() => void vi.useRealTimers());

const hour = 3_600_000;
const at = (ms: number) => new Date(Date.now() + ms).toISOString();
// Half a minute later, so that the time the test takes never shows in the minutes.
const ahead = (ms: number) => at(ms + 30_000);
const answer = (fields: { day?: number; streak?: number; waiting_days?: number[]; moorlistVoted?: boolean } = {}) => ({
  sites: [
    { slug: "moorlist", name: "Moorlist Top 100", url: "http://127.0.0.1:9/toplists/moorlist/vote?voter=k", voted: fields.moorlistVoted ?? false, last_vote: null, next_vote: null, cooldown_hours: 12 },
    { slug: "wyrmtop", name: "Wyrmtop Servers", url: "http://127.0.0.1:9/toplists/wyrmtop/vote?voter=k", voted: true, last_vote: at(-hour), next_vote: ahead(11 * hour), cooldown_hours: 12 },
  ],
  card: {
    day: fields.day ?? 4,
    streak: fields.streak ?? 3,
    waiting: (fields.waiting_days ?? [2, 3]).length,
    waiting_days: fields.waiting_days ?? [2, 3],
    waiting_bonus: 0,
    ready_at: at(-hour),
    expires_at: ahead(30 * hour),
    next_vote_at: null,
    points: 14,
  },
  rewards: { day_coins: 2_500_000, day_points: 1, day7: { item: 1631, count: 1, name: "Stormglass shard", icon_url: "http://127.0.0.1:9/wiki/images/Stormglass_shard.png" }, day7_until: at(3 * 24 * hour) },
});

const mount = () => h.mount(<VoteScreen />);
const text = h.text;
const shown = h.shown;
const voteHits = () => h.api.hits.filter((x) => x.path === "/auth/v2/vote").length;
const tiles = () => [...h.root.querySelectorAll(".vote-tile")];

describe("vote screen", () => {
  it("shows the card, the toplists and the rewards, with the header chips", async () => {
    h.api.routes.set("GET /auth/v2/vote", () => ({ json: answer() }));
    h.core.answers["open_url"] = () => null;
    await mount();
    expect(text()).toContain("Loading your vote card...");
    await shown("Your vote card");
    expect([...h.root.querySelectorAll(".vote-chip")].map((c) => c.textContent)).toEqual(["Day 4 of 7", "14 vote points", "2 claims waiting"]);
    expect(h.root.querySelector(".vote-streak")?.textContent).toBe("Streak: 3 days · vote in 30h 0m to keep it");
    expect(tiles().map((t) => t.className.replace("slot vote-tile", "").trim())).toEqual(["claimed", "ready", "ready", "next", "", "", "seventh"]);
    expect(tiles()[0]!.querySelector("[aria-label='Claimed']")).not.toBeNull();
    expect(tiles()[1]!.textContent).toContain("Ready to claim");
    expect(tiles()[4]!.textContent).toBe("Day 52.5M coins+1 vote point");
    expect(tiles()[6]!.textContent).toBe("Day 7Stormglass shard+1 vote pointChanges in 3 days");
    expect(tiles()[4]!.querySelector("img")?.getAttribute("src")).toBe("/assets/ui/coins.png");
    expect(text()).toContain("Type ::vote in game to claim them all: Days 2 and 3.");
    expect(text()).toContain("Vote on 1 more toplist for Day 4.");
    expect(text()).toContain("1 of 2 toplists voted this round");

    const rows = [...h.root.querySelectorAll(".vote-site")];
    expect(rows.map((r) => r.querySelector(".vote-site-text")?.textContent)).toEqual(["Moorlist Top 100Not voted yet", "Wyrmtop ServersVoted · vote again in 11h 0m"]);
    expect(rows[1]!.querySelector("button")).toBeNull();
    await act(async () => (rows[0]!.querySelector("button") as HTMLButtonElement).click());
    await until(() => called(h.core, "open_url").length === 1, "the toplist to open");
    expect(called(h.core, "open_url")[0]!.args).toEqual({ url: "http://127.0.0.1:9/toplists/moorlist/vote?voter=k" });
  });

  it("asks again every 20 seconds, shows a failure in place of the card and the card again after", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"], shouldAdvanceTime: true });
    let reply: () => { status?: number; json: unknown } = () => ({ json: answer() });
    h.api.routes.set("GET /auth/v2/vote", () => reply());
    await mount();
    await shown("Day 4 of 7");
    reply = () => ({ status: 503, json: { error: "The vote service is resting." } });
    await act(async () => void (await vi.advanceTimersByTimeAsync(19_000)));
    expect(voteHits()).toBe(1);
    await act(async () => void (await vi.advanceTimersByTimeAsync(1_000)));
    await shown("The vote service is resting.");
    expect(h.root.querySelector(".vote-card")).toBeNull();
    // The header keeps the last card it knew.
    expect(h.root.querySelector(".vote-chip")?.textContent).toBe("Day 4 of 7");
    reply = () => ({ json: answer({ day: 5, streak: 4, waiting_days: [2, 3, 4], moorlistVoted: true }) });
    await act(async () => void (await vi.advanceTimersByTimeAsync(20_000)));
    await shown("Day 5 of 7");
    expect(voteHits()).toBe(3);
    expect(text()).not.toContain("resting");
    expect(text()).toContain("All voted. Vote again soon.");
  });

  it("stops asking when the screen closes", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"], shouldAdvanceTime: true });
    h.api.routes.set("GET /auth/v2/vote", () => ({ json: answer() }));
    await mount();
    await shown("Day 4 of 7");
    await act(async () => render(null, h.root));
    await act(async () => void (await vi.advanceTimersByTimeAsync(60_000)));
    await act(() => h.core.settled());
    expect(voteHits()).toBe(1);
  });
});
