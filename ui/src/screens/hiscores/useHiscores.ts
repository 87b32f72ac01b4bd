import { useEffect, useRef, useState } from "preact/hooks";
import {
  hiscoresActivity,
  hiscoresBoard,
  hiscoresGroup,
  hiscoresGroups,
  hiscoresMeta,
  hiscoresPlayer,
  type ActivityLog,
  type BoardPage,
  type GroupRecord,
  type GroupRow,
  type HiscoresMeta,
  type PlayerRecord,
  type PlayerRow,
} from "../../api/hiscoresCalls";
import { failureText } from "../../shell/format";
import type { Page } from "../../shell/page";
import { chooseBoard, kFirstChoice, listRequest, type BoardChoice } from "./boardRules";

/** A load's answer, or its failure's sentence; both null while it runs. */
export interface Load<T> {
  value: T | null;
  error: string | null;
}

const kLoading = { value: null, error: null };

export type ShownList = { groups: false; page: BoardPage<PlayerRow> } | { groups: true; page: BoardPage<GroupRow> };

export type Opened = { kind: "player"; name: string; tab: "hiscores" | "activity" } | { kind: "group"; name: string };

export interface Hiscores {
  meta: Load<HiscoresMeta>;
  choice: BoardChoice;
  change(next: (c: BoardChoice) => BoardChoice): void;
  list: Load<ShownList>;
  /** The open player or group, the latest on top; empty for the board. */
  opened: Opened | null;
  openPlayer(name: string): void;
  openGroup(name: string): void;
  setTab(tab: "hiscores" | "activity"): void;
  back(): void;
  /** A board from the side list: closes any player or group. */
  showBoard(board: string): void;
  player: Load<PlayerRecord>;
  activity: Load<ActivityLog>;
  group: Load<GroupRecord>;
}

/**
 * Runs `ask` whenever `key` changes; only the latest ask's answer is kept. An answer counts
 * for its own key only, so a new choice never draws over the last choice's rows, not even in
 * the one redraw before the new ask starts.
 */
function useLoad<T>(key: string | null, ask: () => Promise<T>): Load<T> {
  const [load, setLoad] = useState<Load<T> & { key: string | null }>({ ...kLoading, key: null });
  const asked = useRef(0);
  useEffect(() => {
    const mine = ++asked.current;
    if (key === null) return;
    ask().then(
      (value) => mine === asked.current && setLoad({ value, error: null, key }),
      (e) => mine === asked.current && setLoad({ value: null, error: failureText(e), key }),
    );
  }, [key]);
  useEffect(
    () => () => {
      asked.current++;
    },
    [],
  );
  return key !== null && load.key === key ? load : kLoading;
}

/** The hiscores screen's state: the meta, the board's choice and list, and what is open. */
export function useHiscores(page: Page): Hiscores {
  const [choice, setChoice] = useState<BoardChoice>(kFirstChoice);
  const [stack, setStack] = useState<Opened[]>([]);
  const opened = stack.at(-1) ?? null;

  const meta = useLoad("meta", () => hiscoresMeta(page.api));
  const request = listRequest(choice);
  const list = useLoad<ShownList>(JSON.stringify(request), async () =>
    request.call === "groups"
      ? { groups: true, page: await hiscoresGroups(page.api, request.query) }
      : { groups: false, page: await hiscoresBoard(page.api, request.query) },
  );
  const playerName = opened?.kind === "player" ? opened.name : null;
  const player = useLoad(playerName, () => hiscoresPlayer(page.api, playerName!));
  const activityName = opened?.kind === "player" && opened.tab === "activity" ? opened.name : null;
  const activity = useLoad(activityName, () => hiscoresActivity(page.api, activityName!));
  const groupName = opened?.kind === "group" ? opened.name : null;
  const group = useLoad(groupName, () => hiscoresGroup(page.api, groupName!));

  return {
    meta,
    choice,
    change: (next) => setChoice((c) => next(c)),
    list,
    opened,
    // Another player always opens on "Hiscores".
    openPlayer: (name) => name.trim() !== "" && setStack((s) => [...s, { kind: "player", name: name.trim(), tab: "hiscores" }]),
    openGroup: (name) => setStack((s) => [...s, { kind: "group", name }]),
    setTab: (tab) => setStack((s) => s.map((o, i) => (i === s.length - 1 && o.kind === "player" ? { ...o, tab } : o))),
    back: () => setStack((s) => s.slice(0, -1)),
    showBoard(board) {
      setStack([]);
      setChoice((c) => chooseBoard(c, board));
    },
    player,
    activity,
    group,
  };
}
