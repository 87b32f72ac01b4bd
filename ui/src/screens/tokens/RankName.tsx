import { useState } from "preact/hooks";
import type { DonatorRank } from "../../api/storeCatalogue";
import { serverAddress } from "../../shell/navIcons";
import { usePageState } from "../../shell/usePage";
import { rankColour } from "../store/ranks";

/** A donator rank's badge (hidden when it fails to load) and its name in its colour. */
export function RankName({ rank }: { rank: DonatorRank }) {
  const { info } = usePageState();
  const [broken, setBroken] = useState(false);
  return (
    <span class="rank-name bold" style={{ color: rankColour(rank) }}>
      {rank.sprite_id !== null && !broken && (
        <img class="pixel rank-badge" src={serverAddress(info?.apiBase ?? "", `/launcher/v2/sprite/${rank.sprite_id}.png`)} width={16} height={16} alt="" onError={() => setBroken(true)} />
      )}
      {rank.name}
    </span>
  );
}
