import type { VoteAnswer } from "../../api/voteCalls";
import { dayTiles, streakText, tileReward, timeUntil, votePoints, type DayTile } from "./rules";

function Tile({ tile, rewards, now }: { tile: DayTile; rewards: VoteAnswer["rewards"]; now: number }) {
  const seventh = tile.day === 7;
  const reward = tileReward(tile.day, rewards);
  const classes = ["slot", "vote-tile", tile.claimed && "claimed", tile.next && "next", tile.ready && "ready", seventh && "seventh"].filter(Boolean).join(" ");
  let picture;
  if (seventh) picture = rewards.day7?.iconUrl ? <img class="pixel" src={rewards.day7.iconUrl} alt="" /> : <span class="muted vote-unknown">?</span>;
  else picture = <img class="pixel" src={rewards.coinsIconUrl ?? "/assets/ui/coins.png"} alt="" />;
  const changes = seventh && !tile.ready ? timeUntil(rewards.day7Until, now) : null;
  return (
    <li class={classes}>
      <span class={`bold ${tile.colour}`}>Day {tile.day}</span>
      <span class="vote-pic">{picture}</span>
      <span class={`vote-reward ${reward.colour}`}>{reward.text}</span>
      <span class="white small">+{votePoints(rewards.dayPoints)}</span>
      {changes !== null && <span class="muted small">Changes {changes}</span>}
      {tile.ready && <span class="green small bold">Ready to claim</span>}
      {tile.claimed && (
        <span class="green vote-tick" role="img" aria-label="Claimed" title="Claimed">
          ✓
        </span>
      )}
    </li>
  );
}

/** "Your vote card": the streak and the seven day tiles. */
export function VoteCard({ answer, now }: { answer: VoteAnswer; now: number }) {
  const { card, rewards } = answer;
  return (
    <section class="panel vote-card" aria-label="Your vote card">
      <div class="vote-card-head">
        <h2 class="bold orange">Your vote card</h2>
        <span class="vote-streak white">
          <img class="pixel" src="/assets/ui/streak.png" alt="" width={20} height={20} />
          {streakText(card, now)}
        </span>
      </div>
      <ol class="vote-tiles">
        {dayTiles(card).map((tile) => (
          <Tile key={tile.day} tile={tile} rewards={rewards} now={now} />
        ))}
      </ol>
    </section>
  );
}
