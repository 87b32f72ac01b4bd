// A sprite table maps a game sprite id ("1094", or "423-54" for a sheet's frame) to the
// function that draws it. Each screen keeps its sprites in a module of its own here.
export type SpriteTable = Readonly<Record<string, () => Buffer>>;
