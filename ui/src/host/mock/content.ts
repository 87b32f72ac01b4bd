// The home, news and content pages as mock mode shows them: our own made-up stories.
const kHour = 3_600_000;
const kDay = 24 * kHour;

const kStories: [number, string, string][] = [
  [31, "Lanterns over Brackenfold", "The harvest fair opens in Brackenfold: lantern boats on the mere every evening, and a stall for every guild."],
  [30, "Rimewood bows", "Rimewood logs can now be fletched into bows from level 72."],
  [29, "Rename your bank tabs", "Right-click a bank tab and choose Rename."],
  [28, "The ferry waits again", "The Saltmarsh ferry no longer leaves without its passengers."],
  [27, "Beta: diving", "Try the diving skill on the beta channel; progress resets when the trial ends."],
  [26, "Raids of the Undying", "Parties of four to eight, on the cursed shore, under the green moon."],
];

export function mockNews(now: number = Date.now()): { news: unknown[] } {
  return {
    news: kStories.map(([id, title, body], i) => ({
      id,
      title,
      body,
      timestamp: new Date(now - (i * 3 + 1) * kDay).toISOString(),
      author: i % 2 === 0 ? "Maren Vell" : "Tomas Reed",
    })),
  };
}

export function mockFeatured(): { featured: unknown } {
  return { featured: { id: kStories[0]![0], title: kStories[0]![1], image_url: null } };
}

export function mockHome(now: number = Date.now()): Record<string, unknown> {
  return {
    event: { label: "Event", title: kStories[0]![1], subtitle: "Lantern boats on the mere every evening", news_id: kStories[0]![0], link_label: "Read more" },
    sale: { text: "Harvest sale", ends_at: new Date(now + 2 * kDay + 5 * kHour).toISOString(), link: "launcher://store" },
    featured: [],
    ...mockNews(now),
  };
}

/** The home content page of mock mode: the built-in home's pieces laid out as a page, with a few blocks around them. */
export function mockHomePage(now: number = Date.now()): Record<string, unknown> {
  return {
    slug: "home",
    title: "Home",
    content: {
      schema: 1,
      rows: [
        {
          id: "top",
          widths: [2, 1],
          columns: [{ blocks: [{ id: "event", type: "home_event", height: 470 }] }, { blocks: [{ id: "play", type: "home_play" }, { id: "char", type: "home_character" }] }],
        },
        {
          id: "more",
          widths: [1, 1, 1],
          columns: [
            { blocks: [{ id: "news", type: "panel", title: "", blocks: [{ id: "latest", type: "home_news", count: 5 }] }] },
            {
              blocks: [
                {
                  id: "fair",
                  type: "panel",
                  title: "The harvest fair",
                  blocks: [
                    { id: "ends", type: "countdown", title: "Ends in", until: new Date(now + 4 * kDay).toISOString(), done: "The fair is over." },
                    { id: "world", type: "status", players: false },
                  ],
                },
              ],
            },
            {
              blocks: [
                {
                  id: "hello",
                  type: "panel",
                  title: "New here?",
                  blocks: [
                    { id: "t", type: "text", text: "Press **Play Now**, then:\n\n- pick a *class*\n- visit the [store](screen:store)" },
                    { id: "b", type: "button", label: "Read the news", target: { type: "screen", value: "news" }, full: true },
                  ],
                },
              ],
            },
          ],
        },
      ],
    },
  };
}
