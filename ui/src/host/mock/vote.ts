// The vote card as mock mode shows it: halfway through the week, one toplist voted.
const kHour = 60 * 60 * 1000;

export function mockVote(now: number = Date.now()): unknown {
  const iso = (ms: number) => new Date(ms).toISOString();
  const site = (slug: string, name: string, lastAgoH: number | null, hours: number, voted: boolean) => ({
    slug,
    name,
    url: `https://toplists.example/${slug}/vote`,
    voted,
    last_vote: lastAgoH === null ? null : iso(now - lastAgoH * kHour),
    next_vote: lastAgoH === null ? null : iso(now + (hours - lastAgoH) * kHour),
    cooldown_hours: hours,
  });
  return {
    sites: [site("moorlist", "Moorlist Top 100", 3, 12, true), site("wyrmtop", "Wyrmtop Servers", 20.5, 12, false), site("lanternlist", "Lantern List", null, 24, false)],
    card: {
      day: 4,
      streak: 3,
      all_voted: false,
      claimable: true,
      waiting: 2,
      waiting_days: [2, 3],
      waiting_bonus: 0,
      ready_at: iso(now + 4 * kHour),
      expires_at: iso(now + 28 * kHour),
      next_vote_at: null,
      total: 31,
      points: 14,
    },
    rewards: {
      day_coins: 2_500_000,
      day_points: 1,
      bonus_points: 1,
      day7: { item: 1631, count: 1, name: "Stormglass shard", icon_url: null },
      day7_until: iso(now + 3.5 * 24 * kHour),
    },
  };
}
