import type { ChatView } from "../../actions/friendsChat";
import { GameSprite } from "../../components/GameSprite";
import { nameAsShown } from "../../shell/names";
import { kLauncherMark, memberTooltip, membersWithGaps, rankName } from "./rules";

const Mark = () => <GameSprite id={kLauncherMark.sprite} title={kLauncherMark.title} />;

/** Who is in the channel, staff first, supporters next, everyone else last. */
export function MembersPanel({ view, owner, character }: { view: ChatView | null; owner: string; character: string }) {
  const members = view?.channel?.members ?? null;
  return (
    <aside class="panel fc-members" aria-label="Members">
      <h2 class="bold orange">{members ? `Members (${members.length})` : "Members"}</h2>
      <p class="muted fc-owner">Owner: {nameAsShown(view?.channel?.owner || owner)}</p>
      {members && (
        <ul class="fc-member-list">
          {membersWithGaps(members).map(({ member, gap }, i) => {
            const name = nameAsShown(member.name);
            const rank = rankName(member.rank);
            return (
              <li key={`${i}:${member.name}`} class={gap ? "fc-member gap" : "fc-member"} title={memberTooltip(member, name)}>
                {member.launcher && <Mark />}
                {member.icons.map((icon, k) => (
                  <GameSprite key={k} id={icon.sprite} title={icon.title} />
                ))}
                <span class={member.launcher ? "fc-grey fc-member-name" : "white fc-member-name"}>{name}</span>
                {rank !== null && <span class="yellow fc-rank">{rank}</span>}
              </li>
            );
          })}
        </ul>
      )}
      <p class="muted small fc-how">
        In game your lines show as friends chat from {character}, with <Mark /> in front. Names in grey with <Mark /> are reading from the
        launcher.
      </p>
    </aside>
  );
}
