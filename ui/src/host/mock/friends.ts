// Friends chat as mock mode shows it: the canned characters in one lively channel of our
// own, whose regulars say a line every few seconds, with the server's limits.
import { kMockProfiles } from "./samples";

const kCommunity = "Vexmoor";
const kMaxLength = 80;
const kBeatMs = 4_000;
const kScript: [string, string][] = [
  ["Nettlewyn", "anyone heading to the Rimewood tonight?"],
  ["Pikeford", "the Ice Wyrm dropped a frostbrand dagger for me"],
  ["Tallowmere", "Reminder: the Saltmarsh ferry runs again"],
  ["Sedgeling", "gz! still stuck on 71 fletching here"],
];
const kStaff: Record<string, number> = { Tallowmere: 1 };

interface Line {
  id: number;
  at: number;
  sender: string;
  rank: number;
  crown: number;
  text: string;
  launcher: boolean;
  staff: boolean;
  icons: { sprite: string; title: string }[];
}

export function mockFriendsChat(clock: () => number = Date.now) {
  const lines: Line[] = [];
  let beat = clock() - 5 * kBeatMs;
  let said = 0;
  const sends: number[] = [];
  const characters = kMockProfiles.map((p, i) => ({ account_id: p.account_id, name: p.display_name, played: i === 0, last_channel: null, muted: false }));
  const say = (sender: string, text: string, at: number, launcher = false) => {
    const line: Line = { id: lines.length + 1, at, sender, rank: launcher ? 3 : 0, crown: kStaff[sender] ?? 0, text, launcher, staff: sender in kStaff, icons: [] };
    lines.push(line);
    return line;
  };
  const catchUp = (now: number) => {
    for (; beat <= now; beat += kBeatMs, said++) {
      const [who, text] = kScript[said % kScript.length]!;
      say(who, text, beat);
    }
  };
  const who = (id: unknown) => characters.find((c) => c.account_id === Number(id));
  const open = (owner: string) => (owner.trim().toLowerCase() === kCommunity.toLowerCase() ? null : { mockStatus: 404, error: `Nobody called ${owner.trim()} has a chat channel.`, code: "no_channel" });

  return {
    characters: () => ({ community: kCommunity, max_length: kMaxLength, characters }),
    messages(q: URLSearchParams) {
      const refused = open(q.get("channel") ?? "");
      if (refused) return refused;
      const now = clock();
      catchUp(now);
      const after = Number(q.get("after") ?? 0);
      const me = who(q.get("account_id"))?.name ?? "";
      // Staff first, as a server lists them.
      const members = [...new Set(kScript.map(([n]) => n))]
        .map((name) => ({ name, rank: 0, launcher: false, staff: name in kStaff, donator: 0, icons: [] }))
        .sort((a, b) => Number(b.staff) - Number(a.staff));
      return {
        channel: { name: "Moorfolk", owner: kCommunity, rank: 3, can_talk: true, members: [...members, { name: me, rank: 3, launcher: true, staff: false, donator: 0, icons: [] }] },
        messages: lines.filter((l) => l.id > after).slice(-200),
        last_id: lines.length,
        you: me,
        muted: false,
      };
    },
    send(body: Record<string, unknown>) {
      const refused = open(String(body["channel"] ?? ""));
      if (refused) return refused;
      const text = String(body["text"] ?? "").trim();
      if (text.length > kMaxLength) return { mockStatus: 400, error: `Messages can be at most ${kMaxLength} characters long.`, code: "too_long" };
      const now = clock();
      while (sends.length > 0 && now - sends[0]! >= 5_000) sends.shift();
      if (sends.length >= 3) return { mockStatus: 429, error: "You are sending messages too quickly. Wait a few seconds.", code: "rate_limited" };
      sends.push(now);
      catchUp(now);
      return { message: say(who(body["account_id"])?.name ?? "", text, now, true) };
    },
    leave: () => ({}),
  };
}
