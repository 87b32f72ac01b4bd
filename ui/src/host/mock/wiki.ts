// The wiki of mock mode: which pages it has. Their content loads on first ask, so mock
// mode adds nothing to the page's first script.
export const kMockWikiSlugs: readonly string[] = ["wiki", "wiki-brackenfold", "wiki-diving", "wiki-undying"];

export async function mockWikiPage(slug: string): Promise<unknown> {
  const { mockWikiPages } = await import("./wikiPages");
  return mockWikiPages().find((p) => p.slug === slug) ?? { mockStatus: 404, error: "There is no such page." };
}
