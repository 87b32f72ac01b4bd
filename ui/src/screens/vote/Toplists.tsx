import type { VoteSite } from "../../api/voteCalls";
import { usePage } from "../../shell/usePage";
import { countedSites, roundText, siteStatus } from "./rules";

/** "Vote on every toplist": one row per toplist with its timer or its vote button. */
export function Toplists({ sites, now }: { sites: VoteSite[]; now: number }) {
  const page = usePage();
  const voted = countedSites(sites);
  return (
    <section class="panel vote-sites" aria-label="Vote on every toplist">
      <h2 class="bold orange">Vote on every toplist</h2>
      {sites.length === 0 ? (
        <p class="muted">No toplists yet.</p>
      ) : (
        <ul class="vote-site-list">
          {sites.map((site) => {
            const status = siteStatus(site, now);
            return (
              <li key={site.slug} class="slot vote-site">
                <div class="vote-site-text">
                  <span class="bold orange">{site.name}</span>
                  <span class={`small ${status.colour}`}>{status.text}</span>
                </div>
                {status.counted && status.waiting ? (
                  <span class="green vote-tick" role="img" aria-label="Voted" title="Voted">
                    ✓
                  </span>
                ) : status.waiting ? null : (
                  <button class="btn-green vote-btn" onClick={() => page.followLink(site.url)}>
                    Vote
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {sites.length > 1 && (
        <div
          class="vote-round"
          role="progressbar"
          aria-label="This round's votes"
          aria-valuemin={0}
          aria-valuemax={sites.length}
          aria-valuenow={voted}
          aria-valuetext={roundText(sites)}
        >
          <div class="vote-round-fill" style={{ width: `${(voted / sites.length) * 100}%` }} />
          <span class="vote-round-label white small">{roundText(sites)}</span>
        </div>
      )}
    </section>
  );
}
