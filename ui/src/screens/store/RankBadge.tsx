import { useState } from "preact/hooks";
import type { DonatorRank } from "../../api/storeCatalogue";
import { serverAddress } from "../../shell/navIcons";
import { usePageState } from "../../shell/usePage";
import "./RankBadge.css";

/** A rank's sprite at 16 px; nothing without one, hidden when it fails to load. */
export function RankBadge({ rank }: { rank: DonatorRank }) {
  const { info } = usePageState();
  const [broken, setBroken] = useState(false);
  if (rank.sprite_id === null || broken) return null;
  const src = serverAddress(info?.apiBase ?? "", `/launcher/v2/sprite/${encodeURIComponent(String(rank.sprite_id))}.png`);
  return <img class="pixel rank-badge" src={src} width={16} height={16} alt="" onError={() => setBroken(true)} />;
}
