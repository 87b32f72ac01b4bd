import type { HiscoresMeta, PlayerRecord } from "../../api/hiscoresCalls";
import { GameSprite } from "../../components/GameSprite";
import { StandingCells, StandingHeads } from "./Badges";
import { numberText, rankText, tierLabel, type SkillRow } from "./recordRules";

/** "Overall" in orange with its icon, then one row per skill. */
export function SkillTable({ rows, rankHeading = "Rank" }: { rows: SkillRow[]; rankHeading?: string }) {
  return (
    <table class="game-table hs-table hs-skills">
      <thead>
        <tr>
          <th>Skill</th>
          <th class="num">{rankHeading}</th>
          <StandingHeads />
        </tr>
      </thead>
      <tbody>
        {rows.map((r) => (
          <tr key={r.key}>
            <td class={r.overall ? "orange hs-skill" : "white hs-skill"}>
              {r.icon && <GameSprite id={r.icon} />}
              {r.label}
            </td>
            <td class="num yellow">{rankText(r.rank)}</td>
            <StandingCells of={r} />
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function BossTable({ record, meta }: { record: PlayerRecord; meta: HiscoresMeta | null }) {
  if (record.bosses.length === 0) return <p class="muted hs-empty">No boss kills yet.</p>;
  return (
    <table class="game-table hs-table">
      <thead>
        <tr>
          <th>Boss</th>
          <th class="num">Rank</th>
          <th class="num">Kills</th>
        </tr>
      </thead>
      <tbody>
        {record.bosses.map((b) => {
          const icon = meta?.boss_icons[b.name];
          return (
            <tr key={b.name}>
              <td class="white hs-skill">
                {icon && <GameSprite id={icon} />}
                {b.name}
              </td>
              <td class="num yellow">{rankText(b.rank)}</td>
              <td class="num white">{numberText(b.kills)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

export function ClueTable({ record }: { record: PlayerRecord }) {
  return (
    <table class="game-table hs-table">
      <thead>
        <tr>
          <th>Clue scrolls</th>
          <th class="num">Rank</th>
          <th class="num">Completed</th>
        </tr>
      </thead>
      <tbody>
        {record.clues.map((c) => (
          <tr key={c.tier}>
            <td class="white">{tierLabel(c.tier)}</td>
            <td class="num yellow">{rankText(c.rank)}</td>
            <td class="num white">{numberText(c.count)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
