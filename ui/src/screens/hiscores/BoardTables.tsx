import type { GroupRow, HiscoresMeta, PlayerRow } from "../../api/hiscoresCalls";
import { GameSprite } from "../../components/GameSprite";
import { nameAsShown } from "../../shell/names";
import { kGroupIron, kHardcoreGroupIron } from "./boardRules";
import { BadgedName, ModeLine, StandingCells, StandingHeads } from "./Badges";
import { livesText, numberText, rankText } from "./recordRules";

export interface Opens {
  player(name: string): void;
  group(name: string): void;
}

export function PlayersTable({ rows, meta, score, opens }: { rows: PlayerRow[]; meta: HiscoresMeta | null; score: string | null; opens: Opens }) {
  if (rows.length === 0) return <p class="muted hs-empty">Nobody is ranked here yet.</p>;
  return (
    <table class="game-table hs-table">
      <thead>
        <tr>
          <th class="num">Rank</th>
          <th>Player</th>
          <th>Mode</th>
          {score === null ? (
            <>
              <StandingHeads />
            </>
          ) : (
            <th class="num">{score}</th>
          )}
        </tr>
      </thead>
      <tbody>
        {rows.map((r) => (
          <tr key={`${r.rank}:${r.name}`}>
            <td class="num yellow">{rankText(r.rank)}</td>
            <td class="white">
              <BadgedName who={r} meta={meta} onOpen={() => opens.player(r.name)} />
            </td>
            <td class="muted">
              <ModeLine who={r} meta={meta} onGroup={opens.group} />
            </td>
            {score === null ? (
              <>
                <StandingCells of={r} />
              </>
            ) : (
              <td class="num white">{numberText(r.score)}</td>
            )}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

/** The Group Iron or Hardcore Group Iron badge. */
export function GroupBadge({ hardcore, meta }: { hardcore: boolean; meta: HiscoresMeta | null }) {
  const mode = hardcore ? kHardcoreGroupIron : kGroupIron;
  const sprite = meta?.name_icons.game_mode[String(mode)];
  const title = meta?.game_modes.find((m) => m.id === mode)?.name ?? (hardcore ? "Hardcore Group Iron" : "Group Iron");
  return sprite ? <GameSprite id={sprite} title={title} /> : null;
}

function Members({ row, meta, opens }: { row: GroupRow; meta: HiscoresMeta | null; opens: Opens }) {
  if (row.member_list.length === 0) return <span class="white">{row.members}</span>;
  const all = row.member_list.map((m) => nameAsShown(m.name)).join(", ");
  return (
    <span class="hs-members" title={all}>
      {row.member_list.map((m, i) => (
        <span key={m.name}>
          {i > 0 && ", "}
          <BadgedName who={m} meta={meta} onOpen={() => opens.player(m.name)} />
        </span>
      ))}
    </span>
  );
}

/** `onGroup`: what a click on a group does (filter the board to it, or open it). */
export function GroupsTable({ rows, meta, opens, onGroup }: { rows: GroupRow[]; meta: HiscoresMeta | null; opens: Opens; onGroup: (name: string) => void }) {
  if (rows.length === 0) return <p class="muted hs-empty">No group is ranked here yet.</p>;
  return (
    <table class="game-table hs-table">
      <thead>
        <tr>
          <th class="num">Rank</th>
          <th>Group</th>
          <th>Members</th>
          <StandingHeads />
        </tr>
      </thead>
      <tbody>
        {rows.map((g) => (
          <tr key={`${g.rank}:${g.name}`}>
            <td class="num yellow">{rankText(g.rank)}</td>
            <td class="white hs-group-cell">
              <GroupBadge hardcore={g.hardcore} meta={meta} />
              <button class="link-btn hs-link" onClick={() => onGroup(g.name)}>
                {nameAsShown(g.name)}
              </button>
              {g.hardcore && g.lives > 0 && <span class="orange"> ({livesText(g.lives)})</span>}
            </td>
            <td class="hs-members-cell">
              <Members row={g} meta={meta} opens={opens} />
            </td>
            <StandingCells of={g} />
          </tr>
        ))}
      </tbody>
    </table>
  );
}
