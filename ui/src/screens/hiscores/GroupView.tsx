import type { GroupRecord, HiscoresMeta } from "../../api/hiscoresCalls";
import { nameAsShown } from "../../shell/names";
import { BadgedName, ModeLine, StandingCells, StandingHeads } from "./Badges";
import { GroupBadge, type Opens } from "./BoardTables";
import { SkillTable } from "./RecordTables";
import { groupRankLine, livesText, rankText, skillRows } from "./recordRules";
import type { Hiscores } from "./useHiscores";
import { Waiting } from "../../components/Waiting";

function Members({ group, meta, opens }: { group: GroupRecord; meta: HiscoresMeta | null; opens: Opens }) {
  if (group.members.length === 0) return <p class="muted hs-empty">No ranked members.</p>;
  return (
    <table class="game-table hs-table">
      <thead>
        <tr>
          <th>Member</th>
          <th>Mode</th>
          <th class="num">Rank</th>
          <StandingHeads />
        </tr>
      </thead>
      <tbody>
        {group.members.map((m) => (
          <tr key={m.name}>
            <td class="white">
              <BadgedName who={m} meta={meta} onOpen={() => opens.player(m.name)} />
            </td>
            <td class="muted">
              <ModeLine who={{ ...m, group: null, group_rank: null }} meta={meta} onGroup={opens.group} />
            </td>
            <td class="num yellow">{rankText(m.rank)}</td>
            <StandingCells of={m} />
          </tr>
        ))}
      </tbody>
    </table>
  );
}

/** A Group Iron group: its standing, members and skills. */
export function GroupView({ hs, opens }: { hs: Hiscores; opens: Opens }) {
  const meta = hs.meta.value;
  const { value: group, error } = hs.group;
  let body;
  if (error !== null)
    body = (
      <p class="red hs-empty" role="alert">
        {error}
      </p>
    );
  else if (group === null) body = <Waiting class="muted hs-empty" />;
  else {
    const line = groupRankLine(group.overall.rank, group.groups);
    body = (
      <>
        <h2 class="hs-heading bold orange">
          <GroupBadge hardcore={group.hardcore} meta={meta} />
          {nameAsShown(group.name)}
        </h2>
        {group.hardcore && <p class="orange">{`${livesText(group.lives)} left`}</p>}
        <p class="white hs-modeline">
          {line ? (
            <>
              Rank <span class="orange">{line.rank}</span>
              {line.rest}
            </>
          ) : (
            "Not ranked yet"
          )}
        </p>
        <div class="hs-record">
          <Members group={group} meta={meta} opens={opens} />
          <SkillTable rows={skillRows(group.overall, group.skills, meta)} rankHeading="Group rank" />
        </div>
      </>
    );
  }
  return (
    <div class="hs-open">
      <button class="stone btn hs-back" onClick={hs.back}>
        Back
      </button>
      {body}
    </div>
  );
}
