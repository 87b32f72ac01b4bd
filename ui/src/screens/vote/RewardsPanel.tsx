import type { VoteAnswer } from "../../api/voteCalls";
import { claimLine, claimsText, claimsWaiting, nextRewardLines } from "./rules";

/** "Your rewards": claims waiting for ::vote, then what voting earns next. */
export function RewardsPanel({ answer, now }: { answer: VoteAnswer; now: number }) {
  const waiting = claimsWaiting(answer.card);
  return (
    <section class="panel vote-rewards" aria-label="Your rewards">
      <h2 class="bold orange">Your rewards</h2>
      {waiting > 0 && (
        <>
          <p class="green bold">{claimsText(waiting)}</p>
          <p class="white">{claimLine(answer.card)}</p>
        </>
      )}
      {nextRewardLines(answer, now).map((line, i) => (
        <p key={i} class="vote-next">
          {line.map((part, j) => (
            <span key={j} class={part.colour}>
              {part.text}
            </span>
          ))}
        </p>
      ))}
    </section>
  );
}

export function HowItWorks() {
  return (
    <section class="panel vote-how" aria-label="How it works">
      <h2 class="bold orange">How it works</h2>
      <p class="white">Vote on every toplist to earn the next day. Vote again as soon as a toplist's timer runs out.</p>
      <p class="white">A new day opens 24 hours after the last. Votes before then give a bonus vote point.</p>
      <p class="white">Rewards wait for you: type ::vote in game to claim them all.</p>
      <p class="muted">No new day for 48 hours and the card starts again at Day 1.</p>
    </section>
  );
}
