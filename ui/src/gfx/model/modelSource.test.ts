import { describe, expect, test } from "vitest";
import { modelJson, pyramid } from "../testModels";
import { ModelSource } from "./modelSource";

function server(answers: Record<string, unknown> = {}) {
  const asked: string[] = [];
  const pending: Array<() => void> = [];
  return {
    asked,
    /** Holds every answer until release() when set. */
    hold: false,
    release() {
      for (const go of pending.splice(0)) go();
    },
    getJson(path: string): Promise<unknown | null> {
      asked.push(path);
      const answer = path in answers ? answers[path] : modelJson(pyramid(5, 0));
      if (answer instanceof Error) return Promise.reject(answer);
      if (!this.hold) return Promise.resolve(answer);
      return new Promise((resolve) => pending.push(() => resolve(answer)));
    },
  };
}

describe("model calls", () => {
  test("model: the kind and id in the path; a missing endpoint is no model; a refused format fails", async () => {
    const s = server({ "/launcher/v2/model/npc/9": null, "/launcher/v2/model/item/7": { format: 2 } });
    const models = new ModelSource({ getJson: (p) => s.getJson(p) });
    expect((await models.model("item", 4))?.faceCount).toBe(6);
    expect(await models.model("npc", 9)).toBeNull();
    await expect(models.model("item", 7)).rejects.toThrow("unsupported model format 2");
    expect(s.asked).toEqual(["/launcher/v2/model/item/4", "/launcher/v2/model/npc/9", "/launcher/v2/model/item/7"]);
  });

  test("character models are shared for 60 seconds from the request, the pending one included", async () => {
    const s = server();
    let now = 1_000;
    const models = new ModelSource({ getJson: (p) => s.getJson(p), now: () => now });
    s.hold = true;
    const a = models.characterModel("Wren na");
    const b = models.characterModel("Wren na");
    expect(s.asked).toEqual(["/auth/v2/model/character/Wren%20na"]);
    s.release();
    expect(await a).toBe(await b);
    s.hold = false;
    now += 59_999;
    await models.characterModel("Wren na");
    expect(s.asked.length).toBe(1);
    await models.characterModel("Other");
    expect(s.asked.length).toBe(2);
    now += 1;
    await models.characterModel("Wren na");
    expect(s.asked.length).toBe(3);
  });

  test("a failed character call is not remembered", async () => {
    const s = server({ "/auth/v2/model/character/Bad": new Error("The server returned 500.") });
    const models = new ModelSource({ getJson: (p) => s.getJson(p) });
    await expect(models.characterModel("Bad")).rejects.toThrow("The server returned 500.");
    await expect(models.characterModel("Bad")).rejects.toThrow("The server returned 500.");
    expect(s.asked.length).toBe(2);
  });

  test("podium: rank and board, modes only when 0 or more", async () => {
    const s = server();
    const models = new ModelSource({ getJson: (p) => s.getJson(p) });
    await models.podiumModel(1, { board: "skill:attack", gameMode: 0, xpMode: -1 });
    await models.podiumModel(3, { board: "overall" });
    expect(s.asked).toEqual(["/launcher/v2/model/podium/1?board=skill%3Aattack&game_mode=0", "/launcher/v2/model/podium/3?board=overall"]);
  });

  test.each([
    [true, [null, null, null]],
    ["auth" as const, ["model", null, null]],
  ])("under mock %s nothing is asked for what is canned", async (mock, expected) => {
    const s = server();
    const models = new ModelSource({ getJson: (p) => s.getJson(p), mock });
    const got = await Promise.all([models.model("item", 1), models.characterModel("A"), models.podiumModel(1, { board: "overall" })]);
    expect(got.map((m) => (m ? "model" : null))).toEqual(expected);
  });
});
