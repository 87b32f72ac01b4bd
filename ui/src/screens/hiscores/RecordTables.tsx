import type { HiscoresMeta, PlayerRecord } from "../../api/hiscoresCalls";
import { GameSprite } from "../../components/GameSprite";
import { PrestigeCell } from "./Badges";
import { numberText, rankText, tierLabel, type SkillRow } from "./recordRules";

/** "Overall" in orange with its icon, then one row per skill. */
export function SkillTable({ rows, rankHeading = "Rank" }: { rows: SkillRow[]; rankHeading?: string }) {
  return (
    <table class="hs-table hs-skills">
      <thead>
        <tr>
          <th>Skill</th>
          <th class="hs-num">{rankHeading}</th>
          <th class="hs-num">Prestiges</th>
          <th class="hs-num">Level</th>
          <th class="hs-num">XP</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((r) => (
          <tr key={r.key}>
            <td class={r.overall ? "orange hs-skill" : "white hs-skill"}>
              {r.icon && <GameSprite id={r.icon} />}
              {r.label}
            </td>
            <td class="hs-num yellow">{rankText(r.rank)}</td>
            <PrestigeCell value={r.prestiges} />
            <td class="hs-num white">{numberText(r.level)}</td>
            <td class="hs-num white">{numberText(r.xp)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function BossTable({ record, meta }: { record: PlayerRecord; meta: HiscoresMeta | null }) {
  if (record.bosses.length === 0) return <p class="muted hs-empty">No boss kills yet.</p>;
  return (
    <table class="hs-table">
      <thead>
        <tr>
          <th>Boss</th>
          <th class="hs-num">Rank</th>
          <th class="hs-num">Kills</th>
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
              <td class="hs-num yellow">{rankText(b.rank)}</td>
              <td class="hs-num white">{numberText(b.kills)}</td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

export function ClueTable({ record }: { record: PlayerRecord }) {
  return (
    <table class="hs-table">
      <thead>
        <tr>
          <th>Clue scrolls</th>
          <th class="hs-num">Rank</th>
          <th class="hs-num">Completed</th>
        </tr>
      </thead>
      <tbody>
        {record.clues.map((c) => (
          <tr key={c.tier}>
            <td class="white">{tierLabel(c.tier)}</td>
            <td class="hs-num yellow">{rankText(c.rank)}</td>
            <td class="hs-num white">{numberText(c.count)}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
