import { HeaderBar } from "../../components/HeaderBar";
import { usePage } from "../../shell/usePage";
import { headerChips } from "./rules";
import { HowItWorks, RewardsPanel } from "./RewardsPanel";
import { Toplists } from "./Toplists";
import { useVote } from "./useVote";
import { VoteCard } from "./VoteCard";
import "./vote.css";
import { Waiting } from "../../components/Waiting";

/** Voting on the toplists: the vote card, the toplists with their timers and the rewards. */
export function VoteScreen() {
  const page = usePage();
  const { answer, error } = useVote(page);
  const now = Date.now();
  const chips = answer && headerChips(answer.card);

  let body;
  if (error !== null) body = (
      <p class="panel red vote-line" role="alert">
        {error}
      </p>
    );
  else if (answer === null) body = <Waiting class="panel muted vote-line" text="Loading your vote card..." />;
  else
    body = (
      <>
        <VoteCard answer={answer} now={now} />
        <div class="vote-grid">
          <Toplists sites={answer.sites} now={now} />
          <div class="vote-side">
            <RewardsPanel answer={answer} now={now} />
            <HowItWorks />
          </div>
        </div>
      </>
    );

  return (
    <section class="screen">
      <HeaderBar
        title="Vote"
        extra={
          chips && (
            <>
              <span class="vote-chip yellow">{chips.day}</span>
              <span class="vote-chip white">{chips.points}</span>
              {chips.claims !== null && <span class="vote-chip green">{chips.claims}</span>}
            </>
          )
        }
      />
      <div class="vote-body">{body}</div>
    </section>
  );
}
