import { useEffect, useState } from "preact/hooks";
import type { ActivityLog, HiscoresMeta, PlayerRecord } from "../../api/hiscoresCalls";
import { BadgedName, ModeLine } from "./Badges";
import type { Opens } from "./BoardTables";
import { itemIcon } from "../../actions/models";
import { usePage } from "../../shell/usePage";
import { BossTable, ClueTable, SkillTable } from "./RecordTables";
import { localDateTime, playerSkillRows, timeSince } from "./recordRules";
import type { Hiscores, Load } from "./useHiscores";
import { Waiting } from "../../components/Waiting";

/** An item's own icon, cropped to its pixels; an empty box while there is none (data-icon tells a drawn icon, one on its way and none). */
function ItemIcon({ itemId }: { itemId: number | null }) {
  const page = usePage();
  const [src, setSrc] = useState<string | null | undefined>(null);
  useEffect(() => {
    setSrc(itemId === null ? null : undefined);
    if (itemId === null) return;
    let live = true;
    void itemIcon(page, itemId, true).then((s) => live && setSrc(s));
    return () => {
      live = false;
    };
  }, [itemId]);
  return (
    <span class="hs-item" data-icon={itemId === null ? undefined : src === undefined ? "loading" : src === null ? "none" : "shown"}>
      {src && <img class="pixel" src={src} alt="" />}
    </span>
  );
}

function Activity({ log }: { log: Load<ActivityLog> }) {
  if (log.error !== null) return (
      <p class="red hs-empty" role="alert">
        {log.error}
      </p>
    );
  if (log.value === null) return <Waiting class="muted hs-empty" />;
  const { rows, now } = log.value;
  if (rows.length === 0) return <p class="muted hs-empty">No activity yet.</p>;
  return (
    <table class="game-table hs-table hs-activity">
      <thead>
        <tr>
          <th>Activity</th>
          <th>When</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((r, i) => (
          <tr key={`${r.ts}:${i}`}>
            <td class="white hs-activity-text">
              <ItemIcon itemId={r.item_id} />
              <span>{r.text}</span>
            </td>
            <td class="muted hs-when" title={localDateTime(r.ts)}>
              {timeSince(r.ts, now)}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

function Record({ record, meta }: { record: PlayerRecord; meta: HiscoresMeta | null }) {
  return (
    <div class="hs-record">
      <SkillTable rows={playerSkillRows(record, meta)} />
      <div class="hs-record-side">
        <BossTable record={record} meta={meta} />
        <ClueTable record={record} />
      </div>
    </div>
  );
}

/** A player: name and modes, then their hiscores or their activity log. */
export function PlayerView({ hs, opens, tab }: { hs: Hiscores; opens: Opens; tab: "hiscores" | "activity" }) {
  const meta = hs.meta.value;
  const { value: record, error } = hs.player;
  return (
    <div class="hs-open">
      <button class="stone btn hs-back" onClick={hs.back}>
        Back
      </button>
      {error !== null ? (
        <p class="red hs-empty" role="alert">
          {error}
        </p>
      ) : record === null ? (
        <Waiting class="muted hs-empty" />
      ) : (
        <>
          <h2 class="hs-heading bold orange">
            <BadgedName who={record} meta={meta} />
          </h2>
          <p class="muted hs-modeline">
            <ModeLine who={record} meta={meta} onGroup={opens.group} />
          </p>
          <div class="hs-tabs" role="group" aria-label="Player">
            <button class={tab === "hiscores" ? "stone btn selected" : "stone btn"} aria-pressed={tab === "hiscores"} onClick={() => hs.setTab("hiscores")}>
              Hiscores
            </button>
            <button class={tab === "activity" ? "stone btn selected" : "stone btn"} aria-pressed={tab === "activity"} onClick={() => hs.setTab("activity")}>
              Activity log
            </button>
          </div>
          {tab === "hiscores" ? <Record record={record} meta={meta} /> : <Activity log={hs.activity} />}
        </>
      )}
    </div>
  );
}
