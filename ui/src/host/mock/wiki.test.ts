import { describe, expect, it } from "vitest";
import { cannedApi } from "./cannedApi";
import { kMockWikiSlugs } from "./wiki";

const answer = (slug: string) => cannedApi(true)("GET", `/launcher/v2/pages/${slug}`)!;
const ask = async (slug: string) => {
  const { status, body } = await answer(slug);
  return { status, body: JSON.parse(body) };
};

describe("mock wiki", () => {
  it("answers every page it names, and every page the main page links to is one of them", async () => {
    const linked = new Set<string>();
    for (const slug of kMockWikiSlugs) {
      const { status, body } = await ask(slug);
      expect([status, body.slug]).toEqual([200, slug]);
      expect(Number.isNaN(Date.parse(body.published_at.replace(" ", "T")))).toBe(false);
      JSON.stringify(body, (key, value) => {
        if (key === "target" && value.type === "page") linked.add(value.value);
        return value;
      });
    }
    expect([...linked].filter((slug) => !kMockWikiSlugs.includes(slug))).toEqual([]);
  });

  it("has no page for any other slug", async () => {
    expect((await answer("wiki-nowhere")).status).toBe(404);
  });
});
