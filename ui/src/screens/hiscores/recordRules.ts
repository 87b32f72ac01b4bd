// How hiscores numbers, ranks, modes and times read, and the rows of a record's tables.
import type { Badged, HiscoresMeta, PlayerRecord, SkillStanding, Standing } from "../../api/hiscoresCalls";
import { groupNumber } from "../../shell/format";
import { upperFirst } from "../../shell/format";

export const kDash = "–";

/** A rank of 0 or none shows "–". */
export function rankText(rank: number | null | undefined): string {
  return rank === null || rank === undefined || rank <= 0 ? kDash : groupNumber(rank);
}

export function numberText(n: number | null | undefined): string {
  return n === null || n === undefined ? kDash : groupNumber(n);
}

/** Prestiges: 0 (or none) as "–" in muted text, above 0 in orange. */
export function prestigeCell(p: number | null | undefined): { text: string; colour: "muted" | "orange" } {
  return p !== null && p !== undefined && p > 0 ? { text: groupNumber(p), colour: "orange" } : { text: kDash, colour: "muted" };
}

/** The experience modes with a colour of their own; others take the row's. */
// Copper a shade lighter than the game's, to read at 4.5:1 on the panels.
const kXpColours: Readonly<Record<number, string>> = { 1: "#cd924e", 3: "#0ff" };

export function xpModeColour(mode: number): string | null {
  return kXpColours[mode] ?? null;
}

export const modeName = (list: readonly { id: number; name: string }[], id: number) => list.find((m) => m.id === id)?.name ?? "";

export function staffTitle(staff: number): string {
  return staff === 2 ? "Administrator" : staff === 1 ? "Moderator" : "Staff";
}

/** The badges before a name: staff, game mode and experience mode, each where the meta has an icon. */
export function badgeIcons(who: Badged, meta: HiscoresMeta | null): { sprite: string; title: string }[] {
  if (!meta) return [];
  const icons: { sprite: string; title: string }[] = [];
  const staff = who.staff > 0 ? meta.name_icons.staff[String(who.staff)] : undefined;
  if (staff) icons.push({ sprite: staff, title: staffTitle(who.staff) });
  const game = meta.name_icons.game_mode[String(who.game_mode)];
  if (game) icons.push({ sprite: game, title: modeName(meta.game_modes, who.game_mode) });
  const xp = meta.name_icons.xp_mode[String(who.xp_mode)];
  if (xp) icons.push({ sprite: xp, title: modeName(meta.xp_modes, who.xp_mode) });
  return icons;
}

export type ModePart = { text: string } | { group: string; text: string } | { xp: string; colour: string | null };

/**
 * The mode line: the game mode's name and " · " when not 0; the group's name with " #" and
 * its group rank, and " · ", when in a group; the experience mode's name in its colour.
 */
export function modeParts(who: Badged & { group: string | null; group_rank: number | null }, meta: HiscoresMeta | null): ModePart[] {
  const parts: ModePart[] = [];
  if (who.game_mode !== 0) parts.push({ text: `${modeName(meta?.game_modes ?? [], who.game_mode)} · ` });
  if (who.group !== null) parts.push({ group: who.group, text: `${who.group} #${who.group_rank ?? 0}` }, { text: " · " });
  const xp = modeName(meta?.xp_modes ?? [], who.xp_mode);
  if (xp !== "") parts.push({ xp, colour: xpModeColour(who.xp_mode) });
  return parts;
}

/** "1 life", or the lives followed by " lives". */
export function livesText(lives: number): string {
  return lives === 1 ? "1 life" : `${lives} lives`;
}

export function groupRankLine(rank: number | null, groups: number): { rank: string; rest: string } | null {
  return rank !== null && rank > 0 ? { rank: groupNumber(rank), rest: ` of ${groupNumber(groups)} groups` } : null;
}

export function tierLabel(tier: string): string {
  return tier === "all" ? "All tiers" : upperFirst(tier);
}

export interface SkillRow extends Standing {
  key: string;
  label: string;
  icon: string | null;
  overall: boolean;
}

/** "Overall" (with the overall icon) first, then each skill with its icon. */
export function skillRows(overall: Standing, skills: readonly SkillStanding[], meta: HiscoresMeta | null): SkillRow[] {
  return [
    { key: "overall", label: "Overall", icon: meta?.overall_icon ?? null, overall: true, ...overall },
    ...skills.map((s) => ({
      key: s.id,
      label: s.name || meta?.skills.find((m) => m.id === s.id)?.name || s.id,
      icon: meta?.skills.find((m) => m.id === s.id)?.icon ?? null,
      overall: false,
      rank: s.rank,
      level: s.level,
      xp: s.xp,
      prestiges: s.prestiges,
    })),
  ];
}

export const playerSkillRows = (record: PlayerRecord, meta: HiscoresMeta | null) => skillRows(record.overall, record.skills, meta);

const kMinute = 60_000;
const kHour = 60 * kMinute;
const kDay = 24 * kHour;

/** Time since an activity against the server's clock; past 30 days, the local date. */
export function timeSince(ts: number, now: number): string {
  const ago = now - ts;
  if (ago < kMinute) return "just now";
  if (ago < kHour) return `${Math.floor(ago / kMinute)}m ago`;
  if (ago < kDay) return `${Math.floor(ago / kHour)}h ago`;
  if (ago < 30 * kDay) return `${Math.floor(ago / kDay)}d ago`;
  return new Date(ts).toLocaleDateString("en-GB", { day: "numeric", month: "short", year: "numeric" });
}

export function localDateTime(ts: number): string {
  return new Date(ts).toLocaleString("en-GB", { day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit" });
}
