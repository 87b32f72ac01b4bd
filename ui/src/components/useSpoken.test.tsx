// @vitest-environment happy-dom
// A live line says a counting-down sentence once, and a new sentence at once.
import { render } from "preact";
import { act } from "preact/test-utils";
import { expect, it } from "vitest";
import { useSpoken } from "./useSpoken";

function Spoken({ text }: { text: string }) {
  return <span>{useSpoken(text)}</span>;
}

it.each([
  ["a countdown keeps its first count", ["Retrying in 4 s...", "Retrying in 3 s...", "Retrying in 2 s..."], ["Retrying in 4 s...", "Retrying in 4 s...", "Retrying in 4 s..."]],
  ["new words are said at once", ["Downloading the client", "Started.", "Client up to date"], ["Downloading the client", "Started.", "Client up to date"]],
  ["a countdown that ends in other words", ["Restarting for an update in 2s", "Restarting for an update in 1s", "Restarting for an update..."], ["Restarting for an update in 2s", "Restarting for an update in 2s", "Restarting for an update..."]],
  ["the same countdown again after another line starts afresh", ["Retrying in 4 s...", "Connection lost.", "Retrying in 9 s..."], ["Retrying in 4 s...", "Connection lost.", "Retrying in 9 s..."]],
])("%s", async (_name, shown, said) => {
  const root = document.createElement("div");
  const heard: string[] = [];
  for (const text of shown) {
    await act(() => render(<Spoken text={text} />, root));
    heard.push(root.textContent ?? "");
  }
  render(null, root);
  expect(heard).toEqual(said);
});
