import { useState } from "preact/hooks";
import { serverAddress } from "../shell/navIcons";
import { usePageState } from "../shell/usePage";
import "./GameSprite.css";

/** The server address of a game sprite's picture. */
export function spriteSrc(apiBase: string, id: string): string {
  return serverAddress(apiBase, `/launcher/v2/sprite/${encodeURIComponent(id)}.png`);
}

/**
 * A game sprite by id, with hard pixels at its own size; its title is the tooltip and the
 * alternative text. A sprite that fails to load is hidden.
 */
export function GameSprite({ id, title = "", class: extra = "" }: { id: string; title?: string; class?: string }) {
  const { info } = usePageState();
  const [failed, setFailed] = useState<string | null>(null);
  if (failed === id) return null;
  return <img class={`pixel game-sprite ${extra}`.trim()} src={spriteSrc(info?.apiBase ?? "", id)} alt={title} title={title || undefined} onError={() => setFailed(id)} />;
}
