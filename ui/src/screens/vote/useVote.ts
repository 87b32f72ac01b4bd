import { useEffect, useRef, useState } from "preact/hooks";
import { vote, type VoteAnswer } from "../../api/voteCalls";
import { failureText } from "../../shell/format";
import type { Page } from "../../shell/page";
import { useEvery } from "../market/useEvery";
import { kVoteRefreshMs } from "./rules";

export interface VoteView {
  /** The last card the server answered (kept for the header while a refresh fails). */
  answer: VoteAnswer | null;
  /** The last refresh's failure, until one succeeds. */
  error: string | null;
}

/** The vote card: asked when the screen opens and every 20 seconds while it is open. */
export function useVote(page: Page): VoteView {
  const [view, setView] = useState<VoteView>({ answer: null, error: null });
  const live = useRef(true);
  useEffect(
    () => () => {
      live.current = false;
    },
    [],
  );
  useEvery(kVoteRefreshMs, async () => {
    try {
      const answer = await vote(page.api);
      if (live.current) setView({ answer, error: null });
    } catch (error) {
      if (live.current) setView((v) => ({ answer: v.answer, error: failureText(error) }));
    }
  });
  return view;
}
