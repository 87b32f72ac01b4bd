import type { Badged, HiscoresMeta } from "../../api/hiscoresCalls";
import { GameSprite } from "../../components/GameSprite";
import { nameAsShown } from "../../shell/names";
import { badgeIcons, modeParts, numberText, prestigeCell } from "./recordRules";

/** A name after its staff, game mode and experience mode badges; a click opens it. */
export function BadgedName({ who, meta, onOpen, class: extra = "" }: { who: Badged; meta: HiscoresMeta | null; onOpen?: () => void; class?: string }) {
  const name = nameAsShown(who.name);
  return (
    <span class={`hs-name ${extra}`.trim()}>
      {badgeIcons(who, meta).map((icon) => (
        <GameSprite key={icon.sprite} id={icon.sprite} title={icon.title} />
      ))}
      {onOpen ? (
        <button class="link-btn hs-link" onClick={onOpen}>
          {name}
        </button>
      ) : (
        <span>{name}</span>
      )}
    </span>
  );
}

/** The game mode, the group (opening it) and the experience mode in its colour. */
export function ModeLine({
  who,
  meta,
  onGroup,
}: {
  who: Badged & { group: string | null; group_rank: number | null };
  meta: HiscoresMeta | null;
  onGroup: (name: string) => void;
}) {
  return (
    <span class="hs-mode">
      {modeParts(who, meta).map((part, i) => {
        if ("group" in part) {
          return (
            <button key={i} class="link-btn hs-link" onClick={() => onGroup(part.group)}>
              {part.text}
            </button>
          );
        }
        if ("xp" in part) {
          return (
            <span key={i} style={part.colour ? { color: part.colour } : undefined}>
              {part.xp}
            </span>
          );
        }
        return <span key={i}>{part.text}</span>;
      })}
    </span>
  );
}

export function PrestigeCell({ value }: { value: number | null }) {
  const cell = prestigeCell(value);
  return <td class={`num ${cell.colour}`}>{cell.text}</td>;
}

/** The headings of a standing in the skills: prestiges, level and XP. */
export function StandingHeads() {
  return (
    <>
      <th class="num">Prestiges</th>
      <th class="num">Level</th>
      <th class="num">XP</th>
    </>
  );
}

/** A standing's cells under `StandingHeads`. */
export function StandingCells({ of }: { of: { prestiges: number | null; level: number | null | undefined; xp: number | null | undefined } }) {
  return (
    <>
      <PrestigeCell value={of.prestiges} />
      <td class="num white">{numberText(of.level)}</td>
      <td class="num white">{numberText(of.xp)}</td>
    </>
  );
}
