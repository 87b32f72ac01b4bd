import { describe, expect, it } from "vitest";
import { cannedApi } from "./cannedApi";
import { mockFriendsChat } from "./friends";
import { mockHiscores } from "./hiscores";

describe("mock friends chat and hiscores", () => {
  it("the channel's regulars talk on a beat; sent lines come back; the fourth quick line is refused", () => {
    const clock = { now: 1_000_000 };
    const chat = mockFriendsChat(() => clock.now);
    const me = chat.characters().characters[0]!;
    const q = (after: number, channel = "Vexmoor") => new URLSearchParams({ account_id: String(me.account_id), channel, after: String(after) });
    const first = chat.messages(q(0)) as { last_id: number; messages: unknown[] };
    expect(first.messages.length).toBeGreaterThan(0);
    clock.now += 4_000;
    expect((chat.messages(q(first.last_id)) as { messages: unknown[] }).messages).toHaveLength(1);
    const send = (text: string) => chat.send({ account_id: me.account_id, channel: "Vexmoor", text }) as Record<string, unknown>;
    expect([send("a"), send("b"), send("c")].every((r) => "message" in r)).toBe(true);
    expect(send("d")).toEqual({ mockStatus: 429, error: "You are sending messages too quickly. Wait a few seconds.", code: "rate_limited" });
    expect(chat.messages(q(0, "Nobody"))).toMatchObject({ mockStatus: 404, code: "no_channel" });
  });

  it("canned failures reach the page as their status and body", async () => {
    const http = cannedApi(true);
    const missing = await http("GET", "/launcher/hiscores/player?name=Zed")!;
    expect([missing.status, JSON.parse(missing.body)]).toEqual([404, { error: "Nobody called Zed is on the hiscores." }]);
    const board = await http("GET", "/launcher/hiscores/board?board=overall&page=0&game_mode=4")!;
    const rows = JSON.parse(board.body).rows as { game_mode: number; rank: number }[];
    expect(rows.length).toBeGreaterThan(0);
    expect(rows.every((r) => r.game_mode === 4)).toBe(true);
    expect(rows[0]!.rank).toBe(1);
  });

  it("mock records name every skill, and a skill under 15 is unranked", () => {
    const hs = mockHiscores();
    const all = hs.board(new URLSearchParams({ board: "overall", page: "0" })).rows as { name: string }[];
    const record = hs.player(new URLSearchParams({ name: all.at(-1)!.name })) as { skills: { rank: number; level: number }[] };
    expect(record.skills).toHaveLength(4);
    for (const s of record.skills) if (s.level < 15) expect(s.rank).toBe(0);
  });
});
