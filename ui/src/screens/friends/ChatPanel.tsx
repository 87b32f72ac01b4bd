import { useLayoutEffect, useRef, useState } from "preact/hooks";
import type { FcCharacter, FcLine } from "../../api/friendsChatCalls";
import type { ChatView } from "../../actions/friendsChat";
import { GameSprite } from "../../components/GameSprite";
import { nameAsShown } from "../../shell/names";
import { clipText } from "../../shell/clip";
import { groupNumber } from "../../shell/format";
import { atBottom, inputPlaceholder, keptLine, kLauncherMark, lineCount, lineIcons, lineTime } from "./rules";
import type { FriendsChatState } from "./useFriendsChat";

function Line({ line, channel }: { line: FcLine; channel: string }) {
  return (
    <li class="fc-line">
      <span class="muted">{lineTime(line.at)}</span>
      {line.launcher && (
        <span class="fc-mark">
          [<GameSprite id={kLauncherMark.sprite} title={kLauncherMark.title} />]
        </span>
      )}
      <span class="orange">[{channel}] </span>
      {lineIcons(line).map((icon, i) => (
        <GameSprite key={i} id={icon.sprite} title={icon.title} />
      ))}
      <span class="white">{nameAsShown(line.sender)}: </span>
      <span class="yellow fc-text selectable">{line.text}</span>
    </li>
  );
}

/** `pinned` changes after each line the player sent: the log goes back to its bottom. */
function Log({ view, onChoose, pinned }: { view: ChatView | null; onChoose: () => void; pinned: number }) {
  const box = useRef<HTMLDivElement>(null);
  // The log follows new lines while the reader is at its bottom.
  const follow = useRef(true);
  const lines = view?.lines ?? [];
  useLayoutEffect(() => {
    const el = box.current;
    if (el && follow.current) el.scrollTop = el.scrollHeight;
  }, [lines.at(-1)?.id, view?.stopped]);
  useLayoutEffect(() => {
    const el = box.current;
    follow.current = true;
    if (el) el.scrollTop = el.scrollHeight;
  }, [pinned]);

  let body;
  if (view?.stopped) {
    body = (
      <div class="fc-stopped">
        <p class="red" role="alert">
          {view.stopped}
        </p>
        <button class="stone btn" onClick={onChoose}>
          Choose another channel
        </button>
      </div>
    );
  } else if (lines.length === 0) {
    body = <p class="muted fc-empty">{view?.joined ? "No messages yet. Say hello!" : "Attempting to join chat-channel..."}</p>;
  } else {
    const channel = view?.channel?.name ?? "";
    body = (
      <ul class="fc-lines">
        {lines.map((line) => (
          <Line key={line.id} line={line} channel={channel} />
        ))}
      </ul>
    );
  }
  return (
    <div
      class="slot fc-log"
      ref={box}
      role="log"
      aria-live="polite"
      onScroll={(e) => {
        follow.current = atBottom(e.currentTarget);
      }}
    >
      {body}
    </div>
  );
}

export function ChatPanel({ fc, character, owner }: { fc: FriendsChatState; character: FcCharacter; owner: string }) {
  const [text, setText] = useState("");
  // What a paste or a long line lost past the chat's length, told under the input.
  const [cut, setCut] = useState<string | null>(null);
  const max = fc.characters?.max_length ?? 80;
  const [sentCount, setSentCount] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const view = fc.chat;
  const muted = view?.muted ?? character.muted;
  const canTalk = view?.channel?.can_talk ?? true;
  const enabled = canTalk && !muted && !(view?.stopped ?? null);
  const name = nameAsShown(character.name);

  const submit = async () => {
    if (!enabled || text.trim() === "") return;
    const sent = await fc.send(text);
    if (sent) {
      setText("");
      setCut(null);
      setSentCount((n) => n + 1);
    }
    input.current?.focus();
  };

  const notice = view?.notice ?? null;
  return (
    <section class="panel fc-chat" aria-label="Chat">
      <div class="fc-chat-head">
        <h2 class="bold orange">{view?.channel ? `Talking in: ${view.channel.name}` : `Joining ${nameAsShown(owner)}'s channel...`}</h2>
        <button class="link-btn orange" onClick={fc.leave}>
          Leave
        </button>
      </div>
      <Log view={view} onChoose={fc.leave} pinned={sentCount} />
      <form
        class="fc-send"
        onSubmit={(e) => {
          e.preventDefault();
          void submit();
        }}
      >
        <label class="fc-send-label">
          <span class="orange fc-who">{name}:</span>
          <input
            ref={input}
            class="slot field fc-input"
            value={text}
            placeholder={inputPlaceholder(muted, canTalk)}
            disabled={!enabled}
            aria-describedby="fc-count"
            onInput={(e) => {
              const field = e.currentTarget;
              const kept = keptLine(field.value, max);
              if (kept.cut !== null) field.value = kept.text;
              setText(kept.text);
              setCut(kept.cut);
            }}
          />
          <span id="fc-count" class={`small fc-count ${[...text].length >= max ? "yellow" : "muted"}`}>
            {lineCount(text, max)}
          </span>
        </label>
        <button class="btn-green fc-send-btn" type="submit" disabled={!enabled || (view?.sending ?? false)}>
          Send
        </button>
      </form>
      {cut !== null && (
        <p class="fc-notice yellow fc-cut" role="status">
          {`A line holds ${max} characters: ${groupNumber([...cut].length)} ${[...cut].length === 1 ? "was" : "were"} cut ("${clipText(cut, 30)}").`}
        </p>
      )}
      {notice !== null ? (
        <p class={`fc-notice ${notice.colour}`} role="alert">
          {notice.text}
        </p>
      ) : (
        muted && (
          <p class="fc-notice red" role="alert">
            You are muted and can't talk right now.
          </p>
        )
      )}
    </section>
  );
}
