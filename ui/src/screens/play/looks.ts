export interface Look {
  look: string;
  title: string;
  line: string;
  hd: string;
  ld: string;
  beta: boolean;
}

/** The looks offered at Play, in this order. */
export const kLooks: readonly Look[] = [
  {
    look: "standard",
    title: "Standard Visuals",
    line: "The game as it looks today",
    hd: "/assets/art/visuals-standard-hd.webp",
    ld: "/assets/art/visuals-standard-ld.webp",
    beta: false,
  },
  {
    look: "634",
    title: "2011 Visuals",
    line: "The 2011 HD look, with its models and world",
    hd: "/assets/art/visuals-2011-hd.webp",
    ld: "/assets/art/visuals-2011-ld.webp",
    beta: true,
  },
];
