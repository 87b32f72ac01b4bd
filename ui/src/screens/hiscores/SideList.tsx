import type { ComponentChildren } from "preact";
import type { HiscoresMeta } from "../../api/hiscoresCalls";
import { GameSprite } from "../../components/GameSprite";
import { useRovingFocus } from "../../components/useRovingFocus";
import { upperFirst } from "../../shell/format";
import { kGroupIron, kHardcoreGroupIron, sideSelected } from "./boardRules";

function Heading({ children }: { children: ComponentChildren }) {
  return <h3 class="hs-side-heading bold orange">{children}</h3>;
}

/** Every board: overall, skills, bosses, clue tiers and the two kinds of groups. */
export function SideList({ meta, board, boardShown, onBoard }: { meta: HiscoresMeta | null; board: string; boardShown: boolean; onBoard: (board: string) => void }) {
  const button = (id: string, label: string, icon: string | null | undefined) => {
    const selected = boardShown && sideSelected(board, id);
    return (
      <button key={id} class={selected ? "stone hs-side-btn selected" : "stone hs-side-btn"} aria-pressed={selected} onClick={() => onBoard(id)}>
        {icon ? <GameSprite id={icon} /> : <span class="hs-side-noicon" />}
        <span>{label}</span>
      </button>
    );
  };
  const modeIcon = (mode: number) => meta?.name_icons.game_mode[String(mode)];
  const roving = useRovingFocus<HTMLElement>();
  return (
    <nav class="side-list hs-side" aria-label="Hiscores boards" {...roving}>
      {button("overall", "Overall", meta?.overall_icon)}
      {meta && meta.skills.length > 0 && <Heading>Skills</Heading>}
      {meta?.skills.map((s) => button(`skill:${s.id}`, s.name, s.icon))}
      {meta && meta.bosses.length > 0 && <Heading>Bosses</Heading>}
      {meta?.bosses.map((b) => button(`boss:${b}`, b, meta.boss_icons[b]))}
      {meta && (
        <>
          <Heading>Clue scrolls</Heading>
          {button("clue:all", "All tiers", null)}
          {meta.clues.map((t) => button(`clue:${t}`, upperFirst(t), null))}
          <Heading>Group Iron</Heading>
          {button("group:overall", "Groups", modeIcon(kGroupIron))}
          {button("hcgroup:overall", "Hardcore groups", modeIcon(kHardcoreGroupIron))}
        </>
      )}
    </nav>
  );
}
