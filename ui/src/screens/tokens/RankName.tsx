import type { DonatorRank } from "../../api/storeCatalogue";
import { RankBadge } from "../store/RankBadge";
import { rankColour } from "../store/ranks";

/** A donator rank's badge (hidden when it fails to load) and its name in its colour. */
export function RankName({ rank }: { rank: DonatorRank }) {
  return (
    <span class="rank-name bold" style={{ color: rankColour(rank) }}>
      <RankBadge rank={rank} />
      {rank.name}
    </span>
  );
}
