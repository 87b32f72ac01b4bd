import { currentEntry } from "../shell/routes";
import { usePage, usePageState } from "../shell/usePage";
import { NavIcon } from "./NavIcon";
import { useRovingFocus } from "./useRovingFocus";
import "./NavColumn.css";

export function NavColumn() {
  const page = usePage();
  const { ui, route, info } = usePageState();
  const current = currentEntry(ui.nav, route);
  const roving = useRovingFocus<HTMLElement>();
  return (
    <nav class="navcol" aria-label="Main" {...roving}>
      {ui.nav.map((entry, index) => (
        <button
          key={`${entry.id}-${index}`}
          class={index === current ? "stone navbtn selected" : "stone navbtn"}
          aria-current={index === current ? "page" : undefined}
          title={entry.label}
          onClick={() => page.follow(entry.target)}
        >
          <NavIcon key={`${entry.icon.type}:${entry.icon.value}:${entry.icon_url ?? ""}`} entry={entry} apiBase={info?.apiBase ?? ""} />
          <span class="navlabel">{entry.label}</span>
        </button>
      ))}
    </nav>
  );
}
