import type { HiscoresMeta } from "../../api/hiscoresCalls";
import { GameSprite } from "../../components/GameSprite";
import { nameAsShown } from "../../shell/names";
import {
  boardIcon,
  boardKind,
  boardTitle,
  chooseBoard,
  filterToGroup,
  groupFamilyBoards,
  groupsOffered,
  inGroupsMode,
  pageCount,
  pagerText,
  podiumRows,
  scoreHeading,
  setGameMode,
  setGroupsMode,
  setPage,
  setXpMode,
  showEveryone,
  type BoardChoice,
} from "./boardRules";
import { GroupsTable, PlayersTable, type Opens } from "./BoardTables";
import { Podium } from "./Podium";
import type { Hiscores } from "./useHiscores";
import { Waiting } from "../../components/Waiting";

function Controls({ hs, meta, opens }: { hs: Hiscores; meta: HiscoresMeta | null; opens: Opens }) {
  const c = hs.choice;
  if (boardKind(c.board).kind === "groups") {
    return (
      <div class="hs-controls">
        <select class="slot select hs-select" aria-label="Board" value={c.board} onChange={(e) => hs.change((x) => chooseBoard(x, e.currentTarget.value))}>
          {meta && groupFamilyBoards(c.board, meta).map((o) => <option key={o.value} value={o.value}>{o.label}</option>)}
        </select>
      </div>
    );
  }
  const groups = inGroupsMode(c);
  return (
    <div class="hs-controls">
      {groupsOffered(c) && (
        <div class="hs-choice" role="group" aria-label="Players or groups">
          <button class={groups ? "stone btn" : "stone btn selected"} aria-pressed={!groups} onClick={() => hs.change((x) => setGroupsMode(x, false))}>
            Players
          </button>
          <button class={groups ? "stone btn selected" : "stone btn"} aria-pressed={groups} onClick={() => hs.change((x) => setGroupsMode(x, true))}>
            Groups
          </button>
        </div>
      )}
      <select class="slot select hs-select" aria-label="Game mode" value={String(c.gameMode)} onChange={(e) => hs.change((x) => setGameMode(x, Number(e.currentTarget.value)))}>
        <option value="-1">All game modes</option>
        {meta?.game_modes.map((m) => <option key={m.id} value={String(m.id)}>{m.name}</option>)}
      </select>
      {!groups && (
        <select class="slot select hs-select" aria-label="Experience mode" value={String(c.xpMode)} onChange={(e) => hs.change((x) => setXpMode(x, Number(e.currentTarget.value)))}>
          <option value="-1">All xp modes</option>
          {meta?.xp_modes.map((m) => <option key={m.id} value={String(m.id)}>{m.name}</option>)}
        </select>
      )}
      {c.group !== null && (
        <span class="hs-members-of">
          <span class="muted">Members of</span>{" "}
          <button class="link-btn hs-link" onClick={() => opens.group(c.group!)}>
            {nameAsShown(c.group)}
          </button>{" "}
          <span class="muted">·</span>{" "}
          <button class="link-btn hs-link" onClick={() => hs.change(showEveryone)}>
            Show everyone
          </button>
        </span>
      )}
    </div>
  );
}

function Pager({ choice, total, size, onPage }: { choice: BoardChoice; total: number; size: number; onPage: (page: number) => void }) {
  const count = pageCount(total, size);
  if (count <= 1) return null;
  return (
    <div class="hs-pager">
      <button class="stone btn" disabled={choice.page <= 0} onClick={() => onPage(choice.page - 1)}>
        Previous
      </button>
      <span class="white">{pagerText(choice.page, count)}</span>
      <button class="stone btn" disabled={choice.page >= count - 1} onClick={() => onPage(choice.page + 1)}>
        Next
      </button>
    </div>
  );
}

function List({ hs, meta, opens }: { hs: Hiscores; meta: HiscoresMeta | null; opens: Opens }) {
  const c = hs.choice;
  const { value, error } = hs.list;
  if (error !== null)
    return (
      <p class="red hs-empty" role="alert">
        {error}
      </p>
    );
  if (value === null) return <Waiting class="muted hs-empty" />;
  const onPage = (page: number) => hs.change((x) => setPage(x, page));
  if (value.groups) {
    // In groups mode a group shows its members on the players board; on group boards it opens.
    const onGroup = inGroupsMode(c) ? (name: string) => hs.change((x) => filterToGroup(x, name)) : opens.group;
    return (
      <>
        <GroupsTable rows={value.page.rows} meta={meta} opens={opens} onGroup={onGroup} />
        <Pager choice={c} total={value.page.total} size={value.page.page_size} onPage={onPage} />
      </>
    );
  }
  const podium = podiumRows(c, value.page.rows);
  return (
    <>
      {podium.length > 0 && <Podium rows={podium} meta={meta} query={{ board: c.board, gameMode: c.gameMode, xpMode: c.xpMode }} opens={opens} />}
      <PlayersTable rows={value.page.rows} meta={meta} score={scoreHeading(c.board)} opens={opens} />
      <Pager choice={c} total={value.page.total} size={value.page.page_size} onPage={onPage} />
    </>
  );
}

/** A board: its heading, filters, podium, table and pager. */
export function BoardView({ hs, opens }: { hs: Hiscores; opens: Opens }) {
  const meta = hs.meta.value;
  const icon = boardIcon(hs.choice.board, meta);
  return (
    <div class="hs-board">
      <h2 class="hs-heading bold orange">
        {icon && <GameSprite id={icon} />}
        {boardTitle(hs.choice.board, meta)}
      </h2>
      <Controls hs={hs} meta={meta} opens={opens} />
      <List hs={hs} meta={meta} opens={opens} />
    </div>
  );
}
