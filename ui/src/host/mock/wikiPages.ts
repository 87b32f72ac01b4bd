// Mock mode's wiki pages: a main page and three short articles about the mock world,
// with pictures the page ships itself.
type Block = Record<string, unknown>;

interface MockPage {
  slug: string;
  title: string;
  published_at: string;
  content: { schema: 1; rows: { id: string; widths: number[]; columns: { blocks: Block[] }[] }[] };
}

const art = (id: string, value: string, alt: string, height = 140): Block => ({ id, type: "image", source: { kind: "art", value }, alt, height, fit: "cover" });
const link = (id: string, label: string, slug: string): Block => ({ id, type: "button", label, style: "stone", target: { type: "page", value: slug } });
const heading = (id: string, text: string): Block => ({ id, type: "heading", text });
const text = (id: string, body: string, color?: string): Block => ({ id, type: "text", text: body, ...(color ? { color } : {}) });
const panel = (id: string, title: string, blocks: Block[]): Block => ({ id, type: "panel", title, blocks });

function article(slug: string, title: string, publishedAt: string, lead: string, facts: Block[], body: Block[]): MockPage {
  return {
    slug,
    title,
    published_at: publishedAt,
    content: {
      schema: 1,
      rows: [{ id: "article", widths: [1], columns: [{ blocks: [heading("title", title), text("lead", lead, "muted"), panel("infobox", "In short", facts), ...body] }] }],
    },
  };
}

export function mockWikiPages(): MockPage[] {
  return [
    {
      slug: "wiki",
      title: "Vexmoor Wiki",
      published_at: "2026-10-30 12:00:00",
      content: {
        schema: 1,
        rows: [
          { id: "top", widths: [1], columns: [{ blocks: [heading("welcome", "Welcome to the Vexmoor Wiki"), text("intro", "A sample of the players' guide, as mock mode shows it.", "muted")] }] },
          {
            id: "groups",
            widths: [1, 1],
            columns: [
              { blocks: [panel("world", "Around the world", [art("world-art", "art/sidebar-art.jpg", "The moor"), link("w1", "Brackenfold", "wiki-brackenfold"), link("w2", "Diving", "wiki-diving")])] },
              { blocks: [panel("raids", "Raids and bosses", [art("raid-art", "art/featured-zombies.png", "The cursed shore"), link("r1", "Raids of the Undying", "wiki-undying")])] },
            ],
          },
        ],
      },
    },
    article(
      "wiki-brackenfold",
      "Brackenfold",
      "2026-10-28 09:00:00",
      "A village of reed roofs by the mere, best known for its harvest fair.",
      [art("pic", "art/sidebar-art.jpg", "Brackenfold at dusk", 120), text("facts", "Region: the mere\nBank: no\nFair: every autumn")],
      [
        heading("fair", "The harvest fair"),
        text("fair-text", "Lantern boats sail on the mere every evening, and every guild keeps a stall."),
        heading("people", "People"),
        text("people-text", "- the reeve, who keeps the fair's peace\n- the boatwright, who builds the lanterns"),
        heading("travel", "Getting there"),
        text("travel-text", "Walk east from the ferry, or type ::home and take the mere road."),
      ],
    ),
    article(
      "wiki-diving",
      "Diving",
      "2026-10-20T15:30:00Z",
      "A skill on trial on the beta channel.",
      [art("pic", "mock-icons/potion.png", "A diving draught", 96), text("facts", "Skill: on trial\nChannel: beta\nProgress: reset after the trial")],
      [
        heading("start", "Starting out"),
        text("start-text", "Drink a diving draught at the jetty and jump in."),
        heading("finds", "Finds"),
        text("finds-text", "Shells, lost rings and, deep down, the *Sunken Archive*."),
        heading("trial", "The trial"),
        text("trial-text", "Tell us what you think in the [Discord](https://discord.gg/vexmoor)."),
      ],
    ),
    article(
      "wiki-undying",
      "Raids of the Undying",
      "2026-10-25 21:00:00",
      "Parties of four to eight on the cursed shore, under the green moon.",
      [art("pic", "art/featured-zombies.png", "The risen dead", 120), text("facts", "Party: 4 to 8\nWhere: the cursed shore\nReward: Undying chest")],
      [
        heading("rooms", "The rooms"),
        text("rooms-text", "Three rooms of the risen dead, then their captain."),
        heading("tactics", "Tactics"),
        text("tactics-text", "Keep together, and bring light."),
        heading("rewards", "Rewards"),
        text("rewards-text", "Every member of the party opens the chest."),
      ],
    ),
  ];
}
