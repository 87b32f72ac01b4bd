import type { ComponentChildren } from "preact";
import { installLauncherUpdate, offersLauncherInstall } from "../actions/launcherUpdate";
import { groupNumber } from "../shell/format";
import { usePage, usePageState } from "../shell/usePage";
import { AccountButton } from "./AccountButton";
import { TokenIcon } from "./TokenIcon";
import "./HeaderBar.css";

export function tokenBalanceText(tokens: number | null): string {
  return tokens === null ? "— tokens" : `${groupNumber(tokens)} tokens`;
}

/** `extra`: a screen's own parts beside its title (chips, a search field). */
export function HeaderBar({ title, balance, extra }: { title: ComponentChildren; balance?: ComponentChildren; extra?: ComponentChildren }) {
  const page = usePage();
  const state = usePageState();
  const { launcherUpdate, tokens, bonds, myShop, route } = state;
  const shop = myShop as { unrevealed?: number } | null;
  return (
    <div class="header panel-flat">
      <h1 class="header-title bold orange">{title}</h1>
      {extra !== undefined && <div class="header-extra">{extra}</div>}
      <div class="header-right">
        {offersLauncherInstall(state) && (
          <button class="btn-small" onClick={() => void installLauncherUpdate(page)}>
            Launcher {launcherUpdate?.version ?? ""} ready - restart
          </button>
        )}
        {balance}
        {bonds !== null && (
          <button class="stone hdr-btn" onClick={() => page.go("/store/bonds")}>
            <span class="green bold">$1</span> Bonds
          </button>
        )}
        <button class="stone hdr-btn" title="Buy tokens" onClick={() => page.go("/store/tokens")}>
          <TokenIcon size={24} />
          <span class="yellow">{tokenBalanceText(tokens)}</span>
        </button>
        {shop !== null && (
          <button
            class={route.startsWith("/store/my-shop") ? "stone hdr-btn selected" : "stone hdr-btn"}
            title="Your personal mystery discounts"
            onClick={() => page.go("/store/my-shop")}
          >
            <span class="yellow bold">?</span> My Shop
            {(shop.unrevealed ?? 0) > 0 && <span class="chip">{shop.unrevealed}</span>}
          </button>
        )}
        <AccountButton />
      </div>
    </div>
  );
}
