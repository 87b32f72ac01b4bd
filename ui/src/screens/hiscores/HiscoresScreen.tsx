import { useState } from "preact/hooks";
import { HeaderBar } from "../../components/HeaderBar";
import { usePage } from "../../shell/usePage";
import { BoardView } from "./BoardView";
import type { Opens } from "./BoardTables";
import { GroupView } from "./GroupView";
import { PlayerView } from "./PlayerView";
import { SideList } from "./SideList";
import { useHiscores } from "./useHiscores";
import "./hiscores.css";

function Search({ onPlayer }: { onPlayer: (name: string) => void }) {
  const [name, setName] = useState("");
  return (
    <form
      class="hs-search"
      onSubmit={(e) => {
        e.preventDefault();
        if (name.trim() !== "") onPlayer(name);
      }}
    >
      <label class="hs-search-label">
        <span class="orange">Player:</span>
        <input class="slot field" type="search" value={name} placeholder="name" aria-label="Look up a player" maxLength={32} onInput={(e) => setName(e.currentTarget.value)} />
      </label>
    </form>
  );
}

/** The server's rankings: boards with their podium, players' records and groups. */
export function HiscoresScreen() {
  const page = usePage();
  const hs = useHiscores(page);
  const opens: Opens = { player: hs.openPlayer, group: hs.openGroup };
  const opened = hs.opened;

  let main;
  if (hs.meta.error !== null) main = (
      <p class="red hs-empty" role="alert">
        {hs.meta.error}
      </p>
    );
  else if (opened?.kind === "player") main = <PlayerView hs={hs} opens={opens} tab={opened.tab} />;
  else if (opened?.kind === "group") main = <GroupView hs={hs} opens={opens} />;
  else main = <BoardView hs={hs} opens={opens} />;

  return (
    <section class="screen">
      <HeaderBar title="Hiscores" extra={<Search onPlayer={hs.openPlayer} />} />
      <div class="hs-grid">
        <SideList meta={hs.meta.value} board={hs.choice.board} boardShown={opened === null} onBoard={hs.showBoard} />
        <div class="panel hs-main">{main}</div>
      </div>
    </section>
  );
}
