import { useLayoutEffect, useRef, useState } from "preact/hooks";
import { nameAsShown } from "../shell/names";
import { signOut } from "../actions/session";
import { usePage, usePageState } from "../shell/usePage";
import { rovingTarget } from "./useRovingFocus";
import "./AccountButton.css";

// Until the account is loaded its kind is unknown: no Discord mark, only the name's letter.
function Avatar({ url, type, name }: { url: string | null; type: string | null; name: string }) {
  if (type === "vexmoor" || (type === null && !url)) return <span class="avatar avatar-letter bold yellow">{(name[0] ?? "?").toUpperCase()}</span>;
  if (url) return <img class="avatar" src={url} alt="" />;
  return <img class="avatar pixel" src="/assets/icons/discord.png" alt="" />;
}

/** The line under the name: the account's kind once known. */
export function accountKind(type: string | null): string {
  if (type === null) return "Signed in";
  return type === "vexmoor" ? "Vexmoor account" : "Signed in with Discord";
}

export function AccountButton() {
  const page = usePage();
  const { account, session } = usePageState();
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);

  // The menu takes the focus as it opens; the arrows walk it, Escape closes it onto the
  // button, and a focus that leaves it (Tab) closes it.
  useLayoutEffect(() => {
    if (open) menu.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus();
  }, [open]);
  const onMenuKey = (e: KeyboardEvent) => {
    const items = [...(menu.current?.querySelectorAll<HTMLElement>("[role=menuitem]") ?? [])];
    if (e.key === "Escape") {
      e.preventDefault();
      setOpen(false);
      button.current?.focus();
      return;
    }
    const to = rovingTarget(e.key, items.indexOf(document.activeElement as HTMLElement), items.length);
    if (to === null) return;
    e.preventDefault();
    items[to]?.focus();
  };

  // Listen from the moment the menu is drawn, so a quick press outside is never missed.
  useLayoutEffect(() => {
    if (!open) return;
    const close = (e: PointerEvent) => {
      if (box.current && !box.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("pointerdown", close);
    return () => document.removeEventListener("pointerdown", close);
  }, [open]);

  const name = nameAsShown(account?.username ?? session.username ?? "") || "Player";
  return (
    <div
      class="account"
      ref={box}
      onFocusOut={(e) => {
        const to = e.relatedTarget as Node | null;
        if (open && to && !box.current?.contains(to)) setOpen(false);
      }}
    >
      <button ref={button} class="slot account-btn" aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen(!open)}>
        <Avatar url={account?.avatar_url ?? session.avatarUrl} type={account?.type ?? null} name={name} />
        <span class="account-text">
          <span class="bold orange account-name">{name}</span>
          <span class="muted account-kind">{accountKind(account?.type ?? null)}</span>
        </span>
      </button>
      {open && (
        <div ref={menu} class="menu panel" role="menu" onKeyDown={onMenuKey}>
          <div class="menu-title orange">Choose Option</div>
          <button
            role="menuitem"
            tabIndex={-1}
            class="menu-item"
            onClick={() => {
              setOpen(false);
              page.go("/settings");
            }}
          >
            Settings
          </button>
          <hr class="menu-rule" />
          <button
            role="menuitem"
            tabIndex={-1}
            class="menu-item"
            onClick={() => {
              setOpen(false);
              void signOut(page);
            }}
          >
            Sign out
          </button>
        </div>
      )}
    </div>
  );
}
